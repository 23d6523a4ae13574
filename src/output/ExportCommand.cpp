#include "output/ExportCommand.h"

#include "generator/GridRows.h"
#include "generator/ScheduleGrid.h"
#include "output/FileTypes1.h"
#include "output/frmCalendar.h"
#include "output/frmExport.h"
#include "output/writers/CalendarWriter.h"
#include "output/writers/TeamSheetWriter.h"
#include "output/writers/TeamSheets.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileSave.h"
#include "prefs/CalendarSetting.h"
#include "prefs/ExportFolderSetting.h"
#include "prefs/iniClass.h"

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

void ExportCommand::ExportTeamSheets(qint64 team)
{
    if (m_grid.RowCount() == 0)
        return;
    exportWith(QStringLiteral("Team Sheets.html"), FileTypes1::HTML().filter(),
               [&](QIODevice &out, QString *) {
                   GridRows rows(m_grid);
                   const TeamSheets sheets(rows, team);
                   return TeamSheetWriter::writeHtml(sheets, out);
               });
}

void ExportCommand::exportAs(ExportFormat format, const QString &proposedName,
                             const QString &filter)
{
    exportWith(proposedName, filter, [&](QIODevice &out, QString *) {
        const bool ok = writeSchedule(m_grid, out, format);
        // The CSV export walks the rows in turn; the last one stays selected.
        if (format != ExportFormat::Html && m_selectRow)
            m_selectRow(m_grid.LastIndex());
        return ok;
    });
}

void ExportCommand::exportWith(const QString &proposedName, const QString &filter,
                               const std::function<bool(QIODevice &, QString *)> &write)
{
    const QString path = Dialogs::instance().getSaveFileName(m_parent, proposedPath(proposedName),
                                                             filter);
    if (path.isEmpty())
        return;
    if (save(path, write))
        rememberFolderOf(path);
}

void ExportCommand::exportCalendar()
{
    const ScheduleLeague &league = m_grid.league();
    if (m_grid.RowCount() == 0 || !league.dated)
        return;

    CalendarSetting setting;
    if (Module1::myINI)
        setting.load(*Module1::myINI);
    const qint64 proposedMinutes = setting.gameMinutes.value_or(
        CalendarWriter::defaultGameMinutes(league.firstMinute ? league.interval : 0));
    CalendarOptions options;
    {
        frmCalendar window(league.teams, league.names, proposedMinutes, m_parent);
        if (Dialogs::instance().execModal(&window) != QDialog::Accepted)
            return;
        options.team = window.team();
        options.gameMinutes = window.gameMinutes();
    }
    setting.gameMinutes = options.gameMinutes;
    if (Module1::myINI)
        setting.save(*Module1::myINI);

    options.stamp = Clock::now();
    exportWith(calendarFileName(league.names, options.team), QStringLiteral("iCalendar (*.ics)"),
               [&](QIODevice &out, QString *reason) {
                   return CalendarWriter::write(m_grid, out, options, reason);
               });
}

QString ExportCommand::calendarFileName(const TeamNames &names, qint64 team)
{
    if (team == 0)
        return QStringLiteral("Schedule.ics");
    // A name is the user's text: it must not reach into another folder ("../x", "a/b"),
    // hide the file (".x") or hold what file systems refuse.
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString base = names.name(team).left(100);
    for (QChar &ch : base) {
        if (refused.contains(ch) || ch.category() == QChar::Other_Control)
            ch = u'_';
    }
    base = base.trimmed();
    while (base.startsWith(u'.'))
        base.remove(0, 1);
    if (base.trimmed().isEmpty())
        base = QString::number(team);
    return base.trimmed() + QStringLiteral(".ics");
}

bool ExportCommand::save(const QString &path,
                         const std::function<bool(QIODevice &, QString *)> &write)
{
    QString reason;
    const FileSave::Result result = FileSave::save(path, write, &reason);
    if (result == FileSave::Result::Saved)
        return true;
    // The fixed text first; below it which file and why, so the user can do something.
    Dialogs::instance().messageWithDetails(
        m_parent, result == FileSave::Result::NotCreated ? kCreateError : kWriteError,
        QDir::toNativeSeparators(path) + u'\n' + reason);
    return false;
}

} // namespace rotamond
