#include "output/CsvWriter.h"

#include "generator/ScheduleGrid.h"
#include "output/ChunkedOutput.h"

namespace rotamond {

bool CsvWriter::write(const ScheduleGrid &grid, QIODevice &device, Variant variant,
                      QString *error)
{
    ChunkedOutput output(device);
    QByteArray &buffer = output.buffer();
    const bool apostrophe = variant == Variant::SpreadsheetFriendly;
    const int columns = grid.ColumnCount();
    const qint64 rows = grid.RowCount();
    for (qint64 row = 0; row < rows && output.ok(); ++row) {
        for (int column = 0; column < columns; ++column) {
            if (apostrophe)
                buffer.append('\'');
            grid.appendCellUtf8(row, column, buffer);
            buffer.append(column + 1 < columns ? ',' : '\n');
        }
        output.flushIfFull();
    }
    return finishWriting(output, error);
}

} // namespace rotamond
