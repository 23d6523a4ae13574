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

bool namesNeedCharset(const TeamNames &names)
{
    for (const QString &name : names.lines()) {
        for (const QChar ch : name) {
            if (ch.unicode() > 0x7f)
                return true;
        }
    }
    return false;
}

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

    // Names may be any text: say how it is encoded. A schedule without them stays ASCII,
    // and its bytes as they always were.
    buffer.append(namesNeedCharset(rows.league().names)
                      ? "<head><meta charset=\"utf-8\"><title>Rotamond</title></head>"
                      : "<head><title>Rotamond</title></head>");
    buffer.append("<TABLE BORDER=1><CAPTION>Rotamond</CAPTION>");
    buffer.append("<TR>");
    // Headings and texts may come from a league file: escaped like names, which changes
    // nothing in the digits, dates and times a generation writes.
    for (int column = 0; column < columns; ++column) {
        buffer.append("<TH>");
        TeamLabels::appendHtmlEscaped(buffer, rows.heading(column).toUtf8());
    }
    const auto rowStart = [&] { buffer.append("<TR>"); };
    const auto textCell = [&](int, QByteArrayView text) {
        buffer.append(kCell);
        if (text.isEmpty())
            buffer.append('-');
        else
            TeamLabels::appendHtmlEscaped(buffer, text);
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
