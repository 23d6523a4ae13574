#include "ui/league/frmTeamNames.h"

#include "generator/ScheduleGenerator.h"
#include "platform/Dialogs.h"
#include "platform/Progress.h"
#include "ui/league/NameListEdit.h"
#include "ui/league/TeamListFile.h"
#include "widgets/LongWork.h"
#include "widgets/WindowParts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace rotamond {
namespace {

// The list as the editor shows it: one line per team, no line end after the last.
QString listText(const TeamNames &names)
{
    return names.lines().join(u'\n');
}

QString importFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace

frmTeamNames::frmTeamNames(const TeamNames &names, qint64 teams, QWidget *parent)
    : QDialog(parent, dialogFlags(Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint))
    , m_teams(teams)
{
    setWindowTitle(u"Team Names"_s);
    setMinimumSize(360, 320);
    resize(440, 520);

    lblNames = new QLabel(u"&Names, one per line: line 1 names team 1, line 2 team 2, and so "
                          "on. An empty line leaves its team as its number."_s);
    lblNames->setObjectName(u"lblNames"_s);
    lblNames->setWordWrap(true);

    txtNames = new NameListEdit;
    txtNames->setObjectName(u"txtNames"_s);
    // A line is a team: long names scroll sideways instead of wrapping onto a second
    // line that would look like the next team.
    txtNames->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A name holds no tab, so Tab moves on to the next control.
    txtNames->setTabChangesFocus(true);
    lblNames->setBuddy(txtNames);

    lblCount = new QLabel;
    lblCount->setObjectName(u"lblCount"_s);
    lblTeams = new QLabel;
    lblTeams->setObjectName(u"lblTeams"_s);
    // Names are the user's text: shown as they are, never as markup.
    lblDuplicates = new QLabel;
    lblDuplicates->setObjectName(u"lblDuplicates"_s);
    lblDuplicates->setTextFormat(Qt::PlainText);
    lblDuplicates->setWordWrap(true);

    cmdImport = new QPushButton(u"&Import..."_s);
    cmdImport->setObjectName(u"cmdImport"_s);
    cmdImport->setAutoDefault(false);
    chkHeading = new QCheckBox(u"First row is a &heading"_s);
    chkHeading->setObjectName(u"chkHeading"_s);
    auto *importRow = new QHBoxLayout;
    importRow->addWidget(cmdImport);
    importRow->addWidget(chkHeading);
    importRow->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(u"buttons"_s);
    cmdOK = buttons->button(QDialogButtonBox::Ok);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdCancel = buttons->button(QDialogButtonBox::Cancel);
    cmdCancel->setObjectName(u"cmdCancel"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblNames);
    layout->addWidget(txtNames, 1);
    layout->addWidget(lblCount);
    layout->addWidget(lblTeams);
    layout->addWidget(lblDuplicates);
    layout->addLayout(importRow);
    layout->addWidget(buttons);

    connect(cmdImport, &QPushButton::clicked, this, &frmTeamNames::cmdImport_Action);
    connect(cmdOK, &QPushButton::clicked, this, &frmTeamNames::cmdOK_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(txtNames, &QPlainTextEdit::textChanged, this, &frmTeamNames::updateChecks);
    // Return starts a new line in the list; Ctrl+Return takes the list from anywhere.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                &frmTeamNames::cmdOK_Action);

    txtNames->setPlainText(listText(names));
    updateChecks();
    txtNames->setFocus();
}

TeamNames frmTeamNames::names() const
{
    return TeamNames::fromText(txtNames->toPlainText());
}

QString frmTeamNames::countText(const TeamNames &names)
{
    const qint64 teams = names.size();
    const qint64 named = names.namedCount();
    if (teams > ScheduleGenerator::kMaxTeams) {
        return u"%1 lines: a schedule holds at most %2 teams"_s.arg(teams).arg(
            ScheduleGenerator::kMaxTeams);
    }
    if (teams == 0)
        return u"No teams named"_s;
    if (named == teams)
        return teams == 1 ? u"1 team named"_s : u"%1 teams named"_s.arg(teams);
    return u"%1 of %2 teams named"_s.arg(named).arg(teams);
}

void frmTeamNames::updateChecks()
{
    const TeamNames list = names();
    lblCount->setText(countText(list));

    // An empty list leaves the number of teams as it is; too long a list is refused.
    const qint64 size = list.size();
    const bool changesTeams = size > 0 && size <= ScheduleGenerator::kMaxTeams && size != m_teams;
    lblTeams->setText(changesTeams ? u"Number Of Teams will become %1"_s.arg(size) : QString());
    lblTeams->setVisible(changesTeams);

    const QString duplicates = list.duplicatesText();
    lblDuplicates->setText(duplicates.isEmpty()
                               ? QString()
                               : u"Give each team a name of its own: "_s + duplicates + u'.');
    lblDuplicates->setVisible(!duplicates.isEmpty());
    cmdOK->setEnabled(duplicates.isEmpty());
}

void frmTeamNames::cmdImport_Action()
{
    const QString path = Dialogs::instance().getOpenFileName(
        this, importFolder(), u"Team lists (*.csv *.txt *.tsv);;All files (*)"_s);
    if (path.isEmpty())
        return;
    // Read on a worker: the window goes on painting, and a big file shows its progress.
    const bool skipHeading = chkHeading->isChecked();
    TeamListFile::Result read;
    const bool cancelled = LongWork::run(
        this, u"Import Team Names"_s,
        u"Reading the team names in %1..."_s.arg(QFileInfo(path).fileName()),
        [&](Progress &progress) { read = TeamListFile::read(path, skipHeading, &progress); });
    if (cancelled || read.cancelled)
        return;
    if (!read.error.isEmpty()) {
        Dialogs::instance().messageWithDetails(this, read.error, read.details);
        return;
    }
    const TeamNames imported(read.names);
    if (imported.size() == 0) {
        Dialogs::instance().messageWithDetails(this, u"The file holds no team names."_s, path);
        return;
    }
    // Through the cursor rather than setPlainText, so Undo brings the old list back.
    QTextCursor cursor(txtNames->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(listText(imported));
    txtNames->moveCursor(QTextCursor::Start);
    txtNames->setFocus();
}

void frmTeamNames::cmdOK_Action()
{
    const TeamNames list = names();
    // OK waits (disabled) until every team has a name of its own; Ctrl+Return too.
    if (!list.duplicates().isEmpty())
        return;
    if (list.size() > ScheduleGenerator::kMaxTeams) {
        Dialogs::instance().message(
            this, u"The list has %1 lines, one per team, but a schedule holds at most %2 teams."_s
                      .arg(list.size())
                      .arg(ScheduleGenerator::kMaxTeams));
        return;
    }
    accept();
}

} // namespace rotamond
