#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemView;

namespace rotamond {

class ScheduleModel;

// Works out how wide the schedule grid's columns must be for every cell to be read
// whole in the view's font. The texts come from the model (ScheduleModel::widestTexts),
// so the measuring stays in this one place whatever a cell may come to hold.
class ColumnFit
{
public:
    // Room on each side of the text beyond what the style keeps free.
    static constexpr int kPadding = 3;

    explicit ColumnFit(const QAbstractItemView &view);

    // The width of a cell that shows every one of `texts` whole. Digits count as the
    // font's widest digit, so a text stands for every number with as many digits.
    int widthFor(const QStringList &texts);

    // The width `column` of `model` needs: its widest texts, and with team names the
    // widest game, on one line or as two (home above away). The widest game is worked
    // out once per model.
    int columnWidth(const ScheduleModel &model, int column, bool twoLines = false);

    // One width per column: the given minimum, widened to the widest text the column
    // can hold. Columns that share a minimum width keep sharing one width, so the
    // game columns of a schedule stay alike. With team names whose widest game would
    // widen its column, the games go on two lines instead (twoLineGames()).
    QList<int> widths(const ScheduleModel &model, const QList<int> &minimum);
    // Whether the last widths() put the games on two lines.
    bool twoLineGames() const { return m_twoLines; }

    // The pixels of a cell that the style keeps free on each side of its text.
    static int textMargin(const QAbstractItemView &view);

private:
    QFont m_font;
    QFontMetrics m_metrics;
    QChar m_widestDigit;
    int m_chrome = 0;
    QHash<QString, int> m_measured;
    const ScheduleModel *m_gameModel = nullptr;
    int m_gameWidth = 0;
    int m_gameLineWidth = 0; // the wider line of a game on two
    bool m_twoLines = false;
};

} // namespace rotamond
