#pragma once

#include "platform/Date.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <array>

class QPainter;

namespace rotamond {

// A small month calendar drawn by the program: weekday initials over six weeks of seven
// days (weeks begin on Sunday), the current day highlighted. A click or a drag picks a
// day of the shown month; the owner moves the month or the year through the step
// operations. The control works on the very date object it is given and never copies
// it, so the owner sees every change. It takes the keyboard focus, shown as a frame
// round the current day: the arrow keys move the day (a week up or down), Page Up and
// Page Down the month, with Ctrl the year. Other keys go on to the owner.
class MiniCalendar : public QWidget
{
    Q_OBJECT

public:
    using Numbers = std::array<std::array<qint64, 7>, 6>;

    explicit MiniCalendar(QWidget *parent = nullptr);

    // Fixes the size, creates the picture and shows the present date (raising
    // DateChanged), then raises Open. Owners call it once they have connected; a control
    // that is shown without it opens itself.
    void open();
    bool isOpen() const { return m_opened; }

    // The date object itself, not a copy.
    DateRef CurrentDate() const { return pDate; }
    // Keeps `date` itself, raises DateChanged, renders and repaints. A null date is
    // ignored: the control must always have one to draw.
    void setCurrentDate(DateRef date);

    // A copy of the current date on the 1st of its month.
    DateRef FirstOfMonth() const;
    // A new object with the same instant; null for null.
    static DateRef CopyDate(const DateRef &date);

    // The steps move the current date by one unit, carrying into the larger ones. They
    // keep to the years kFirstYear to kLastYear, whose short date texts read back to
    // the same day: a step that would leave them does nothing.
    void MonthIncrease();
    void MonthDecrease();
    void YearIncrease();
    void YearDecrease();
    void DayIncrease();
    void DayDecrease();

    static constexpr qint64 kFirstYear = 1;
    static constexpr qint64 kLastYear = 9999;
    enum class Unit { Day, Month, Year };
    // Whether a step of `delta` units from the current date stays within those years.
    bool canStep(Unit unit, int delta) const;

    // The English name of the current month, whatever the locale.
    QString MonthStr() const;

    // State for owners and tests that look at what is shown.
    const Numbers &numbers() const { return pNumbers; }
    qint64 lastMouseDay() const { return myLastDay; }
    const QImage &image() const { return pImage; }

    // The background picture, loaded from the resources on first use and kept for all
    // instances.
    static const QImage &backgroundPicture();

signals:
    void DateChanged();
    void Open();
    void MouseDown(int x, int y);
    void MouseDrag(int x, int y);

protected:
    // Rendering steps, in the order in which myPaint runs them.
    virtual void DrawHeader(QPainter &painter);
    virtual void FillArray();
    virtual void DrawHighlight(QPainter &painter);
    virtual void DrawArray(QPainter &painter);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Renders the whole control afresh into `target`.
    void myPaint(QImage &target);
    void step(Unit unit, int delta);
    // The frame that shows the focus, drawn over the rendered picture.
    void drawFocus(QPainter &painter);
    // Sets the day of the cell under (x, y) if it holds one; true when the choice counts
    // as a new one and the control must tell its owner.
    bool chooseDayAt(int x, int y);

    DateRef pDate;
    Numbers pNumbers{};
    qint64 myLastDay = 0;
    QImage pImage;
    bool m_opened = false;
    // Drags count only after a press that the control handled.
    bool m_dragging = false;
};

} // namespace rotamond
