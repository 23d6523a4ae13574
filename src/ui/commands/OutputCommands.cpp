/*
 * Adds the export and print items to the File menu and routes them to ExportCommand,
 * SchedulePrinter and TeamSheetPrinter over the window's grid. Each command is guarded by the
 * Export button's enabled state, which EnableMenuItems also copies onto the items. Exports of the
 * schedule itself (the button, fsubExport and ExportHTML) go through exportSchedule, which emits
 * scheduleExported only when the command reports that the schedule was written. Calendar and
 * team-sheet exports bypass it and never emit it.
 */
#include "ui/commands/OutputCommands.h"

#include "generator/GridRows.h"
#include "output/ExportCommand.h"
#include "output/SchedulePrinter.h"
#include "output/TeamSheetPrinter.h"
#include "output/frmTeamChoice.h"
#include "output/writers/TeamSheets.h"
#include "platform/Dialogs.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace rotamond {
OutputCommands::OutputCommands(frmMain &window)
    : m_window(window)
{
    QMenu *menu = window.mnuFile;
    mnuExport = menu->addAction(QStringLiteral("Export"));
    mnuExport->setObjectName(QStringLiteral("mnuExport"));
    mnuExportCalendar = menu->addAction(QStringLiteral("Export &Calendar..."));
    mnuExportCalendar->setObjectName(QStringLiteral("mnuExportCalendar"));
    mnuPrint = menu->addAction(QStringLiteral("Print"));
    mnuPrint->setObjectName(QStringLiteral("mnuPrint"));
    mnuPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    menu->addSeparator();
    mnuPrintTeamSheets = menu->addAction(QStringLiteral("Print &Team Sheets..."));
    mnuPrintTeamSheets->setObjectName(QStringLiteral("mnuPrintTeamSheets"));
    mnuExportTeamSheets = menu->addAction(QStringLiteral("Export Team S&heets..."));
    mnuExportTeamSheets->setObjectName(QStringLiteral("mnuExportTeamSheets"));
    menu->addSeparator();

    // Menu shortcuts must work while the focus is anywhere in the window.
    window.addActions(
        {mnuExport, mnuExportCalendar, mnuPrint, mnuPrintTeamSheets, mnuExportTeamSheets});

    // Export clicks the button instead of calling the export directly, so the work runs through
    // the button's clicked connection and the user sees the press; a disabled button ignores
    // animateClick.
    connect(mnuExport, &QAction::triggered, window.cmdApply, &QPushButton::animateClick);
    connect(mnuExportCalendar, &QAction::triggered, this,
            &OutputCommands::mnuExportCalendar_Action);
    connect(mnuPrint, &QAction::triggered, this, &OutputCommands::Print);
    connect(mnuPrintTeamSheets, &QAction::triggered, this,
            &OutputCommands::mnuPrintTeamSheets_Action);
    connect(mnuExportTeamSheets, &QAction::triggered, this,
            &OutputCommands::mnuExportTeamSheets_Action);
    // This is the single path by which both the button and the Export item export the schedule.
    connect(window.cmdApply, &QPushButton::clicked, this, &OutputCommands::cmdApply_Action);
}

void OutputCommands::EnableMenuItems()
{
    // The Export button being enabled is taken to mean a schedule is on screen, and the calendar
    // additionally needs a dated league.
    const bool schedule = m_window.cmdApply->isEnabled();
    mnuExport->setEnabled(schedule);
    mnuExportCalendar->setEnabled(schedule && m_window.m_grid.league().dated);
    mnuPrint->setEnabled(schedule);
    mnuPrintTeamSheets->setEnabled(schedule);
    mnuExportTeamSheets->setEnabled(schedule);
}

template<typename Step>
void OutputCommands::exportSchedule(Step step)
{
    // A fresh command is made for each export and given a way to select a row of the window's
    // grid.
    ExportCommand command(m_window.m_grid, &m_window,
                          [this](qint64 row) { m_window.selectGridRow(row); });
    step(command);
    // A cancelled or failed export reports no schedule written, so nothing is emitted.
    if (command.exportedSchedule())
        emit scheduleExported();
}

void OutputCommands::cmdApply_Action()
{
    exportSchedule([](ExportCommand &command) { command.cmdApply_Action(); });
}

void OutputCommands::fsubExport(qint64 code)
{
    exportSchedule([code](ExportCommand &command) { command.fsubExport(code); });
}

void OutputCommands::ExportHTML()
{
    exportSchedule([](ExportCommand &command) { command.ExportHTML(); });
}

void OutputCommands::mnuExportCalendar_Action()
{
    // The menu item can be out of date when the action is triggered another way.
    if (!m_window.cmdApply->isEnabled() || !m_window.m_grid.league().dated)
        return;
    // Built without the row-selecting callback and outside exportSchedule, so a calendar never
    // counts as the schedule exported.
    ExportCommand(m_window.m_grid, &m_window).exportCalendar();
}

void OutputCommands::Print()
{
    // The shortcut can fire while the menu item is still out of date.
    if (!m_window.cmdApply->isEnabled())
        return;
    SchedulePrinter::Print(m_window.m_grid, &m_window);
}

std::optional<qint64> OutputCommands::askTeam(const QString &title, const QString &goOnText)
{
    // The shortcut can fire while the menu item is still out of date.
    if (!m_window.cmdApply->isEnabled() || m_window.m_grid.RowCount() == 0)
        return std::nullopt;
    frmTeamChoice window(m_window.m_grid.league(), title, goOnText, &m_window);
    if (Dialogs::instance().execModal(&window) != QDialog::Accepted)
        return std::nullopt;
    return window.team();
}

void OutputCommands::mnuPrintTeamSheets_Action()
{
    const std::optional<qint64> team = askTeam(QStringLiteral("Print Team Sheets"),
                                               QStringLiteral("&Print"));
    if (!team)
        return;
    // GridRows is built over the window's grid, and the sheets are for the chosen team, where 0
    // means all teams.
    GridRows rows(m_window.m_grid);
    const TeamSheets sheets(rows, *team);
    TeamSheetPrinter::Print(sheets, &m_window);
}

void OutputCommands::mnuExportTeamSheets_Action()
{
    const std::optional<qint64> team = askTeam(QStringLiteral("Export Team Sheets"),
                                               QStringLiteral("&Export"));
    // Team sheets written here are not the schedule itself, so no signal follows.
    if (team)
        ExportCommand(m_window.m_grid, &m_window).ExportTeamSheets(*team);
}

} // namespace rotamond
