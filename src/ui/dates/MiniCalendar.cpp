/*
 * Draws and drives the month calendar around one shared date object. Every change to it goes
 * through setCurrentDate, step or chooseDayAt, which then re-render the whole control with myPaint
 * and repaint it. myPaint composes the white fill, the background picture and the weekday
 * initials, then FillArray's day grid, the highlight and the day numbers, into a work image that
 * it copies into pImage. FillArray has to run before DrawArray and chooseDayAt, because both read
 * pNumbers to map a cell to a day. Rows come from the difference in WeekOfYear from the 1st of the
 * month, and columns from DayOfWeek minus one.
 */
#include "ui/dates/MiniCalendar.h"

#include "ui/dates/CalendarGeometry.h"
#include "ui/dates/SmallSystemFont.h"

#include <QColor>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QStringList>

// Resources of a static library must be registered by name, outside any namespace.
static void registerDateResources()
{
    Q_INIT_RESOURCE(dates);
}

namespace rotamond {

using namespace CalendarGeometry;

namespace {

const QColor kHighlight(0xC4, 0xE0, 0xFB);
// Dark enough to stand out against the highlight and the background picture.
const QColor kFocusFrame(0x1F, 0x4E, 0x99);

// A picture of `size` in the control's pixels, with as many device pixels as the screen
// shows for them, so that the text stays sharp on high-density screens.
QImage makePicture(QSize size, qreal devicePixelRatio)
{
    // The buffer holds size times ratio device pixels, and the ratio lets painters address it in
    // control pixels: 130 by 113 at ratio 2 gives 260 by 226.
    QImage picture(size * devicePixelRatio, QImage::Format_ARGB32);
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

} // namespace

MiniCalendar::MiniCalendar(QWidget *parent)
    : QWidget(parent)
{
    // In the tab chain and taken by a click, so the keyboard can pick a day too.
    setFocusPolicy(Qt::StrongFocus);
    // Every paint covers the whole control from the rendered picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MiniCalendar::open()
{
    setFixedSize(kWidth, kHeight);
    // The picture must exist before setCurrentDate renders, since myPaint draws nothing into a
    // null image.
    pImage = makePicture(QSize(kWidth, kHeight), devicePixelRatioF());
    m_opened = true;
    setCurrentDate(Date::now());
    emit Open();
}

void MiniCalendar::setCurrentDate(DateRef date)
{
    // A null date leaves the previous one in place, and no signal is raised.
    if (!date)
        return;
    // Keeps the shared object itself, so the owner and the control change the same date.
    pDate = std::move(date);
    emit DateChanged();
    myPaint(pImage);
    repaint();
}

DateRef MiniCalendar::FirstOfMonth() const
{
    // Works on a copy so that setting day 1 leaves the shown date untouched.
    DateRef first = CopyDate(pDate);
    if (first)
        first->setDay(1);
    return first;
}

DateRef MiniCalendar::CopyDate(const DateRef &date)
{
    if (!date)
        return nullptr;
    auto copy = std::make_shared<Date>(*date);
    // The instant is set again from the source after the copy is constructed.
    copy->setTotalSeconds(date->TotalSeconds());
    return copy;
}

namespace {

// Out-of-range values carry: the date object normalises them.
void stepDate(Date &date, MiniCalendar::Unit unit, int delta)
{
    switch (unit) {
    case MiniCalendar::Unit::Day: date.setDay(date.Day() + delta); break;
    case MiniCalendar::Unit::Month: date.setMonth(date.Month() + delta); break;
    case MiniCalendar::Unit::Year: date.setYear(date.Year() + delta); break;
    }
}

} // namespace

bool MiniCalendar::canStep(Unit unit, int delta) const
{
    if (!pDate)
        return false;
    // The step is tried on a copy, so a refused step leaves the date as it was: December 9999 plus
    // one month gives year 10000 and is refused.
    Date moved = *pDate;
    stepDate(moved, unit, delta);
    return moved.Year() >= kFirstYear && moved.Year() <= kLastYear;
}

void MiniCalendar::step(Unit unit, int delta)
{
    if (!canStep(unit, delta))
        return;
    // Moves the shared object in place, so anyone holding the pointer sees the new date.
    stepDate(*pDate, unit, delta);
    emit DateChanged();
    myPaint(pImage);
    repaint();
}

void MiniCalendar::MonthIncrease()
{
    step(Unit::Month, 1);
}
void MiniCalendar::MonthDecrease()
{
    step(Unit::Month, -1);
}
void MiniCalendar::YearIncrease()
{
    step(Unit::Year, 1);
}
void MiniCalendar::YearDecrease()
{
    step(Unit::Year, -1);
}
void MiniCalendar::DayIncrease()
{
    step(Unit::Day, 1);
}
void MiniCalendar::DayDecrease()
{
    step(Unit::Day, -1);
}

QString MiniCalendar::MonthStr() const
{
    // Built once; value() returns an empty string for any month outside 1 to 12.
    static const QStringList names =
        QStringLiteral(
            "January,February,March,April,May,June,July,August,September,October,November,December")
            .split(u',');
    if (!pDate)
        return {};
    return names.value(qsizetype(pDate->Month() - 1));
}

const QImage &MiniCalendar::backgroundPicture()
{
    static const QImage picture = [] {
        // The resources are registered on first use, before their path is read, and the loaded
        // image is kept for all instances.
        registerDateResources();
        return QImage(QStringLiteral(":/CalendarBack.tiff"));
    }();
    return picture;
}

void MiniCalendar::myPaint(QImage &target)
{
    if (target.isNull())
        return;
    // The work image has the target's size in control pixels and the target's ratio, so it draws
    // at the same resolution.
    QImage work = makePicture(target.deviceIndependentSize().toSize(), target.devicePixelRatio());
    work.fill(Qt::white);
    {
        QPainter painter(&work);
        painter.drawImage(0, 0, backgroundPicture());
        painter.setPen(Qt::black);
        DrawHeader(painter);
        // Runs even without a date, so pNumbers is cleared to zeros and hit-tests find no day.
        FillArray();
        if (pDate) {
            DrawHighlight(painter);
            DrawArray(painter);
        }
    }
    target.fill(Qt::transparent);
    QPainter painter(&target);
    painter.drawImage(0, 0, work);
}

void MiniCalendar::DrawHeader(QPainter &painter)
{
    painter.setFont(smallSystemFont());
    // Measured on the painter's device, so text widths match the image's resolution.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QStringList initials = QStringLiteral("S,M,T,W,T,F,S").split(u',');
    for (int column = 0; column < kColumns; ++column) {
        const QString &initial = initials.at(column);
        painter.drawText(
            QPointF(initialLeft(column, metrics.horizontalAdvance(initial)), kInitialsBaseline),
            initial);
    }
}

void MiniCalendar::FillArray()
{
    // Cells left at zero are empty, and both DrawArray and chooseDayAt skip them.
    pNumbers = {};
    const DateRef day = FirstOfMonth();
    if (!day)
        return;
    const qint64 month = day->Month();
    const int firstWeek = day->WeekOfYear();
    // Weeks are counted within the date's own year, so a month never spans more than
    // rows 0 to 5, December included.
    while (day->Month() == month) {
        // If the 1st lies in week 9 and the 20th in week 12, the 20th goes to row 3.
        const int row = day->WeekOfYear() - firstWeek;
        const int column = day->DayOfWeek() - 1;
        // A day beyond row 5 is dropped rather than written past the array.
        if (row >= 0 && row < kRows)
            pNumbers[row][column] = day->Day();
        day->setDay(day->Day() + 1);
    }
}

void MiniCalendar::DrawHighlight(QPainter &painter)
{
    const int firstWeek = FirstOfMonth()->WeekOfYear();
    // Uses FillArray's row and column formula, so the highlight sits under the current day's
    // number; myPaint calls this only when there is a date.
    painter.fillRect(cellRect({pDate->WeekOfYear() - firstWeek, pDate->DayOfWeek() - 1}),
                     kHighlight);
}

void MiniCalendar::DrawArray(QPainter &painter)
{
    painter.setFont(smallSystemFont(10));
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(painter.font(), painter.device());
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const qint64 day = pNumbers[row][column];
            if (day == 0)
                continue;
            const QString text = QString::number(day);
            painter.drawText(QPoint(dayNumberLeft(column, metrics.horizontalAdvance(text)),
                                    dayNumberBaseline(row)),
                             text);
        }
    }
}

void MiniCalendar::paintEvent(QPaintEvent *)
{
    // The picture is rebuilt when it is missing or when the screen's pixel ratio has changed, for
    // instance after the window moves to another screen.
    if (pImage.isNull() || pImage.devicePixelRatio() != devicePixelRatioF())
        pImage = makePicture(size(), devicePixelRatioF());
    // Every paint renders the month afresh from the date, which others may have changed.
    myPaint(pImage);
    QPainter painter(this);
    painter.drawImage(0, 0, pImage);
    // The frame is drawn on the control, not into pImage, so image() never contains it.
    if (hasFocus())
        drawFocus(painter);
}

void MiniCalendar::drawFocus(QPainter &painter)
{
    if (!pDate)
        return;
    const int firstWeek = FirstOfMonth()->WeekOfYear();
    const QRect cell = cellRect({pDate->WeekOfYear() - firstWeek, pDate->DayOfWeek() - 1});
    painter.setPen(QPen(kFocusFrame, 2));
    painter.setBrush(Qt::NoBrush);
    // Inset by one pixel so the 2-pixel pen stays inside the cell.
    painter.drawRect(QRectF(cell).adjusted(1, 1, -1, -1));
}

bool MiniCalendar::chooseDayAt(int x, int y)
{
    // A point right of the grid, such as x = 135, gives column (135 − 5) / 17 = 7, which inGrid
    // rejects.
    const Cell cell = cellAt(x, y);
    if (!pDate || !inGrid(cell))
        return false;
    const qint64 day = pNumbers[cell.row][cell.column];
    if (day == 0)
        return false;
    const qint64 before = pDate->Day();
    // The day is set even when the call then reports no change.
    pDate->setDay(day);
    // Choosing the last chosen day again is no news, unless a step operation moved the
    // day in between (31 January + 1 month is 3 March; choosing 31 then is a change).
    if (day == myLastDay && day == before)
        return false;
    myLastDay = day;
    return true;
}

void MiniCalendar::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // An ignored press goes on to the parent widget.
    if (!inSensitiveArea(pos.x(), pos.y())) {
        // Not handled: no drag follows this press.
        m_dragging = false;
        event->ignore();
        return;
    }
    event->accept();
    m_dragging = true;
    if (chooseDayAt(pos.x(), pos.y())) {
        myPaint(pImage);
        emit DateChanged();
    }
    // Raised for every handled press, whether or not the day changed.
    emit MouseDown(pos.x(), pos.y());
    repaint();
}

