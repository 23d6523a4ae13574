/*
 * Runs a print command from start to end: page setup, then a print dialog offering the document's
 * page count, then a recount for the chosen paper and a check of the chosen range. A job of many
 * pages is confirmed first, and its pages are drawn on a PainterSurface inside LongWork. After a
 * cancel the user is told whether the pages already drawn were withdrawn or still print.
 */
#include "output/PrintJob.h"

#include "output/PainterSurface.h"
#include "platform/Dialogs.h"
#include "platform/Progress.h"
#include "widgets/LongWork.h"

#include <QApplication>
#include <QPrinter>
#include <QScopeGuard>

#include <limits>
#include <memory>

namespace rotamond::PrintJob {
namespace {

QString pagesText(qint64 count)
{
    return count == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(count);
}

} // namespace

void print(const PrintDocument &document, QPrinter &printer, QWidget *parent)
{
    Dialogs &dialogs = Dialogs::instance();
    if (!dialogs.pageSetup(&printer))
        return;
    const auto pagesFor = [&document](const QPrinter &p) {
        const QSize area = PainterSurface::drawingArea(p);
        return document.pageCount(area.width(), area.height());
    };
    // The dialog takes an int, so a larger count is clamped to the int maximum.
    const int offered = int(qMin<qint64>(pagesFor(printer), std::numeric_limits<int>::max()));
    if (!dialogs.printDialogForPages(&printer, parent, offered))
        return;

    // The dialog may have changed the paper, so count again for what will be printed.
    const qint64 pages = pagesFor(printer);
    qint64 first = 1;
    qint64 last = pages;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        // E.g. a range of 4 to 9 in a 6-page document prints pages 4 to 6; a reversed 5 to 2
        // becomes 5 to 5.
        last = qMin<qint64>(qMax(printer.fromPage(), printer.toPage()), pages);
    }
    // last is already clipped to the document, so only the start can lie beyond it; e.g. asking
    // for 8 to 9 of 6 pages names "Pages 8 to 9".
    if (first > pages) {
        const QString asked =
            printer.toPage() > printer.fromPage()
                ? QStringLiteral("Pages %1 to %2 are").arg(first).arg(printer.toPage())
                : QStringLiteral("Page %1 is").arg(first);
        dialogs.message(parent, QStringLiteral("%1 not part of %2, which has %3.\n"
                                               "Nothing was printed.")
                                    .arg(asked, document.name, pagesText(pages)));
        return;
    }
    // E.g. 60 pages exceed kPagesWithoutAsking (50), so the user must confirm.
    const qint64 jobPages = last - first + 1;
    if (jobPages > kPagesWithoutAsking
        && !dialogs.confirm(parent,
                            QStringLiteral("This print job has %1.\nDo you want to print it?")
                                .arg(pagesText(jobPages)),
                            QStringLiteral("&Print"))) {
        return;
    }

    // Constructing the surface begins the painter on the printer; when it is inactive, painting
    // could not start.
    auto surface = std::make_unique<PainterSurface>(printer);
    if (!surface->isActive()) {
        dialogs.message(parent, QStringLiteral("Unable to start printing."));
        return;
    }
    // Hundreds of pages take seconds; say that the program is busy meanwhile.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every return below.
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // The painter is handed to the worker, which alone draws with it and ends the job
    // (which takes its time too); the window only shows the progress meanwhile.
    bool stopped = false;
    bool takenBack = false;
    int pagesSent = 0;
    const bool cancelled = LongWork::run(parent, QStringLiteral("Print"),
                                         QStringLiteral("Printing %1...").arg(pagesText(jobPages)),
                                         [&](Progress &progress) {
                                             stopped = !document.draw(*surface, &progress);
                                             // Read before the reset, because destroying the
                                             // surface ends the painter.
                                             pagesSent = surface->pagesStarted();
                                             // Only some print systems can drop a job that has begun.
                                             takenBack = stopped && printer.abort();
                                             // Destroying the surface here ends the print job on
                                             // the worker rather than on the window's thread.
                                             surface.reset();
                                         });
    // A cancel that came after draw had finished prints every page and says nothing.
    if (!cancelled || !stopped)
        return;
    // An aborted job, or no page of the range begun, is reported as nothing printed.
    if (takenBack || pagesSent == 0) {
        dialogs.message(parent, QStringLiteral("Printing was cancelled. Nothing was printed."));
    } else {
        dialogs.message(parent, QStringLiteral("Printing was cancelled at page %1 of %2.\n"
                                               "The pages up to there still go to the printer.")
                                    .arg(pagesSent)
                                    .arg(jobPages));
    }
}

} // namespace rotamond::PrintJob
