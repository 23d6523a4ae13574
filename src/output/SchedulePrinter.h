#pragma once

#include "output/PrintJob.h"

#include <QList>
#include <QRgb>

class QPrinter;
class QWidget;

namespace rotamond {

class PrintSurface;
class Progress;
class ScheduleGrid;

// Prints the grid as outlined boxes, in bands of seven game columns. Each band starts
// on a new page; every page of a band starts with that band's headings. A dated grid
// prints its Date column at the left of every band, so each page says which week a
// row is.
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

// The page geometry, from the drawing area reported for the first page.
struct Layout
{
    int columnWidth = 0; // W / 7; W / 8 when the Date stands beside seven game columns
    int rowsPerPage = 0; // H / 22 - 1
    int yMax = 0;        // lowest baseline of a grid row
};
Layout layoutFor(int width, int height, int bandColumns = kBandColumns);

// The grid columns printed on the pages of each band, left to right.
QList<QList<int>> bandsOf(const ScheduleGrid &grid);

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
