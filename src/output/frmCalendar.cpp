#include "output/frmCalendar.h"

#include "output/writers/CalendarWriter.h"
#include "widgets/WindowParts.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace rotamond {

frmCalendar::frmCalendar(qint64 teams, const TeamNames &names, qint64 gameMinutes, QWidget *parent)
    : QDialog(parent, dialogFlags())
{
    setWindowTitle(QStringLiteral("Export Calendar"));
    setFixedSize(360, 150);

    optAllTeams = placeChild(new QRadioButton(QStringLiteral("&All teams")), this,
                             QStringLiteral("optAllTeams"), {20, 14, 320, 22});
    optOneTeam = placeChild(new QRadioButton(QStringLiteral("&One team:")), this,
                            QStringLiteral("optOneTeam"), {20, 42, 100, 22});
    cboTeam = placeChild(new QComboBox, this, QStringLiteral("cboTeam"), {125, 42, 215, 22});
    // "Lions (3)" for a named team, so typing the name's first letters finds it, and
    // "3" for one without a name, as the grid shows it.
    for (qint64 team = 1; team <= teams; ++team) {
        const QString name = names.name(team);
        cboTeam->addItem(name.isEmpty() ? QString::number(team)
                                        : QStringLiteral("%1 (%2)").arg(name).arg(team),
                         team);
    }
    optAllTeams->setChecked(true);
    cboTeam->setEnabled(false);

    lblGameLength = placeChild(new QLabel(QStringLiteral("Game &length (minutes):")), this,
                               QStringLiteral("lblGameLength"), {20, 78, 180, 22});
    spnGameLength = placeChild(new QSpinBox, this, QStringLiteral("spnGameLength"),
                               {205, 78, 80, 22});
    spnGameLength->setRange(int(CalendarWriter::kMinGameMinutes),
                            int(CalendarWriter::kMaxGameMinutes));
    spnGameLength->setValue(int(
        std::clamp(gameMinutes, CalendarWriter::kMinGameMinutes, CalendarWriter::kMaxGameMinutes)));
    lblGameLength->setBuddy(spnGameLength);

    cmdCancel = placeChild(new QPushButton(QStringLiteral("&Cancel")), this,
                           QStringLiteral("cmdCancel"), {20, 114, 95, 24});
    cmdExport = placeChild(new QPushButton(QStringLiteral("&Export...")), this,
                           QStringLiteral("cmdExport"), {245, 114, 95, 24});
    // Enter exports, Escape cancels (QDialog's own keys).
    cmdExport->setDefault(true);

    setTabOrder(optAllTeams, optOneTeam);
    setTabOrder(optOneTeam, cboTeam);
    setTabOrder(cboTeam, spnGameLength);
    setTabOrder(spnGameLength, cmdExport);
    setTabOrder(cmdExport, cmdCancel);
    optAllTeams->setFocus();

    connect(optOneTeam, &QRadioButton::toggled, cboTeam, &QComboBox::setEnabled);
    connect(cmdExport, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A league without teams has no team to pick.
    optOneTeam->setEnabled(teams > 0);
}

qint64 frmCalendar::team() const
{
    if (!optOneTeam->isChecked() || cboTeam->currentIndex() < 0)
        return 0;
    return cboTeam->currentData().toLongLong();
}

qint64 frmCalendar::gameMinutes() const
{
    return spnGameLength->value();
}

} // namespace rotamond
