#pragma once

#include <QFont>
#include <QRgb>
#include <QString>

namespace rotamond {

// What printing draws on: a page of width() x height() drawing units that can start
// new pages. The printer implementation is PainterSurface; tests record the calls.
class PrintSurface
{
public:
    virtual ~PrintSurface() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void setColour(QRgb colour) = 0;
    // Draws `text` with its baseline starting at (x, y); nothing is wrapped or clipped.
    virtual void drawText(int x, int y, const QString &text) = 0;
    // A column heading, in a face small enough to fit above the first row's box.
    virtual void drawHeading(int x, int y, const QString &text) = 0;
    // A page's title, in a large bold face; by default as plain text.
    virtual void drawTitle(int x, int y, const QString &text) { drawText(x, y, text); }
    // A column heading as large as the text, in bold; by default as a heading.
    virtual void drawLabel(int x, int y, const QString &text) { drawHeading(x, y, text); }
    // An unfilled rectangle outline.
    virtual void drawRect(int x, int y, int width, int height) = 0;
    virtual void newPage() = 0;

    // The faces of drawText and drawLabel, for measuring texts before they are drawn (a
    // size in drawing units, the family the printer starts with).
    static QFont textFont();
    static QFont labelFont();
};

} // namespace rotamond
