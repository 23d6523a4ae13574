#pragma once

#include <QString>

class QIODevice;

namespace rotamond {

class Progress;
class TeamSheets;

// Writes team sheets (TeamSheets) in UTF-8, streamed into a device open for writing.
// Each returns false (and the reason in `error`) when the device did not take every
// byte. With `progress`, the sheets written are reported; when it asks to stop, the
// writing ends early and the result is false, so a FileSave drops what was written.
namespace TeamSheetWriter {

// One line per team and week, after the heading line
// "team,name,week,date,time,slot,opponent,home"; every line ends with "\n". date is
// the day the game is played (a slot past midnight falls after its week's date). name is
// empty for a team without one; home is 1 or 0 with home and away on, else empty; a
// bye has opponent "Bye" and empty time, slot and home. Fields are quoted as RFC 4180
// says when they hold a comma, a double quote or a line break. The texts users type
// (name, opponent) get an apostrophe in front when they start with =, +, - or @, so a
// spreadsheet never runs them as formulas; the other fields are numbers, dates and
// times the program makes.
bool writeCsv(const TeamSheets &sheets, QIODevice &device, QString *error = nullptr,
              Progress *progress = nullptr);

// An HTML document with one section per team, headed by its name, and a table of its
// weeks: week, date and time when the schedule has them, opponent, home or away with
// the option on. Each section after the first starts a new page when printed. Every
// text is escaped.
bool writeHtml(const TeamSheets &sheets, QIODevice &device, QString *error = nullptr,
               Progress *progress = nullptr);

} // namespace TeamSheetWriter
} // namespace rotamond
