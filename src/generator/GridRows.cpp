#include "generator/GridRows.h"

#include "generator/ScheduleGrid.h"

namespace rotamond {

GridRows::GridRows(const ScheduleGrid &grid)
    : m_grid(grid)
{}

const ScheduleLeague &GridRows::league() const
{
    return m_grid.league();
}

int GridRows::columnCount() const
{
    return m_grid.ColumnCount();
}

QString GridRows::heading(int column) const
{
    return m_grid.Heading(column);
}

qint64 GridRows::rowCount() const
{
    return m_grid.RowCount();
}

bool GridRows::next(ScheduleRow &row)
{
    return m_grid.readRow(m_next++, row);
}

} // namespace rotamond
