#pragma once

#include "generator/ScheduleRows.h"
#include "league/LeagueFile.h"
#include "platform/DateText.h"

#include <QFile>

#include <memory>
#include <optional>
#include <vector>

namespace rotamond {

class GridRows;
class LeagueReader;
class ScheduleGrid;

// The schedule saved in a league file, read a row at a time for a writer: the rows
// block by block, and each row's column order from the block of orders that holds it,
// so a schedule is written in the memory of a few blocks, never held whole. A few
// blocks of orders are kept: the rows of a saved schedule go through the orders in
// runs (a cycle of weeks after another), so each block is unpacked about once a run.
// Rows that jump about the orders more than a schedule does get every block they
// touched kept, which costs what opening the league costs, not more time.
//
// A version 1 file, or one that cannot be read in any order (a pipe), is read into a
// grid first, which then gives the rows.
//
// A file found damaged part way through ends the rows early: next() gives false and
// failed() says why (failure() for the writers' callers).
class LeagueRows final : public ScheduleRows
{
public:
    // Opens `path` and reads the league's JSON, with every block's place and size
    // checked: null, with the reason in `result`, when that fails. `hasSchedule` false:
    // the league holds no schedule to read.
    static std::unique_ptr<LeagueRows> open(const QString &path, LeagueFile::ReadResult &result,
                                            bool &hasSchedule);
    ~LeagueRows() override;

    const ScheduleLeague &league() const override { return m_league; }
    int columnCount() const override;
    QString heading(int column) const override;
    qint64 rowCount() const override;
    bool next(ScheduleRow &row) override;
    QString failure() const override;

    const LeagueFile::ReadResult &failed() const { return m_failed; }
    // The rows that are weeks (all but the time row).
    qint64 weeks() const;
    // The days of the first and the last week, read through the rows once beforehand
    // (a calendar checks them before it writes a byte). False, with failed() set, for a
    // damaged file.
    bool weekDays(qint64 &first, qint64 &last);
    // How many blocks were unpacked so far (version 2).
    qint64 blocksUnpacked() const;
    // The league's requirements (none for a league without them).
    const LeagueRequirements &requirements() const;

private:
    struct CachedBlock
    {
        qint64 index = -1;
        qint64 lastUse = 0;
        std::vector<Pairing> games;
    };

    LeagueRows();
    const Pairing *roundGames(qint64 round);
    bool nextStreamed(ScheduleRow &row);

    QFile m_file;
    std::unique_ptr<LeagueReader> m_reader;
    ScheduleLeague m_league;
    LeagueFile::ReadResult m_failed;
    // Read whole: the grid and its rows.
    std::unique_ptr<ScheduleGrid> m_grid;
    std::unique_ptr<GridRows> m_gridRows;
    // Streamed.
    std::optional<ShortDateFormatter> m_dates;
    std::vector<CachedBlock> m_cache;
    qint64 m_uses = 0;
    qint64 m_orderUnpacks = 0;
    qint64 m_unpackBudget = 0;
    bool m_keepAll = false;
    QByteArray m_rowBlock;
    qint64 m_rowBlockIndex = -1;
    qint64 m_row = 0;
    struct Cursor;
    std::unique_ptr<Cursor> m_cursor;
};

} // namespace rotamond
