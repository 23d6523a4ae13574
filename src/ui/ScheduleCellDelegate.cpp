/*
 * Paints each schedule cell in layers. The static background routine draws a vertical gradient in
 * the row's colours, framed by a bevel. Tints for marked and locked cells come next, then the
 * style's text and selection with the text forced dark, and last the outlines of changed and
 * current cells. cellScheme picks the colours by row parity, and gradientLineColour blends the
 * scheme's top and bottom colours for each pixel line. Marks, locked rows and changed cells are
 * read from the ScheduleView passed as option.widget, so those layers appear only when the
 * delegate serves that view.
 */
#include "ui/ScheduleCellDelegate.h"

#include "generator/ScheduleGrid.h"
#include "ui/ScheduleModel.h"
#include "ui/ScheduleView.h"

#include <QPainter>

#include <cmath>

namespace rotamond {

// Both schemes are built once, on first call, and each call returns a reference to one of them;
// only the parity of the row chooses.
const CellScheme &cellScheme(qint64 row)
{
    static const CellScheme even{QColor(253, 254, 255), QColor(230, 231, 232),
                                 QColor(0x99, 0x99, 0x99), QColor(0xF0, 0xF0, 0xF0)};
    static const CellScheme odd{QColor(245, 230, 160), QColor(226, 211, 141), QColor(190, 175, 105),
                                QColor(245, 235, 165)};
    return row % 2 != 0 ? odd : even;
}

QColor gradientLineColour(const CellScheme &scheme, int n, double H)
{
    const auto mix = [n, H](int bottom, int top) {
        const double a = double(n) / H * bottom;
        const double b = (H - n) / H * top;
        return int(std::trunc(a + b));
    };
    return QColor(mix(scheme.bottom.red(), scheme.top.red()),
                  mix(scheme.bottom.green(), scheme.top.green()),
                  mix(scheme.bottom.blue(), scheme.top.blue()));
}

// The tints are translucent so the gradient still shows through; a strong mark is more opaque
// (alpha 120) than a named one (70). Mark::None yields an invalid QColor, which paint tests with
// isValid before filling.
QColor markTint(ScheduleView::Mark mark)
{
    switch (mark) {
    case ScheduleView::Mark::Strong: return QColor(230, 80, 40, 120);
    case ScheduleView::Mark::Named: return QColor(60, 130, 230, 70);
    case ScheduleView::Mark::None: break;
    }
    return {};
}

// Returns before painting anything for rows at or past rowCount, and for H <= 0, which also keeps
// gradientLineColour from dividing by zero.
bool ScheduleCellDelegate::SSDBGrid1_CellBackgroundPaint(QPainter &g, double W, double H,
                                                         qint64 row, int column, qint64 rowCount)
{
    Q_UNUSED(column)
    if (row >= rowCount || H <= 0)
        return false;
    const CellScheme &scheme = cellScheme(row);
    for (int n = int(H); n >= 0; --n) {
        g.setPen(gradientLineColour(scheme, n, H));
        g.drawLine(QLineF(0, n, W, n));
    }
    // The bevel is drawn after the gradient so its edges cover the gradient's outer lines: dark on
    // the bottom and right, light on the top and left.
    g.setPen(scheme.dark);
    g.drawLine(QLineF(0, H - 1, W, H - 1));
    g.drawLine(QLineF(W - 1, 0, W - 1, H));
    g.setPen(scheme.light);
    g.drawLine(QLineF(0, 0, W, 0));
    g.drawLine(QLineF(0, 0, 0, H));
    return false;
}

void ScheduleCellDelegate::initStyleOption(QStyleOptionViewItem *option,
                                           const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Without two-line mode the text the base class took from the model stays as it is.
    if (!m_twoLineGames)
        return;
    const QStringList teams = index.data(ScheduleModel::TeamsRole).toStringList();
    // Only cells whose TeamsRole holds exactly two labels are split; dates and text rows keep
    // their single line. The line separator lets the style break the text inside one item.
    if (teams.size() == 2)
        option->text = teams.at(0) + QStringLiteral(" -") + QChar::LineSeparator + teams.at(1);
}

void ScheduleCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // The save/restore pair keeps the clip, the antialiasing setting and the translation from
    // leaking into the tints and the style's drawing that follow.
    painter->save();
    // Line H and the right end of each line belong to the next cell: keep them out.
    painter->setClipRect(option.rect, Qt::IntersectClip);
    painter->setRenderHint(QPainter::Antialiasing, false);
    // Moves the origin to the cell's top left corner, the coordinates the background routine
    // expects.
    painter->translate(option.rect.topLeft());
    SSDBGrid1_CellBackgroundPaint(*painter, option.rect.width(), option.rect.height(), index.row(),
                                  index.column(), index.model()->rowCount());
    painter->restore();
    // Tints are drawn after the restore, in view coordinates, over the whole option.rect.
    if (const auto *view = qobject_cast<const ScheduleView *>(option.widget)) {
        if (const QColor tint = markTint(view->markAt(index.row(), index.column())); tint.isValid())
            painter->fillRect(option.rect, tint);
        // A locked week (games already played) is greyed.
        if (view->lockedRow(index.row()))
            painter->fillRect(option.rect, QColor(110, 110, 110, 90));
    }
    // The background is light whatever the desktop's colours, so its text is dark; the
    // highlight of a selected row keeps its own text colour.
    QStyleOptionViewItem onLight(option);
    // Only the Active and Inactive groups are changed; the Disabled group keeps its own text
    // colour.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        onLight.palette.setColor(group, QPalette::Text, Qt::black);
    // The base class draws the selection highlight and the text over the background painted above.
    QStyledItemDelegate::paint(painter, onLight, index);

    // Over the selection's highlight: a cell changed since the last save is outlined, and
    // the current cell (the game the Edit menu acts on) framed while the grid has focus.
    const auto *view = qobject_cast<const ScheduleView *>(option.widget);
    if (!view)
        return;
    const bool changed = view->changedAt(index.row(), index.column());
    // State_HasFocus is set by the view on its current index while it has focus; the frame is
    // drawn only when that cell also holds a game.
    const bool current = (option.state & QStyle::State_HasFocus)
                         && index.data(ScheduleModel::TeamsRole).toStringList().size() == 2;
    if (!changed && !current)
        return;
    painter->save();
    painter->setBrush(Qt::NoBrush);
    if (changed) {
        painter->setPen(QPen(QColor(0, 140, 70), 2));
        // The inset keeps the 2-pixel pen inside the cell's rectangle.
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    }
    if (current) {
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(
            QPen(selected ? option.palette.color(QPalette::HighlightedText) : QColor(Qt::black), 1,
                 Qt::DashLine));
        // The dashed frame sits 3 pixels in, inside the changed outline; on a selected cell it
        // takes the highlighted text colour so it shows against the highlight.
        painter->drawRect(option.rect.adjusted(3, 3, -4, -4));
    }
    painter->restore();
}

} // namespace rotamond
