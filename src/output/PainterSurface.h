#pragma once

#include "output/PrintSurface.h"

#include <QPainter>
#include <QSize>

#include <limits>

class QPrinter;

namespace rotamond {

// A PrintSurface over a printer. One drawing unit is one point (1/72 inch), whatever
// the printer's resolution, so the 22-unit line pitch is the same on every printer.
// When the print dialog asked for a range of pages, the pages outside it are laid out
// as usual but not printed.
class PainterSurface final : public PrintSurface
{
public:
    explicit PainterSurface(QPrinter &printer);
    ~PainterSurface() override;

    bool isActive() const { return m_painter.isActive(); }
    // The pages of the chosen range that have been started so far.
    int pagesStarted() const { return qMax(0, qMin(m_page, m_lastPage) - m_firstPage + 1); }

    // The drawing area of a page of `printer` in drawing units: what width() and
    // height() report once printing has started, known before it starts.
    static QSize drawingArea(const QPrinter &printer);

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    void setColour(QRgb colour) override;
    void drawText(int x, int y, const QString &text) override;
    void drawHeading(int x, int y, const QString &text) override;
    void drawTitle(int x, int y, const QString &text) override;
    void drawLabel(int x, int y, const QString &text) override;
    void drawRect(int x, int y, int width, int height) override;
    void newPage() override;

private:
    void setUpPage();
    bool onPrintedPage() const { return m_page >= m_firstPage && m_page <= m_lastPage; }

    QPrinter &m_printer;
    QPainter m_painter;
    QFont m_textFont;
    QFont m_headingFont;
    QFont m_titleFont;
    QFont m_labelFont;
    int m_width = 0;
    int m_height = 0;
    double m_scale = 1;
    int m_page = 1;
    int m_firstPage = 1;
    int m_lastPage = std::numeric_limits<int>::max();
};

} // namespace rotamond
