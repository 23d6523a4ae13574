#pragma once

#include <QHeaderView>

namespace rotamond {

// The schedule grid's column headings. With its first section frozen, that section's
// heading stays at the left end while the others scroll beneath it, and its right
// edge can still be dragged to resize it.
class ScheduleHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit ScheduleHeader(QWidget *parent = nullptr);

    bool frozenFirst() const { return m_frozenFirst; }
    void setFrozenFirst(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Whether `x` falls on the frozen heading (or its grip) while the others are
    // scrolled beneath it: there the sections under the point are not the ones shown.
    bool onFrozen(int x) const;
    bool onFrozenGrip(int x) const;

    bool m_frozenFirst = false;
    bool m_resizing = false;
    int m_grabOffset = 0; // from the grip to the pointer when the drag began
    bool m_cursorSet = false;
};

} // namespace rotamond
