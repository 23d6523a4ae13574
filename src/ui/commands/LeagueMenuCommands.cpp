/*
 * Builds the League menu's items on the main window and carries out each one: Team Names edits the
 * window's kept names in a modal window, the two checkable options are written to the settings as
 * soon as the user toggles them, and the Fairness Report opens a report on the window's grid whose
 * selection marks cells in the schedule view. loadLeague reads the names and options from the
 * settings without announcing anything, while changes made by the user, and relabelling the
 * schedule on screen, are announced through setupChanged. The requirements the report shows come
 * from a source set from outside, and an empty set is used when none is set.
 */
#include "ui/commands/LeagueMenuCommands.h"

#include "platform/Dialogs.h"
#include "platform/TextNumber.h"
#include "prefs/LeagueSettings.h"
#include "prefs/TeamNamesSetting.h"
#include "prefs/iniClass.h"
#include "ui/ScheduleView.h"
#include "ui/frmMain.h"
#include "ui/league/frmTeamNames.h"
#include "ui/report/frmReport.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

namespace rotamond {

LeagueMenuCommands::LeagueMenuCommands(frmMain &window)
    : m_window(window)
{
    // Its mnemonic and those of its items are letters that File and Help do not use.
    QMenu *menu = window.mnuLeague;
    // RequirementCommands inserts its item before the second action of this menu, which is the
    // separator below when the menu started empty, so the order here decides where Requirements
    // lands.
    mnuTeamNames = menu->addAction(QStringLiteral("&Team Names..."));
    mnuTeamNames->setObjectName(QStringLiteral("mnuTeamNames"));
    menu->addSeparator();
    mnuHomeAway = menu->addAction(QStringLiteral("Home and &Away"));
    mnuHomeAway->setObjectName(QStringLiteral("mnuHomeAway"));
    mnuHomeAway->setCheckable(true);
    mnuBalanceSlots = menu->addAction(QStringLiteral("&Balance Time Slots"));
    mnuBalanceSlots->setObjectName(QStringLiteral("mnuBalanceSlots"));
    mnuBalanceSlots->setCheckable(true);
    menu->addSeparator();
    mnuFairnessReport = menu->addAction(QStringLiteral("&Fairness Report..."));
    mnuFairnessReport->setObjectName(QStringLiteral("mnuFairnessReport"));

    // Menu shortcuts must work while the focus is anywhere in the window.
    window.addActions({mnuTeamNames, mnuHomeAway, mnuBalanceSlots, mnuFairnessReport});

    connect(mnuTeamNames, &QAction::triggered, this, &LeagueMenuCommands::mnuTeamNames_Action);
    // Triggered only by the user: restoring the check marks at start writes nothing.
    connect(mnuHomeAway, &QAction::triggered, this, &LeagueMenuCommands::mnuHomeAway_Action);
    connect(mnuBalanceSlots, &QAction::triggered, this,
            &LeagueMenuCommands::mnuBalanceSlots_Action);
    connect(mnuFairnessReport, &QAction::triggered, this,
            &LeagueMenuCommands::mnuFairnessReport_Action);
}

void LeagueMenuCommands::EnableMenuItems()
{
    // The report needs a schedule, so it follows the same enabled state as the Export button.
    mnuFairnessReport->setEnabled(m_window.cmdApply->isEnabled());
}

LeagueOptions LeagueMenuCommands::options() const
{
    // Reads the check marks as they stand, whether they were loaded, set by showOptions or toggled
    // by the user.
    LeagueOptions options;
    options.homeAway = mnuHomeAway->isChecked();
    options.balanceSlots = mnuBalanceSlots->isChecked();
    return options;
}

void LeagueMenuCommands::showOptions(const LeagueOptions &options)
{
    mnuHomeAway->setChecked(options.homeAway);
    mnuBalanceSlots->setChecked(options.balanceSlots);
}

void LeagueMenuCommands::loadLeague()
{
    // Without a settings file nothing is loaded, and the check marks and names keep their current
    // values.
    if (!Module1::myINI)
        return;
    LeagueSettings options;
    options.load(*Module1::myINI);
    mnuHomeAway->setChecked(options.homeAway);
    mnuBalanceSlots->setChecked(options.balanceSlots);

    TeamNamesSetting stored;
    stored.load(*Module1::myINI);
    // The stored names replace the window's names wholly; nothing is emitted, because loading is
    // not a change made by the user.
    m_window.m_names = TeamNames(stored.names);
}

void LeagueMenuCommands::saveLeagueOptions()
{
    if (!Module1::myINI)
        return;
    LeagueSettings options;
    options.homeAway = mnuHomeAway->isChecked();
    options.balanceSlots = mnuBalanceSlots->isChecked();
    options.save(*Module1::myINI);
}

void LeagueMenuCommands::mnuTeamNames_Action()
{
    TeamNames &kept = m_window.m_names;
    // An overflowing count is passed to the Team Names window as 0.
    const TextNumber::Leading teams = TextNumber::leadingInteger(m_window.txtNumTeams->text());
    frmTeamNames window(kept, teams.overflow ? 0 : teams.value, &m_window);
    // Cancel leaves the names, the Teams field and the settings untouched.
    if (Dialogs::instance().execModal(&window) != QDialog::Accepted)
        return;
    const TeamNames names = window.names();
    // Compared before assigning, so accepting the same names again emits nothing and writes no
    // settings.
    const bool renamed = !(names == kept);
    kept = names;
    if (renamed) {
        emit setupChanged();
        if (Module1::myINI) {
            TeamNamesSetting stored;
            stored.names = kept.lines();
            stored.save(*Module1::myINI);
        }
    }
    // An empty list only clears the names: zero teams would make no schedule.
    if (kept.size() > 0)
        m_window.txtNumTeams->setText(QString::number(kept.size()));
    // Runs on every OK, not only after a rename, because the Teams field may just have been set to
    // match the names; relabelSchedule returns by itself when nothing applies.
    relabelSchedule();
}

void LeagueMenuCommands::relabelSchedule()
{
    ScheduleGrid &grid = m_window.m_grid;
    ScheduleLeague league = grid.league();
    const TextNumber::Leading teams = TextNumber::leadingInteger(m_window.txtNumTeams->text());
    // Another number of teams needs a new schedule (Create Schedule).
    if (league.teams == 0 || teams.overflow || teams.value != league.teams
        || league.names == m_window.m_names)
        return;
    league.names = m_window.m_names;
    // The grid announces the change, so the view and its column widths follow; the rows
    // stay, and so do the selected row and the place the user was looking at.
    QTableView *view = m_window.SSDBGrid1;
    // Selection and scroll positions are read before the grid announces its change and are put
    // back after it; the row is -1 when nothing is selected.
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    const qint64 row = selected.isEmpty() ? -1 : selected.first().row();
    const int across = view->horizontalScrollBar()->value();
    const int down = view->verticalScrollBar()->value();
    grid.beginUpdate();
    grid.setLeague(league);
    grid.endUpdate();
    m_window.selectGridRow(row);
    view->horizontalScrollBar()->setValue(across);
    view->verticalScrollBar()->setValue(down);
    // The relabelled schedule is new work in its own right, even when the rename has already been
    // announced.
    emit setupChanged();
}

void LeagueMenuCommands::mnuHomeAway_Action()
{
    // Both check marks are written, not only the one that was toggled.
    saveLeagueOptions();
    emit setupChanged();
}

void LeagueMenuCommands::mnuBalanceSlots_Action()
{
    saveLeagueOptions();
    emit setupChanged();
}

void LeagueMenuCommands::mnuFairnessReport_Action()
{
    auto *view = static_cast<ScheduleView *>(m_window.SSDBGrid1);
    // The report hands back the cells of its current selection: two empty lists clear the marks,
    // and anything else marks the strong and named cells in the view.
    frmReport::showFor(
        &m_window, m_window.m_grid, m_requirements ? m_requirements() : LeagueRequirements(),
        [view](const std::vector<GridCell> &strong, const std::vector<GridCell> &named) {
            if (strong.empty() && named.empty())
                view->clearMarks();
            else
                view->markCells(strong, named);
        });
}

} // namespace rotamond
