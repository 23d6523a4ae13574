/*
 * Drives the date dialog frmDate with Qt Test: first its fixed layout, texts and window flags,
 * then modal runs where mouse and keyboard input is played against it. Clock is pinned to a known
 * morning so "today" is predictable. init resets the default locale and the two Module1 globals
 * before each test, so no result leaks into the next. Modal runs go through Caller, whose
 * ScriptedDialogs hook runs the test's script once the window is exposed and passes the dialog's
 * result back as showModal's value. The tests then check what the dialog left in
 * Module1::gdPassDay and Module1::gbCancel, and whether the caller's own Date object was edited in
 * place.
 */
#include "ScriptedDialogs.h"
#include "platform/Clock.h"
#include "ui/dates/CalendarGeometry.h"
#include "ui/dates/MiniCalendar.h"
#include "ui/dates/SmallSystemFont.h"
#include "ui/dates/frmDate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using namespace rotamond;

namespace {

// Used both as the default locale and as the formatter of expected long-date texts, so the
// expectations are built the same way the dialog builds its label under en_US.
const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);

// The centre of the calendar cell that shows `day` of the month on screen.
QPoint cellOfDay(const MiniCalendar &calendar, qint64 day)
{
    const MiniCalendar::Numbers &numbers = calendar.numbers();
    // Scans the grid row by row, so the first cell holding the number wins.
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 7; ++column)
            if (numbers[row][column] == day)
                return CalendarGeometry::cellRect({row, column}).center();
    // No cell holds the number: a null QPoint comes back.
    return {};
}

// A caller as the date flows are: reset the flag, set the title and the date, show.
struct Caller
{
    // Its onModal hook runs the test's script while the dialog is open, and modalTitles records
    // each title shown modally.
    testing::ScriptedDialogs dialogs;
    // Stays -1 until run returns; afterwards it holds showModal's value.
    int result = -1;

    // The steps follow the calling flows. The cancel flag is cleared first, so a stale cancel from
    // an earlier run cannot show up. The title and date are set before showModal, so the dialog
    // opens on the caller's date and modalTitles records the caller's prompt.
    void run(const DateRef &date, std::function<void(frmDate &)> script)
    {
        Module1::gbCancel = false;
        frmDate dialog;
        dialog.setWindowTitle(QStringLiteral("Select the starting day."));
        dialog.Calendar1->setCurrentDate(date);
        // script is captured by reference, which holds because the hook runs only inside
        // showModal, while run's frame is still alive.
        dialogs.onModal = [&script](QDialog *shown) {
            auto *form = static_cast<frmDate *>(shown);
            // If the window never gets exposed, the script is skipped and -1 comes back, which
            // matches neither Accepted nor Rejected, so the tests that check the result then fail.
            if (!QTest::qWaitForWindowExposed(form))
                return -1;
            script(*form);
            // The dialog's own result after the script: Accepted after OK, Rejected after Cancel
            // or close.
            return form->result();
        };
        result = dialog.showModal();
    }
};

} // namespace

