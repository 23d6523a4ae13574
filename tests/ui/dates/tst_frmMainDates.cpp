/*
 * Tests the main window's date features through the real frmDate dialog. It covers choosing the
 * start date and off dates, duplicates and deletion in the off-date list, dated and undated
 * schedules, locale date formats, the start field's mouse behaviour, the note on slots that fall
 * on later days, and the greying of off dates on a day with no game. DateAnswers answers each
 * modal frmDate the way a user would: it records the date the dialog opened on, then takes the
 * next queued pick and reaches it through pickDate. An invalid pick, or an empty queue, presses
 * Cancel. Clock is pinned to Wednesday 9 December 2026, and init resets the locale and the Module1
 * globals.
 */
#include "MainWindowControls.h"
#include "ScriptedDialogs.h"
#include "platform/Clock.h"
#include "ui/dates/CalendarGeometry.h"
#include "ui/dates/MiniCalendar.h"
#include "ui/dates/frmDate.h"
#include "ui/frmMain.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

using namespace rotamond;
using rotamond::testing::MainWindowControls;

namespace {

// Moves the dialog's calendar to `target` the way a user would: arrows for the year and
// the month, then a click on the day.
void pickDate(frmDate &dialog, QDate target)
{
    MiniCalendar &calendar = *dialog.Calendar1;
    // The year is matched before the month, because the month loop compares only month numbers and
    // would stop in the wrong year. Each click moves one year or one month.
    while (calendar.CurrentDate()->Year() != target.year())
        QTest::mouseClick(calendar.CurrentDate()->Year() < target.year() ? dialog.BevelButton3
                                                                         : dialog.BevelButton4,
                          Qt::LeftButton);
    while (calendar.CurrentDate()->Month() != target.month())
        QTest::mouseClick(calendar.CurrentDate()->Month() < target.month() ? dialog.BevelButton1
                                                                           : dialog.BevelButton2,
                          Qt::LeftButton);
    // Clicks each cell whose number equals the target day, then checks that the calendar landed on
    // the exact date.
    const MiniCalendar::Numbers &numbers = calendar.numbers();
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 7; ++column)
            if (numbers[row][column] == target.day())
                QTest::mouseClick(&calendar, Qt::LeftButton, {},
                                  CalendarGeometry::cellRect({row, column}).center());
    QCOMPARE(calendar.CurrentDate()->toQDate(), target);
}

// The date dialog as a user answers it: the day it opened on is recorded, then a date
// is picked and OK pressed, or Cancel.
struct DateAnswers
{
    testing::ScriptedDialogs dialogs;
    // Filled by each test before the action that opens the dialog, and consumed in order, one pick
    // per opening.
    QList<QDate> picks; // an invalid date presses Cancel
    // One entry per opening, in order, so tests take the latest with takeLast.
    QList<QDate> openedOn;

    DateAnswers()
    {
        dialogs.onModal = [this](QDialog *shown) {
            auto *dialog = static_cast<frmDate *>(shown);
            // An unexposed dialog gets 0 back without recording an opening or using a pick.
            if (!QTest::qWaitForWindowExposed(dialog))
                return 0;
            // Recorded before any click, so it shows the date the calling flow opened the dialog
            // on.
            openedOn.append(dialog->Calendar1->CurrentDate()->toQDate());
            // An empty queue yields an invalid QDate, so a flow that opens an unplanned dialog
            // gets Cancel.
            const QDate pick = picks.isEmpty() ? QDate() : picks.takeFirst();
            if (pick.isValid()) {
                pickDate(*dialog, pick);
                QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            } else {
                QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
            }
            return dialog->result();
        };
    }
};

// Reads column 0 of every row in the schedule grid, which holds the dates when the schedule is
// dated.
QStringList dateColumn(frmMain &window)
{
    QStringList dates;
    for (qint64 row = 0; row < window.grid().RowCount(); ++row)
        dates.append(window.grid().Cell(row, 0));
    return dates;
}

