#pragma once

#include <QString>

class QIODevice;

namespace rotamond {

class ScheduleGrid;
class ScheduleRows;

// Writes a schedule as a small HTML document on a single line, with no line
// terminator: a bordered table with a caption, the column headings, one table row per
// row and a footer link. Every text is escaped (&, <, >, " and ' as character
// references): names are typed by a user and headings and times may come from a league
// file, while the digits, dates and times a generation writes hold none of these, so
// their bytes are as they always were. A named league whose names are not all ASCII
// declares UTF-8 in the head. An empty cell shows as "-".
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
