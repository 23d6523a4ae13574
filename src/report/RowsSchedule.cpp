/*
 * Converts between a schedule's rows and the game list the evaluator measures. read walks the rows
 * once: each row with games becomes the next slot, its position is kept in weekRows, and its
 * two-team cells become games with 0-based ids. cellsOf goes the other way, using weekRows to
 * reread a game's row from the grid and find the column that holds it.
 */
#include "report/RowsSchedule.h"

#include "generator/ScheduleGrid.h"
#include "generator/ScheduleRows.h"
#include "platform/DateText.h"

#include <limits>

namespace rotamond {

RowsSchedule RowsSchedule::read(ScheduleRows &rows)
{
    RowsSchedule out;
    const ScheduleLeague &league = rows.league();
    // The league's team count is clamped to the int range.
    out.teams = int(std::min<qint64>(league.teams, std::numeric_limits<int>::max()));
    const int columns = rows.columnCount();
    ScheduleRow row;
    // index counts every row, including rows without games, so weekRows holds grid positions while
    // slots count week rows only.
    for (qint64 index = 0; rows.next(row); ++index) {
        if (!row.games)
            continue;
        const int slot = out.weeks++;
        out.weekRows.push_back(index);
        if (row.dated && row.dates)
            out.weekDates.push_back(row.dates->format(row.day));
        // A dated row's first column holds the date, so the pairings are one fewer than the
        // columns.
        const int cells = columns - (row.dated ? 1 : 0);
        for (int k = 0; k < cells; ++k) {
            const Pairing &game = row.games[k];
            // A bye (b = 0, or a = 0 for the added team of an odd count) is no game, and
            // neither is a team the league does not have.
            if (game.a == 0 || game.b == 0 || game.a > out.teams || game.b > out.teams)
                continue;
            out.games.push_back({game.a - 1, game.b - 1, slot});
        }
    }
    return out;
}

std::vector<GridCell> RowsSchedule::cellsOf(const std::vector<Game> &shown,
                                            const ScheduleGrid &grid) const
{
    std::vector<GridCell> cells;
    cells.reserve(shown.size());
    for (const Game &game : shown) {
        if (game.slot < 0 || size_t(game.slot) >= weekRows.size())
            continue;
        const qint64 row = weekRows[size_t(game.slot)];
        ScheduleRow read;
        if (!grid.readRow(row, read) || !read.games)
            continue;
        // The same offset as in read: column c holds pairing c - first.
        const int first = read.dated ? 1 : 0;
        for (int column = first; column < grid.ColumnCount(); ++column) {
            const Pairing &cell = read.games[column - first];
            // Pairings hold 1-based team numbers with the home team in a. Only the first matching
            // column is kept.
            if (cell.a == game.home + 1 && cell.b == game.away + 1) {
                cells.push_back({row, column});
                break;
            }
        }
    }
    return cells;
}

} // namespace rotamond
