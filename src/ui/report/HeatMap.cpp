#include "ui/report/HeatMap.h"

#include "report/FairnessReport.h"

#include <QEvent>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <limits>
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

qint64 labelStep(double extent, double needed)
{
    if (extent >= needed)
        return 1;
    if (extent <= 0)
        return std::numeric_limits<qint64>::max();
    for (qint64 decade = 1;; decade *= 10) {
        for (qint64 factor : {2, 5, 10}) {
            if (double(decade * factor) * extent >= needed)
                return decade * factor;
        }
    }
}

std::optional<Cell> cellAt(const QRect &area, qint64 teams, qint64 slotColumns, const QPoint &point)
{
    if (!area.contains(point) || teams <= 0 || slotColumns <= 0)
        return std::nullopt;
    const qint64 x = point.x() - area.left(), y = point.y() - area.top();
    return Cell{1 + y * teams / area.height(), x * slotColumns / area.width()};
}

} // namespace HeatMap

namespace {

// Room between the labels and the map, where a sparse label's tick stands.
constexpr int kGap = 4;
// The smallest type a row's name is drawn in before the labels thin out to numbers.
constexpr qreal kSmallestPoints = 7.0;
constexpr int kSmallestPixels = 9;

bool overlap(const QRect &before, const QRect &after, bool across)
{
    return across ? after.left() <= before.right() + 2 : after.top() <= before.bottom();
}

// Keeps the labels that do not run into the one kept before them; the last one given
// (the last team or slot) takes the place of the one before it where they run into
// each other, so both ends of the map are named.
QList<HeatMap::Label> withoutOverlaps(const QList<HeatMap::Label> &labels, bool across)
{
    QList<HeatMap::Label> kept;
    for (const HeatMap::Label &label : labels) {
        if (kept.isEmpty() || !overlap(kept.constLast().rect, label.rect, across))
            kept.append(label);
    }
    const HeatMap::Label &last = labels.constLast();
    if (kept.size() > 1 && kept.constLast().index != last.index
        && !overlap(kept[kept.size() - 2].rect, last.rect, across)) {
        kept.last() = last;
    }
    return kept;
}

} // namespace

HeatMapView::HeatMapView(std::shared_ptr<const FairnessReport> report, QWidget *parent)
    : QWidget(parent)
    , m_report(std::move(report))
    , m_image(HeatMap::image(*m_report))
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QString HeatMapView::teamText(qint64 team) const
{
    const QString name = m_report->name(team);
    return name.isEmpty() ? QString::number(team) : name;
}

QString HeatMapView::slotText(qint64 slot) const
{
    return m_report->hasSlotTimes() ? m_report->slotTime(slot) : QString::number(slot + 1);
}

int HeatMapView::widest(bool teams, const QFont &labelFont) const
{
    const QString key = (teams ? u't' : u's') + labelFont.key();
    const auto known = m_widest.constFind(key);
    if (known != m_widest.cend())
        return *known;
    const QFontMetrics metrics(labelFont);
    int most = 0;
    const qint64 count = teams ? m_report->teamCount() : m_report->slotCount();
    for (qint64 i = 0; i < count; ++i)
        most = std::max(most, metrics.horizontalAdvance(teams ? teamText(i + 1) : slotText(i)));
    m_widest.insert(key, most);
    return most;
}

std::optional<QFont> HeatMapView::fittingFont(const std::function<bool(const QFont &)> &fits) const
{
    // The widget's type, or a smaller one down to the smallest readable size.
    QFont candidate = font();
    const bool inPoints = candidate.pointSizeF() > 0;
    for (;;) {
        if (fits(candidate))
            return candidate;
        if (inPoints) {
            if (candidate.pointSizeF() - 0.5 < kSmallestPoints)
                return std::nullopt;
            candidate.setPointSizeF(candidate.pointSizeF() - 0.5);
        } else {
            if (candidate.pixelSize() - 1 < kSmallestPixels)
                return std::nullopt;
            candidate.setPixelSize(candidate.pixelSize() - 1);
        }
    }
}

std::optional<QFont> HeatMapView::fittingFont(double lineHeight) const
{
    return fittingFont(
        [lineHeight](const QFont &f) { return QFontMetrics(f).height() <= lineHeight; });
}

void HeatMapView::placeMap(Layout &l) const
{
    const qint64 teams = std::max<qint64>(m_report->teamCount(), 1);
    const double rowHeight = double(std::max(0, height() - l.header)) / double(teams);
    const int numberWidth = fontMetrics().horizontalAdvance(QString::number(m_report->teamCount()))
                            + 2 * kGap;
    int labelWidth = numberWidth;
    // Every row gets its name where a line of type fits it, else every so many rows
    // their numbers.
    const std::optional<QFont> fitting = fittingFont(rowHeight);
    l.everyTeam = fitting.has_value();
    l.teamFont = fitting.value_or(font());
    l.teamStep = 1;
    if (l.everyTeam) {
        // Names as wide as the widest, up to a third of the view.
        labelWidth = std::min(widest(true, l.teamFont) + 2 * kGap,
                              std::max(width() / 3, numberWidth));
    } else {
        l.teamStep = HeatMap::labelStep(rowHeight, fontMetrics().height());
    }
    l.map = HeatMap::area(rect(), l.header, labelWidth);
}

