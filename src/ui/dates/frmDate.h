#pragma once

#include "platform/Date.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace rotamond {

class MiniCalendar;

// The hand-over of the date dialog. The caller sets gbCancel to false, shows the dialog
// modally and afterwards reads gdPassDay unless gbCancel has become true.
namespace Module1 {
// Set by OK to the calendar's own date object; null until the first OK.
extern DateRef gdPassDay;
// Set by Cancel.
extern bool gbCancel;
} // namespace Module1

// The modal dialog in which the user picks one date: year and month each between a
// back and a forward arrow, the month calendar for the day, and the long date below.
// It can be left only through OK or Cancel; neither Return nor Escape presses a button.
// It opens with the keyboard in the calendar (see MiniCalendar for its keys).
class frmDate : public QDialog
{
    Q_OBJECT

    // First, as the controls are made on it.
    QWidget *const m_body;

public:
    explicit frmDate(QWidget *parent = nullptr);

    // Shows the dialog modally through the dialog seam; returns when it has closed.
    int showModal();

    // In creation and tab order.
    QPushButton *const cmdCancel;
    QPushButton *const cmdOK;
    MiniCalendar *const Calendar1;
    QTextEdit *const YearField;
    QToolButton *const BevelButton1;
    QToolButton *const BevelButton2;
    QTextEdit *const MonthField;
    QToolButton *const BevelButton3;
    QToolButton *const BevelButton4;
    QLabel *const LongDateST;

    // The controls, at their places; centred in the dialog when a long title widens it.
    QWidget *body() const { return m_body; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

public:
    // Closing the window any other way than with OK counts as Cancel.
    void reject() override;

private:
    void Calendar1_DateChanged();
    void BevelButton1_Action();
    void BevelButton2_Action();
    void BevelButton3_Action();
    void BevelButton4_Action();
    void cmdOK_Action();
    void cmdCancel_Action();
    // Widens the dialog so a window manager has room for the whole title.
    void fitTitle();
};

} // namespace rotamond
