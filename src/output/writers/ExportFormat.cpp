#include "output/writers/ExportFormat.h"

#include "generator/GridRows.h"
#include "generator/ProgressRows.h"
#include "output/writers/CsvWriter.h"
#include "output/writers/HtmlWriter.h"

namespace rotamond {

std::optional<ExportFormat> exportFormatOfCode(qint64 code)
{
    switch (code) {
    case qint64(ExportFormat::Csv): return ExportFormat::Csv;
    case qint64(ExportFormat::CsvSpreadsheet): return ExportFormat::CsvSpreadsheet;
    case qint64(ExportFormat::Html): return ExportFormat::Html;
    default: return std::nullopt;
    }
}

bool writeSchedule(const ScheduleGrid &grid, QIODevice &device, ExportFormat format, QString *error,
                   Progress *progress)
{
    GridRows rows(grid);
    return writeSchedule(rows, device, format, error, progress);
}

bool writeSchedule(ScheduleRows &rows, QIODevice &device, ExportFormat format, QString *error,
                   Progress *progress)
{
    if (progress) {
        ProgressRows watched(rows, *progress);
        const bool written = writeSchedule(watched, device, format, error);
        if (!watched.cancelled())
            return written;
        if (error)
            *error = QStringLiteral("Cancelled.");
        return false;
    }
    switch (format) {
    case ExportFormat::Csv: return CsvWriter::write(rows, device, CsvWriter::Variant::Plain, error);
    case ExportFormat::CsvSpreadsheet:
        return CsvWriter::write(rows, device, CsvWriter::Variant::SpreadsheetFriendly, error);
    case ExportFormat::Html: return HtmlWriter::write(rows, device, error);
    }
    return false;
}

} // namespace rotamond
