#include "output/writers/CsvWriter.h"

#include "generator/GridRows.h"
#include "generator/PairingText.h"
#include "output/writers/ChunkedOutput.h"
#include "output/writers/RowWriter.h"
#include "output/writers/TeamLabels.h"

namespace rotamond {

bool CsvWriter::write(const ScheduleGrid &grid, QIODevice &device, Variant variant, QString *error)
{
    GridRows rows(grid);
    return write(rows, device, variant, error);
}

bool CsvWriter::write(ScheduleRows &rows, QIODevice &device, Variant variant, QString *error)
{
    ChunkedOutput output(device);
    QByteArray &buffer = output.buffer();
    const bool apostrophe = variant == Variant::SpreadsheetFriendly;
    const int columns = rows.columnCount();
    const TeamLabels labels(rows.league(), TeamLabels::Escaping::Csv);

    const auto textCell = [&](int column, QByteArrayView text) {
        // The apostrophe is part of the field, so it goes inside the quotes.
        const bool quoted = TeamLabels::csvNeedsQuotes(text);
        if (quoted)
            buffer.append('"');
        if (apostrophe)
            buffer.append('\'');
        if (quoted)
            TeamLabels::appendCsvEscaped(buffer, text);
        else
            buffer.append(text);
        if (quoted)
            buffer.append('"');
        buffer.append(column + 1 < columns ? ',' : '\n');
    };

    if (labels.isEmpty()) {
        // Numbers never need quotes.
        writeRows(
            rows, output, [] {}, textCell,
            [](const Pairing *, int count) { return count * (PairingText::kMaxSize + 2); },
            [&](char *out, const Pairing &pairing, int column) {
                if (apostrophe)
                    *out++ = '\'';
                out = PairingText::put(out, pairing);
                *out++ = column + 1 < columns ? ',' : '\n';
                return out;
            });
    } else {
        writeRows(
            rows, output, [] {}, textCell,
            [&](const Pairing *games, int count) {
                // Quotes, apostrophe and separator around each game.
                return labels.rowSize(games, count, 4);
            },
            [&](char *out, const Pairing &pairing, int column) {
                const bool quoted = labels.needsQuotes(pairing.a) || labels.needsQuotes(pairing.b);
                if (quoted)
                    *out++ = '"';
                if (apostrophe)
                    *out++ = '\'';
                out = labels.put(out, pairing);
                if (quoted)
                    *out++ = '"';
                *out++ = column + 1 < columns ? ',' : '\n';
                return out;
            });
    }
    return finishWriting(output, error);
}

} // namespace rotamond
