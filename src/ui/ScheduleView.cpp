/*
 * Table view that can keep row 0, column 0 or both in sight. The table paints and scrolls as
 * usual; paintEvent then paints the frozen cells again over the top and left of the viewport
 * through paintCell, and indexAt, visualRect and scrollTo map points, rectangles and scrolling to
 * where those cells are shown. ScheduleHeader is told to freeze its first section in step with
 * column 0. The view also holds per-cell state that the delegate reads while painting (marks,
 * changed cells, locked rows), and each setter repaints the viewport.
 */
#include "ui/ScheduleView.h"

#include "ui/ScheduleCellDelegate.h"
#include "ui/ScheduleHeader.h"

#include <QItemSelectionModel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

namespace rotamond {

ScheduleView::ScheduleView(QWidget *parent)
    : QTableView(parent)
    , m_header(new ScheduleHeader(this))
{
    // The header is made with this view as parent before it is installed.
    setHorizontalHeader(m_header);
}

void ScheduleView::setFrozen(bool firstRow, bool firstColumn)
{
    if (m_frozenRow == firstRow && m_frozenColumn == firstColumn)
        return;
    m_frozenRow = firstRow;
    m_frozenColumn = firstColumn;
    // The heading of column 0 freezes together with the column, so heading and cells stay aligned.
    m_header->setFrozenFirst(firstColumn);
    viewport()->update();
}

int ScheduleView::gameLines() const
{
    const auto *delegate = qobject_cast<const ScheduleCellDelegate *>(itemDelegate());
    return delegate && delegate->twoLineGames() ? 2 : 1;
}

void ScheduleView::setGameLines(int lines)
{
    auto *delegate = qobject_cast<ScheduleCellDelegate *>(itemDelegate());
    if (!delegate)
        return;
    delegate->setTwoLineGames(lines == 2);
    // In two-line mode a row is two line spacings plus 6 pixels high, or kRowHeight if that is
    // larger: a line spacing of 17 gives 40.
    const int height = lines == 2 ? qMax(kRowHeight, 2 * fontMetrics().lineSpacing() + 6)
                                  : kRowHeight;
    QHeaderView *rows = verticalHeader();
    if (rows->defaultSectionSize() != height) {
        // The header tells the view of every row it resizes, one signal a row: for a
        // schedule of millions of rows, lay the view out once instead.
        {
            const QSignalBlocker quiet(rows);
            rows->setDefaultSectionSize(height);
        }
        // Lays the view out once for the new row height, which the blocked signals did not
        // announce.
        updateGeometries();
    }
    viewport()->update();
}

bool ScheduleView::hasRows() const
{
    // The frozen panes need at least one row and one column to show.
    return model() && model()->rowCount(rootIndex()) > 0 && model()->columnCount(rootIndex()) > 0;
}

QRect ScheduleView::frozenRowRect() const
{
    if (!m_frozenRow || !hasRows())
        return {};
    return QRect(0, 0, viewport()->width(), rowHeight(0));
}

QRect ScheduleView::frozenColumnRect() const
{
    if (!m_frozenColumn || !hasRows())
        return {};
    return QRect(0, 0, columnWidth(0), viewport()->height());
}

QModelIndex ScheduleView::indexAt(const QPoint &point) const
{
    // In the corner the point maps to (0, 0), in the row pane to row 0 of the column under x, in
    // the column pane to column 0 of the row under y; elsewhere the base class decides.
    const bool onColumn = frozenColumnRect().contains(point);
    if (frozenRowRect().contains(point)) {
        const int column = onColumn ? 0 : columnAt(point.x());
        return column < 0 ? QModelIndex() : model()->index(0, column, rootIndex());
    }
    if (onColumn) {
        const int row = rowAt(point.y());
        return row < 0 ? QModelIndex() : model()->index(row, 0, rootIndex());
    }
    return QTableView::indexAt(point);
}

QRect ScheduleView::visualRect(const QModelIndex &index) const
{
    // The base class gives a frozen cell's scrolled position; the cell is shown at the edge, so
    // its rectangle moves there.
    QRect rect = QTableView::visualRect(index);
    if (!index.isValid() || !hasRows())
        return rect;
    if (m_frozenRow && index.row() == 0)
        rect.moveTop(0);
    if (m_frozenColumn && index.column() == 0)
        rect.moveLeft(0);
    return rect;
}

void ScheduleView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid() || !hasRows()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // A frozen cell is always in view in its frozen direction: scroll only the other way.
    const QRect rowPane = frozenRowRect();
    const QRect columnPane = frozenColumnRect();
    int row = index.row();
    int column = index.column();
    // Row 0 is replaced by the row just below the frozen pane, so asking for row 0 leaves the
    // vertical scroll where it is and only the column can bring a scroll. Column 0 is treated the
    // same way horizontally.
    if (!rowPane.isEmpty() && row == 0)
        row = qMax(0, rowAt(rowPane.height()));
    if (!columnPane.isEmpty() && column == 0)
        column = qMax(0, columnAt(columnPane.width()));
    QTableView::scrollTo(model()->index(row, column, rootIndex()), hint);

