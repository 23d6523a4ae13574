#pragma once

#include <QString>

class QIODevice;

namespace rotamond {

class ScheduleGrid;
class ScheduleRows;

// Writes the rows of a schedule as comma-separated values in UTF-8: one line per row,
// every line (the last too) ended by "\n", no heading line. A field is quoted, with its
// double quotes doubled, only when it holds a comma, a double quote or a line break
// (RFC 4180): numbers, dates and times never do, a team name may. The
// spreadsheet-friendly variant puts an apostrophe before every field, empty ones
// included (inside the quotes of a quoted one), so that spreadsheets take each cell as
// literal text, never as a formula.
class CsvWriter
{
public:
    enum class Variant { Plain, SpreadsheetFriendly };

    // Streams into `device`, which must be open for writing. Returns false (and the
    // reason in `error`) when the device did not take every byte.
    static bool write(const ScheduleGrid &grid, QIODevice &device, Variant variant,
                      QString *error = nullptr);
    // The same for rows read one after another (a streamed generation).
    static bool write(ScheduleRows &rows, QIODevice &device, Variant variant,
                      QString *error = nullptr);
};

} // namespace rotamond
