#include "output/frmTeamChoice.h"

#include "generator/ScheduleLeague.h"
#include "platform/Dialogs.h"
#include "widgets/WindowParts.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rotamond {
namespace {

const QString kAllTeams = QStringLiteral("All teams");

QString teamText(const ScheduleLeague &league, qint64 team)
{
    const QString name = league.names.name(team);
    return name.isEmpty() ? QStringLiteral("Team %1").arg(team) : name;
}

} // namespace

frmTeamChoice::frmTeamChoice(const ScheduleLeague &league, const QString &title,
                             const QString &goOnText, QWidget *parent)
    : QDialog(parent, dialogFlags())
    , m_league(league)
{
    setWindowTitle(title);
    setFixedSize(400, 100);

    lblTeam = placeChild(new QLabel(QStringLiteral("&Team:")), this, QStringLiteral("lblTeam"),
                         {20, 16, 60, 20});
    cboTeam = placeChild(new QComboBox, this, QStringLiteral("cboTeam"), {80, 14, 300, 24});
    cboTeam->setEditable(true);
    // Typing picks a team; it never adds one to the list.
    cboTeam->setInsertPolicy(QComboBox::NoInsert);
    cboTeam->setMaxVisibleItems(20);
    // One insertion for the whole list: a league may have thousands of teams.
    QStringList items{kAllTeams};
    items.reserve(league.teams + 1);
    for (qint64 team = 1; team <= league.teams; ++team)
        items.append(teamText(league, team));
    cboTeam->addItems(items);
    cboTeam->setCurrentIndex(0);
    cboTeam->lineEdit()->selectAll();
    lblTeam->setBuddy(cboTeam);
    // An editable combo box keeps Return to itself; here it means OK, whatever was typed.
    // The combo box has the focus and hands keys to its field directly, whose completion
    // would take the first Return to accept the selected text: both are watched.
    cboTeam->installEventFilter(this);
    cboTeam->lineEdit()->installEventFilter(this);

    cmdOK = placeChild(new QPushButton(goOnText), this, QStringLiteral("cmdOK"), {285, 62, 95, 24});
    cmdOK->setDefault(true);
    cmdCancel = placeChild(new QPushButton(QStringLiteral("&Cancel")), this,
                           QStringLiteral("cmdCancel"), {20, 62, 95, 24});

    setTabOrder(cboTeam, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    cboTeam->setFocus();

    connect(cmdOK, &QPushButton::clicked, this, &frmTeamChoice::cmdOK_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmTeamChoice::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == cboTeam || watched == cboTeam->lineEdit())
        && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdOK_Action();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmTeamChoice::cmdOK_Action()
{
    const QString text = cboTeam->currentText().trimmed();
    if (text.compare(kAllTeams, Qt::CaseInsensitive) == 0 || text.isEmpty()) {
        m_team = 0;
        accept();
        return;
    }
    // An entry of the list as shown ("Team 7" for a team without a name), else a number
    // or a name as the command line takes it.
    const int index = cboTeam->findText(text, Qt::MatchFixedString);
    const qint64 team = index > 0 ? index : m_league.names.findTeam(text, m_league.teams);
    if (team == 0) {
        Dialogs::instance().message(
            this, QStringLiteral("There is no team \"%1\" in this schedule.\nType a team's "
                                 "number or name, or choose one from the list.")
                      .arg(text));
        cboTeam->setFocus();
        cboTeam->lineEdit()->selectAll();
        return;
    }
    m_team = team;
    accept();
}

} // namespace rotamond
