#pragma once

#include "generator/ScheduleRows.h"

namespace rotamond {

class ScheduleGrid;

// Reads a grid from its first row to its last, for the writers.
class GridRows : public ScheduleRows
{
public:
    explicit GridRows(const ScheduleGrid &grid);

    const ScheduleLeague &league() const override;
    int columnCount() const override;
    QString heading(int column) const override;
    qint64 rowCount() const override;
    bool next(ScheduleRow &row) override;

private:
    const ScheduleGrid &m_grid;
    qint64 m_next = 0;
};

} // namespace rotamond
