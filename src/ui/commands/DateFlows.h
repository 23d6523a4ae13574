#pragma once

#include <QObject>
#include <QString>

namespace rotamond {

class frmMain;

// The main window's start date and off dates, both picked in the date dialog, and the
// note under the interval that says when a week's last slots fall on another day. The
// window's handlers of these controls hand their work to it.
class DateFlows : public QObject
{
    Q_OBJECT

public:
    // Connects the start-date field, its button, the off-date list and its buttons,
    // and the fields the note reads.
    explicit DateFlows(frmMain &window);

    void pickStartingDay();
    void cmdFirstWeek_Action();
    // Consumes the press: the field places no caret and selects nothing.
    bool txtFirstWeek_MouseDown(int x, int y);
    // x and y relative to the field's top-left corner.
    void txtFirstWeek_MouseUp(int x, int y);
    bool txtFirstWeek_KeyDown(const QString &key);
    void txtFirstWeek_TextChange();
    void cmdAdd_Action();
    void cmdDelete_Action();
    // The note beside the interval, empty while every slot of a week starts on the
    // week's date.
    QString slotDaysNote() const;

private:
    // Routes the start-date field's mouse and key events to its handlers.
    class FirstWeekEvents;

    void showDateDialog(const QString &title);
    // Greys the off dates of rows first to last that fall on no game day (not the start
    // date's weekday), with a tooltip that says so; every row for -1.
    void markOffDates(int first = 0, int last = -1);
    // Shows slotDaysNote() beside the interval, or hides it.
    void updateSlotDaysNote();

    frmMain &m_window;
};

} // namespace rotamond