void MiniCalendar::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Moves without a handled press, or outside the sensitive area, are dropped.
    if (!m_dragging || !inSensitiveArea(pos.x(), pos.y()))
        return;
    if (chooseDayAt(pos.x(), pos.y())) {
        myPaint(pImage);
        repaint();
        emit DateChanged();
    }
    emit MouseDrag(pos.x(), pos.y());
}

void MiniCalendar::mouseReleaseEvent(QMouseEvent *event)
{
    // A release ends the drag wherever it happens.
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void MiniCalendar::keyPressEvent(QKeyEvent *event)
{
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    switch (event->key()) {
    case Qt::Key_Left: step(Unit::Day, -1); break;
    case Qt::Key_Right: step(Unit::Day, 1); break;
    // Seven days is one row up or down in the same column, carrying into the next or previous
    // month.
    case Qt::Key_Up: step(Unit::Day, -7); break;
    case Qt::Key_Down: step(Unit::Day, 7); break;
    case Qt::Key_PageUp: step(control ? Unit::Year : Unit::Month, -1); break;
    case Qt::Key_PageDown: step(control ? Unit::Year : Unit::Month, 1); break;
    default:
        // Tab, Return, Escape and the rest are the owner's.
        event->ignore();
        return;
    }
    event->accept();
}

void MiniCalendar::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The focus frame is drawn only while focused, so gaining or losing focus needs a repaint.
    update();
}

void MiniCalendar::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void MiniCalendar::showEvent(QShowEvent *event)
{
    // An owner that never called open still gets the control opened, once, on first show.
    if (!m_opened)
        open();
    QWidget::showEvent(event);
}

} // namespace rotamond
