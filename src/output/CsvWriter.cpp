#include "output/CsvWriter.h"

#include "generator/ScheduleGrid.h"
#include "output/ChunkedOutput.h"
#include "output/PairingText.h"

#include <cstring>

namespace rotamond {

bool CsvWriter::write(const ScheduleGrid &grid, QIODevice &device, Variant variant,
                      QString *error)
{
    ChunkedOutput output(device);
    QByteArray &buffer = output.buffer();
    const bool apostrophe = variant == Variant::SpreadsheetFriendly;
    const int columns = grid.ColumnCount();
    const qint64 rows = grid.RowCount();
    const auto appendCell = [&](qint64 row, int column) {
        if (apostrophe)
            buffer.append('\'');
        grid.appendCellUtf8(row, column, buffer);
        buffer.append(column + 1 < columns ? ',' : '\n');
    };

    for (qint64 row = 0; row < rows && output.ok(); ++row) {
        const Pairing *pairings = nullptr;
        bool dated = false;
        if (!grid.roundRow(row, pairings, dated)) {
            for (int column = 0; column < columns; ++column)
                appendCell(row, column);
        } else {
            // Week rows are nearly all of a big schedule: their pairings are encoded
            // straight into the buffer, one resize per row instead of calls per cell.
            const int first = dated ? 1 : 0;
            if (dated)
                appendCell(row, 0);
            const qsizetype start = buffer.size();
            buffer.resize(start + (columns - first) * (PairingText::kMaxSize + 2));
            char *out = buffer.data() + start;
            for (int column = first; column < columns; ++column) {
                if (apostrophe)
                    *out++ = '\'';
                out = PairingText::put(out, pairings[column - first]);
                *out++ = column + 1 < columns ? ',' : '\n';
            }
            buffer.resize(out - buffer.constData());
        }
        output.flushIfFull();
    }
    return finishWriting(output, error);
}

} // namespace rotamond
