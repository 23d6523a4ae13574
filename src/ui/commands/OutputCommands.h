#pragma once

#include <QObject>

#include <optional>

class QAction;
class QString;

namespace rotamond {

class frmMain;

// The File menu's output commands: Export (the window's "&Export" button), Export
// Calendar, Print and the team sheets' two commands. They read the window's grid and
// follow its Export button.
class OutputCommands : public QObject
{
    Q_OBJECT

public:
    // Adds the items to the window's File menu, after what is there.
    explicit OutputCommands(frmMain &window);

    void cmdApply_Action();
    void fsubExport(qint64 code);
    void ExportHTML();
    // Exports the grid as a calendar (ExportCommand::exportCalendar).
    void mnuExportCalendar_Action();
    void Print();
    // Ask for all teams or one (frmTeamChoice), then print the team sheets, or export
    // them as HTML.
    void mnuPrintTeamSheets_Action();
    void mnuExportTeamSheets_Action();
    // Export and Print (and the team sheets' commands) are available exactly while
    // cmdApply is enabled, Export Calendar while it is and the schedule is dated.
    void EnableMenuItems();

signals:
    // An export wrote the schedule itself (not a calendar or team sheets).
    void scheduleExported();

private:
    // The team the team sheets are for (0: all), asked in frmTeamChoice; none when
    // cancelled.
    std::optional<qint64> askTeam(const QString &title, const QString &goOnText);
    // Runs one of the export command's steps, and says when it wrote the schedule.
    template<typename Step>
    void exportSchedule(Step step);

    frmMain &m_window;
    QAction *mnuExport = nullptr;
    QAction *mnuExportCalendar = nullptr;
    QAction *mnuPrint = nullptr;
    QAction *mnuPrintTeamSheets = nullptr;
    QAction *mnuExportTeamSheets = nullptr;
};

} // namespace rotamond
