#pragma once

#include <QString>

class QIODevice;

namespace rotamond {

class ScheduleGrid;
class ScheduleRows;

// Writes a schedule as a small HTML document on a single line, with no line
// terminator: a bordered table with a caption, the column headings, one table row per
// row and a footer link. Headings, dates and times are written unchanged (readers of
// these files rely on that); team names are escaped, since a user types them. An
// empty cell shows as "-".
class HtmlWriter
{
public:
    // Streams into `device`, which must be open for writing. Returns false (and the
    // reason in `error`) when the device did not take every byte.
    static bool write(const ScheduleGrid &grid, QIODevice &device, QString *error = nullptr);
    // The same for rows read one after another (a streamed generation).
    static bool write(ScheduleRows &rows, QIODevice &device, QString *error = nullptr);
};

} // namespace rotamond
