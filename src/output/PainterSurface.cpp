/*
 * Draws on a QPrinter through one QPainter, in units of a point. The constructor reads the print
 * dialog's page range, begins painting and scales the painter by resolution / 72. Every draw call
 * is dropped while the current page lies outside the range. newPage counts every page but starts a
 * new sheet only for pages inside the range, then sets the scale, font and pen up again.
 */
#include "output/PainterSurface.h"

#include <QPrinter>

namespace rotamond {
namespace {

// 11 units centre a row's text in its 22-unit box.
constexpr int kTextSize = 11;

} // namespace

QFont PrintSurface::textFont()
{
    QFont font;
    font.setPixelSize(kTextSize);
    return font;
}

QFont PrintSurface::labelFont()
{
    QFont font = textFont();
    font.setBold(true);
    return font;
}

PainterSurface::PainterSurface(QPrinter &printer)
    : m_printer(printer)
{
    // A fromPage of 0 means no range, which leaves 1 to the int maximum; a reversed range such as
    // 3 to 1 becomes 3 to 3 through qMax.
    if (m_printer.printRange() == QPrinter::PageRange && m_printer.fromPage() > 0) {
        m_firstPage = m_printer.fromPage();
        m_lastPage = qMax(m_firstPage, m_printer.toPage());
    }
    // When the painter cannot begin, the size stays 0 x 0 and isActive() lets the caller see the
    // failure.
    if (!m_painter.begin(&m_printer))
        return;
    const QSize area = drawingArea(m_printer);
    m_width = area.width();
    m_height = area.height();
    // E.g. a 1200 dpi printer gives a scale of 1200 / 72 ≈ 16.67, so the 22-unit line pitch is 22
    // points on paper.
    m_scale = m_printer.resolution() / 72.0;
    // Sizes in drawing units (a point size would be scaled twice). The headings must fit
    // in the 7 units above the first row's box.
    m_textFont = m_painter.font();
    m_textFont.setPixelSize(kTextSize);
    m_headingFont = m_textFont;
    m_headingFont.setPixelSize(8);
    m_headingFont.setBold(true);
    m_titleFont = m_headingFont;
    m_titleFont.setPixelSize(18);
    m_labelFont = m_textFont;
    m_labelFont.setBold(true);
    setUpPage();
}

QSize PainterSurface::drawingArea(const QPrinter &printer)
{
    // The page rect in points is already in drawing units, so no painter or scale is needed and
    // the size is known before begin().
    const QRectF area = printer.pageRect(QPrinter::Point);
    return QSize(int(area.width()), int(area.height()));
}

PainterSurface::~PainterSurface()
{
    if (m_painter.isActive())
        m_painter.end();
}

void PainterSurface::setUpPage()
{
    // Puts back the point scale, the text font, a black half-unit pen and no fill.
    m_painter.resetTransform();
    m_painter.scale(m_scale, m_scale);
    m_painter.setFont(m_textFont);
    QPen pen(Qt::black);
    pen.setWidthF(0.5);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
}

void PainterSurface::setColour(QRgb colour)
{
    QPen pen = m_painter.pen();
    pen.setColor(QColor::fromRgb(colour));
    m_painter.setPen(pen);
}

void PainterSurface::drawText(int x, int y, const QString &text)
{
    if (onPrintedPage())
        m_painter.drawText(QPointF(x, y), text);
}

void PainterSurface::drawHeading(int x, int y, const QString &text)
{
    if (!onPrintedPage())
        return;
    m_painter.setFont(m_headingFont);
    m_painter.drawText(QPointF(x, y), text);
    m_painter.setFont(m_textFont);
}

void PainterSurface::drawTitle(int x, int y, const QString &text)
{
    if (!onPrintedPage())
        return;
    m_painter.setFont(m_titleFont);
    m_painter.drawText(QPointF(x, y), text);
    m_painter.setFont(m_textFont);
}

void PainterSurface::drawLabel(int x, int y, const QString &text)
{
    if (!onPrintedPage())
        return;
    m_painter.setFont(m_labelFont);
    m_painter.drawText(QPointF(x, y), text);
    m_painter.setFont(m_textFont);
}

void PainterSurface::drawRect(int x, int y, int width, int height)
{
    if (onPrintedPage())
        m_painter.drawRect(QRectF(x, y, width, height));
}

void PainterSurface::newPage()
{
    ++m_page;
    // The first printed page of a range is the sheet the printer started with.
    if (!onPrintedPage() || m_page == m_firstPage)
        return;
    // The pen, and with it the colour last given to setColour, is kept across setUpPage, which
    // would otherwise reset it to black.
    const QPen pen = m_painter.pen();
    m_printer.newPage();
    setUpPage();
    m_painter.setPen(pen);
}

} // namespace rotamond
