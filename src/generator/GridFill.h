#pragma once

namespace rotamond {

class ScheduleGrid;
class ScheduleRows;

// Puts `rows` into `grid` as they are, replacing what it held: the columns, headings,
// rows of texts, week rows (each its cells in the grid's pool) and the league. For rows
// no generation of the grid made, such as a schedule made from requirements; the grid
// then reads back the very rows it was given, so its exports are theirs.
void fillGrid(ScheduleRows &rows, ScheduleGrid &grid);

} // namespace rotamond
