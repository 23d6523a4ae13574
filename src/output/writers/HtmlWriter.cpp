#include "output/writers/HtmlWriter.h"

#include "generator/GridRows.h"
#include "generator/PairingText.h"
#include "output/writers/ChunkedOutput.h"
#include "output/writers/RowWriter.h"
#include "output/writers/TeamLabels.h"
#include "platform/ProgramInfo.h"

#include <QByteArrayView>

#include <cstring>

namespace rotamond {
namespace {

constexpr QByteArrayView kCell("<TD ALIGN=CENTER>");

} // namespace

bool HtmlWriter::write(const ScheduleGrid &grid, QIODevice &device, QString *error)
{
    GridRows rows(grid);
    return write(rows, device, error);
}

bool HtmlWriter::write(ScheduleRows &rows, QIODevice &device, QString *error)
{
    ChunkedOutput output(device);
    QByteArray &buffer = output.buffer();
    const int columns = rows.columnCount();

    buffer.append("<head><title>Rotamond</title></head>");
    buffer.append("<TABLE BORDER=1><CAPTION>Rotamond</CAPTION>");
    buffer.append("<TR>");
    for (int column = 0; column < columns; ++column) {
        buffer.append("<TH>");
        buffer.append(rows.heading(column).toUtf8());
    }
    const auto rowStart = [&] { buffer.append("<TR>"); };
    const auto textCell = [&](int, QByteArrayView text) {
        buffer.append(kCell);
        if (text.isEmpty())
            buffer.append('-');
        else
            buffer.append(text);
    };
    // A game is never empty, so it needs no "-".
    const TeamLabels labels(rows.league(), TeamLabels::Escaping::Html);
    if (labels.isEmpty()) {
        writeRows(
            rows, output, rowStart, textCell,
            [](const Pairing *, int count) {
                return count * (kCell.size() + PairingText::kMaxSize);
            },
            [](char *out, const Pairing &pairing, int) {
                std::memcpy(out, kCell.data(), size_t(kCell.size()));
                return PairingText::put(out + kCell.size(), pairing);
            });
    } else {
        writeRows(
            rows, output, rowStart, textCell,
            [&](const Pairing *games, int count) {
                return labels.rowSize(games, count, kCell.size());
            },
            [&](char *out, const Pairing &pairing, int) {
                std::memcpy(out, kCell.data(), size_t(kCell.size()));
                return labels.put(out + kCell.size(), pairing);
            });
    }
    buffer.append("</TABLE>");
    buffer.append("<P></P>");
    buffer.append("<p>Powered by <a href=\"");
    buffer.append(ProgramInfo::kWebAddress);
    buffer.append("\">Quillmere Software, LLC</a>.</p>");
    return finishWriting(output, error);
}

} // namespace rotamond
