#pragma once

#include "generator/ScheduleRows.h"
#include "output/writers/ChunkedOutput.h"
#include "platform/DateText.h"

#include <QByteArrayView>

namespace rotamond {

// Walks every row of `rows` into `output`, the loop both writers share. `rowStart()`
// opens a row; a cell of text (a date, a time, any text of a text row) is written whole
// by `textCell(column, utf8)`. Week rows are nearly all of a big schedule, so their
// games are encoded straight into the buffer: `rowSize(games, count)` bounds the bytes
// of `count` games, and `pairing(out, pairing, column)` writes one at `out` and returns
// the end: one buffer resize per row instead of calls per cell.
template<typename RowStart, typename TextCell, typename RowSize, typename PutPairing>
void writeRows(ScheduleRows &rows, ChunkedOutput &output, RowStart rowStart, TextCell textCell,
               RowSize rowSize, PutPairing pairing)
{
    QByteArray &buffer = output.buffer();
    const int columns = rows.columnCount();
    QByteArray date;
    ScheduleRow row;
    while (output.ok() && rows.next(row)) {
        rowStart();
        if (!row.games) {
            for (int column = 0; column < columns; ++column) {
                if (row.texts && column < row.texts->size())
                    textCell(column, QByteArrayView(row.texts->at(column).toUtf8()));
                else
                    textCell(column, QByteArrayView());
            }
        } else {
            const int first = row.dated ? 1 : 0;
            if (row.dated) {
                date.resize(0);
                row.dates->appendUtf8(row.day, date);
                textCell(0, QByteArrayView(date));
            }
            const qsizetype start = buffer.size();
            buffer.resize(start + rowSize(row.games, columns - first));
            char *out = buffer.data() + start;
            for (int column = first; column < columns; ++column)
                out = pairing(out, row.games[column - first], column);
            buffer.resize(out - buffer.constData());
        }
        output.flushIfFull();
    }
}

} // namespace rotamond
