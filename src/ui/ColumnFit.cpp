#include "ui/ColumnFit.h"

#include "generator/ScheduleGrid.h"
#include "ui/ScheduleModel.h"

#include <QAbstractItemView>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace rotamond {

ColumnFit::ColumnFit(const QAbstractItemView &view)
    : m_font(view.font())
    , m_metrics(view.font())
    , m_widestDigit(u'0')
    , m_chrome(2 * (textMargin(view) + kPadding))
{
    int widest = -1;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        const int advance = m_metrics.horizontalAdvance(QChar(digit));
        if (advance > widest) {
            widest = advance;
            m_widestDigit = QChar(digit);
        }
    }
}

int ColumnFit::textMargin(const QAbstractItemView &view)
{
    // The item delegate keeps the focus frame's margin and one pixel free on each side.
    return view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
}

int ColumnFit::widthFor(const QStringList &texts)
{
    int widest = 0;
    for (const QString &text : texts) {
        if (text.isEmpty())
            continue;
        QString shape = text;
        for (QChar &c : shape) {
            if (c >= u'0' && c <= u'9')
                c = m_widestDigit;
        }
        // Few shapes recur across thousands of columns: measure each once.
        auto found = m_measured.constFind(shape);
        if (found == m_measured.constEnd())
            found = m_measured.insert(shape, m_metrics.horizontalAdvance(shape));
        widest = std::max(widest, found.value());
    }
    return widest == 0 ? 0 : widest + m_chrome;
}

int ColumnFit::columnWidth(const ScheduleModel &model, int column, bool twoLines)
{
    int width = widthFor(model.widestTexts(column));
    if (!model.holdsGames(column))
        return width;
    if (m_gameModel != &model) {
        m_gameModel = &model;
        // Names are measured as they are, at the font's exact advances: the widest
        // label paired with itself is then at least as wide as any game.
        const QFontMetricsF exact(m_font);
        const auto advance = [&exact](const QString &text) {
            return exact.horizontalAdvance(text);
        };
        const auto measured = [&](const QString &text) {
            return text.isEmpty() ? 0
                                  : std::max(m_metrics.horizontalAdvance(text),
                                             int(std::ceil(exact.horizontalAdvance(text))))
                                        + m_chrome;
        };
        m_gameWidth = measured(model.widestGame(advance));
        const QString label = model.widestLabel(advance);
        m_gameLineWidth = label.isEmpty() ? 0 : measured(label + QStringLiteral(" -"));
    }
    return std::max(width, twoLines ? m_gameLineWidth : m_gameWidth);
}

QList<int> ColumnFit::widths(const ScheduleModel &model, const QList<int> &minimum)
{
    // Two lines once a game on one would be wider than the least width of its column.
    m_twoLines = false;
    for (int c = 0; c < minimum.size(); ++c) {
        if (model.holdsGames(c)) {
            columnWidth(model, c);
            m_twoLines = m_gameLineWidth > 0 && m_gameWidth > minimum.at(c);
            break;
        }
    }
    QList<int> result(minimum);
    QHash<int, int> sharedWidth;
    for (int c = 0; c < result.size(); ++c) {
        const int needed = std::max(minimum.at(c), columnWidth(model, c, m_twoLines));
        int &shared = sharedWidth[minimum.at(c)];
        shared = std::max(shared, needed);
    }
    for (int c = 0; c < result.size(); ++c)
        result[c] = sharedWidth.value(minimum.at(c));
    return result;
}

} // namespace rotamond