HeatMapView::Layout HeatMapView::layout() const
{
    Layout l;
    const int line = fontMetrics().height();
    l.header = line + 4;
    l.slotFont = font();
    placeMap(l);
    const qint64 slotCount = std::max<qint64>(m_report->slotCount(), 1);
    const auto column = [&] { return double(l.map.width()) / double(slotCount); };
    // Every slot's label across its column, in a smaller type if need be (not tried
    // where even the first label in the smallest type would not fit: a big league's
    // slots are not measured in every size).
    QFont smallest = font();
    if (smallest.pointSizeF() > 0)
        smallest.setPointSizeF(std::min(smallest.pointSizeF(), kSmallestPoints));
    else
        smallest.setPixelSize(std::min(smallest.pixelSize(), kSmallestPixels));
    if (QFontMetrics(smallest).horizontalAdvance(slotText(0)) + 2 * kGap <= column()) {
        const std::optional<QFont> across = fittingFont(
            [&](const QFont &f) { return widest(false, f) + 2 * kGap <= column(); });
        if (across) {
            l.slotFont = *across;
            return l;
        }
    }
    // Upright, every slot where a line of type fits a column, else every so many; but
    // not where their height would cost the rows their names: a row is read by its
    // name, a slot's time follows from its neighbours'.
    Layout upright = l;
    upright.slotsUpright = true;
    upright.slotFont = fittingFont(column() - 2).value_or(font());
    upright.header = std::min(widest(false, upright.slotFont) + 2 * kGap,
                              std::max(line + 4, height() / 3));
    placeMap(upright);
    if (l.everyTeam && !upright.everyTeam)
        return l;
    upright.slotStep = HeatMap::labelStep(double(upright.map.width()) / double(slotCount),
                                          QFontMetrics(upright.slotFont).height() + 2);
    return upright;
}

QRect HeatMapView::mapArea() const
{
    return layout().map;
}

QList<HeatMap::Label> HeatMapView::teamLabels() const
{
    const Layout l = layout();
    const qint64 teams = m_report->teamCount();
    QList<HeatMap::Label> labels;
    if (teams == 0 || l.map.isEmpty())
        return labels;
    const int right = l.map.left() - kGap;
    const auto rowTop = [&](qint64 team) {
        return l.map.top() + int((team - 1) * l.map.height() / teams);
    };
    if (l.everyTeam) {
        const QFontMetrics metrics(l.teamFont);
        labels.reserve(teams);
        for (qint64 team = 1; team <= teams; ++team) {
            const QRect rect(0, rowTop(team), right, rowTop(team + 1) - rowTop(team));
            labels.append({team, rect, metrics.elidedText(teamText(team), Qt::ElideRight, right)});
        }
        return labels;
    }
    // Every so many teams by number, centred on their rows, team 1 and the last too
    // where they have room.
    const int line = fontMetrics().height();
    const auto labelAt = [&](qint64 team) {
        const int middle = (rowTop(team) + rowTop(team + 1)) / 2;
        const int top = std::clamp(middle - line / 2, 0, std::max(0, height() - line));
        return HeatMap::Label{team, QRect(0, top, right, line), QString::number(team)};
    };
    labels.append(labelAt(1));
    for (qint64 team = l.teamStep; team <= teams; team += l.teamStep) {
        if (team > 1)
            labels.append(labelAt(team));
    }
    if (labels.constLast().index != teams)
        labels.append(labelAt(teams));
    return withoutOverlaps(labels, false);
}

QList<HeatMap::Label> HeatMapView::slotLabels() const
{
    const Layout l = layout();
    const qint64 slotCount = m_report->slotCount();
    QList<HeatMap::Label> labels;
    if (slotCount == 0 || l.map.isEmpty())
        return labels;
    const QFontMetrics metrics(l.slotFont);
    const double column = double(l.map.width()) / double(slotCount);
    const int line = metrics.height();
    const auto labelAt = [&](qint64 slot) {
        const QString text = slotText(slot);
        const int middle = l.map.left() + int((double(slot) + 0.5) * column);
        if (l.slotsUpright) {
            const int left = std::clamp(middle - line / 2, 0, std::max(0, width() - line));
            return HeatMap::Label{slot, QRect(left, 0, line, l.map.top() - 2), text};
        }
        const int textWidth = metrics.horizontalAdvance(text) + 2;
        const int left = std::clamp(middle - textWidth / 2, 0, std::max(0, width() - textWidth));
        return HeatMap::Label{slot, QRect(left, 0, textWidth, l.map.top() - 2), text};
    };
    // Every so many slots from the first, evenly; the last too where it has room.
    const qint64 step = l.slotsUpright
                            ? l.slotStep
                            : HeatMap::labelStep(column, widest(false, l.slotFont) + 2 * kGap);
    for (qint64 slot = 0; slot < slotCount; slot += step)
        labels.append(labelAt(slot));
    if (labels.constLast().index != slotCount - 1)
        labels.append(labelAt(slotCount - 1));
    return withoutOverlaps(labels, true);
}

