// The main window's start date and off dates, both picked in the date dialog.

#include "ui/frmMain.h"

#include "generator/SlotTimes.h"
#include "platform/Date.h"
#include "platform/DateText.h"
#include "platform/TextNumber.h"
#include "ui/dates/MiniCalendar.h"
#include "ui/dates/SmallSystemFont.h"
#include "ui/dates/frmDate.h"
#include "widgets/WindowParts.h"

#include <QFontMetricsF>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimeEdit>

namespace rotamond {
namespace {

const QString kStartTitle = QStringLiteral("Select the starting day.");
const QString kOffDateTitle = QStringLiteral("Select dates to exclude from schedule.");

// English, like the date dialog's month names: the window's texts are English.
QString weekdaysName(int dayOfWeek)
{
    static const QStringList names = QStringLiteral("Sundays,Mondays,Tuesdays,Wednesdays,Thursdays,"
                                                    "Fridays,Saturdays")
                                         .split(u',');
    return names.value(dayOfWeek - 1);
}

// The interval's label ends where its field begins, and in the usual fonts its text is
// as wide as the label: set a little tighter where need be (the letters closer, then
// smaller), it keeps a gap before the field instead of touching it.
void keepGapAfter(QLabel *label, int gap)
{
    QFont font = label->font();
    const int room = label->contentsRect().width() - gap;
    const auto fits = [&] { return QFontMetricsF(font).horizontalAdvance(label->text()) <= room; };
    for (qreal spacing = -0.1; !fits() && spacing >= -0.5; spacing -= 0.1)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    const bool points = font.pointSizeF() > 0;
    const qreal size = points ? font.pointSizeF() : font.pixelSize();
    for (qreal smaller = size; !fits() && smaller >= size * 0.8; smaller -= points ? 0.25 : 1) {
        if (points)
            font.setPointSizeF(smaller);
        else
            font.setPixelSize(int(smaller));
    }
    label->setFont(font);
}

// 1 = Sunday to 7 = Saturday, as Date counts; 0 for a text that is no date.
int weekdayOf(const QString &shortDate)
{
    qint64 day = 0;
    if (!DateText::parseShortDate(shortDate, day))
        return 0;
    return Date::fromDayNumber(day).DayOfWeek();
}

} // namespace

class frmMain::FirstWeekEvents final : public QObject
{
public:
    explicit FirstWeekEvents(frmMain *window)
        : QObject(window)
        , m_window(window)
    {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // Other buttons keep the field's context menu.
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            const QPoint pos = mouse->position().toPoint();
            m_pressed = m_window->txtFirstWeek_MouseDown(pos.x(), pos.y());
            return m_pressed;
        }
        case QEvent::MouseMove:
            // The field saw no press, so it must not select by dragging either.
            return m_pressed;
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (!m_pressed || mouse->button() != Qt::LeftButton)
                return false;
            m_pressed = false;
            // The field keeps the mouse while the button is down, so the point may lie
            // outside it.
            const QPoint pos = mouse->position().toPoint();
            m_window->txtFirstWeek_MouseUp(pos.x(), pos.y());
            return true;
        }
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            return m_window->txtFirstWeek_KeyDown(frmMain::keyText(key->key(), key->text()));
        }
        default: return false;
        }
    }

private:
    frmMain *m_window;
    bool m_pressed = false;
};

void frmMain::connectDateFlows()
{
    txtFirstWeek->installEventFilter(new FirstWeekEvents(this));
    connect(txtFirstWeek, &QLineEdit::textChanged, this, &frmMain::txtFirstWeek_TextChange);
    connect(cmdFirstWeek, &QPushButton::clicked, this, &frmMain::cmdFirstWeek_Action);
    connect(cmdAdd, &QPushButton::clicked, this, &frmMain::cmdAdd_Action);
    connect(cmdDelete, &QPushButton::clicked, this, &frmMain::cmdDelete_Action);
    txtFirstWeek_TextChange();

    // Off dates are marked as they come, whoever adds them (the dialog, a league file).
    connect(ssdbgrid2->model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { markOffDates(first, last); });

    keepGapAfter(Label7, 6);

    // In the frame's bottom margin under the interval, so no control moves for it.
    lblSlotDays = placeChild(new QLabel, Frame2, QStringLiteral("lblSlotDays"), {20, 121, 303, 15});
    lblSlotDays->setFont(smallSystemFont());
    lblSlotDays->hide();
    connect(txtNumTeams, &QLineEdit::textChanged, this, &frmMain::updateSlotDaysNote);
    connect(txtInterval, &QLineEdit::textChanged, this, &frmMain::updateSlotDaysNote);
    // After dtStartTime_DateChanged, which the constructor connected first.
    connect(dtStartTime, &QTimeEdit::dateTimeChanged, this, &frmMain::updateSlotDaysNote);
}

// Both flows open the calendar on the start date when one is set, otherwise on today.
void frmMain::showDateDialog(const QString &title)
{
    Module1::gbCancel = false;
    frmDate dialog(this);
    dialog.setWindowTitle(title);
    dialog.Calendar1->setCurrentDate(Date::now());
    if (!txtFirstWeek->text().isEmpty()) {
        Date start;
        // A text that no longer reads as a date (the locale changed) opens on today.
        if (ParseDate(txtFirstWeek->text(), start)) {
            Module1::gdPassDay = std::make_shared<Date>(start);
            dialog.Calendar1->setCurrentDate(Module1::gdPassDay);
        }
    } else {
        Module1::gdPassDay = Date::now();
        dialog.Calendar1->setCurrentDate(Module1::gdPassDay);
    }
    dialog.showModal();
    // The dialog can be left only through OK or Cancel; if it closed without OK (it was
    // never shown, say), nothing was chosen.
    if (dialog.result() != QDialog::Accepted)
        Module1::gbCancel = true;
}

