#pragma once

#include "generator/GridCell.h"

#include <QTableView>

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace rotamond {

class ScheduleHeader;

// The schedule grid's view. Its first row and first column can be frozen, as a
// spreadsheet freezes panes: the time row stays at the top while the view scrolls
// down, and the Date column at the left while it scrolls sideways. The frozen cells
// are painted over the ones that scroll beneath them, by the same delegate from the
// same options, so a view at its first row and column looks just the same frozen or
// not; clicks, tooltips and keyboard moves treat them as where they are shown.
class ScheduleView : public QTableView
{
    Q_OBJECT

public:
    explicit ScheduleView(QWidget *parent = nullptr);

    void setFrozen(bool firstRow, bool firstColumn);
    bool frozenRow() const { return m_frozenRow; }
    bool frozenColumn() const { return m_frozenColumn; }

    // Rows are 22 pixels high, with one line of text. With two lines a game shows its
    // home team above its away team (ScheduleCellDelegate), in rows that hold both.
    static constexpr int kRowHeight = 22;
    int gameLines() const;
    void setGameLines(int lines);

    // Where the frozen panes stand in the viewport; empty when not frozen.
    QRect frozenRowRect() const;
    QRect frozenColumnRect() const;

    // Marks on cells, painted over their background: the games that miss a requirement
    // (strong) and the other cells of the weeks and teams it names. Marking shows the
    // first strong cell, else the first cell; marks go when cleared or when the grid
    // changes.
    enum class Mark { None, Named, Strong };
    void markCells(const std::vector<GridCell> &strong, const std::vector<GridCell> &named);
    void clearMarks();
    Mark markAt(qint64 row, int column) const;
    bool hasMarks() const { return !m_marks.empty(); }

    // The cells changed by hand since the schedule was last saved, outlined apart from
    // the marks above, and the rows of the locked weeks, greyed. Both stay until set
    // again: the Edit menu sets them whenever the schedule changes.
    void setChangedCells(const std::vector<GridCell> &cells);
    bool changedAt(qint64 row, int column) const;
    qint64 changedCount() const { return qint64(m_changed.size()); }
    void setLockedRows(qint64 first, qint64 count);
    bool lockedRow(qint64 row) const
    {
        return row >= m_lockedFirst && row < m_lockedFirst + m_lockedCount;
    }

    QModelIndex indexAt(const QPoint &point) const override;
    void reset() override;
    QRect visualRect(const QModelIndex &index) const override;
    // Scrolls as a table does, then on until the cell is clear of the frozen panes.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    bool hasRows() const;
    // Paints the cell at `index` into `rect` of the viewport as the table paints its
    // cells.
    void paintCell(QPainter &painter, const QStyleOptionViewItem &base, const QModelIndex &index,
                   const QRect &rect) const;
    void updateFrozen();

    static quint64 markKey(qint64 row, int column) { return quint64(row) << 20 | quint64(column); }

    ScheduleHeader *m_header = nullptr;
    std::unordered_map<quint64, Mark> m_marks;
    std::unordered_set<quint64> m_changed;
    qint64 m_lockedFirst = 0;
    qint64 m_lockedCount = 0;
    bool m_frozenRow = false;
    bool m_frozenColumn = false;
};

} // namespace rotamond
