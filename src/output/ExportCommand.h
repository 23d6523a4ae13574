#pragma once

#include <QString>

#include <functional>

class QIODevice;
class QWidget;

namespace rotamond {

class ScheduleGrid;

// The Export command of the main window: asks for the format in frmExport, then for a
// file name, and writes the grid. The main window forwards its handlers here.
class ExportCommand
{
public:
    ExportCommand(ScheduleGrid &grid, QWidget *parent);

    // The "&Export" button: shows the options window and exports in the chosen format.
    void cmdApply_Action();
    // Writes the grid in the format `code` (as Module1::gExportType); nothing when the
    // grid has no rows or the code is unknown.
    void fsubExport(qint64 code);
    void ExportHTML();

private:
    void exportCsv(bool spreadsheetFriendly);
    // Writes to a temporary file beside `path` and moves it into place only when all
    // went well, so a failed export never damages the file that stood there.
    bool save(const QString &path, const std::function<bool(QIODevice &)> &write);

    ScheduleGrid &m_grid;
    QWidget *m_parent;
};

} // namespace rotamond
