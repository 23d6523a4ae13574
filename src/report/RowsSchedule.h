#pragma once

#include "generator/GridCell.h"
#include "requirements/Requirements.h"

#include <QString>

#include <vector>

namespace rotamond {

class ScheduleGrid;
class ScheduleRows;

// A schedule's rows read back as the games the requirements' evaluator measures: week
// row k is slot k, and a cell that holds two teams is a game, its left-hand team at
// home (team number t is id t - 1). Byes, empty cells, dates and rows of texts hold no
// game. Any schedule reads this way: one a generation made, one made from requirements,
// one opened from a league file.
struct RowsSchedule
{
    Schedule games;
    int teams = 0; // the league's teams as entered
    int weeks = 0; // its week rows
    // The place of each week among all the rows (a time row comes first), for whoever
    // shows the weeks in a grid.
    std::vector<qint64> weekRows;
    // Each week's date as the rows show it; empty for a schedule without dates.
    std::vector<QString> weekDates;

    // Reads `rows` to their end.
    static RowsSchedule read(ScheduleRows &rows);
    // The cells of `grid` (the grid these were read from) that show `shown`, in their
    // order; a game the grid does not show is left out.
    std::vector<GridCell> cellsOf(const std::vector<Game> &shown, const ScheduleGrid &grid) const;
};

} // namespace rotamond
