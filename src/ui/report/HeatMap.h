#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <memory>
#include <optional>

namespace rotamond {

class FairnessReport;

// The heat map of a fairness report: teams down, slots across (early to late), each
// cell coloured by the games the team plays in that slot, from pale (none) to dark (the
// most any team plays in a slot). Plain functions, so tests check colours and geometry
// without painting.
namespace HeatMap {

// The largest side of the image: a bigger league is averaged into blocks of teams and
// slots, so the picture never takes more than a few megabytes.
inline constexpr int kMaxSide = 1024;

// The colour of `games` (may be an average) on a scale whose top is `most`.
QColor colour(double games, qint64 most);

// One pixel per team and slot, or per block of them (averaged) where there are more
// than `maxWidth` slots or `maxHeight` teams.
QImage image(const FairnessReport &report, int maxWidth = kMaxSide, int maxHeight = kMaxSide);

// The teams and slots one pixel of image() stands for.
struct Block
{
    qint64 teamsPerPoint = 1;
    qint64 slotsPerPoint = 1;
};
Block blockOf(const FairnessReport &report, const QImage &image);

// Where the map is drawn inside a widget of `bounds`: below a line of slot labels and
// right of a column of team labels `labelWidth` wide.
QRect area(const QRect &bounds, int lineHeight, int labelWidth);

// The team (from 1) and slot (from 0) under `point` on a map drawn in `area`.
struct Cell
{
    qint64 team = 0;
    qint64 slot = 0;
};
std::optional<Cell> cellAt(const QRect &area, qint64 teams, qint64 slotColumns,
                           const QPoint &point);

} // namespace HeatMap

// Shows the heat map scaled to fit, with the first and last team and slot labelled and
// a tooltip naming the team, slot and games under the pointer.
class HeatMapView : public QWidget
{
    Q_OBJECT

public:
    explicit HeatMapView(std::shared_ptr<const FairnessReport> report, QWidget *parent = nullptr);

    const QImage &image() const { return m_image; }
    // Where the map is drawn now.
    QRect mapArea() const;
    // The tooltip text for `point`, empty off the map.
    QString tipAt(const QPoint &point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    int labelWidth() const;

    std::shared_ptr<const FairnessReport> m_report;
    QImage m_image;
    QImage m_scaled; // m_image scaled down to the map's size, when it is bigger
};

// The scale of the heat map: the colours from no game to the most games in a slot.
class HeatLegend : public QWidget
{
    Q_OBJECT

public:
    explicit HeatLegend(qint64 most, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_most;
};

} // namespace rotamond