QString HeatMapView::tipAt(const QPoint &point) const
{
    const auto cell = HeatMap::cellAt(mapArea(), m_report->teamCount(), m_report->slotCount(),
                                      point);
    if (!cell)
        return {};
    const QString name = m_report->name(cell->team);
    const QString time = m_report->slotTime(cell->slot);
    const qint64 games = m_report->gamesInSlot(cell->team, cell->slot);
    return QStringLiteral("Team %1%2, slot %3%4: %5 %6")
        .arg(cell->team)
        .arg(name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name))
        .arg(cell->slot + 1)
        .arg(time.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(time))
        .arg(games)
        .arg(games == 1 ? QStringLiteral("game") : QStringLiteral("games"));
}

HeatMap::Label HeatMapView::hoverLabel() const
{
    if (m_hovered < 1 || m_hovered > m_report->teamCount())
        return {};
    const Layout l = layout();
    const QString name = m_report->name(m_hovered);
    const QString text = name.isEmpty() ? QStringLiteral("Team %1").arg(m_hovered)
                                        : QStringLiteral("%1 %2").arg(m_hovered).arg(name);
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height() + 2;
    // Cut short only where the view is too narrow for it (a pixel to spare for the
    // rounding of the text's width).
    const int room = std::max(0, width() - 2 * kGap - 1);
    const QString shown = metrics.horizontalAdvance(text) <= room
                              ? text
                              : metrics.elidedText(text, Qt::ElideRight, room);
    const int textWidth = metrics.horizontalAdvance(shown) + 2 * kGap + 1;
    const qint64 teams = m_report->teamCount();
    const int middle = l.map.top() + int((2 * m_hovered - 1) * l.map.height() / (2 * teams));
    const int top = std::clamp(middle - line / 2, 0, std::max(0, height() - line));
    // On the side of the view away from the pointer, so it hides nothing being read.
    const bool pointerLeft = m_hoverX < l.map.left() + l.map.width() / 2;
    const int left = pointerLeft ? width() - textWidth : 0;
    return {m_hovered, QRect(left, top, textWidth, line), shown};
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
    const Layout l = layout();
    const QRect map = l.map;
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

    const QColor text = palette().color(QPalette::WindowText);
    painter.setPen(text);
    painter.setFont(l.slotFont);
    for (const HeatMap::Label &label : slotLabels()) {
        if (!l.slotsUpright) {
            painter.drawText(label.rect, Qt::AlignHCenter | Qt::AlignBottom, label.text);
            continue;
        }
        // Read upwards from the map's edge.
        painter.save();
        painter.translate(label.rect.bottomLeft() + QPoint(0, 1));
        painter.rotate(-90);
        painter.drawText(QRect(0, 0, label.rect.height(), label.rect.width()),
                         Qt::AlignLeft | Qt::AlignVCenter, label.text);
        painter.restore();
    }
    painter.setFont(l.teamFont);
    for (const HeatMap::Label &label : teamLabels()) {
        painter.drawText(label.rect, Qt::AlignRight | Qt::AlignVCenter, label.text);
        if (!l.everyTeam) {
            // A tick at the middle of the row the number names.
            const int y = map.top()
                          + int((2 * label.index - 1) * map.height() / (2 * m_report->teamCount()));
            painter.drawLine(map.left() - kGap + 1, y, map.left() - 1, y);
        }
    }
    painter.setFont(font());

    const HeatMap::Label hover = hoverLabel();
    if (hover.index > 0) {
        // The team under the pointer: a mark at its row beside the map, and its name.
        const qint64 teams = m_report->teamCount();
        const int top = map.top() + int((hover.index - 1) * map.height() / teams);
        const int bottom = map.top() + int(hover.index * map.height() / teams);
        const QColor highlight = palette().color(QPalette::Highlight);
        painter.fillRect(QRect(map.left() - kGap, top, kGap, std::max(1, bottom - top)), highlight);
        painter.fillRect(hover.rect, highlight);
        painter.setPen(palette().color(QPalette::HighlightedText));
        painter.drawText(hover.rect.adjusted(kGap, 0, -kGap, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         hover.text);
    }
}

void HeatMapView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const auto cell = HeatMap::cellAt(mapArea(), m_report->teamCount(), m_report->slotCount(),
                                      point);
    const qint64 team = cell ? cell->team : 0;
    const bool sideChanged = (point.x() < mapArea().center().x())
                             != (m_hoverX < mapArea().center().x());
    m_hoverX = point.x();
    if (team != m_hovered || (team != 0 && sideChanged)) {
        m_hovered = team;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void HeatMapView::leaveEvent(QEvent *event)
{
    if (m_hovered != 0) {
        m_hovered = 0;
        update();
    }
    QWidget::leaveEvent(event);
}

bool HeatMapView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = tipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else // Plain text: a name such as "<b>Owls</b>" reads as typed.
            QToolTip::showText(
                help->globalPos(),
                QStringLiteral("<p style='white-space:pre'>%1</p>").arg(tip.toHtmlEscaped()), this);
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
