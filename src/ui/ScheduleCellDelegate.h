#pragma once

#include "ui/ScheduleView.h"

#include <QColor>
#include <QStyledItemDelegate>

class QPainter;

namespace rotamond {

// The colours of one row scheme of the schedule grid.
struct CellScheme
{
    QColor top;    // gradient at line 0
    QColor bottom; // gradient at line H
    QColor dark;   // bottom and right edges
    QColor light;  // top and left edges
};

// Even rows (the first included) are grey, odd rows sand yellow.
const CellScheme &cellScheme(qint64 row);

// The colour of gradient line n in a cell H pixels high.
QColor gradientLineColour(const CellScheme &scheme, int n, double H);

// The tint over a marked cell's background: strong for the games that miss a
// requirement, light for the rest of what it names; none for a cell not marked.
QColor markTint(ScheduleView::Mark mark);

// Paints the schedule cells' own background, a gradient framed by a bevel, and then
// lets the style draw the text and the selection highlight over it as usual.
class ScheduleCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Shows a game on two lines, "Home -" above "Away", each cut with an ellipsis
    // where the column is too narrow for it.
    bool twoLineGames() const { return m_twoLineGames; }
    void setTwoLineGames(bool on) { m_twoLineGames = on; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // Paints the background of the cell in `row`, W by H pixels with the origin at the
    // cell's top left corner. Rows past the last data row keep the default background.
    // Returns false: the background is never fully handled, so the highlight of a
    // selected row still comes on top.
    static bool SSDBGrid1_CellBackgroundPaint(QPainter &g, double W, double H, qint64 row,
                                              int column, qint64 rowCount);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    bool m_twoLineGames = false;
};

} // namespace rotamond
