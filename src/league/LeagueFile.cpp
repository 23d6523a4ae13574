/*
 * Reads and writes league files, both on disk and as bytes in memory. Writing runs the writer's
 * stages in a fixed order and stops at the first one that fails. Reading goes through readFrom,
 * which reads the JSON head and then, when the file has a schedule, its grid into a local grid.
 * The caller's document and schedule change only after both reads succeed. read refuses files too
 * large to be leagues before reading anything.
 */
#include "league/LeagueFile.h"

#include "generator/ScheduleGrid.h"
#include "league/LeagueReader.h"
#include "league/LeagueWriter.h"

#include <QBuffer>
#include <QFile>

using namespace Qt::StringLiterals;

namespace rotamond {

const QString LeagueFile::kFormatName = u"rotamond-league"_s;
const QString LeagueFile::kExtension = u"rotamond"_s;
const QString LeagueFile::kNameFilter = u"Rotamond League (*.rotamond)"_s;

namespace {

// Reads the league from `device`: the JSON first, then its blocks into a grid of its
// own, which replaces the caller's only once all is read and checked.
LeagueFile::ReadResult readFrom(QIODevice &device, qint64 size, LeagueDocument &document,
                                ScheduleGrid &schedule, bool &hasSchedule, Progress *progress)
{
    LeagueReader reader(device, size, progress);
    LeagueFile::ReadResult result = reader.readHead();
    if (!result.ok())
        return result;
    ScheduleGrid grid;
    if (reader.hasSchedule()) {
        // A failed grid read returns here, leaving the caller's document, schedule and hasSchedule
        // exactly as they were.
        result = reader.readGrid(grid);
        if (!result.ok())
            return result;
    }
    document = reader.takeDocument();
    // The caller's grid changes only at this point, after every check has passed; with no schedule
    // in the file, it receives the default-constructed grid.
    schedule.swapContents(grid);
    hasSchedule = reader.hasSchedule();
    return result;
}

} // namespace

bool LeagueFile::write(QIODevice &device, const LeagueDocument &document,
                       const ScheduleGrid *schedule, QString *error, Progress *progress,
                       int version)
{
    LeagueWriter writer(device, document, schedule, version, error, progress);
    // The stages must run in this order, and && skips the rest as soon as one returns false.
    return writer.start() && writer.writeHead() && writer.writeOrders() && writer.writeRows()
           && writer.finish();
}

QByteArray LeagueFile::toJson(const LeagueDocument &document, const ScheduleGrid *schedule)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // kJsonVersion picks the format; no error text or progress is passed, and the bytes are
    // returned whatever write returns.
    write(buffer, document, schedule, nullptr, nullptr, kJsonVersion);
    return bytes;
}

FileSave::Result LeagueFile::save(const QString &path, const LeagueDocument &document,
                                  const ScheduleGrid *schedule, QString *error, Progress *progress)
{
    return FileSave::save(
        path,
        [&](QIODevice &device, QString *reason) {
            return write(device, document, schedule, reason, progress);
        },
        error);
}

LeagueFile::ReadResult LeagueFile::fromJson(QByteArray bytes, LeagueDocument &document,
                                            ScheduleGrid &schedule, bool &hasSchedule,
                                            Progress *progress)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The buffer's byte count stands in for the file size a disk read would give.
    return readFrom(buffer, bytes.size(), document, schedule, hasSchedule, progress);
}

LeagueFile::ReadResult LeagueFile::read(const QString &path, LeagueDocument &document,
                                        ScheduleGrid &schedule, bool &hasSchedule,
                                        Progress *progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {Status::CannotRead, u"The league file could not be opened."_s, file.errorString()};
    // A pipe or a device has no size: the scan stops it once it gives more than a league
    // can hold.
    const qint64 size = file.isSequential() ? 0 : file.size();
    // Only a file with a known size can be refused here; a sequential one, at size 0, is left to
    // the reader's limit.
    if (size > kMaxFileBytes)
        return {Status::NotLeague, u"This file is not a Rotamond league."_s,
                u"It is far larger than any league file."_s};
    return readFrom(file, size, document, schedule, hasSchedule, progress);
}

} // namespace rotamond
