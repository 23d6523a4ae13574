#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace rotamond {

class PrintSurface;
class Progress;

// What a print command prints: its pages, counted for a drawing area and drawn on a
// surface. `draw` reports the pages it has finished to the Progress it is given (none:
// nobody watches) and, once that asks to stop, stops at once and returns false.
struct PrintDocument
{
    // Names the document in the message about a page range outside it ("the schedule").
    QString name;
    std::function<qint64(int width, int height)> pageCount;
    std::function<bool(PrintSurface &, Progress *)> draw;
};

// The steps every print command shares: page setup, then the print dialog over
// `parent` limited to the document's pages (both through the dialog seam), then the
// pages on `printer`. Does nothing when either dialog is cancelled, when the chosen
// range holds no page of the document (which is said), or when the user declines a
// job of more than kPagesWithoutAsking pages. The pages are drawn on a worker thread,
// with a progress dialog when that takes long; Cancel there stops the drawing and says
// what became of the pages drawn so far (most printer drivers cannot take back a job,
// so those still print).
namespace PrintJob {

constexpr qint64 kPagesWithoutAsking = 50;

void print(const PrintDocument &document, QPrinter &printer, QWidget *parent);

} // namespace PrintJob
} // namespace rotamond
