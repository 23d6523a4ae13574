#include "ui/commands/DateFlows.h"

#include "generator/SlotTimes.h"
#include "platform/Date.h"
#include "platform/DateText.h"
#include "platform/TextNumber.h"
#include "ui/dates/MiniCalendar.h"
#include "ui/dates/SmallSystemFont.h"
#include "ui/dates/frmDate.h"
#include "ui/frmMain.h"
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

// 1 = Sunday to 7 = Saturday, as Date counts; 0 for a text that is no date.
int weekdayOf(const QString &shortDate)
{
    qint64 day = 0;
    if (!DateText::parseShortDate(shortDate, day))
        return 0;
    return Date::fromDayNumber(day).DayOfWeek();
}

} // namespace

class DateFlows::FirstWeekEvents final : public QObject
{
public:
    explicit FirstWeekEvents(DateFlows *flows)
        : QObject(flows)
        , m_flows(flows)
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
            m_pressed = m_flows->txtFirstWeek_MouseDown(pos.x(), pos.y());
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
            m_flows->txtFirstWeek_MouseUp(pos.x(), pos.y());
            return true;
        }
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            return m_flows->txtFirstWeek_KeyDown(frmMain::keyText(key->key(), key->text()));
        }
        default: return false;
        }
    }

private:
    DateFlows *m_flows;
    bool m_pressed = false;
};

DateFlows::DateFlows(frmMain &window)
    : m_window(window)
{
    window.txtFirstWeek->installEventFilter(new FirstWeekEvents(this));
    connect(window.txtFirstWeek, &QLineEdit::textChanged, this,
            &DateFlows::txtFirstWeek_TextChange);
    connect(window.cmdFirstWeek, &QPushButton::clicked, this, &DateFlows::cmdFirstWeek_Action);
    connect(window.cmdAdd, &QPushButton::clicked, this, &DateFlows::cmdAdd_Action);
    connect(window.cmdDelete, &QPushButton::clicked, this, &DateFlows::cmdDelete_Action);
    txtFirstWeek_TextChange();

    // Off dates are marked as they come, whoever adds them (the dialog, a league file).
    connect(window.ssdbgrid2->model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { markOffDates(first, last); });

    connect(window.txtNumTeams, &QLineEdit::textChanged, this, &DateFlows::updateSlotDaysNote);
    connect(window.txtInterval, &QLineEdit::textChanged, this, &DateFlows::updateSlotDaysNote);
    // After dtStartTime_DateChanged, which the window connected first.
    connect(window.dtStartTime, &QTimeEdit::dateTimeChanged, this, &DateFlows::updateSlotDaysNote);
}

// Both flows open the calendar on the start date when one is set, otherwise on today.
void DateFlows::showDateDialog(const QString &title)
{
    Module1::gbCancel = false;
    frmDate dialog(&m_window);
    dialog.setWindowTitle(title);
    dialog.Calendar1->setCurrentDate(Date::now());
    if (!m_window.txtFirstWeek->text().isEmpty()) {
        Date start;
        // A text that no longer reads as a date (the locale changed) opens on today.
        if (ParseDate(m_window.txtFirstWeek->text(), start)) {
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

void DateFlows::pickStartingDay()
{
    showDateDialog(kStartTitle);
    if (!Module1::gbCancel && Module1::gdPassDay)
        m_window.txtFirstWeek->setText(Module1::gdPassDay->ShortDate());
}

void DateFlows::cmdFirstWeek_Action()
{
    pickStartingDay();
}

bool DateFlows::txtFirstWeek_MouseDown(int, int)
{
    return true;
}

void DateFlows::txtFirstWeek_MouseUp(int x, int y)
{
    // Released above or left of the field: the user dragged away to cancel.
    if (x >= 0 && y >= 0)
        pickStartingDay();
}

bool DateFlows::txtFirstWeek_KeyDown(const QString &key)
{
    if (key == QString(QChar(8)))
        m_window.txtFirstWeek->setText(QString());
    return false;
}

void DateFlows::txtFirstWeek_TextChange()
{
    m_window.Frame1->setEnabled(!m_window.txtFirstWeek->text().isEmpty());
    markOffDates();
}

// The weekly dates all fall on the start date's weekday: an off date on another day
// can never skip a week, which the list says instead of leaving it looking active.
void DateFlows::markOffDates(int first, int last)
{
    if (last < 0)
        last = m_window.ssdbgrid2->count() - 1;
    const int gameDay = weekdayOf(m_window.txtFirstWeek->text());
    const QColor grey = m_window.ssdbgrid2->palette().color(QPalette::Disabled, QPalette::Text);
    for (int row = first; row <= last && row < m_window.ssdbgrid2->count(); ++row) {
        QListWidgetItem *item = m_window.ssdbgrid2->item(row);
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

QString DateFlows::slotDaysNote() const
{
    if (m_window.txtInterval->text().isEmpty() || !m_window.dtFirstStartTime)
        return {};
    const TextNumber::Leading teams = TextNumber::leadingInteger(m_window.txtNumTeams->text());
    const TextNumber::Leading interval = TextNumber::leadingInteger(m_window.txtInterval->text());
    // What Create Schedule would refuse gets no note.
    if (teams.overflow || teams.value < 2 || teams.value > ScheduleGenerator::kMaxTeams
        || interval.overflow || interval.value > ScheduleGenerator::kMaxIntervalMinutes
        || interval.value < -ScheduleGenerator::kMaxIntervalMinutes) {
        return {};
    }
    ScheduleLeague league;
    league.firstMinute = m_window.dtFirstStartTime->Hour() * 60
                         + m_window.dtFirstStartTime->Minute();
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

void DateFlows::updateSlotDaysNote()
{
    const QString note = slotDaysNote();
    m_window.lblSlotDays->setText(note);
    m_window.lblSlotDays->setVisible(!note.isEmpty());
}

void DateFlows::cmdAdd_Action()
{
    showDateDialog(kOffDateTitle);
    if (Module1::gbCancel || !Module1::gdPassDay)
        return;
    const QString text = Module1::gdPassDay->ShortDate();
    // The selection walks the rows and stays on a duplicate, which is not added again.
    for (int i = 0; i < m_window.ssdbgrid2->count(); ++i) {
        m_window.ssdbgrid2->setCurrentRow(i);
        if (m_window.ssdbgrid2->item(i)->text().compare(text, Qt::CaseInsensitive) == 0) {
            Module1::gbCancel = true;
            break;
        }
    }
    if (!Module1::gbCancel)
        m_window.ssdbgrid2->addItem(text);
}

void DateFlows::cmdDelete_Action()
{
    if (m_window.ssdbgrid2->count() > 0) {
        const QModelIndexList selected = m_window.ssdbgrid2->selectionModel()->selectedRows();
        if (!selected.isEmpty()) {
            delete m_window.ssdbgrid2->takeItem(selected.first().row());
            // The list would move the selection to a neighbour, which a second Delete
            // would then remove although the user never picked it.
            m_window.ssdbgrid2->selectionModel()->clear();
        }
    } else {
        m_window.ssdbgrid2->clear();
    }
    m_window.ssdbgrid2->update();
}

} // namespace rotamond
