/*
 * Horizontal header that, with its first section frozen and the sections scrolled (offset above
 * 0), draws section 0 again at the left edge over the scrolled ones and handles the mouse there
 * itself. A press on that section's right edge starts a resize this class runs on its own; other
 * presses, releases and double clicks over the frozen heading are swallowed, so QHeaderView never
 * acts on the section hidden beneath. m_resizing, m_grabOffset and m_cursorSet carry state from
 * press through move to release.
 */
#include "ui/ScheduleHeader.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace rotamond {

ScheduleHeader::ScheduleHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{}

void ScheduleHeader::setFrozenFirst(bool on)
{
    // Returning early on an unchanged value skips a needless repaint.
    if (m_frozenFirst == on)
        return;
    m_frozenFirst = on;
    viewport()->update();
}

bool ScheduleHeader::onFrozen(int x) const
{
    // offset() > 0 means the sections have scrolled; at offset 0 section 0 is in its own place and
    // the base class handles it. The +1 counts the pixel on its right edge.
    return m_frozenFirst && count() > 0 && offset() > 0 && x < sectionSize(0) + 1;
}

bool ScheduleHeader::onFrozenGrip(int x) const
{
    // The grip is a band of PM_HeaderGripMargin pixels on each side of section 0's right edge:
    // with a width of 80 and a margin of 4, x from 76 to 84.
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    return m_frozenFirst && count() > 0 && offset() > 0 && qAbs(x - sectionSize(0)) <= grip;
}

void ScheduleHeader::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
    if (!m_frozenFirst || count() == 0 || offset() == 0)
        return;
    QPainter painter(viewport());
    paintSection(&painter, QRect(0, 0, sectionSize(0), viewport()->height()), 0);
}

void ScheduleHeader::mousePressEvent(QMouseEvent *event)
{
    const int x = event->position().toPoint().x();
    if (onFrozenGrip(x) && event->button() == Qt::LeftButton) {
        m_resizing = true;
        // Keeps the pointer's distance from the edge, so the edge does not jump to the pointer
        // when the drag starts.
        m_grabOffset = x - sectionSize(0);
        return;
    }
    if (onFrozen(x))
        return;
    QHeaderView::mousePressEvent(event);
}

void ScheduleHeader::mouseMoveEvent(QMouseEvent *event)
{
    const int x = event->position().toPoint().x();
    if (m_resizing) {
        // The new width never drops below the header's minimum section size.
        resizeSection(0, qMax(minimumSectionSize(), x - m_grabOffset));
        return;
    }
    if (onFrozen(x) || onFrozenGrip(x)) {
        // m_cursorSet records that the cursor was changed here, so it is unset once the pointer
        // leaves the frozen heading.
        setCursor(onFrozenGrip(x) ? Qt::SplitHCursor : Qt::ArrowCursor);
        m_cursorSet = true;
        return;
    }
    if (m_cursorSet) {
        unsetCursor();
        m_cursorSet = false;
    }
    QHeaderView::mouseMoveEvent(event);
}

void ScheduleHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // The release that ends a resize is not passed on, since the base class never saw its press.
    if (m_resizing) {
        m_resizing = false;
        return;
    }
    if (onFrozen(event->position().toPoint().x()))
        return;
    QHeaderView::mouseReleaseEvent(event);
}

void ScheduleHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int x = event->position().toPoint().x();
    if (onFrozen(x) || onFrozenGrip(x))
        return;
    QHeaderView::mouseDoubleClickEvent(event);
}

} // namespace rotamond
