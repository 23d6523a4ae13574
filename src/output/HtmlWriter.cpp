#include "output/HtmlWriter.h"

#include "generator/ScheduleGrid.h"
#include "output/ChunkedOutput.h"
#include "output/PairingText.h"

#include <QByteArrayView>

#include <cstring>

namespace rotamond {
namespace {

constexpr QByteArrayView kCell("<TD ALIGN=CENTER>");

} // namespace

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
    const auto appendCell = [&](qint64 row, int column) {
        buffer.append(kCell);
        const qsizetype before = buffer.size();
        grid.appendCellUtf8(row, column, buffer);
        if (buffer.size() == before)
            buffer.append('-');
    };
    for (qint64 row = 0; row < rows && output.ok(); ++row) {
        buffer.append("<TR>");
        const Pairing *pairings = nullptr;
        bool dated = false;
        if (!grid.roundRow(row, pairings, dated)) {
            for (int column = 0; column < columns; ++column)
                appendCell(row, column);
        } else {
            // Week rows: pairings encoded straight into the buffer (never empty).
            const int first = dated ? 1 : 0;
            if (dated)
                appendCell(row, 0);
            const qsizetype start = buffer.size();
            buffer.resize(start + (columns - first) * (kCell.size() + PairingText::kMaxSize));
            char *out = buffer.data() + start;
            for (int column = first; column < columns; ++column) {
                std::memcpy(out, kCell.data(), size_t(kCell.size()));
                out = PairingText::put(out + kCell.size(), pairings[column - first]);
            }
            buffer.resize(out - buffer.constData());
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
