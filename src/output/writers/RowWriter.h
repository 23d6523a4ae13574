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
            if (row.gaps) [[unlikely]] {
                // One cell at a time: an empty one is written as an empty text.
                for (int column = first; column < columns; ++column) {
                    const Pairing &game = row.games[column - first];
                    if (game.a == 0 && game.b == 0) {
                        textCell(column, QByteArrayView());
                        continue;
                    }
                    const qsizetype start = buffer.size();
                    buffer.resize(start + rowSize(&game, 1));
                    char *out = pairing(buffer.data() + start, game, column);
                    buffer.resize(out - buffer.constData());
                }
                output.flushIfFull();
                continue;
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
