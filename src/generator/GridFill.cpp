#include "generator/GridFill.h"

#include "generator/ScheduleGrid.h"
#include "generator/ScheduleRows.h"

namespace rotamond {

void fillGrid(ScheduleRows &rows, ScheduleGrid &grid)
{
    grid.beginUpdate();
    grid.DeleteAllRows();
    grid.setLeague(rows.league());
    const int columns = rows.columnCount();
    grid.setColumnCount(columns);
    bool headed = false;
    for (int c = 0; c < columns; ++c) {
        const QString heading = rows.heading(c);
        headed = headed || !heading.isEmpty();
        grid.setHeading(c, heading);
    }
    grid.setHasHeading(headed);
    if (const qint64 count = rows.rowCount(); count > 0)
        grid.reserve(0, count);
    ScheduleRow row;
    while (rows.next(row)) {
        if (!row.games) {
            const QStringList cells = row.texts ? *row.texts : QStringList();
            grid.AddRow(cells.value(0));
            for (int c = 1; c < cells.size() && c < columns; ++c) {
                if (!cells.at(c).isNull())
                    grid.setCell(grid.LastIndex(), c, cells.at(c));
            }
            continue;
        }
        const int games = columns - (row.dated ? 1 : 0);
        const quint32 offset = grid.addPairings(row.games, games);
        grid.addRoundRow(offset, row.dated, qint32(row.day));
    }
    grid.endUpdate();
}

} // namespace rotamond
