#pragma once

#include <QString>

#include <optional>

class QIODevice;

namespace rotamond {

class Progress;
class ScheduleGrid;
class ScheduleRows;

// The formats a schedule is written in. The values are the export codes that the
// export options window hands back (Module1::gExportType).
enum class ExportFormat {
    Csv = 1,            // comma-separated values
    CsvSpreadsheet = 2, // the same, every field marked as literal text
    Html = 3,           // an HTML table
};

// The format of export code `code`; none for a code that names none (0: cancelled).
std::optional<ExportFormat> exportFormatOfCode(qint64 code);

// Writes a schedule in `format` into `device`, which must be open for writing: the one
// place that picks the writer for a format. False (with the reason in `error`) when the
// device did not take every byte. With `progress`, the rows written are reported; when
// it asks to stop, the writing ends early and the result is false, so a FileSave drops
// what was written.
bool writeSchedule(const ScheduleGrid &grid, QIODevice &device, ExportFormat format,
                   QString *error = nullptr, Progress *progress = nullptr);
bool writeSchedule(ScheduleRows &rows, QIODevice &device, ExportFormat format,
                   QString *error = nullptr, Progress *progress = nullptr);

} // namespace rotamond