void frmMain::pickStartingDay()
{
    showDateDialog(kStartTitle);
    if (!Module1::gbCancel && Module1::gdPassDay)
        txtFirstWeek->setText(Module1::gdPassDay->ShortDate());
}

void frmMain::cmdFirstWeek_Action()
{
    pickStartingDay();
}

bool frmMain::txtFirstWeek_MouseDown(int, int)
{
    return true;
}

void frmMain::txtFirstWeek_MouseUp(int x, int y)
{
    // Released above or left of the field: the user dragged away to cancel.
    if (x >= 0 && y >= 0)
        pickStartingDay();
}

bool frmMain::txtFirstWeek_KeyDown(const QString &key)
{
    if (key == QString(QChar(8)))
        txtFirstWeek->setText(QString());
    return false;
}

void frmMain::txtFirstWeek_TextChange()
{
    Frame1->setEnabled(!txtFirstWeek->text().isEmpty());
    markOffDates();
}

// The weekly dates all fall on the start date's weekday: an off date on another day
// can never skip a week, which the list says instead of leaving it looking active.
void frmMain::markOffDates(int first, int last)
{
    if (last < 0)
        last = ssdbgrid2->count() - 1;
    const int gameDay = weekdayOf(txtFirstWeek->text());
    const QColor grey = ssdbgrid2->palette().color(QPalette::Disabled, QPalette::Text);
    for (int row = first; row <= last && row < ssdbgrid2->count(); ++row) {
        QListWidgetItem *item = ssdbgrid2->item(row);
        const int weekday = weekdayOf(item->text());
        if (gameDay != 0 && weekday != 0 && weekday != gameDay) {
            item->setForeground(grey);
            item->setToolTip(QStringLiteral("Falls on no game day (the weeks are dated on %1)")
                                 .arg(weekdaysName(gameDay)));
        } else {
            item->setData(Qt::ForegroundRole, QVariant());
            item->setToolTip(QString());
        }
    }
}

QString frmMain::slotDaysNote() const
{
    if (txtInterval->text().isEmpty() || !dtFirstStartTime)
        return {};
    const TextNumber::Leading teams = TextNumber::leadingInteger(txtNumTeams->text());
    const TextNumber::Leading interval = TextNumber::leadingInteger(txtInterval->text());
    // What Create Schedule would refuse gets no note.
    if (teams.overflow || teams.value < 2 || teams.value > ScheduleGenerator::kMaxTeams
        || interval.overflow || interval.value > ScheduleGenerator::kMaxIntervalMinutes
        || interval.value < -ScheduleGenerator::kMaxIntervalMinutes) {
        return {};
    }
    ScheduleLeague league;
    league.firstMinute = dtFirstStartTime->Hour() * 60 + dtFirstStartTime->Minute();
    league.interval = interval.value;
    const SlotTimes::Overrun overrun = SlotTimes::overrun(league, (teams.value + 1) / 2);
    if (overrun.late == 0)
        return {};
    const QString late = overrun.late == 1
                             ? QStringLiteral("the last slot falls")
                             : QStringLiteral("the last %1 slots fall").arg(overrun.late);
    if (overrun.furthest == 1)
        return late + QStringLiteral(" on the next day");
    if (overrun.furthest > 1)
        return late + QStringLiteral(" up to %1 days later").arg(overrun.furthest);
    if (overrun.furthest == -1)
        return late + QStringLiteral(" on the day before");
    return late + QStringLiteral(" up to %1 days before").arg(-overrun.furthest);
}

void frmMain::updateSlotDaysNote()
{
    const QString note = slotDaysNote();
    lblSlotDays->setText(note);
    lblSlotDays->setVisible(!note.isEmpty());
}

void frmMain::cmdAdd_Action()
{
    showDateDialog(kOffDateTitle);
    if (Module1::gbCancel || !Module1::gdPassDay)
        return;
    const QString text = Module1::gdPassDay->ShortDate();
    // The selection walks the rows and stays on a duplicate, which is not added again.
    for (int i = 0; i < ssdbgrid2->count(); ++i) {
        ssdbgrid2->setCurrentRow(i);
        if (ssdbgrid2->item(i)->text().compare(text, Qt::CaseInsensitive) == 0) {
            Module1::gbCancel = true;
            break;
        }
    }
    if (!Module1::gbCancel)
        ssdbgrid2->addItem(text);
}

void frmMain::cmdDelete_Action()
{
    if (ssdbgrid2->count() > 0) {
        const QModelIndexList selected = ssdbgrid2->selectionModel()->selectedRows();
        if (!selected.isEmpty()) {
            delete ssdbgrid2->takeItem(selected.first().row());
            // The list would move the selection to a neighbour, which a second Delete
            // would then remove although the user never picked it.
            ssdbgrid2->selectionModel()->clear();
        }
    } else {
        ssdbgrid2->clear();
    }
    ssdbgrid2->update();
}

} // namespace rotamond