// Each private slot is one test case. Qt Test runs them in declaration order, calls init before
// each one, and calls initTestCase and cleanupTestCase once around them all.
class tst_frmDate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // 20 May 2026 is a Wednesday, which windowAndControls expects word for word in the long
        // date.
        Clock::setOverride([] { return QDateTime(QDate(2026, 5, 20), QTime(9, 30)); });
    }
    void init()
    {
        QLocale::setDefault(kUnitedStates);
        Module1::gdPassDay = nullptr;
        Module1::gbCancel = false;
    }
    // Clears the override so the clock reads real time again after the run.
    void cleanupTestCase() { Clock::setOverride({}); }

    void windowAndControls()
    {
        frmDate dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Date"));
        QCOMPARE(dialog.size(), QSize(235, 279));
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        const Qt::WindowFlags flags = dialog.windowFlags();
        // A title bar with no close, minimise or maximise button, so only the dialog's own buttons
        // end it.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

        // Each rectangle is x, y, width, height in the dialog's coordinates, exactly as designed.
        const QList<std::pair<QWidget *, QRect>> places{
            {dialog.cmdCancel, {20, 237, 65, 22}},    {dialog.cmdOK, {150, 237, 65, 22}},
            {dialog.Calendar1, {52, 84, 130, 113}},   {dialog.YearField, {75, 20, 84, 20}},
            {dialog.BevelButton1, {163, 52, 19, 20}}, {dialog.BevelButton2, {52, 52, 19, 20}},
            {dialog.MonthField, {75, 52, 84, 20}},    {dialog.BevelButton3, {163, 20, 19, 20}},
            {dialog.BevelButton4, {52, 20, 19, 20}},  {dialog.LongDateST, {20, 209, 195, 16}}};
        for (const auto &[widget, place] : places)
            QCOMPARE(widget->geometry(), place);

        QCOMPARE(dialog.cmdCancel->text(), QStringLiteral("&Cancel"));
        QCOMPARE(dialog.cmdOK->text(), QStringLiteral("&OK"));
        // The forward arrows are BevelButton1 for the month and BevelButton3 for the year; the
        // back arrows, 2 and 4, share a second glyph.
        for (QToolButton *forward : {dialog.BevelButton1, dialog.BevelButton3})
            QCOMPARE(forward->text(), QString(QChar(0x21E2)));
        for (QToolButton *back : {dialog.BevelButton2, dialog.BevelButton4})
            QCOMPARE(back->text(), QString(QChar(0x21E0)));
        // The arrows take no focus, which is why Tab skips them in tabWalksTheFocusableControls.
        for (QWidget *unfocused :
             std::initializer_list<QWidget *>{dialog.BevelButton1, dialog.BevelButton2,
                                              dialog.BevelButton3, dialog.BevelButton4})
            QCOMPARE(unfocused->focusPolicy(), Qt::NoFocus);
        // Neither button is default, so Return and Enter press nothing;
        // returnAndEscapePressNothing relies on this.
        for (QPushButton *button : {dialog.cmdOK, dialog.cmdCancel}) {
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
        // Both fields are read-only; their text only follows the calendar.
        QVERIFY(dialog.YearField->isReadOnly());
        QVERIFY(dialog.MonthField->isReadOnly());

        // Creating the dialog opens the calendar on the present, which fills the texts.
        QCOMPARE(*dialog.Calendar1->CurrentDate(), Date(2026, 5, 20, 9, 30));
        QCOMPARE(dialog.YearField->toPlainText(), QStringLiteral("2026"));
        QCOMPARE(dialog.MonthField->toPlainText(), QStringLiteral("May"));
        QCOMPARE(dialog.LongDateST->text(), QStringLiteral("Wednesday, May 20, 2026"));
    }

    // A long date wider than its label at the default size is written smaller, not cut
    // off at both ends.
    void longDateFitsItsLabel_data()
    {
        // Each row reruns the test under a locale whose long date for 30 September can be wide.
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("en_US") << kUnitedStates;
        QTest::newRow("pt_BR") << QLocale(QLocale::Portuguese, QLocale::Brazil);
        QTest::newRow("es_ES") << QLocale(QLocale::Spanish, QLocale::Spain);
    }
    void longDateFitsItsLabel()
    {
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        // Built at its default size, so the label keeps its designed width.
        frmDate dialog;
        // A Wednesday in September: long names in these languages.
        dialog.Calendar1->setCurrentDate(Date::create(2026, 9, 30));
        const QLabel *label = dialog.LongDateST;
        QVERIFY(label->text().contains(QStringLiteral("30")));
        // The text is measured with the label's current font, so a shrunken font passes as long as
        // the whole text fits inside the contents rect.
        QVERIFY(QFontMetricsF(label->font()).horizontalAdvance(label->text())
                <= label->contentsRect().width());
        // Only en_US must keep the default small size; the other locales may shrink the font to
        // fit.
        if (locale == kUnitedStates)
            QCOMPARE(label->font().pixelSize(), kSmallSystemDefaultSize);
    }

    // Pressing OK straight away hands back the caller's own object unchanged, time of day
    // included.
    void okAtOnceHandsBackTheCallersObject()
    {
        Caller caller;
        const DateRef date = Date::create(2026, 1, 31, 8, 15);
        caller.run(date, [](frmDate &dialog) { dialog.cmdOK->click(); });
        QCOMPARE(caller.result, int(QDialog::Accepted));
        QCOMPARE(caller.dialogs.modalTitles,
                 QStringList{QStringLiteral("Select the starting day.")});
        // Compares pointers, not values: gdPassDay must be the very object the caller passed in.
        QCOMPARE(Module1::gdPassDay.get(), date.get());
        QCOMPARE(*date, Date(2026, 1, 31, 8, 15));
        QVERIFY(!Module1::gbCancel);
    }

    // The month arrows keep the day number and let overflow carry into the next month. For
    // example, 31 January plus a month is 31 February, which is 3 days past 28 February 2026,
    // giving 3 March, or 2 days past 29 February 2024, giving 2 March. A year step from 29
    // February 2024 carries to 1 March in either direction.
    void arrows_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QString>("month");
        QTest::newRow("month on, 31 Jan") << QDate(2026, 1, 31) << QStringLiteral("BevelButton1")
                                          << QDate(2026, 3, 3) << QStringLiteral("March");
        QTest::newRow("month on, 31 Jan leap")
            << QDate(2024, 1, 31) << QStringLiteral("BevelButton1") << QDate(2024, 3, 2)
            << QStringLiteral("March");
        QTest::newRow("month on, December") << QDate(2026, 12, 9) << QStringLiteral("BevelButton1")
                                            << QDate(2027, 1, 9) << QStringLiteral("January");
        QTest::newRow("month back, January") << QDate(2026, 1, 9) << QStringLiteral("BevelButton2")
                                             << QDate(2025, 12, 9) << QStringLiteral("December");
        QTest::newRow("year on, 29 Feb") << QDate(2024, 2, 29) << QStringLiteral("BevelButton3")
                                         << QDate(2025, 3, 1) << QStringLiteral("March");
        QTest::newRow("year back, 29 Feb") << QDate(2024, 2, 29) << QStringLiteral("BevelButton4")
                                           << QDate(2023, 3, 1) << QStringLiteral("March");
    }
    // After one arrow click, the texts, the highlight and the object handed back must all show the
    // carried date.
    void arrows()
    {
        QFETCH(QDate, start);
        QFETCH(QString, button);
        QFETCH(QDate, shown);
        QFETCH(QString, month);
        Caller caller;
        const DateRef date = Date::create(start.year(), start.month(), start.day());
        caller.run(date, [&](frmDate &dialog) {
            // Finds the arrow by its objectName, which is the string named in the data row.
            QTest::mouseClick(dialog.findChild<QToolButton *>(button), Qt::LeftButton);
            QCOMPARE(dialog.MonthField->toPlainText(), month);
            QCOMPARE(dialog.YearField->toPlainText(), QString::number(shown.year()));
            QCOMPARE(dialog.LongDateST->text(), kUnitedStates.toString(shown, QLocale::LongFormat));
            // The highlight marks the new day.
            const QPoint cell = cellOfDay(*dialog.Calendar1, shown.day());
            // Samples the rendered calendar image a little above and to the left of the cell's
            // centre and expects the highlight colour there.
            QCOMPARE(dialog.Calendar1->image().pixel(cell.x() - 7, cell.y() - 5),
                     qRgb(0xC4, 0xE0, 0xFB));
            dialog.cmdOK->click();
        });
        QCOMPARE(Module1::gdPassDay.get(), date.get());
        // The caller's Date was moved in place, so its value is the carried day.
        QCOMPARE(date->toQDate(), shown);
    }

    // The arrows stop at years 1 and 9999, so every date the dialog hands back has a
    // short date text that reads back to the very same day.
    void arrowsStopAtTheEnds_data()
    {
        // disabled lists the objectNames of the arrows left disabled, sorted and joined by single
        // spaces. For example, moving from 30 November 9999 to 30 December 9999 disables both the
        // month and the year forward arrows, while 4 March 9999 disables only the year arrow. The
        // 2026 row expects no disabled arrow, shown as an empty string.
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QString>("disabled");
        QTest::newRow("year on in 9999") << QDate(9999, 3, 4) << QStringLiteral("BevelButton3")
                                         << QDate(9999, 3, 4) << QStringLiteral("BevelButton3");
        QTest::newRow("month on in Dec 9999")
            << QDate(9999, 12, 31) << QStringLiteral("BevelButton1") << QDate(9999, 12, 31)
            << QStringLiteral("BevelButton1 BevelButton3");
        QTest::newRow("month on into Dec 9999")
            << QDate(9999, 11, 30) << QStringLiteral("BevelButton1") << QDate(9999, 12, 30)
            << QStringLiteral("BevelButton1 BevelButton3");
        QTest::newRow("year back in year 1") << QDate(1, 5, 6) << QStringLiteral("BevelButton4")
                                             << QDate(1, 5, 6) << QStringLiteral("BevelButton4");
        QTest::newRow("month back in Jan 1")
            << QDate(1, 1, 1) << QStringLiteral("BevelButton2") << QDate(1, 1, 1)
            << QStringLiteral("BevelButton2 BevelButton4");
        QTest::newRow("year back into year 1")
            << QDate(2, 1, 9) << QStringLiteral("BevelButton4") << QDate(1, 1, 9)
            << QStringLiteral("BevelButton2 BevelButton4");
        QTest::newRow("open in 2026")
            << QDate(2026, 1, 9) << QString() << QDate(2026, 1, 9) << QString();
    }
    void arrowsStopAtTheEnds()
    {
        QFETCH(QDate, start);
        QFETCH(QString, button);
        QFETCH(QDate, shown);
        QFETCH(QString, disabled);
        Caller caller;
        const DateRef date = Date::create(start.year(), start.month(), start.day());
        caller.run(date, [&](frmDate &dialog) {
            // An empty button name only opens the dialog and checks the arrows as they start.
            if (!button.isEmpty())
                QTest::mouseClick(dialog.findChild<QToolButton *>(button), Qt::LeftButton);
            QCOMPARE(dialog.YearField->toPlainText(), QString::number(shown.year()));
            QCOMPARE(dialog.LongDateST->text(), kUnitedStates.toString(shown, QLocale::LongFormat));
            QStringList off;
            // Collects every QToolButton child that is disabled.
            for (QToolButton *arrow : dialog.findChildren<QToolButton *>())
                if (!arrow->isEnabled())
                    off.append(arrow->objectName());
            // Sorting makes the comparison independent of the order in which findChildren returns
            // the children.
            off.sort();
            QCOMPARE(off.join(u' '), disabled);
            dialog.cmdOK->click();
        });
        QCOMPARE(Module1::gdPassDay.get(), date.get());
        QCOMPARE(date->toQDate(), shown);
        // Round trip: the short date text of the date handed back must parse back to the same day
        // number.
        Date readBack;
        QVERIFY(ParseDate(date->ShortDate(), readBack));
        QCOMPARE(readBack.dayNumber(), date->dayNumber());
    }

    // Two clicks in a row: the second one must win, giving 27 February 2026, a Friday.
    void pickDayWithTheMouse()
    {
        Caller caller;
        const DateRef date = Date::create(2026, 2, 10);
        caller.run(date, [](frmDate &dialog) {
            MiniCalendar *calendar = dialog.Calendar1;
            QTest::mouseClick(calendar, Qt::LeftButton, {}, cellOfDay(*calendar, 1));
            QTest::mouseClick(calendar, Qt::LeftButton, {}, cellOfDay(*calendar, 27));
            QCOMPARE(dialog.LongDateST->text(), QStringLiteral("Friday, February 27, 2026"));
            QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
        });
        QCOMPARE(*Module1::gdPassDay, Date(2026, 2, 27));
        QVERIFY(!Module1::gbCancel);
    }

    void cancelAfterMoving()
    {
        Caller caller;
        const DateRef before = Date::create(2000, 1, 1);
        // A caller's earlier choice is in place before the dialog opens.
        Module1::gdPassDay = before;
        const DateRef date = Date::create(2026, 6, 15);
        caller.run(date, [](frmDate &dialog) {
            QTest::mouseClick(dialog.BevelButton1, Qt::LeftButton);
            QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
        });
        // Cancel after moving a month leaves gdPassDay on the earlier object with its old value,
        // sets gbCancel and yields Rejected.
        QCOMPARE(caller.result, int(QDialog::Rejected));
        QVERIFY(Module1::gbCancel);
        QCOMPARE(Module1::gdPassDay.get(), before.get());
        QCOMPARE(*before, Date(2000, 1, 1));
    }

    void returnAndEscapePressNothing()
    {
        Caller caller;
        bool stillOpen = false;
        caller.run(Date::create(2026, 6, 15), [&stillOpen](frmDate &dialog) {
            // Return, Enter and Escape are sent to each of the two buttons and the year field
            // while it holds focus.
            for (QWidget *focus : std::initializer_list<QWidget *>{dialog.cmdOK, dialog.cmdCancel,
                                                                   dialog.YearField}) {
                focus->setFocus();
                for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
                    QTest::keyClick(focus, key);
            }
            // gdPassDay is still null from init, so any key that accepted or cancelled would clear
            // stillOpen.
            stillOpen = dialog.isVisible() && !Module1::gbCancel && !Module1::gdPassDay;
            // The keyboard still works: Space presses the focused button.
            dialog.cmdOK->setFocus();
            // Space must still press the focused OK button, which accepts and fills gdPassDay.
            QTest::keyClick(dialog.cmdOK, Qt::Key_Space);
        });
        QVERIFY(stillOpen);
        QCOMPARE(caller.result, int(QDialog::Accepted));
        QVERIFY(Module1::gdPassDay);
    }

    void tabWalksTheFocusableControls()
    {
        Caller caller;
        QList<QWidget *> visited;
        QList<QWidget *> expected;
        caller.run(Date::create(2026, 6, 15), [&](frmDate &dialog) {
            // The Tab cycle starting after Cancel wraps back to Cancel; the four arrows are absent
            // because they take no focus.
            expected = {dialog.cmdOK, dialog.Calendar1, dialog.YearField, dialog.MonthField,
                        dialog.cmdCancel};
            dialog.cmdCancel->setFocus();
            for (int i = 0; i < 5; ++i) {
                // Each Tab goes to whichever widget holds focus at that moment, so the walk
                // follows the real focus chain.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                visited.append(QApplication::focusWidget());
            }
            dialog.cmdOK->click();
        });
        QCOMPARE(visited, expected);
    }

    // The dialog opens with the keyboard in the calendar: the keys move the day, the
    // month and the year, the texts follow, Return and Escape still press nothing, and
    // Shift+Tab and Space reach OK, which hands back the day chosen.
    void keyboardAlone()
    {
        Caller caller;
        const DateRef date = Date::create(2026, 1, 31);
        bool startedInCalendar = false;
        QString shown;
        caller.run(date, [&](frmDate &dialog) {
            // Checked before any key is sent, so it shows the focus the dialog gives itself on
            // opening.
            startedInCalendar = QApplication::focusWidget() == dialog.Calendar1;
            const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
                QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            };
            press(Qt::Key_PageDown);                      // 3 March (31 February carries)
            press(Qt::Key_Right);                         // 4 March
            press(Qt::Key_Down);                          // 11 March
            press(Qt::Key_PageDown, Qt::ControlModifier); // 11 March 2027
            // Neither key may close the dialog; shown is read afterwards to prove this.
            press(Qt::Key_Return);
            press(Qt::Key_Escape);
            shown = dialog.YearField->toPlainText() + u' ' + dialog.MonthField->toPlainText() + u' '
                    + dialog.LongDateST->text();
            // Shift+Tab from the calendar moves back to OK in the Tab order, and Space presses it.
            press(Qt::Key_Backtab);
            press(Qt::Key_Space);
        });
        QVERIFY(startedInCalendar);
        QCOMPARE(shown, QStringLiteral("2027 March Thursday, March 11, 2027"));
        QCOMPARE(caller.result, int(QDialog::Accepted));
        QCOMPARE(Module1::gdPassDay.get(), date.get());
        QCOMPARE(*date, Date(2027, 3, 11));
    }

    // The callers' prompts are longer than the dialog is wide: it widens so the whole
    // title can be shown, its controls centred and kept at their places among
    // themselves; a short title keeps the designed size.
    void longTitleWidensTheDialog()
    {
        frmDate dialog;
        dialog.setWindowTitle(QStringLiteral("Select dates to exclude from schedule."));
        QFont bold = QApplication::font();
        bold.setBold(true);
        // The title is measured in a bold version of the application font, and the dialog must be
        // at least 60 pixels wider than that.
        const int title = QFontMetrics(bold).horizontalAdvance(dialog.windowTitle());
        QVERIFY2(dialog.width() >= title + 60, qPrintable(QString::number(dialog.width())));
        QCOMPARE(dialog.height(), 279);
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        // body() keeps the designed 235 by 279 and is centred horizontally; the controls inside it
        // keep their designed geometry.
        QCOMPARE(dialog.body()->size(), QSize(235, 279));
        QCOMPARE(dialog.body()->x(), (dialog.width() - 235) / 2);
        QCOMPARE(dialog.Calendar1->geometry(), QRect(52, 84, 130, 113));
        // Going back to a short title returns the dialog to its designed size and the body to the
        // origin.
        dialog.setWindowTitle(QStringLiteral("Date"));
        QCOMPARE(dialog.size(), QSize(235, 279));
        QCOMPARE(dialog.body()->pos(), QPoint(0, 0));
    }

    void closingTheWindowCancels()
    {
        Caller caller;
        // Closing through the window, without either button, counts as Cancel: gbCancel is set and
        // no date is handed back.
        caller.run(Date::create(2026, 6, 15), [](frmDate &dialog) { dialog.close(); });
        QVERIFY(Module1::gbCancel);
        QVERIFY(!Module1::gdPassDay);
    }

    void monthNamesStayEnglish()
    {
        // A German default locale: the month field stays English, while the long date follows the
        // default locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Caller caller;
        caller.run(Date::create(2026, 3, 3), [](frmDate &dialog) {
            QCOMPARE(dialog.MonthField->toPlainText(), QStringLiteral("March"));
            QCOMPARE(dialog.LongDateST->text(),
                     QLocale(QLocale::German, QLocale::Germany)
                         .toString(QDate(2026, 3, 3), QLocale::LongFormat));
            QVERIFY(dialog.LongDateST->text().contains(QStringLiteral("M\u00E4rz")));
            // Going back a month from March must also give an English name.
            QTest::mouseClick(dialog.BevelButton2, Qt::LeftButton);
            QCOMPARE(dialog.MonthField->toPlainText(), QStringLiteral("February"));
            dialog.cmdOK->click();
        });
    }

    void everyOpeningStartsAfresh()
    {
        // The same day number chosen in an earlier dialog still counts as a choice.
        for (int opening = 0; opening < 2; ++opening) {
            Caller caller;
            int changes = -1;
            // Each pass builds a fresh Caller and dialog from the same date.
            caller.run(Date::create(2026, 2, 10), [&changes](frmDate &dialog) {
                // Reset inside the script, so emissions made while the dialog was being set up are
                // not counted.
                changes = 0;
                // The dialog is the connection's context object, so the connection ends with the
                // dialog and the next pass counts from zero.
                connect(dialog.Calendar1, &MiniCalendar::DateChanged, &dialog,
                        [&changes] { ++changes; });
                QTest::mouseClick(dialog.Calendar1, Qt::LeftButton, {},
                                  cellOfDay(*dialog.Calendar1, 12));
                dialog.cmdOK->click();
            });
            // Clicking 12 February emits DateChanged exactly once, in both openings.
            QCOMPARE(changes, 1);
            QCOMPARE(*Module1::gdPassDay, Date(2026, 2, 12));
        }
    }
};

// QTEST_MAIN provides main, creating the application object and running the test class; the moc
// include supplies the meta-object for the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(tst_frmDate)
#include "tst_frmDate.moc"
