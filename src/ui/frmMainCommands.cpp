// The main window's menu bar and the commands behind it and behind "&Export".

#include "ui/frmMain.h"

#include "generator/GridRows.h"
#include "output/ExportCommand.h"
#include "output/SchedulePrinter.h"
#include "output/TeamSheetPrinter.h"
#include "output/frmTeamChoice.h"
#include "output/writers/TeamSheets.h"
#include "platform/Dialogs.h"
#include "platform/TextNumber.h"
#include "prefs/LeagueSettings.h"
#include "prefs/TeamNamesSetting.h"
#include "prefs/iniClass.h"
#include "ui/info/frmAbout.h"
#include "ui/info/frmHelp.h"
#include "ui/league/frmTeamNames.h"
#include "ui/report/frmReport.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <functional>

namespace rotamond {
namespace {

// Calls back whenever the watched widget is enabled or disabled.
class EnabledWatcher : public QObject
{
public:
    // Parented to the watched widget, so the watcher is destroyed with it and the callback lives
    // exactly as long as the widget does.
    EnabledWatcher(QWidget *watched, std::function<void()> onChange)
        : QObject(watched)
        , m_onChange(std::move(onChange))
    {
        // The watcher sees the widget's events only through this filter; it never consumes them.
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Fires on every enable or disable, whoever causes it, so callers that toggle the watched
        // button need not refresh anything themselves.
        if (event->type() == QEvent::EnabledChange)
            m_onChange();
        // Returning false lets the widget handle the event as usual.
        return false;
    }

private:
    std::function<void()> m_onChange;
};

} // namespace

// Builds the menu bar with File, League and Help in that order, and wires each action to its
// handler. Every menu and action gets its variable's name as object name. The menu items are then
// brought in line with cmdApply's state.
void frmMain::buildCommands()
{
    MenuBar1 = new QMenuBar(this);
    MenuBar1->setObjectName(QStringLiteral("MenuBar1"));

    mnuFile = MenuBar1->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    // Called before Export is added, so whatever it puts in the File menu sits above the output
    // items.
    buildLeagueFileCommands();
    mnuExport = mnuFile->addAction(QStringLiteral("Export"));
    mnuExport->setObjectName(QStringLiteral("mnuExport"));
    mnuExportCalendar = mnuFile->addAction(QStringLiteral("Export &Calendar..."));
    mnuExportCalendar->setObjectName(QStringLiteral("mnuExportCalendar"));
    mnuPrint = mnuFile->addAction(QStringLiteral("Print"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuFile->addSeparator();
    mnuPrintTeamSheets = mnuFile->addAction(QStringLiteral("Print &Team Sheets..."));
    mnuPrintTeamSheets->setObjectName(QStringLiteral("mnuPrintTeamSheets"));
    mnuExportTeamSheets = mnuFile->addAction(QStringLiteral("Export Team S&heets..."));
    mnuExportTeamSheets->setObjectName(QStringLiteral("mnuExportTeamSheets"));
    mnuFile->addSeparator();
    mnuQuit = mnuFile->addAction(QStringLiteral("Quit"));
    mnuQuit->setObjectName(QStringLiteral("mnuQuit"));
    mnuQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // With this role, Qt can move Quit to the platform's usual place, such as the application menu
    // on macOS; AboutRole does the same for About.
    mnuQuit->setMenuRole(QAction::QuitRole);

    // Between File and Help. Its mnemonic and those of its items are letters that File
    // and Help do not use.
    mnuLeague = MenuBar1->addMenu(QStringLiteral("&League"));
    mnuLeague->setObjectName(QStringLiteral("mnuLeague"));
    mnuTeamNames = mnuLeague->addAction(QStringLiteral("&Team Names..."));
    mnuTeamNames->setObjectName(QStringLiteral("mnuTeamNames"));
    mnuLeague->addSeparator();
    mnuHomeAway = mnuLeague->addAction(QStringLiteral("Home and &Away"));
    mnuHomeAway->setObjectName(QStringLiteral("mnuHomeAway"));
    // Its check mark is restored by loadLeague and written back by saveLeagueOptions; the same
    // holds for Balance Time Slots.
    mnuHomeAway->setCheckable(true);
    mnuBalanceSlots = mnuLeague->addAction(QStringLiteral("&Balance Time Slots"));
    mnuBalanceSlots->setObjectName(QStringLiteral("mnuBalanceSlots"));
    mnuBalanceSlots->setCheckable(true);
    mnuLeague->addSeparator();
    mnuFairnessReport = mnuLeague->addAction(QStringLiteral("&Fairness Report..."));
    mnuFairnessReport->setObjectName(QStringLiteral("mnuFairnessReport"));

    mnuHelpMain = MenuBar1->addMenu(QStringLiteral("&Help"));
    mnuHelpMain->setObjectName(QStringLiteral("mnuHelpMain"));
    mnuHelp = mnuHelpMain->addAction(QStringLiteral("Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuAboutUs = mnuHelpMain->addAction(QStringLiteral("About"));
    mnuAboutUs->setObjectName(QStringLiteral("mnuAboutUs"));
    mnuAboutUs->setMenuRole(QAction::AboutRole);

    // The window takes ownership of the bar and shows it above the central widget.
    setMenuBar(MenuBar1);

    // Menu shortcuts must work while the focus is anywhere in the window.
    for (QAction *action :
         {mnuOpenLeague, mnuSaveLeague, mnuSaveLeagueAs, mnuExport, mnuExportCalendar, mnuPrint,
          mnuPrintTeamSheets, mnuExportTeamSheets, mnuQuit, mnuTeamNames, mnuHomeAway,
          mnuBalanceSlots, mnuFairnessReport, mnuHelp, mnuAboutUs})
        addAction(action);

    // Export has no handler of its own: it clicks cmdApply, so a menu export runs the same code as
    // pressing the button and shows the button being pressed.
    connect(mnuExport, &QAction::triggered, cmdApply, &QPushButton::animateClick);
    connect(mnuExportCalendar, &QAction::triggered, this, &frmMain::mnuExportCalendar_Action);
    connect(mnuPrint, &QAction::triggered, this, &frmMain::Print);
    connect(mnuPrintTeamSheets, &QAction::triggered, this, &frmMain::mnuPrintTeamSheets_Action);
    connect(mnuExportTeamSheets, &QAction::triggered, this, &frmMain::mnuExportTeamSheets_Action);
    // Closing every window, rather than leaving the event loop at once, lets the main
    // window save its fields on the way out.
    connect(mnuQuit, &QAction::triggered, qApp, &QApplication::closeAllWindows,
            Qt::QueuedConnection);
    connect(mnuTeamNames, &QAction::triggered, this, &frmMain::mnuTeamNames_Action);
    // Triggered only by the user: restoring the check marks at start writes nothing.
    connect(mnuHomeAway, &QAction::triggered, this, &frmMain::mnuHomeAway_Action);
    connect(mnuBalanceSlots, &QAction::triggered, this, &frmMain::mnuBalanceSlots_Action);
    connect(mnuFairnessReport, &QAction::triggered, this, &frmMain::mnuFairnessReport_Action);
    connect(mnuHelp, &QAction::triggered, this, &frmMain::mnuHelp_Action);
    connect(mnuAboutUs, &QAction::triggered, this, &frmMain::mnuAboutUs_Action);

    connect(cmdApply, &QPushButton::clicked, this, &frmMain::cmdApply_Action);
    // Keeps the output items in step with cmdApply however the button comes to be enabled or
    // disabled.
    new EnabledWatcher(cmdApply, [this] { EnableMenuItems(); });
    // Also refreshed when File or League opens and after each generation, because the league's
    // dated flag can change while cmdApply stays as it was.
    connect(mnuFile, &QMenu::aboutToShow, this, &frmMain::EnableMenuItems);
    connect(this, &frmMain::scheduleCreated, this, &frmMain::EnableMenuItems);
    connect(mnuLeague, &QMenu::aboutToShow, this, &frmMain::EnableMenuItems);
    // Sets the starting state, before any schedule exists.
    EnableMenuItems();
}

// Every output item follows cmdApply; the calendar export also needs a dated league. For example,
// an enabled cmdApply with an undated league leaves Export Calendar disabled while Export, Print
// and the team sheet items are enabled.
void frmMain::EnableMenuItems()
{
    mnuExport->setEnabled(cmdApply->isEnabled());
    mnuExportCalendar->setEnabled(cmdApply->isEnabled() && m_grid.league().dated);
    mnuPrint->setEnabled(cmdApply->isEnabled());
    mnuPrintTeamSheets->setEnabled(cmdApply->isEnabled());
    mnuExportTeamSheets->setEnabled(cmdApply->isEnabled());
    mnuFairnessReport->setEnabled(cmdApply->isEnabled());
}

// A fresh ExportCommand is made per call, given the grid, this window as parent and a callback
// that selects grid rows; scheduleExported is raised only when the command reports that a schedule
// was exported. fsubExport and ExportHTML follow the same pattern.
void frmMain::cmdApply_Action()
{
    ExportCommand command(m_grid, this, [this](qint64 row) { selectGridRow(row); });
    command.cmdApply_Action();
    if (command.exportedSchedule())
        scheduleExported();
}

void frmMain::fsubExport(qint64 code)
{
    ExportCommand command(m_grid, this, [this](qint64 row) { selectGridRow(row); });
    command.fsubExport(code);
    if (command.exportedSchedule())
        scheduleExported();
}

void frmMain::ExportHTML()
{
    ExportCommand command(m_grid, this, [this](qint64 row) { selectGridRow(row); });
    command.ExportHTML();
    if (command.exportedSchedule())
        scheduleExported();
}

void frmMain::mnuExportCalendar_Action()
{
    // The menu item can be out of date when the action is triggered another way.
    if (!cmdApply->isEnabled() || !m_grid.league().dated)
        return;
    // A temporary command without the row callback: the calendar export selects no grid row.
    ExportCommand(m_grid, this).exportCalendar();
}

void frmMain::Print()
{
    // The shortcut can fire while the menu item is still out of date.
    if (!cmdApply->isEnabled())
        return;
    SchedulePrinter::Print(m_grid, this);
}

// Yields the team picked in the team dialog, or nothing when output is unavailable, the grid has
// no rows or the dialog was not accepted; each caller does nothing in those cases.
std::optional<qint64> frmMain::askTeam(const QString &title, const QString &goOnText)
{
    // The shortcut can fire while the menu item is still out of date.
    if (!cmdApply->isEnabled() || m_grid.RowCount() == 0)
        return std::nullopt;
    // The dialog lists the grid's league, so the teams offered are those of the last generated
    // schedule, not the current field value.
    frmTeamChoice window(m_grid.league(), title, goOnText, this);
    if (Dialogs::instance().execModal(&window) != QDialog::Accepted)
        return std::nullopt;
    return window.team();
}

void frmMain::mnuPrintTeamSheets_Action()
{
    const std::optional<qint64> team = askTeam(QStringLiteral("Print Team Sheets"),
                                               QStringLiteral("&Print"));
    if (!team)
        return;
    // The sheets are built from the grid's rows for the chosen team and then handed to the
    // printer.
    GridRows rows(m_grid);
    const TeamSheets sheets(rows, *team);
    TeamSheetPrinter::Print(sheets, this);
}

void frmMain::mnuExportTeamSheets_Action()
{
    const std::optional<qint64> team = askTeam(QStringLiteral("Export Team Sheets"),
                                               QStringLiteral("&Export"));
    if (team)
        ExportCommand(m_grid, this).ExportTeamSheets(*team);
}

// Without an ini nothing is read and the check marks and names stay as they are. setChecked does
// not emit triggered, so restoring the marks writes nothing back.
void frmMain::loadLeague()
{
    if (!Module1::myINI)
        return;
    LeagueSettings options;
    options.load(*Module1::myINI);
    mnuHomeAway->setChecked(options.homeAway);
    mnuBalanceSlots->setChecked(options.balanceSlots);

    TeamNamesSetting stored;
    stored.load(*Module1::myINI);
    // The stored names replace the window's names entirely.
    m_names = TeamNames(stored.names);
}

// Both options are written together, so toggling either one also saves the other's current mark.
void frmMain::saveLeagueOptions()
{
    if (!Module1::myINI)
        return;
    LeagueSettings options;
    options.homeAway = mnuHomeAway->isChecked();
    options.balanceSlots = mnuBalanceSlots->isChecked();
    options.save(*Module1::myINI);
}

void frmMain::mnuTeamNames_Action()
{
    const TextNumber::Leading teams = TextNumber::leadingInteger(txtNumTeams->text());
    // A team count that overflows is passed to the dialog as 0.
    frmTeamNames window(m_names, teams.overflow ? 0 : teams.value, this);
    if (Dialogs::instance().execModal(&window) != QDialog::Accepted)
        return;
    const TeamNames names = window.names();
    // Compared before the assignment, so the modified markers and the ini write happen only on a
    // real change; an unchanged OK still updates the team field and relabels.
    const bool renamed = !(names == m_names);
    m_names = names;
    if (renamed) {
        markLeagueModified();
        markUnsaved(m_unsavedSetup);
        if (Module1::myINI) {
            TeamNamesSetting stored;
            stored.names = m_names.lines();
            stored.save(*Module1::myINI);
        }
    }
    // An empty list only clears the names: zero teams would make no schedule.
    if (m_names.size() > 0)
        txtNumTeams->setText(QString::number(m_names.size()));
    // Runs even when nothing was renamed; relabelSchedule returns early when the grid already
    // carries these names.
    relabelSchedule();
}

// Renames the teams of the existing schedule in place. It does so only when the grid holds a
// schedule, the field's team count equals the grid's and the names differ. With an 8-team grid and
// a field that now reads 10, it returns and the grid keeps its old names.
void frmMain::relabelSchedule()
{
    ScheduleLeague league = m_grid.league();
    const TextNumber::Leading teams = TextNumber::leadingInteger(txtNumTeams->text());
    // Another number of teams needs a new schedule (Create Schedule).
    if (league.teams == 0 || teams.overflow || teams.value != league.teams
        || league.names == m_names)
        return;
    league.names = m_names;
    // The grid announces the change, so the view and its column widths follow; the rows
    // stay, and so do the selected row and the place the user was looking at.
    const QModelIndexList selected = SSDBGrid1->selectionModel()->selectedRows();
    // Selection and scroll positions are taken before the update, since the grid's announcement
    // makes the view refresh.
    const qint64 row = selected.isEmpty() ? -1 : selected.first().row();
    const int across = SSDBGrid1->horizontalScrollBar()->value();
    const int down = SSDBGrid1->verticalScrollBar()->value();
    // The bracket makes the grid announce the league change as one update.
    m_grid.beginUpdate();
    m_grid.setLeague(league);
    m_grid.endUpdate();
    // The scroll bars are restored after the selection, so the user's place survives even if
    // selecting a row scrolled the view.
    selectGridRow(row);
    SSDBGrid1->horizontalScrollBar()->setValue(across);
    SSDBGrid1->verticalScrollBar()->setValue(down);
    // A rename alters the league setup, so it is marked as modified and unsaved like a change made
    // in the dialog.
    markLeagueModified();
    markUnsaved(m_unsavedSetup);
}

void frmMain::mnuHomeAway_Action()
{
    // Persists the new mark at once; no other state follows from it here.
    saveLeagueOptions();
}

void frmMain::mnuBalanceSlots_Action()
{
    saveLeagueOptions();
}

void frmMain::mnuFairnessReport_Action()
{
    // The report is made from the grid, so it describes the last generated schedule.
    frmReport::showFor(this, m_grid);
}

void frmMain::mnuHelp_Action()
{
    // A modal dialog on the stack; its result is ignored and it is destroyed on return, as is the
    // About dialog below.
    frmHelp help(this);
    Dialogs::instance().execModal(&help);
}

void frmMain::mnuAboutUs_Action()
{
    frmAbout about(this);
    Dialogs::instance().execModal(&about);
}

} // namespace rotamond
