#include "output/SchedulePrinter.h"

#include "generator/ScheduleGrid.h"
#include "output/PainterSurface.h"
#include "platform/Dialogs.h"
#include "platform/Progress.h"
#include "widgets/LongWork.h"

#include <QApplication>
#include <QPrinter>
#include <QScopeGuard>

#include <limits>
#include <memory>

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

QString pagesText(qint64 count)
{
    return count == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(count);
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
    Dialogs &dialogs = Dialogs::instance();
    if (!dialogs.pageSetup(&printer))
        return;
    const auto pagesFor = [&grid](const QPrinter &p) {
        const QSize area = PainterSurface::drawingArea(p);
        return pageCount(grid, area.width(), area.height());
    };
    const int offered = int(qMin<qint64>(pagesFor(printer), std::numeric_limits<int>::max()));
    if (!dialogs.printDialogForPages(&printer, parent, offered))
        return;

    // The dialog may have changed the paper, so count again for what will be printed.
    const qint64 pages = pagesFor(printer);
    qint64 first = 1;
    qint64 last = pages;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        last = qMin<qint64>(qMax(printer.fromPage(), printer.toPage()), pages);
    }
    if (first > pages) {
        const QString asked =
            printer.toPage() > printer.fromPage()
                ? QStringLiteral("Pages %1 to %2 are").arg(first).arg(printer.toPage())
                : QStringLiteral("Page %1 is").arg(first);
        dialogs.message(parent, QStringLiteral("%1 not part of the schedule, which has %2.\n"
                                               "Nothing was printed.")
                                    .arg(asked, pagesText(pages)));
        return;
    }
    const qint64 jobPages = last - first + 1;
    if (jobPages > kPagesWithoutAsking
        && !dialogs.confirm(parent,
                            QStringLiteral("This print job has %1.\nDo you want to print it?")
                                .arg(pagesText(jobPages)),
                            QStringLiteral("&Print"))) {
        return;
    }

    auto surface = std::make_unique<PainterSurface>(printer);
    if (!surface->isActive()) {
        dialogs.message(parent, QStringLiteral("Unable to start printing."));
        return;
    }
    // Hundreds of pages take seconds; say that the program is busy meanwhile.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // The painter is handed to the worker, which alone draws with it and ends the job
    // (which takes its time too); the window only shows the progress meanwhile.
    bool stopped = false;
    bool takenBack = false;
    int pagesSent = 0;
    const bool cancelled = LongWork::run(parent, QStringLiteral("Print"),
                                         QStringLiteral("Printing %1...").arg(pagesText(jobPages)),
                                         [&](Progress &progress) {
                                             stopped = !printGrid(grid, *surface, &progress);
                                             pagesSent = surface->pagesStarted();
                                             // Only some print systems can drop a job that has begun.
                                             takenBack = stopped && printer.abort();
                                             surface.reset();
                                         });
    if (!cancelled || !stopped)
        return;
    if (takenBack || pagesSent == 0) {
        dialogs.message(parent, QStringLiteral("Printing was cancelled. Nothing was printed."));
    } else {
        dialogs.message(parent, QStringLiteral("Printing was cancelled at page %1 of %2.\n"
                                               "The pages up to there still go to the printer.")
                                    .arg(pagesSent)
                                    .arg(jobPages));
    }
}

void Print(const ScheduleGrid &grid, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    Print(grid, printer, parent);
}

} // namespace rotamond::SchedulePrinter
