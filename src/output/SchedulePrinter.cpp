#include "output/SchedulePrinter.h"

#include "generator/ScheduleGrid.h"
#include "output/PrintJob.h"
#include "output/PrintSurface.h"
#include "platform/Progress.h"

#include <QPrinter>

namespace rotamond::SchedulePrinter {

namespace {

constexpr QRgb kBlack = 0xff000000;

// The generator heads a dated grid's first column "Date"; game columns are numbered.
bool hasDateColumn(const ScheduleGrid &grid)
{
    return grid.ColumnCount() > 0 && grid.Heading(0) == QStringLiteral("Date");
}

void drawHeadings(const ScheduleGrid &grid, PrintSurface &surface, const QList<int> &band,
                  int columnWidth)
{
    for (int k = 0; k < band.size(); ++k) {
        surface.setColour(kBlack);
        surface.drawHeading(k * columnWidth, kHeadingBaseline, grid.Heading(band.at(k)));
    }
}

} // namespace

Layout layoutFor(int width, int height, int bandColumns)
{
    Layout layout;
    layout.columnWidth = width / bandColumns;
    layout.rowsPerPage = height / kLinePitch - 1;
    layout.yMax = kLinePitch * layout.rowsPerPage;
    return layout;
}

QList<QList<int>> bandsOf(const ScheduleGrid &grid)
{
    const int columns = grid.ColumnCount();
    const bool dated = hasDateColumn(grid);
    const int firstGame = dated ? 1 : 0;
    QList<QList<int>> bands;
    for (int first = firstGame; first < columns; first += kBandColumns) {
        QList<int> band;
        if (dated)
            band.append(0);
        for (int c = first; c < columns && c < first + kBandColumns; ++c)
            band.append(c);
        bands.append(band);
    }
    if (bands.isEmpty() && dated)
        bands.append(QList<int>{0});
    return bands;
}

qint64 pageCount(const ScheduleGrid &grid, int width, int height)
{
    const qint64 bands = bandsOf(grid).size();
    // A page holds at least one row: the break follows every row that passes yMax.
    const qint64 rowsPerPage = qMax(1, layoutFor(width, height).rowsPerPage);
    // The break after a page's last row happens even after the band's last row.
    return qMax<qint64>(1, bands * (grid.RowCount() / rowsPerPage + 1));
}

bool printGrid(const ScheduleGrid &grid, PrintSurface &surface, Progress *progress)
{
    const QList<QList<int>> bands = bandsOf(grid);
    // Every band gets the same widths: a seventh of the page, or an eighth once the Date
    // stands beside seven game columns.
    int bandColumns = kBandColumns;
    for (const QList<int> &band : bands)
        bandColumns = qMax(bandColumns, int(band.size()));
    const Layout layout = layoutFor(surface.width(), surface.height(), bandColumns);
    const int w = layout.columnWidth;
    const qint64 pages = progress ? pageCount(grid, surface.width(), surface.height()) : 0;
    qint64 pagesDone = 0;
    // Every finished page is one step: hundreds of rows of text, so a call costs nothing.
    const auto pageDone = [&] { return !progress || progress->step(++pagesDone, pages); };
    if (progress && !progress->step(0, pages))
        return false;
    for (qsizetype b = 0; b < bands.size(); ++b) {
        const QList<int> &band = bands.at(b);
        drawHeadings(grid, surface, band, w);
        int y = kLinePitch;
        for (qint64 r = 0; r < grid.RowCount(); ++r) {
            for (int k = 0; k < band.size(); ++k) {
                const int x = k * w;
                surface.setColour(kBlack);
                surface.drawText(x, y, grid.Cell(r, band.at(k)));
                surface.setColour(kBoxColour);
                surface.drawRect(x - 2, y - kBoxTop, w, kLinePitch);
            }
            y += kLinePitch;
            if (y > layout.yMax) {
                if (!pageDone())
                    return false;
                surface.newPage();
                drawHeadings(grid, surface, band, w);
                y = kLinePitch;
            }
        }
        if (!pageDone())
            return false;
        if (b + 1 < bands.size())
            surface.newPage();
    }
    return true;
}

void Print(const ScheduleGrid &grid, QPrinter &printer, QWidget *parent)
{
    const PrintDocument document{
        QStringLiteral("the schedule"),
        [&grid](int width, int height) { return pageCount(grid, width, height); },
        [&grid](PrintSurface &surface, Progress *progress) {
            return printGrid(grid, surface, progress);
        }};
    PrintJob::print(document, printer, parent);
}

void Print(const ScheduleGrid &grid, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    Print(grid, printer, parent);
}

} // namespace rotamond::SchedulePrinter
