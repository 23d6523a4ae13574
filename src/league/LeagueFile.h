#pragma once

#include "league/LeagueDocument.h"
#include "platform/FileSave.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace rotamond {

class Progress;
class ScheduleGrid;

// League files (.rotamond): JSON that says it is a Rotamond league and which version of
// the format it is written in, holding a LeagueDocument and the schedule on screen as
// the grid keeps it, shuffles and all, so it comes back exactly without being drawn
// again. The grid's column orders and rows are binary blocks (LeagueBlockCodec): in
// version 2, which is written, zstd frames in a binary part after the JSON (a NUL byte
// ends the JSON); in version 1, zlib in base64 inside the JSON, which is still read.
// Version 3 adds the league's requirements and a changed schedule's history (its locked
// weeks and changed games) to version 2's JSON; it is written only for a league that has
// either. (The JSON of version 1 keeps them too, for tools and tests.)
// LeagueWriter writes a file, LeagueReader reads one, and LeagueRows streams a saved
// schedule to the writers without holding it.
//
// Reading checks everything before anything is handed back: a file from a newer
// version, a damaged file or one that is not a league gets a message and leaves the
// caller's document and grid as they were. What a read costs is bounded by the league
// the file holds, not by the file: members no league has are read past, and a block is
// unpacked no further than the size the league's counts give it.
//
// Given a Progress, saving and reading report how far they have come (a step for each
// block, a few for the rest) and stop when it asks them to: a save then fails with
// "Cancelled." and FileSave leaves an earlier file as it was; a read returns Cancelled
// and leaves the caller's document and grid as they were.
class LeagueFile
{
public:
    // The version this program writes for a league with requirements or a changed
    // schedule; it reads this one and every older one.
    static constexpr int kVersion = 3;
    // The version it writes for a league without either: version 3 less them.
    static constexpr int kPlainVersion = 2;
    // JSON alone, the blocks in base64 inside it: what toJson() writes.
    static constexpr int kJsonVersion = 1;
    static const QString kFormatName; // the marker: "rotamond-league"
    static const QString kExtension;  // "rotamond", without the dot
    static const QString kNameFilter; // for file dialogs

    // More than the largest schedule needs: anything bigger is refused unread.
    static constexpr qint64 kMaxFileBytes = qint64(1) << 30;

    enum class Status {
        Opened,
        CannotRead, // the file could not be opened or read
        NotLeague,  // empty, not JSON, or JSON that is not a Rotamond league
        Newer,      // written by a newer version of the format
        Damaged,    // a league file whose content is cut short or out of range
        Cancelled,  // its Progress asked the read to stop; nothing to tell the user
    };
    struct ReadResult
    {
        Status status = Status::Opened;
        QString message; // for the user; empty when opened
        QString details; // what exactly is wrong, or the system's reason

        bool ok() const { return status == Status::Opened; }
    };

    // Writes the file's bytes to `device` in `version` (kVersion or kJsonVersion), the
    // big blocks one at a time as they are made. `schedule` may be null (no schedule made
    // yet). False, with the device's reason in `error`, when the bytes did not all reach
    // it.
    static bool write(QIODevice &device, const LeagueDocument &document,
                      const ScheduleGrid *schedule, QString *error = nullptr,
                      Progress *progress = nullptr, int version = kVersion);
    // The league as one JSON text (version 1), in memory: for tools and tests that read
    // or edit it as JSON. Every version of the reader opens it.
    static QByteArray toJson(const LeagueDocument &document, const ScheduleGrid *schedule);
    // Writes through FileSave: an earlier file is replaced only by a complete one.
    static FileSave::Result save(const QString &path, const LeagueDocument &document,
                                 const ScheduleGrid *schedule, QString *error = nullptr,
                                 Progress *progress = nullptr);

    // Reads a league. Once it is all read and checked, `document` gets its fields and
    // `schedule` its grid (emptied, with `hasSchedule` false, when the file holds none);
    // on any failure the three are left as they were.
    static ReadResult fromJson(QByteArray bytes, LeagueDocument &document, ScheduleGrid &schedule,
                               bool &hasSchedule, Progress *progress = nullptr);
    static ReadResult read(const QString &path, LeagueDocument &document, ScheduleGrid &schedule,
                           bool &hasSchedule, Progress *progress = nullptr);
};

} // namespace rotamond
