#include "output/ExportCommand.h"

#include "generator/ScheduleGrid.h"
#include "output/FileTypes1.h"
#include "output/frmExport.h"
#include "platform/Dialogs.h"
#include "platform/FileSave.h"
#include "platform/Progress.h"
#include "prefs/ExportFolderSetting.h"
#include "prefs/iniClass.h"
#include "widgets/LongWork.h"

#include <QDir>
#include <QFileInfo>

namespace rotamond {

namespace {

const QString kCreateError = QStringLiteral("Error creating file.");
const QString kWriteError = QStringLiteral("Error writing file.");

// `name` in the folder where the save dialog should open: that of the last export.
QString proposedPath(const QString &name)
{
    ExportFolderSetting setting;
    if (Module1::myINI)
        setting.load(*Module1::myINI);
    return QDir(setting.startFolder()).filePath(name);
}

void rememberFolderOf(const QString &path)
{
    if (!Module1::myINI)
        return;
    ExportFolderSetting setting;
    setting.folder = QFileInfo(path).absolutePath();
    setting.save(*Module1::myINI);
}

} // namespace

ExportCommand::ExportCommand(const ScheduleGrid &grid, QWidget *parent,
                             std::function<void(qint64 row)> selectRow)
    : m_grid(grid)
    , m_parent(parent)
    , m_selectRow(std::move(selectRow))
{}

void ExportCommand::cmdApply_Action()
{
    Module1::gExportType = 0;
    {
        frmExport dialog(m_parent);
        Dialogs::instance().execModal(&dialog);
    }
    if (Module1::gExportType > 0)
        fsubExport(Module1::gExportType);
}

void ExportCommand::fsubExport(qint64 code)
{
    if (m_grid.RowCount() == 0)
        return;
    const std::optional<ExportFormat> format = exportFormatOfCode(code);
    if (format == ExportFormat::Html)
        ExportHTML();
    else if (format)
        exportAs(*format, QStringLiteral("ScheduleExport"), FileTypes1::CSV().filter());
}

void ExportCommand::ExportHTML()
{
    exportAs(ExportFormat::Html, QStringLiteral("ScheduleExport.html"),
             FileTypes1::HTML().filter());
}

void ExportCommand::exportAs(ExportFormat format, const QString &proposedName,
                             const QString &filter)
{
    const QString path = Dialogs::instance().getSaveFileName(m_parent, proposedPath(proposedName),
                                                             filter);
    if (path.isEmpty())
        return;
    bool wrote = false;
    const std::optional<bool> saved = save(path, [&](QIODevice &out, Progress &progress) {
        wrote = true;
        return writeSchedule(m_grid, out, format, nullptr, &progress);
    });
    if (!saved)
        return; // cancelled: the file that stood there is as it was, and nothing is said
    // The CSV export walks the rows in turn; the last one stays selected.
    if (wrote && format != ExportFormat::Html && m_selectRow)
        m_selectRow(m_grid.LastIndex());
    if (*saved)
        rememberFolderOf(path);
}

std::optional<bool> ExportCommand::save(const QString &path,
                                        const std::function<bool(QIODevice &, Progress &)> &write)
{
    QString reason;
    FileSave::Result result = FileSave::Result::NotWritten;
    // The grid is only read meanwhile: the window holds back the user's input until the
    // export has ended, and a worker touches no widget.
    const bool cancelled = LongWork::run(
        m_parent, QStringLiteral("Export"),
        QStringLiteral("Exporting the schedule to %1...").arg(QFileInfo(path).fileName()),
        [&](Progress &progress) {
            result = FileSave::save(
                path, [&](QIODevice &out, QString *) { return write(out, progress); }, &reason);
        });
    if (cancelled && result != FileSave::Result::Saved)
        return std::nullopt;
    if (result == FileSave::Result::Saved)
        return true;
    // The fixed text first; below it which file and why, so the user can do something.
    Dialogs::instance().messageWithDetails(
        m_parent, result == FileSave::Result::NotCreated ? kCreateError : kWriteError,
        QDir::toNativeSeparators(path) + u'\n' + reason);
    return false;
}

} // namespace rotamond
