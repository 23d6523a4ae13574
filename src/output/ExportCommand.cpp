#include "output/ExportCommand.h"

#include "generator/GridRows.h"
#include "generator/ProgressRows.h"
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
#include "platform/Progress.h"
#include "prefs/CalendarSetting.h"
#include "prefs/ExportFolderSetting.h"
#include "prefs/iniClass.h"
#include "widgets/LongWork.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBoundaryFinder>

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

// One of `phases` equal parts of work that another Progress watches whole: the bar
// moves through each part in turn, and a request to stop reaches every part.
class PhaseProgress final : public Progress
{
public:
    PhaseProgress(Progress &whole, qint64 phase, qint64 phases)
        : m_whole(whole)
        , m_phase(phase)
        , m_phases(phases)
    {}

    bool step(qint64 done, qint64 total) override
    {
        constexpr qint64 kUnits = 1000;
        const qint64 part = total > 0 ? done * kUnits / total : 0;
        return m_whole.step(m_phase * kUnits + part, m_phases * kUnits);
    }

private:
    Progress &m_whole;
    qint64 m_phase;
    qint64 m_phases;
};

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
               QStringLiteral("the team sheets"),
               [&](QIODevice &out, QString *reason, Progress &progress) {
                   // Gathering the sheets reads every row; writing them is the other half.
                   GridRows rows(m_grid);
                   PhaseProgress reading(progress, 0, 2);
                   ProgressRows watched(rows, reading);
                   const TeamSheets sheets(watched, team);
                   if (watched.cancelled()) {
                       if (reason)
                           *reason = QStringLiteral("Cancelled.");
                       return false;
                   }
                   PhaseProgress writing(progress, 1, 2);
                   return TeamSheetWriter::writeHtml(sheets, out, nullptr, &writing);
               });
}

void ExportCommand::exportAs(ExportFormat format, const QString &proposedName,
                             const QString &filter)
{
    bool wrote = false;
    const std::optional<bool> saved = exportWith(
        proposedName, filter, QStringLiteral("the schedule"),
        [&](QIODevice &out, QString *, Progress &progress) {
            wrote = true;
            return writeSchedule(m_grid, out, format, nullptr, &progress);
        });
    if (saved == true)
        m_exportedSchedule = true;
    // The CSV export walks the rows in turn; the last one stays selected. Not after a
    // cancelled export, which leaves everything as it was.
    if (saved && wrote && format != ExportFormat::Html && m_selectRow)
        m_selectRow(m_grid.LastIndex());
}

std::optional<bool> ExportCommand::exportWith(const QString &proposedName, const QString &filter,
                                              const QString &what, const Writer &write)
{
    const QString path = Dialogs::instance().getSaveFileName(m_parent, proposedPath(proposedName),
                                                             filter);
    if (path.isEmpty())
        return std::nullopt;
    const std::optional<bool> saved = save(path, what, write);
    if (saved == true)
        rememberFolderOf(path);
    return saved;
}

void ExportCommand::exportCalendar()
{
    const ScheduleLeague &league = m_grid.league();
    if (m_grid.RowCount() == 0 || !league.dated)
        return;
    // A calendar without a game is no calendar: said before anything is asked.
    ScheduleRow first;
    m_grid.readRow(0, first);
    if (league.teams < 2 || (first.texts && m_grid.RowCount() == 1)) {
        Dialogs::instance().message(m_parent, CalendarWriter::noGames(league, 0));
        return;
    }

    CalendarSetting setting;
    if (Module1::myINI)
        setting.load(*Module1::myINI);
    const qint64 proposedMinutes = setting.gameMinutes.value_or(
        CalendarWriter::defaultGameMinutes(league));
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
               QStringLiteral("the calendar"),
               [&](QIODevice &out, QString *reason, Progress &progress) {
                   return CalendarWriter::write(m_grid, out, options, reason, &progress);
               });
}

QString ExportCommand::calendarFileName(const TeamNames &names, qint64 team)
{
    if (team == 0)
        return QStringLiteral("Schedule.ics");
    const QString suffix = QStringLiteral(".ics");
    // A name is the user's text: it must not reach into another folder ("../x", "a/b"),
    // hide the file (".x", " . . "), be longer than a file name may be (255 bytes) or
    // hold what file systems refuse.
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString base = names.name(team);
    for (QChar &ch : base) {
        if (refused.contains(ch) || ch.category() == QChar::Other_Control)
            ch = u'_';
    }
    qsizetype start = 0;
    while (start < base.size() && (base.at(start) == u'.' || base.at(start).isSpace()))
        ++start;
    base = base.sliced(start).trimmed();
    // Cut between two characters as a reader sees them, never inside one.
    constexpr qsizetype kMaxNameBytes = 255;
    const qsizetype room = kMaxNameBytes - suffix.size();
    if (base.toUtf8().size() > room) {
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, base);
        qsizetype cut = 0;
        qsizetype bytes = 0;
        for (qsizetype next = characters.toNextBoundary(); next > 0;
             next = characters.toNextBoundary()) {
            bytes += QStringView(base).sliced(cut, next - cut).toUtf8().size();
            if (bytes > room)
                break;
            cut = next;
        }
        base = base.first(cut).trimmed();
    }
    if (base.isEmpty())
        base = QString::number(team);
    return base + suffix;
}

std::optional<bool> ExportCommand::save(const QString &path, const QString &what,
                                        const Writer &write)
{
    QString reason;
    FileSave::Result result = FileSave::Result::NotWritten;
    // The grid is only read meanwhile: the window holds back the user's input until the
    // export has ended, and a worker touches no widget.
    const bool cancelled = LongWork::run(
        m_parent, QStringLiteral("Export"),
        QStringLiteral("Exporting %1 to %2...").arg(what, QFileInfo(path).fileName()),
        [&](Progress &progress) {
            result = FileSave::save(
                path, [&](QIODevice &out, QString *why) { return write(out, why, progress); },
                &reason);
        });
    if (cancelled && result != FileSave::Result::Saved)
        return std::nullopt; // the file that stood there is as it was, and nothing is said
    if (result == FileSave::Result::Saved)
        return true;
    // The fixed text first; below it which file and why, so the user can do something.
    Dialogs::instance().messageWithDetails(
        m_parent, result == FileSave::Result::NotCreated ? kCreateError : kWriteError,
        QDir::toNativeSeparators(path) + u'\n' + reason);
    return false;
}

} // namespace rotamond