    // A cell the table scrolled to the top or left edge would sit under a frozen pane.
    if (!rowPane.isEmpty() && row > 0) {
        QScrollBar *bar = verticalScrollBar();
        // Steps the scroll bar back until the row clears the pane: one row per step when scrolling
        // per item, or by the overlap per pixel (a pane 24 high and a row at 10 go back 14). It
        // stops at the minimum or when a step does not move the row.
        while (rowViewportPosition(row) < rowPane.height() && bar->value() > bar->minimum()) {
            const int before = rowViewportPosition(row);
            bar->setValue(
                bar->value()
                - (verticalScrollMode() == ScrollPerItem ? 1 : rowPane.height() - before));
            if (rowViewportPosition(row) == before)
                break;
        }
    }
    if (!columnPane.isEmpty() && column > 0
        && columnViewportPosition(column) < columnPane.width()) {
        QScrollBar *bar = horizontalScrollBar();
        // Per pixel, one step removes the whole overlap; per item, columns are stepped back one at
        // a time until the column clears the pane or the bar reaches its minimum.
        if (horizontalScrollMode() == ScrollPerPixel) {
            bar->setValue(bar->value() - (columnPane.width() - columnViewportPosition(column)));
        } else {
            while (columnViewportPosition(column) < columnPane.width()
                   && bar->value() > bar->minimum())
                bar->setValue(bar->value() - 1);
        }
    }
}

// Builds the item option for one cell: selection, enabled state with its colour group, and focus
// on the current index, which the delegate turns into its current-cell frame. The style then draws
// the row panel and the delegate draws the cell.
void ScheduleView::paintCell(QPainter &painter, const QStyleOptionViewItem &base,
                             const QModelIndex &index, const QRect &rect) const
{
    QStyleOptionViewItem option(base);
    option.rect = rect;
    if (selectionModel() && selectionModel()->isSelected(index))
        option.state |= QStyle::State_Selected;
    if (option.state & QStyle::State_Enabled) {
        if (!(model()->flags(index) & Qt::ItemIsEnabled)) {
            option.state &= ~QStyle::State_Enabled;
            option.palette.setCurrentColorGroup(QPalette::Disabled);
        } else {
            option.palette.setCurrentColorGroup(QPalette::Normal);
        }
    }
    if (index == currentIndex() && (hasFocus() || viewport()->hasFocus()))
        option.state |= QStyle::State_HasFocus;
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
    itemDelegateForIndex(index)->paint(&painter, option, index);
}

