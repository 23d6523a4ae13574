#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>

#include <functional>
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

// How many items (teams, slots) lie between two labels, when each item takes `extent`
// pixels and a label `needed`: 1 where every item has room, else 2, 5, 10, 20, 50, ...
qint64 labelStep(double extent, double needed);

// A label beside the map: the team (from 1) or slot (from 0) it names, where it is drawn.
struct Label
{
    qint64 index = 0;
    QRect rect;
    QString text;
};

// The team (from 1) and slot (from 0) under `point` on a map drawn in `area`.
struct Cell
{
    qint64 team = 0;
    qint64 slot = 0;
};
std::optional<Cell> cellAt(const QRect &area, qint64 teams, qint64 slotColumns,
                           const QPoint &point);

} // namespace HeatMap

// Shows the heat map scaled to fit. The teams are labelled down the left with their
// names (numbers where they have none) when every row has room for a line, in a smaller
// type if need be, else every so many teams with their numbers; the slots across the
// top with their start times when the schedule has a time row, else their numbers, as
// many as have room. The team under the pointer is named beside its row at once, and a
// tooltip names the team, slot and games.
class HeatMapView : public QWidget
{
    Q_OBJECT

public:
    explicit HeatMapView(std::shared_ptr<const FairnessReport> report, QWidget *parent = nullptr);

    const QImage &image() const { return m_image; }
    const std::shared_ptr<const FairnessReport> &report() const { return m_report; }
    // Where the map is drawn now.
    QRect mapArea() const;
    // The labels drawn now, teams in order down, slots in order across.
    QList<HeatMap::Label> teamLabels() const;
    QList<HeatMap::Label> slotLabels() const;
    // The fonts of the labels now (smaller than the widget's where rows or columns are
    // narrow), and whether the slot labels stand upright.
    QFont teamFont() const { return layout().teamFont; }
    QFont slotFont() const { return layout().slotFont; }
    bool slotLabelsUpright() const { return layout().slotsUpright; }
    // The tooltip text for `point`, empty off the map.
    QString tipAt(const QPoint &point) const;
    // The team the pointer is over (0: none), and the label shown beside its row.
    qint64 hoveredTeam() const { return m_hovered; }
    HeatMap::Label hoverLabel() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Layout
    {
        QRect map;
        int header = 0; // the height of the slot labels above the map
        QFont teamFont;
        bool everyTeam = false; // each row labelled, with names
        qint64 teamStep = 1;
        QFont slotFont;
        bool slotsUpright = false; // the slot labels turned to read upwards
        qint64 slotStep = 1;       // upright: the slots between two labels
    };
    Layout layout() const;
    // Places the map below `l.header` and right of the team labels, which it chooses.
    void placeMap(Layout &l) const;
    // The widget's type or the largest smaller readable one that `fits`; one whose line
    // is at most `lineHeight` pixels high.
    std::optional<QFont> fittingFont(const std::function<bool(const QFont &)> &fits) const;
    std::optional<QFont> fittingFont(double lineHeight) const;
    QString teamText(qint64 team) const;
    QString slotText(qint64 slot) const;
    // The widest team (or slot) label in `font`.
    int widest(bool teams, const QFont &font) const;

    std::shared_ptr<const FairnessReport> m_report;
    QImage m_image;
    QImage m_scaled; // m_image scaled down to the map's size, when it is bigger
    qint64 m_hovered = 0;
    int m_hoverX = 0; // where the pointer was across
    // The widest team and slot labels, by font: measured once per size, not at every
    // paint.
    mutable QHash<QString, int> m_widest;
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
