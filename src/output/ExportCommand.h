#pragma once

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

private:
    void exportAs(ExportFormat format, const QString &proposedName, const QString &filter);
    // Writes to a temporary file beside `path` and moves it into place only when all
    // went well, so a failed or cancelled export never damages the file that stood
    // there. The writing runs on a worker thread, with a progress dialog when it is
    // long. True when saved, false after the failure was shown, none when cancelled.
    std::optional<bool> save(const QString &path,
                             const std::function<bool(QIODevice &, Progress &)> &write);

    const ScheduleGrid &m_grid;
    QWidget *m_parent;
    std::function<void(qint64 row)> m_selectRow;
};

} // namespace rotamond
