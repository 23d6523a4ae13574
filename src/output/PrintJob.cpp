#include "output/PrintJob.h"

#include "output/PainterSurface.h"
#include "platform/Dialogs.h"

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
        dialogs.message(parent, QStringLiteral("%1 not part of %2, which has %3.\n"
                                               "Nothing was printed.")
                                    .arg(asked, document.name, pagesText(pages)));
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
    document.draw(*surface);
    surface.reset(); // ends the job, which takes its time too
}

} // namespace rotamond::PrintJob
