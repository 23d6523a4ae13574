/*
 * Writes the grid as an HTML table: a row of the column headings, then one row per grid row with
 * every cell centred, then the table's end and a credit line. All text goes into the ChunkedOutput
 * buffer, which may be flushed after each row, and finishWriting turns the outcome into the result
 * and the error text.
 */
#include "output/HtmlWriter.h"

#include "generator/ScheduleGrid.h"
#include "output/ChunkedOutput.h"

namespace rotamond {

bool HtmlWriter::write(const ScheduleGrid &grid, QIODevice &device, QString *error)
{
    ChunkedOutput output(device);
    QByteArray &buffer = output.buffer();
    const int columns = grid.ColumnCount();
    const qint64 rows = grid.RowCount();

    buffer.append("<head><title>Rotamond</title></head>");
    buffer.append("<TABLE BORDER=1><CAPTION>Rotamond</CAPTION>");
    buffer.append("<TR>");
    for (int column = 0; column < columns; ++column) {
        buffer.append("<TH>");
        buffer.append(grid.Heading(column).toUtf8());
    }
    // Rows stop as soon as output.ok() is false; the closing text is still appended and
    // finishWriting reports the outcome.
    for (qint64 row = 0; row < rows && output.ok(); ++row) {
        buffer.append("<TR>");
        for (int column = 0; column < columns; ++column) {
            buffer.append("<TD ALIGN=CENTER>");
            const qsizetype before = buffer.size();
            grid.appendCellUtf8(row, column, buffer);
            // A cell that appended no bytes prints as "-", so no table cell is left empty.
            if (buffer.size() == before)
                buffer.append('-');
        }
        output.flushIfFull();
    }
    buffer.append("</TABLE>");
    buffer.append("<P></P>");
    buffer.append("<p>Powered by <a href=\"");
    buffer.append(kMakerWebAddress);
    buffer.append("\">Quillmere Software, LLC</a>.</p>");
    return finishWriting(output, error);
}

} // namespace rotamond
