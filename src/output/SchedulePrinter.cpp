#include "output/SchedulePrinter.h"

#include "generator/ScheduleGrid.h"
#include "output/PainterSurface.h"
#include "platform/Dialogs.h"

#include <QPrinter>

namespace rotamond::SchedulePrinter {

namespace {

constexpr QRgb kBlack = 0xff000000;

void drawHeadings(const ScheduleGrid &grid, PrintSurface &surface, int first, int last,
                  int columnWidth)
{
    for (int c = first; c <= last; ++c) {
        surface.setColour(kBlack);
        surface.drawHeading((c - first) * columnWidth, kHeadingBaseline, grid.Heading(c));
    }
}

} // namespace

Layout layoutFor(int width, int height)
{
    Layout layout;
    layout.columnWidth = width / kBandColumns;
    layout.rowsPerPage = height / kLinePitch - 1;
    layout.yMax = kLinePitch * layout.rowsPerPage;
    return layout;
}

void printGrid(const ScheduleGrid &grid, PrintSurface &surface)
{
    const Layout layout = layoutFor(surface.width(), surface.height());
    const int w = layout.columnWidth;
    const int columns = grid.ColumnCount();
    for (int first = 0; first <= columns - 1; first += kBandColumns) {
        const int last = qMin(first + kBandColumns - 1, columns - 1);
        drawHeadings(grid, surface, first, last, w);
        int y = kLinePitch;
        for (qint64 r = 0; r < grid.RowCount(); ++r) {
            for (int c = first; c <= last; ++c) {
                const int x = (c - first) * w;
                surface.setColour(kBlack);
                surface.drawText(x, y, grid.Cell(r, c));
                surface.setColour(kBoxColour);
                surface.drawRect(x - 2, y - kBoxTop, w, kLinePitch);
            }
            y += kLinePitch;
            if (y > layout.yMax) {
                surface.newPage();
                drawHeadings(grid, surface, first, last, w);
                y = kLinePitch;
            }
        }
        if (last < columns - 1)
            surface.newPage();
    }
}

void Print(const ScheduleGrid &grid, QPrinter &printer, QWidget *parent)
{
    Dialogs &dialogs = Dialogs::instance();
    if (!dialogs.pageSetup(&printer))
        return;
    if (!dialogs.printDialog(&printer, parent))
        return;
    PainterSurface surface(printer);
    if (!surface.isActive()) {
        dialogs.message(parent, QStringLiteral("Unable to start printing."));
        return;
    }
    printGrid(grid, surface);
}

void Print(const ScheduleGrid &grid, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    Print(grid, printer, parent);
}

} // namespace rotamond::SchedulePrinter