void ScheduleView::paintEvent(QPaintEvent *event)
{
    // Everything is painted by the table first; the frozen cells are painted over it, column pane,
    // then row pane, then the corner last so cell (0, 0) ends on top.
    QTableView::paintEvent(event);
    const QRect rowPane = frozenRowRect();
    const QRect columnPane = frozenColumnRect();
    if (rowPane.isEmpty() && columnPane.isEmpty())
        return;

    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QRect shown = viewport()->rect();
    const QModelIndex root = rootIndex();
    if (!columnPane.isEmpty()) {
        const int first = qMax(0, rowAt(shown.top()));
        // rowAt returns -1 when the viewport's bottom lies below the last row; the last row is
        // then used.
        int last = rowAt(shown.bottom());
        if (last < 0)
            last = model()->rowCount(root) - 1;
        for (int r = first; r <= last; ++r) {
            const QRect rect(0, rowViewportPosition(r), columnPane.width(), rowHeight(r));
            // Only cells that meet the region to be repainted are drawn.
            if (event->region().intersects(rect))
                paintCell(painter, option, model()->index(r, 0, root), rect);
        }
    }
    if (!rowPane.isEmpty()) {
        const int first = qMax(0, columnAt(shown.left()));
        int last = columnAt(shown.right());
        // As with rows, -1 past the last column falls back to the last column.
        if (last < 0)
            last = model()->columnCount(root) - 1;
        for (int c = first; c <= last; ++c) {
            const QRect rect(columnViewportPosition(c), 0, columnWidth(c), rowPane.height());
            if (event->region().intersects(rect))
                paintCell(painter, option, model()->index(0, c, root), rect);
        }
        if (!columnPane.isEmpty()) {
            const QRect corner(0, 0, columnPane.width(), rowPane.height());
            // The corner is drawn whenever both panes exist, without testing it against the
            // region.
            paintCell(painter, option, model()->index(0, 0, root), corner);
        }
    }
}

void ScheduleView::markCells(const std::vector<GridCell> &strong,
                             const std::vector<GridCell> &named)
{
    m_marks.clear();
    // Named cells are set first and strong ones after, so a cell in both lists ends up Strong.
    for (const GridCell &cell : named)
        m_marks[markKey(cell.row, cell.column)] = Mark::Named;
    for (const GridCell &cell : strong)
        m_marks[markKey(cell.row, cell.column)] = Mark::Strong;
    viewport()->update();
    // The view scrolls to the first strong cell, or to the first named cell when no cell is
    // strong.
    const std::vector<GridCell> &first = strong.empty() ? named : strong;
    if (!first.empty() && model()) {
        const QModelIndex index = model()->index(int(first.front().row), first.front().column);
        // A cell outside the model gives an invalid index, and then no scroll.
        if (index.isValid())
            scrollTo(index);
    }
}

void ScheduleView::clearMarks()
{
    if (m_marks.empty())
        return;
    m_marks.clear();
    viewport()->update();
}

ScheduleView::Mark ScheduleView::markAt(qint64 row, int column) const
{
    // With no marks the lookup is skipped.
    if (m_marks.empty())
        return Mark::None;
    const auto it = m_marks.find(markKey(row, column));
    return it == m_marks.end() ? Mark::None : it->second;
}

void ScheduleView::setChangedCells(const std::vector<GridCell> &cells)
{
    // When both old and new sets are empty nothing is repainted; otherwise the set is replaced
    // whole.
    if (cells.empty() && m_changed.empty())
        return;
    m_changed.clear();
    for (const GridCell &cell : cells)
        m_changed.insert(markKey(cell.row, cell.column));
    viewport()->update();
}

bool ScheduleView::changedAt(qint64 row, int column) const
{
    return !m_changed.empty() && m_changed.contains(markKey(row, column));
}

void ScheduleView::setLockedRows(qint64 first, qint64 count)
{
    // Every non-positive count is stored as (0, 0), so empty ranges compare equal and cause no
    // repaint.
    if (count <= 0)
        first = count = 0;
    if (first == m_lockedFirst && count == m_lockedCount)
        return;
    m_lockedFirst = first;
    m_lockedCount = count;
    viewport()->update();
}

void ScheduleView::reset()
{
    // Marks name cells of the schedule that was shown.
    m_marks.clear();
    QTableView::reset();
}

void ScheduleView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The scroll moved the frozen panes' pixels along with the rest: paint them anew.
    if (m_frozenRow || m_frozenColumn)
        viewport()->update();
    // Repaints the header so its frozen heading is drawn again at the left after a horizontal
    // scroll.
    if (m_frozenColumn && dx != 0)
        horizontalHeader()->viewport()->update();
}

void ScheduleView::selectionChanged(const QItemSelection &selected,
                                    const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
    // Repaints the frozen panes, where the changed selection may show.
    updateFrozen();
}

void ScheduleView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Repaints the frozen panes, where the old and new current cells may show.
    updateFrozen();
}

void ScheduleView::updateFrozen()
{
    // The table updates a cell where it scrolled to, not where the pane shows it.
    viewport()->update(frozenRowRect());
    viewport()->update(frozenColumnRect());
}

} // namespace rotamond
