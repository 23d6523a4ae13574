#include "ui/report/HeatMap.h"

#include "report/FairnessReport.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <vector>

namespace rotamond {
namespace HeatMap {
namespace {

// A sequential scale from pale yellow to dark blue that stays in order for readers who
// do not tell red from green, and prints readably in grey.
constexpr std::array<QRgb, 5> kStops{0xffffffcc, 0xffa1dab4, 0xff41b6c4, 0xff2c7fb8, 0xff253494};

} // namespace

QColor colour(double games, qint64 most)
{
    const double t = most > 0 ? std::clamp(games / double(most), 0.0, 1.0) : 0.0;
    const double position = t * double(kStops.size() - 1);
    const size_t low = std::min(size_t(position), kStops.size() - 2);
    const double f = position - double(low);
    const QColor a = QColor::fromRgb(kStops[low]);
    const QColor b = QColor::fromRgb(kStops[low + 1]);
    const auto mix = [f](int x, int y) { return int(x + (y - x) * f + 0.5); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

QImage image(const FairnessReport &report, int maxWidth, int maxHeight)
{
    const qint64 teams = report.teamCount(), columns = report.slotCount();
    if (teams == 0 || columns == 0)
        return {};
    const int width = int(std::min<qint64>(columns, std::max(maxWidth, 1)));
    const int height = int(std::min<qint64>(teams, std::max(maxHeight, 1)));
    // The pixel column of each slot, worked out once rather than for every team.
    std::vector<int> pixelOf(static_cast<size_t>(columns));
    std::vector<qint64> slotsIn(size_t(width), 0);
    for (qint64 slot = 0; slot < columns; ++slot) {
        pixelOf[size_t(slot)] = int(slot * width / columns);
        ++slotsIn[size_t(pixelOf[size_t(slot)])];
    }

    QImage picture(width, height, QImage::Format_RGB32);
    const qint64 most = report.mostGamesInSlot();
    std::vector<qint64> sums(static_cast<size_t>(width));
    qint64 team = 1;
    for (int y = 0; y < height; ++y) {
        // The teams of this pixel row, their games added up by pixel column.
        const qint64 last = (qint64(y) + 1) * teams / height;
        std::fill(sums.begin(), sums.end(), 0);
        const qint64 rowTeams = last - team + 1;
        for (; team <= last; ++team) {
            for (qint64 slot = 0; slot < columns; ++slot)
                sums[size_t(pixelOf[size_t(slot)])] += report.gamesInSlot(team, slot);
        }
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double cells = double(rowTeams * slotsIn[size_t(x)]);
            line[x] = colour(double(sums[size_t(x)]) / cells, most).rgb();
        }
    }
    return picture;
}

Block blockOf(const FairnessReport &report, const QImage &image)
{
    if (image.isNull())
        return {};
    const auto ceilDiv = [](qint64 a, qint64 b) { return (a + b - 1) / b; };
    return {ceilDiv(report.teamCount(), image.height()),
            ceilDiv(report.slotCount(), image.width())};
}

QRect area(const QRect &bounds, int lineHeight, int labelWidth)
{
    return bounds.adjusted(labelWidth, lineHeight, 0, 0);
}

std::optional<Cell> cellAt(const QRect &area, qint64 teams, qint64 slotColumns, const QPoint &point)
{
    if (!area.contains(point) || teams <= 0 || slotColumns <= 0)
        return std::nullopt;
    const qint64 x = point.x() - area.left(), y = point.y() - area.top();
    return Cell{1 + y * teams / area.height(), x * slotColumns / area.width()};
}

} // namespace HeatMap

HeatMapView::HeatMapView(std::shared_ptr<const FairnessReport> report, QWidget *parent)
    : QWidget(parent)
    , m_report(std::move(report))
    , m_image(HeatMap::image(*m_report))
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

int HeatMapView::labelWidth() const
{
    return fontMetrics().horizontalAdvance(QString::number(m_report->teamCount())) + 6;
}

QRect HeatMapView::mapArea() const
{
    return HeatMap::area(rect(), fontMetrics().height() + 2, labelWidth());
}

QString HeatMapView::tipAt(const QPoint &point) const
{
    const auto cell = HeatMap::cellAt(mapArea(), m_report->teamCount(), m_report->slotCount(),
                                      point);
    if (!cell)
        return {};
    const QString name = m_report->name(cell->team);
    const qint64 games = m_report->gamesInSlot(cell->team, cell->slot);
    return QStringLiteral("Team %1%2, slot %3: %4 %5")
        .arg(cell->team)
        .arg(name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name))
        .arg(cell->slot + 1)
        .arg(games)
        .arg(games == 1 ? QStringLiteral("game") : QStringLiteral("games"));
}

QSize HeatMapView::sizeHint() const
{
    return {320, 320};
}

QSize HeatMapView::minimumSizeHint() const
{
    return {120, 120};
}

void HeatMapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect map = mapArea();
    if (!m_image.isNull() && map.isValid()) {
        if (m_image.width() <= map.width() && m_image.height() <= map.height()) {
            // Whole cells stay crisp when a small league is scaled up.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawImage(map, m_image);
        } else {
            // Scaled down, every team and slot shares in the points it falls into, so a
            // single dark cell still shows; kept until the map's size changes.
            if (m_scaled.size() != map.size())
                m_scaled = m_image.scaled(map.size(), Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation);
            painter.drawImage(map.topLeft(), m_scaled);
        }
    }

    painter.setPen(palette().color(QPalette::WindowText));
    const QRect top(map.left(), 0, map.width(), map.top());
    const QString last = QStringLiteral("slot %1 (late)").arg(m_report->slotCount());
    painter.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("slot 1 (early)"));
    if (m_report->slotCount() > 1)
        painter.drawText(top, Qt::AlignRight | Qt::AlignVCenter, last);
    const QRect left(0, map.top(), map.left() - 3, map.height());
    painter.drawText(left, Qt::AlignRight | Qt::AlignTop, QStringLiteral("1"));
    if (m_report->teamCount() > 1) {
        painter.drawText(left, Qt::AlignRight | Qt::AlignBottom,
                         QString::number(m_report->teamCount()));
    }
}

bool HeatMapView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = tipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

HeatLegend::HeatLegend(qint64 most, QWidget *parent)
    : QWidget(parent)
    , m_most(most)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize HeatLegend::sizeHint() const
{
    return {240, 2 * fontMetrics().height() + 14};
}

QSize HeatLegend::minimumSizeHint() const
{
    return {120, sizeHint().height()};
}

void HeatLegend::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int line = fontMetrics().height();
    const QRect bar(0, 2, width() - 1, line);
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    constexpr int kSteps = 8;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = double(i) / kSteps;
        gradient.setColorAt(t, HeatMap::colour(t * double(m_most), m_most));
    }
    painter.fillRect(bar, gradient);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(bar);

    painter.setPen(palette().color(QPalette::WindowText));
    const QRect labels(0, bar.bottom() + 4, width(), line + 4);
    painter.drawText(labels, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("0"));
    painter.drawText(labels, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("games in the slot"));
    painter.drawText(labels, Qt::AlignRight | Qt::AlignTop, QString::number(m_most));
}

} // namespace rotamond
