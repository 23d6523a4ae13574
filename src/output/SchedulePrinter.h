#pragma once

#include "output/PrintJob.h"

#include <QList>
#include <QRect>
#include <QRgb>
#include <QStringList>

class QFontMetricsF;
class QPrinter;
class QWidget;

namespace rotamond {

class PrintSurface;
class Progress;
class ScheduleGrid;

// Prints the grid as outlined boxes, in bands of seven game columns. Each band starts
// on a new page; every page of a band starts with that band's headings. A dated grid
// prints its Date column at the left of every band, and a grid with a time row prints
// that row at the top of every page, so each page says which week and which time a
// game is.
//
// A schedule with team names is laid out to fit its names: every box inside the
// drawing area, headings as large as the text, a game "Home -" above "Away" where one
// line is too narrow for it, and a text still too long cut with an ellipsis.
namespace SchedulePrinter {

constexpr int kBandColumns = 7;
constexpr int kLinePitch = 22;
// Row boxes reach 15 units above a row's baseline, so the first row's box starts at 7:
// the headings stand just above it, where nothing else is drawn.
constexpr int kHeadingBaseline = 6;
constexpr int kBoxTop = 15;
constexpr QRgb kBoxColour = 0xffbbbbbb;
// A job of more pages than this is printed only once the user has said so.
constexpr qint64 kPagesWithoutAsking = PrintJob::kPagesWithoutAsking;
// Room between a fitted text and its box, on every side.
constexpr int kCellPadding = 3;
// A schedule with names keeps at least this many game columns in a band, however long
// its names: longer ones are cut rather than printed one game a page wide.
constexpr int kFewestFittedColumns = 3;

// The page geometry, from the drawing area reported for the first page.
struct Layout
{
    int columnWidth = 0; // W / 7; W / 8 when the Date stands beside seven game columns
    int rowsPerPage = 0; // H / 22 - 1
    int yMax = 0;        // lowest baseline of a grid row
};
Layout layoutFor(int width, int height, int bandColumns = kBandColumns);

// The grid columns printed on the pages of each band, left to right, for a schedule
// without names.
QList<QList<int>> bandsOf(const ScheduleGrid &grid);

// Whether the grid's first row is a time row above its weeks.
bool hasTimeRow(const ScheduleGrid &grid);

// A column of a band: the grid column and its box's left end and width.
struct PlacedColumn
{
    int column = 0;
    int left = 0;
    int width = 0;
};

// Where everything of a page stands. Row slot s of a page has its box from
// firstRowTop + s * rowHeight, rowHeight high.
struct PageLayout
{
    QList<QList<PlacedColumn>> bands;
    int headingBaseline = kHeadingBaseline;
    int firstRowTop = kLinePitch - kBoxTop;
    int rowHeight = kLinePitch;
    int rowsPerPage = 1; // row slots below the headings, the repeated time row included
    // Every page after a band's first starts with the time row again.
    bool repeatsTimeRow = false;
    // With team names: texts fitted in their boxes (textInset from the left, centred
    // from top to bottom, cut to the box), headings drawn as labels. Without: a text
    // starts textInset right of its box's left end on the baseline kBoxTop below its
    // top, and is neither wrapped nor cut.
    bool fitted = false;
    int textInset = 2;
    // Lines of a fitted game: 2 puts "Home -" above "Away".
    int gameLines = 1;
    // Without names a page whose last row fills it is followed by one more, which holds
    // the headings alone.
    bool pageAfterFullPage = true;
};
PageLayout pageLayout(const ScheduleGrid &grid, int width, int height);

// A line of text with its baseline starting at (x, baseline).
struct TextLine
{
    int x = 0;
    int baseline = 0;
    QString text;
};
// `lines` inside `box`, as `metrics` measures them: kCellPadding from the left and
// centred from top to bottom; a line too wide ends in an ellipsis.
QList<TextLine> fitInBox(const QStringList &lines, const QRect &box, const QFontMetricsF &metrics);

// The pages printGrid draws for `grid` on a drawing area of width x height.
qint64 pageCount(const ScheduleGrid &grid, int width, int height);

// Draws every page on `surface`. With `progress`, the pages finished are reported (of
// all pages); when it asks to stop, drawing stops at once and the result is false.
bool printGrid(const ScheduleGrid &grid, PrintSurface &surface, Progress *progress = nullptr);

// The Print command: the grid's pages through PrintJob::print, which reports them as
// they are drawn and lets the user cancel.
void Print(const ScheduleGrid &grid, QPrinter &printer, QWidget *parent);
// The same with a printer of its own.
void Print(const ScheduleGrid &grid, QWidget *parent);

} // namespace SchedulePrinter
} // namespace rotamond
