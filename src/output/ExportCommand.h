#pragma once

#include "generator/TeamNames.h"
#include "output/writers/ExportFormat.h"

#include <QString>

#include <functional>
#include <optional>

class QIODevice;
class QWidget;

namespace rotamond {

class Progress;
class ScheduleGrid;

// The Export command of the main window: asks for the format in frmExport, then for a
// file name, and writes the grid. The main window forwards its handlers here.
class ExportCommand
{
public:
    // `selectRow` selects a row of the grid in the window that shows it: a CSV export
    // walks the rows in turn and leaves the last one selected.
    ExportCommand(const ScheduleGrid &grid, QWidget *parent,
                  std::function<void(qint64 row)> selectRow = {});

    // The "&Export" button: shows the options window and exports in the chosen format.
    void cmdApply_Action();
    // Writes the grid in the format `code` (as Module1::gExportType); nothing when the
    // grid has no rows or the code is unknown.
    void fsubExport(qint64 code);
    void ExportHTML();
    // Export Team Sheets: the sheets of `team` (0: every team) as HTML, the save dialog
    // proposing "Team Sheets.html" in the folder of the last export.
    void ExportTeamSheets(qint64 team);
    // "Export Calendar...": asks for the team and the game length in frmCalendar, then
    // for a file name, and writes the grid as an iCalendar file. Nothing for an undated
    // grid, which has no days to put games on.
    void exportCalendar();

    // The file name proposed for a calendar of `team` (0: every team): "Schedule.ics",
    // or the team's name (its number when it has none) made safe as a file name.
    static QString calendarFileName(const TeamNames &names, qint64 team);

    // Whether this command wrote the schedule (Export, in any format) to a file.
    bool exportedSchedule() const { return m_exportedSchedule; }

private:
    void exportAs(ExportFormat format, const QString &proposedName, const QString &filter);
    // Writes into the device, reporting to the Progress (a writer that cannot say how
    // far it has come may ignore it) and returning false, with the reason, when it
    // failed or was asked to stop.
    using Writer = std::function<bool(QIODevice &, QString *, Progress &)>;
    // Asks for the file, writes it with `write` and remembers its folder; `what` names
    // what is exported in the progress dialog ("the schedule"). True when saved, false
    // after the failure was shown, none when no file was chosen or the user cancelled.
    std::optional<bool> exportWith(const QString &proposedName, const QString &filter,
                                   const QString &what, const Writer &write);
    // Writes to a temporary file beside `path` and moves it into place only when all
    // went well, so a failed or cancelled export never damages the file that stood
    // there. The writing runs on a worker thread, with a progress dialog when it is
    // long. True when saved, false after the failure was shown, none when cancelled.
    std::optional<bool> save(const QString &path, const QString &what, const Writer &write);

    const ScheduleGrid &m_grid;
    QWidget *m_parent;
    std::function<void(qint64 row)> m_selectRow;
    bool m_exportedSchedule = false;
};

} // namespace rotamond