// Four teams and the given number of weeks, with the interval field left empty, then Go.
void createSchedule(frmMain &window, int weeks)
{
    const MainWindowControls ui(window);
    ui.txtNumTeams->setText(QStringLiteral("4"));
    ui.txtNumWeeks->setText(QString::number(weeks));
    ui.txtInterval->clear();
    QTest::mouseClick(ui.cmdGo, Qt::LeftButton);
}

} // namespace

class tst_frmMainDates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Clock::setOverride([] { return QDateTime(QDate(2026, 12, 9), QTime(10, 0)); });
    }
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Module1::gdPassDay = nullptr;
        Module1::gbCancel = false;
    }
    void cleanupTestCase() { Clock::setOverride({}); }

    // Start date, off dates with a duplicate and a deletion, a schedule, and back to an
    // undated schedule.
    void endToEnd()
    {
        DateAnswers answers;
        frmMain window;
        const MainWindowControls ui(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // With no start date, the off-date frame, the list and both list buttons start disabled.
        QVERIFY(!ui.Frame1->isEnabled());
        QVERIFY(!ui.ssdbgrid2->isEnabled());
        QVERIFY(!ui.cmdAdd->isEnabled());
        QVERIFY(!ui.cmdDelete->isEnabled());

        answers.picks = {QDate(2026, 12, 17)};
        QTest::mouseClick(ui.cmdFirstWeek, Qt::LeftButton);
        QCOMPARE(answers.dialogs.modalTitles,
                 QStringList{QStringLiteral("Select the starting day.")});
        // The first opening shows today, the pinned clock date.
        QCOMPARE(answers.openedOn.takeLast(), QDate(2026, 12, 9));
        // The start field shows the en_US short format, month/day/year.
        QCOMPARE(ui.txtFirstWeek->text(), QStringLiteral("12/17/2026"));
        QVERIFY(ui.Frame1->isEnabled());
        QVERIFY(ui.cmdAdd->isEnabled());

        // Off dates open on the start date, never on today or the last off date.
        answers.picks = {QDate(2026, 12, 31), QDate(2027, 1, 7), QDate(2026, 12, 31),
                         QDate(2027, 1, 21)};
        for (int i = 0; i < 4; ++i) {
            QTest::mouseClick(ui.cmdAdd, Qt::LeftButton);
            QCOMPARE(answers.dialogs.modalTitles.last(),
                     QStringLiteral("Select dates to exclude from schedule."));
            QCOMPARE(answers.openedOn.takeLast(), QDate(2026, 12, 17));
            // The third pick repeats 31 December: the list keeps two entries and selects the
            // existing row instead.
            if (i == 2) {
                // The duplicate is not added; its row becomes the selected one.
                QCOMPARE(window.offDates(),
                         (QStringList{QStringLiteral("12/31/2026"), QStringLiteral("1/7/2027")}));
                QCOMPARE(ui.ssdbgrid2->currentRow(), 0);
                QVERIFY(ui.ssdbgrid2->item(0)->isSelected());
            }
        }
        // The duplicate brings up no message.
        QVERIFY(answers.dialogs.messages.isEmpty());
        QCOMPARE(window.offDates(),
                 (QStringList{QStringLiteral("12/31/2026"), QStringLiteral("1/7/2027"),
                              QStringLiteral("1/21/2027")}));
        // The walk ended on the row that was last before the append.
        QCOMPARE(ui.ssdbgrid2->selectedItems().size(), 1);
        QCOMPARE(ui.ssdbgrid2->selectedItems().first()->text(), QStringLiteral("1/7/2027"));
        QTest::mouseClick(ui.cmdDelete, Qt::LeftButton);
        QCOMPARE(window.offDates(),
                 (QStringList{QStringLiteral("12/31/2026"), QStringLiteral("1/21/2027")}));

        // The selection does not pass to a neighbour: a second Delete removes nothing.
        QVERIFY(ui.ssdbgrid2->selectedItems().isEmpty());
        QCOMPARE(ui.ssdbgrid2->currentRow(), -1);
        QTest::mouseClick(ui.cmdDelete, Qt::LeftButton);
        QCOMPARE(window.offDates().size(), 2);

        // The last row deleted after a click on it leaves nothing selected either.
        QTest::mouseClick(ui.ssdbgrid2->viewport(), Qt::LeftButton, {},
                          ui.ssdbgrid2->visualItemRect(ui.ssdbgrid2->item(1)).center());
        // After the click, the selected item is the 1/21/2027 row.
        QCOMPARE(ui.ssdbgrid2->selectedItems().value(0)->text(), QStringLiteral("1/21/2027"));
        QTest::mouseClick(ui.cmdDelete, Qt::LeftButton);
        QVERIFY(ui.ssdbgrid2->selectedItems().isEmpty());
        // A second Delete with nothing selected removes nothing, leaving only 12/31/2026.
        QTest::mouseClick(ui.cmdDelete, Qt::LeftButton);
        QCOMPARE(window.offDates(), QStringList{QStringLiteral("12/31/2026")});
        // Added straight to the list, without the dialog.
        ui.ssdbgrid2->addItem(QStringLiteral("1/21/2027"));

        // Six weekly dates from 12/17/2026 that skip the off dates 12/31 and 1/21: 12/17, 12/24,
        // then 1/7, 1/14, then 1/28 and 2/4.
        createSchedule(window, 6);
        QCOMPARE(window.grid().Heading(0), QStringLiteral("Date"));
        QCOMPARE(dateColumn(window),
                 (QStringList{QStringLiteral("12/17/2026"), QStringLiteral("12/24/2026"),
                              QStringLiteral("1/7/2027"), QStringLiteral("1/14/2027"),
                              QStringLiteral("1/28/2027"), QStringLiteral("2/4/2027")}));

        // The dialog opened again shows the start date; Cancel keeps it.
        answers.picks = {QDate()};
        QTest::mouseClick(ui.cmdFirstWeek, Qt::LeftButton);
        // A second opening for the start date shows the current start date, not today.
        QCOMPARE(answers.openedOn.takeLast(), QDate(2026, 12, 17));
        QCOMPARE(ui.txtFirstWeek->text(), QStringLiteral("12/17/2026"));
        // Cancel in the off-date flow changes nothing either.
        ui.ssdbgrid2->setCurrentRow(1);
        // The pick queue is empty, so this opening cancels; the list and its current row must stay
        // as they were.
        QTest::mouseClick(ui.cmdAdd, Qt::LeftButton);
        QCOMPARE(window.offDates().size(), 2);
        QCOMPARE(ui.ssdbgrid2->currentRow(), 1);

        // Backspace clears the start date; the next schedule is undated, the list stays.
        ui.txtFirstWeek->setFocus();
        QTest::keyClick(ui.txtFirstWeek, Qt::Key_Backspace);
        QVERIFY(ui.txtFirstWeek->text().isEmpty());
        QVERIFY(!ui.Frame1->isEnabled());
        createSchedule(window, 3);
        // Without a start date, the first heading is a plain week number and the cells hold no
        // slashes, so they hold no dates.
        QCOMPARE(window.grid().Heading(0), QStringLiteral("1"));
        QCOMPARE(window.grid().Cell(0, 0).contains(u'/'), false);
        QCOMPARE(window.offDates(),
                 (QStringList{QStringLiteral("12/31/2026"), QStringLiteral("1/21/2027")}));

        // With no start date the off-date flow opens on today.
        ui.Frame1->setEnabled(true);
        answers.picks = {QDate()};
        // Called directly, since the frame was enabled by hand while the start field is empty.
        window.cmdAdd_Action();
        QCOMPARE(answers.openedOn.takeLast(), QDate(2026, 12, 9));
    }

    // The same three picks under two locales. The start date is 24 December, and the off dates 31
    // December and 7 January skip two weeks, so five weeks run 12/24, 1/14, 1/21, 1/28 and 2/4.
    // German uses the day.month.year format with leading zeros.
    void yearBoundary_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("offDates");
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates)
                               << QStringList{QStringLiteral("12/24/2026"),
                                              QStringLiteral("1/14/2027"),
                                              QStringLiteral("1/21/2027"),
                                              QStringLiteral("1/28/2027"),
                                              QStringLiteral("2/4/2027")}
                               << QStringList{QStringLiteral("12/31/2026"),
                                              QStringLiteral("1/7/2027")};
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany)
                               << QStringList{QStringLiteral("24.12.2026"),
                                              QStringLiteral("14.01.2027"),
                                              QStringLiteral("21.01.2027"),
                                              QStringLiteral("28.01.2027"),
                                              QStringLiteral("04.02.2027")}
                               << QStringList{QStringLiteral("31.12.2026"),
                                              QStringLiteral("07.01.2027")};
    }
    void yearBoundary()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, offDates);
        QLocale::setDefault(locale);
        DateAnswers answers;
        frmMain window;
        const MainWindowControls ui(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        answers.picks = {QDate(2026, 12, 24), QDate(2026, 12, 31), QDate(2027, 1, 7)};
        // The actions are called directly, one per pick, in queue order: start date first, then
        // the two off dates.
        window.cmdFirstWeek_Action();
        window.cmdAdd_Action();
        window.cmdAdd_Action();
        QCOMPARE(ui.txtFirstWeek->text(), expected.first());
        QCOMPARE(window.offDates(), offDates);

        createSchedule(window, 5);
        QCOMPARE(dateColumn(window), expected);
    }

    void clickingTheStartField_data()
    {
        // release is in the field's coordinates. The data expects the dialog to open unless the
        // release lies above or left of the field's top-left corner; releases below or far to the
        // right still open it.
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<bool>("opens");
        QTest::newRow("inside") << QPoint(20, 10) << true;
        QTest::newRow("top-left corner") << QPoint(0, 0) << true;
        QTest::newRow("below") << QPoint(20, 60) << true;
        QTest::newRow("right") << QPoint(400, 5) << true;
        QTest::newRow("above") << QPoint(20, -1) << false;
        QTest::newRow("left") << QPoint(-1, 10) << false;
    }
    void clickingTheStartField()
    {
        QFETCH(QPoint, release);
        QFETCH(bool, opens);
        DateAnswers answers;
        frmMain window;
        const MainWindowControls ui(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ui.txtFirstWeek->setText(QStringLiteral("3/5/2026"));
        // The caret at position 1 lets the test see whether the press moves it.
        ui.txtFirstWeek->setCursorPosition(1);

        answers.picks = {QDate(2026, 3, 12)};
        // The press happens at (60, 10) in every row; only the release point varies.
        QTest::mousePress(ui.txtFirstWeek, Qt::LeftButton, {}, QPoint(60, 10));
        // The press places no caret and selects nothing, nor does dragging.
        QCOMPARE(ui.txtFirstWeek->cursorPosition(), 1);
        QTest::mouseMove(ui.txtFirstWeek, QPoint(5, 10));
        QVERIFY(!ui.txtFirstWeek->hasSelectedText());
        // Nothing opens on the press; the release decides.
        QVERIFY(answers.dialogs.modalTitles.isEmpty());
        QTest::mouseRelease(ui.txtFirstWeek, Qt::LeftButton, {}, release);

        QCOMPARE(answers.dialogs.modalTitles.size(), opens ? 1 : 0);
        // When the dialog opens, the pick of 12 March replaces the text, and the dialog opened on
        // the field's own date, 5 March.
        QCOMPARE(ui.txtFirstWeek->text(),
                 opens ? QStringLiteral("3/12/2026") : QStringLiteral("3/5/2026"));
        if (opens)
            QCOMPARE(answers.openedOn.first(), QDate(2026, 3, 5));
    }

    void unreadableStartDateOpensOnToday()
    {
        DateAnswers answers;
        frmMain window;
        const MainWindowControls ui(window);
        const DateRef previous = Date::create(2020, 2, 2);
        Module1::gdPassDay = previous;
        // A German text read under en_US, as after a change of locale.
        ui.txtFirstWeek->setText(QStringLiteral("24.12.2026"));
        answers.picks = {QDate()};
        // The unreadable text makes the dialog open on today. The opening cancels, so gdPassDay
        // keeps the earlier object and the field keeps its text.
        window.pickStartingDay();
        QCOMPARE(answers.openedOn.first(), QDate(2026, 12, 9));
        QCOMPARE(Module1::gdPassDay.get(), previous.get());
        QCOMPARE(ui.txtFirstWeek->text(), QStringLiteral("24.12.2026"));
    }

    // Beside the interval, the window says when the last slots of a week fall on a
    // later day, as the fields stand (the odd count plays a slot of byes too); the
    // note sits in the frame under the interval, clear of the field.
    void slotDaysNote_data()
    {
        // The interval is in minutes, as the expected notes bear out. Twelve teams make 6 slots
        // from 18:30 at 90 minutes: 18:30, 20:00, 21:30, 23:00, 00:30 and 02:00, so the last 2
        // fall after midnight. Thirteen teams make 7 slots, the last 3 after midnight. In the
        // days-later row, 30 teams make 15 slots from 23:00 at 600 minutes: 14 fall after
        // midnight, and the last comes 140 hours on, six days later.
        QTest::addColumn<QString>("teams");
        QTest::addColumn<QTime>("firstTime");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("note");
        QTest::newRow("12 teams") << QStringLiteral("12") << QTime(18, 30) << QStringLiteral("90")
                                  << QStringLiteral("the last 2 slots fall on the next day");
        QTest::newRow("13 teams") << QStringLiteral("13") << QTime(18, 30) << QStringLiteral("90")
                                  << QStringLiteral("the last 3 slots fall on the next day");
        QTest::newRow("40 teams") << QStringLiteral("40") << QTime(18, 30) << QStringLiteral("90")
                                  << QStringLiteral("the last 16 slots fall on the next day");
        QTest::newRow("one slot") << QStringLiteral("4") << QTime(23, 0) << QStringLiteral("90")
                                  << QStringLiteral("the last slot falls on the next day");
        QTest::newRow("days later") << QStringLiteral("30") << QTime(23, 0) << QStringLiteral("600")
                                    << QStringLiteral("the last 14 slots fall up to 6 days later");
        QTest::newRow("same day") << QStringLiteral("12") << QTime(10, 0) << QStringLiteral("90")
                                  << QString();
        QTest::newRow("no interval")
            << QStringLiteral("40") << QTime(18, 30) << QString() << QString();
        QTest::newRow("refused count")
            << QStringLiteral("99999") << QTime(18, 30) << QStringLiteral("90") << QString();
    }
    void slotDaysNote()
    {
        QFETCH(QString, teams);
        QFETCH(QTime, firstTime);
        QFETCH(QString, interval);
        QFETCH(QString, note);
        frmMain window;
        const MainWindowControls ui(window);
        // The note label is found by its objectName.
        auto *label = testing::control<QLabel>(window, QStringLiteral("lblSlotDays"));
        ui.txtNumTeams->setText(teams);
        ui.dtStartTime->setTime(firstTime);
        ui.txtInterval->setText(interval);
        QCOMPARE(window.slotDaysNote(), note);
        QCOMPARE(label->text(), note);
        // The label is shown exactly when the note has text.
        QCOMPARE(label->isVisibleTo(&window), !note.isEmpty());
        QCOMPARE(label->parentWidget(), ui.Frame2);
        const QRect field = ui.txtInterval->geometry();
        // The label sits below the interval field and inside Frame2's height.
        QVERIFY(label->y() >= field.bottom() && label->geometry().bottom() < ui.Frame2->height());
        QVERIFY(QFontMetrics(label->font()).horizontalAdvance(note) <= label->width());
        // Changing a field updates it: an interval of 0 puts every slot on the week's date.
        ui.txtInterval->setText(QStringLiteral("0"));
        QVERIFY(label->text().isEmpty() && label->isHidden());
    }

    // The label of the interval keeps a gap before its field, at its place.
    void intervalLabelClearsItsField()
    {
        frmMain window;
        const MainWindowControls ui(window);
        // The label's right edge meets the field's left edge with no gap or overlap.
        QCOMPARE(ui.Label7->geometry().right() + 1, ui.txtInterval->geometry().left());
        const int text = QFontMetrics(ui.Label7->font()).horizontalAdvance(ui.Label7->text());
        // The text leaves at least 6 pixels spare inside the label's contents, and the font is at
        // least 80% of the window's point size.
        QVERIFY2(text <= ui.Label7->contentsRect().width() - 6, qPrintable(QString::number(text)));
        QVERIFY(ui.Label7->font().pointSizeF() >= 0.8 * window.font().pointSizeF());
    }

    // An off date on another weekday than the start date's skips no week: the list
    // greys it and says why, as the start date changes and however the date came in.
    void offDatesOnNoGameDay()
    {
        DateAnswers answers;
        frmMain window;
        const MainWindowControls ui(window);
        ui.txtFirstWeek->setText(QStringLiteral("3/2/2026")); // a Monday
        answers.picks = {QDate(2026, 3, 10)};                 // a Tuesday
        window.cmdAdd_Action();
        ui.ssdbgrid2->addItem(QStringLiteral("3/9/2026")); // as a league file adds them
        // Collects each row that is grey or has a tooltip. A tooltip without grey is marked "(not
        // grey)", so a mismatch shows in the comparison.
        const auto greyed = [&ui] {
            QStringList texts;
            for (int row = 0; row < ui.ssdbgrid2->count(); ++row) {
                const QListWidgetItem *item = ui.ssdbgrid2->item(row);
                // Greyed and explained together, or neither.
                const bool grey = item->data(Qt::ForegroundRole).isValid();
                if (grey || !item->toolTip().isEmpty()) {
                    texts << item->text() + u' ' + item->toolTip()
                                 + (grey ? QString() : QStringLiteral(" (not grey)"));
                }
            }
            return texts;
        };
        // 3/10/2026 is a Tuesday under a Monday start, so it is greyed, while 3/9 is on the game
        // day and is not.
        QCOMPARE(greyed(), QStringList{QStringLiteral(
                               "3/10/2026 Falls on no game day (the weeks are dated on Mondays)")});
        // A Tuesday start turns it around: 3/9 is greyed and 3/10 is not.
        ui.txtFirstWeek->setText(QStringLiteral("3/3/2026"));
        QCOMPARE(greyed(), QStringList{QStringLiteral(
                               "3/9/2026 Falls on no game day (the weeks are dated on Tuesdays)")});
        ui.txtFirstWeek->clear();
        // With no start date, no row is greyed.
        QCOMPARE(greyed(), QStringList());
    }

    void dialogClosedWithoutAnswerChangesNothing()
    {
        // A dialog that returns without OK or Cancel (nothing shown it) chose nothing.
        testing::ScriptedDialogs dialogs;
        // Every modal dialog returns 0 at once, without being shown or answered.
        dialogs.onModal = [](QDialog *) { return 0; };
        frmMain window;
        const MainWindowControls ui(window);
        window.cmdFirstWeek_Action();
        QVERIFY(ui.txtFirstWeek->text().isEmpty());
        ui.txtFirstWeek->setText(QStringLiteral("3/5/2026"));
        // The start field now holds a date, yet the off-date flow adds nothing when the dialog
        // returns unanswered.
        window.cmdAdd_Action();
        QVERIFY(window.offDates().isEmpty());
    }
};

// The same QTEST_MAIN and moc include pattern as the dialog's own test.
QTEST_MAIN(tst_frmMainDates)
#include "tst_frmMainDates.moc"
