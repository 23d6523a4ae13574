#pragma once

#include <QList>
#include <QString>

class QPrinter;
class QWidget;

namespace rotamond {

class PrintSurface;
class Progress;
class TeamSheets;

// Prints team sheets: each team starts a page, headed by its title, with a table of
// its weeks in outlined boxes (week, date, time, opponent, home or away, as the
// schedule has them). A season of up to 30 weeks fits one page of Letter or A4; a
// longer one goes on over more pages, each headed again.
namespace TeamSheetPrinter {

constexpr int kTitleBaseline = 22;
constexpr int kHeadingBaseline = 46;
constexpr int kFirstRowBaseline = 64;
constexpr int kLinePitch = 20;
constexpr int kBoxTop = 14; // a row's box reaches this far above its baseline

// A column of the table: its heading and its left end and width in drawing units.
struct Column
{
    enum class Kind { Week, Date, Time, Opponent, HomeAway };
    Kind kind;
    QString heading;
    int x = 0;
    int width = 0;
};
// The columns `sheets` print with on a drawing area `width` wide.
QList<Column> columnsFor(const TeamSheets &sheets, int width);

// The week rows a page of `height` drawing units holds (at least one).
int rowsPerPage(int height);

// The pages printSheets draws on a drawing area of width x height.
qint64 pageCount(const TeamSheets &sheets, int width, int height);

// Draws every page on `surface`. With `progress`, the pages finished are reported (of
// all pages); when it asks to stop, drawing stops at once and the result is false.
bool printSheets(const TeamSheets &sheets, PrintSurface &surface, Progress *progress = nullptr);

// The Print Team Sheets command for the sheets: PrintJob::print with a printer of its
// own.
void Print(const TeamSheets &sheets, QWidget *parent);
void Print(const TeamSheets &sheets, QPrinter &printer, QWidget *parent);

} // namespace TeamSheetPrinter
} // namespace rotamond
