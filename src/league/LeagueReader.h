#pragma once

#include "league/LeagueBlockCodec.h"
#include "league/LeagueDocument.h"
#include "league/LeagueFile.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>
#include <vector>

class QIODevice;

namespace rotamond {

class LeagueJsonScan;
class Progress;
class ScheduleGrid;

// Reads one league file in steps: readHead() reads and checks its JSON (the window,
// the League menu and what the schedule is: its league, columns, headings, time row and
// how many rounds, rows and blocks it holds); readGrid() then unpacks the blocks into a
// grid. A version 2 file on a device that can seek can instead be read a block at a
// time in any order (indexFrames(), orderBlock(), rowBlock()), which is how LeagueRows
// streams a schedule without holding it.
//
// Reading costs what the league holds, not what the file holds: LeagueJsonScan keeps
// the members a league has, and a block is unpacked no further than the size the
// league's counts give it, each size checked before anything is set aside for it.
class LeagueReader
{
public:
    using ReadResult = LeagueFile::ReadResult;

    // What ends a read early; resultOf() turns each into a ReadResult.
    struct Damage
    {
        QString what; // for the message's details
    };
    struct Cancelled
    {};
    struct ReadFailure
    {
        QString reason; // the system's
    };
    struct TooLarge
    {};

    // The schedule as the JSON describes it, checked.
    struct ScheduleHead
    {
        ScheduleLeague league;
        int columns = 0;
        bool hasHeading = false;
        QStringList headings;
        QList<QStringList> textRows; // the time row, if any
        bool dated = false;
        qint64 rounds = 0; // column orders
        qint64 rows = 0;
        qint64 orderBlocks = 0;
        qint64 rowBlocks = 0;
    };

    // The changed games of a schedule's history against the week rows, given one after
    // another: each must be the game standing in its cell, on its week's date.
    class HistoryCheck
    {
    public:
        explicit HistoryCheck(const ScheduleLeague &league);
        // The next week row's cells and date (0 undated).
        void week(const Pairing *cells, qint64 day);

    private:
        const ScheduleHistory *m_history;
        qint64 m_week = 0;
        size_t m_next = 0;
    };

    // The rows of a schedule one after another, as the blocks give them: each checked
    // against the rounds and the text rows the head holds.
    class RowCursor
    {
    public:
        explicit RowCursor(const ScheduleHead &head);
        // The round a row shows, or -1 for the next text row (textRow() says which).
        // `day` is the row's date when dated.
        qint64 take(const char *bytes, qint64 &day);
        qsizetype textRow() const { return m_nextText - 1; }
        qint64 rowsTaken() const { return m_taken; }
        // After the last row: every text row was shown.
        void finish() const;

    private:
        const ScheduleHead &m_head;
        qint64 m_day = 0;
        qsizetype m_nextText = 0;
        qint64 m_taken = 0;
        qint64 m_low;
        qint64 m_high;
    };

    // `size`: the file's, or 0 for a device without one (a pipe), which the read then
    // stops once it gives more than a league file can hold.
    LeagueReader(QIODevice &device, qint64 size, Progress *progress);
    ~LeagueReader();
    LeagueReader(const LeagueReader &) = delete;
    LeagueReader &operator=(const LeagueReader &) = delete;

    // Step 1: the JSON. On success the document and, when hasSchedule(), the head.
    ReadResult readHead();
    const LeagueDocument &document() const { return m_document; }
    LeagueDocument takeDocument() { return std::move(m_document); }
    bool hasSchedule() const { return m_hasSchedule; }
    const ScheduleHead &head() const { return m_head; }
    int version() const { return m_version; }

    // Step 2: every block into `grid` (replaced; it should be a grid of its own).
    ReadResult readGrid(ScheduleGrid &grid);

    // Version 2 on a device that can seek: where every frame lies, each frame's size
    // checked against what its block holds and all of them against the file's end.
    ReadResult indexFrames();
    // Block `index` of the column orders: the games of its rounds into `games`, checked.
    void orderBlock(qint64 index, std::vector<Pairing> &games);
    // Block `index` of the rows, raw.
    void rowBlock(qint64 index, QByteArray &raw);
    qint64 blocksUnpacked() const { return m_blocksUnpacked; }

    // Runs `step`, with what ends it early said as a result.
    static ReadResult resultOf(const std::function<ReadResult()> &step);

private:
    class Watch;
    class FrameInput;

    void readScheduleHead(const QJsonObject &root);
    void readOrdersInto(ScheduleGrid &grid);
    void readRowsInto(ScheduleGrid &grid);
    // Block `index` of a part, raw, read from the file at its place (version 1's text,
    // or version 2's frame, in order).
    void block(bool orders, qint64 index, qint64 expected, QByteArray &raw);
    struct FramePlace
    {
        qint64 offset = 0; // of the frame, after its size
        qint64 size = 0;
    };
    void frameAt(const FramePlace &place, qint64 expected, const QString &what, QByteArray &raw);
    // Version 2 read in order: frame `sequence` (the orders' first, then the rows') is
    // read and unpacked on a thread of its own while the one before is taken apart.
    void startFrame(qint64 sequence);
    void nextFrame(bool orders, qint64 expected, QByteArray &raw);

    QIODevice &m_device;
    qint64 m_size;
    std::unique_ptr<Watch> m_watch;
    std::unique_ptr<LeagueJsonScan> m_scan;
    std::unique_ptr<FrameInput> m_frames;
    LeagueBlockCodec::Unpacker m_unpacker;
    int m_version = 0;
    LeagueDocument m_document;
    bool m_hasSchedule = false;
    ScheduleHead m_head;
    std::vector<FramePlace> m_orderFrames;
    std::vector<FramePlace> m_rowFrames;
    std::unique_ptr<LeagueBlockCodec::RoundDecoder> m_decoder;
    QByteArray m_raw;
    QByteArray m_packed;
    QByteArray m_aheadRaw;
    std::future<void> m_ahead;
    qint64 m_blocksUnpacked = 0;
};

} // namespace rotamond
