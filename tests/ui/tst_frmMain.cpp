/*
 * Tests the main window frmMain through its real widgets: design geometry and resizing, the key
 * filter and focus rules of the number fields, and tab order. It also covers the settings read on
 * opening and written on closing, and creating schedules with Go, checked against the grid, the
 * model and the view's column widths. MainWindowControls reaches the window's child controls, and
 * openWindow returns an opened frmMain. initTestCase fixes the locale and the Clock so that dates
 * and times are predictable. init gives every test a fresh store on a deleted ini file, so each
 * window starts from defaults or from what the test wrote. Where a ScriptedDialogs exists, it
 * answers and records the modal dialogs.
 */
#include "generator/ScheduleGrid.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "prefs/iniClass.h"
#include "ui/ScheduleCellDelegate.h"
#include "ui/ScheduleModel.h"
#include "ui/frmMain.h"

#include "GridTexts.h"
#include "MainWindowControls.h"
#include "OpenWindow.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimeZone>
#include <QTimer>

#include <memory>

#include <time.h>

using namespace Qt::StringLiterals;
using namespace rotamond;
using rotamond::testing::cells;
using rotamond::testing::kFirstRunSettings;
using rotamond::testing::MainWindowControls;
using rotamond::testing::namedCells;
using rotamond::testing::readFile;
using rotamond::testing::writeFile;

namespace {

// The five rounds expected for six teams without shuffling, each "home - away" by team number. A
// schedule longer than five weeks repeats them, so week r shows round r % 5.
const QStringList kSixTeamRounds[] = {
    {u"1 - 6"_s, u"2 - 5"_s, u"3 - 4"_s}, {u"1 - 5"_s, u"4 - 6"_s, u"2 - 3"_s},
    {u"1 - 4"_s, u"3 - 5"_s, u"2 - 6"_s}, {u"1 - 3"_s, u"2 - 4"_s, u"5 - 6"_s},
    {u"1 - 2"_s, u"3 - 6"_s, u"4 - 5"_s},
};

} // namespace

class tst_frmMain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layout();
    void startTimeIsTheLocalClock_data();
    void startTimeIsTheLocalClock();
    void keyFilter_data();
    void keyFilter();
    void selectOnFocus();
    void tabOrder();
    void resizing();
    void minimumSize();
    void cancelButton();
    void settingsOpen_data();
    void settingsOpen();
    void settingsClose();
    void createScheduleEndToEnd();
    void createDatedSchedule();
    void gridShowsEveryColumn();
    void gridCellsAreReadable_data();
    void gridCellsAreReadable();
    void namedGridCellsAreReadable();
    void refusedAndIgnoredRequests();
    void cancelledCreationKeepsTheSchedule();

private:
    // Each test owns its window through the returned pointer, which destroys it when the test
    // returns.
    static std::unique_ptr<frmMain> openWindow() { return testing::openWindow<frmMain>(); }

    QTemporaryDir m_dir;
    QString m_iniPath;
};

void tst_frmMain::initTestCase()
{
    // US English, so dates read month first and times use the US format.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(m_dir.isValid());
    m_iniPath = m_dir.filePath(u"settings.ini"_s);
    // The clock is fixed at 19:00 local time for every test. startTimeIsTheLocalClock changes it
    // and puts it back.
    Clock::setOverride([] { return QDateTime(QDate(2026, 3, 4), QTime(19, 0, 0)); });
}

void tst_frmMain::init()
{
    // Deleting the file before building the store makes each test start as on a first run, unless
    // it writes the file itself.
    QFile::remove(m_iniPath);
    Module1::myINI = std::make_unique<iniClass>(m_iniPath);
}

void tst_frmMain::cleanup()
{
    Module1::myINI.reset();
}

// The design geometry, in the content area's coordinates, and the initial states.
void tst_frmMain::layout()
{
    auto w = openWindow();
    const MainWindowControls ui(*w);
    QCOMPARE(w->windowTitle(), u"Create A Schedule"_s);
    // 965 by 520 is the design size of the content area, and every rectangle below is in its
    // coordinates.
    QCOMPARE(ui.content->size(), QSize(965, 520));

    const auto inWindow = [&](QWidget *widget) {
        // Maps the widget's origin into the content area, so nesting in frames does not change the
        // comparison.
        return QRect(widget->mapTo(ui.content, QPoint(0, 0)), widget->size());
    };
    QCOMPARE(inWindow(ui.txtNumTeams), QRect(248, 72, 35, 22));
    QCOMPARE(inWindow(ui.chkWeeks), QRect(387, 69, 190, 22));
    QCOMPARE(inWindow(ui.txtFirstWeek), QRect(724, 43, 100, 22));
    QCOMPARE(inWindow(ui.dtStartTime), QRect(724, 75, 135, 32));
    QCOMPARE(inWindow(ui.txtInterval), QRect(871, 119, 57, 22));
    QCOMPARE(inWindow(ui.ssdbgrid2), QRect(621, 200, 308, 138));
    QCOMPARE(inWindow(ui.cmdAdd), QRect(883, 350, 46, 20));
    QCOMPARE(inWindow(ui.SSDBGrid1), QRect(20, 145, 573, 355));
    QCOMPARE(inWindow(ui.cmdGo), QRect(756, 478, 189, 22));

    QVERIFY(ui.chkShuffle->isChecked());
    QVERIFY(!ui.chkWeeks->isChecked());
    QVERIFY(!ui.ChkRows->isChecked());
    QVERIFY(ui.txtFirstWeek->isReadOnly());
    QVERIFY(!ui.Frame1->isEnabled());
    QVERIFY(!ui.cmdAdd->isEnabled());
    QVERIFY(!ui.cmdApply->isEnabled());
    QVERIFY(ui.cmdGo->isEnabled());
    // Go is neither default nor auto-default, so Return never presses it; cancelButton checks this
    // by key.
    QVERIFY(!ui.cmdGo->isDefault() && !ui.cmdGo->autoDefault());
    QCOMPARE(ui.Label4->font().pointSize(), 24);
    QVERIFY(ui.Label4->font().bold());
    QCOMPARE(ui.SSDBGrid1->font().pointSize(), 12);
    QCOMPARE(ui.SSDBGrid1->verticalHeader()->defaultSectionSize(), 22);
    QVERIFY(!ui.SSDBGrid1->horizontalHeader()->isVisible());
    // Columns are resized by dragging their headings' edges.
    QCOMPARE(ui.SSDBGrid1->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    // The time picker shows no seconds.
    QVERIFY(!ui.dtStartTime->displayFormat().contains(u's'));
    // The picker holds the moment of opening, date included.
    QVERIFY(w->dtFirstStartTime.has_value());
    QCOMPARE(*w->dtFirstStartTime, Date(2026, 3, 4, 19, 0, 0));
}

// The picker and dtFirstStartTime show the wall clock of the machine's zone, not UTC,
// and the time row of a schedule follows them.
void tst_frmMain::startTimeIsTheLocalClock_data()
{
    // Each row's expected local time is the fixed instant shifted by the zone's offset: Tokyo,
    // nine hours ahead, gives 8:27:40 on the next day, New York, five behind, gives 18:27:40, and
    // UTC leaves it unchanged.
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<bool>("clockAnswersInUtc");
    QTest::addColumn<QDateTime>("local");

    // 2026-03-04 23:27:40 UTC.
    QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo") << false
                           << QDateTime(QDate(2026, 3, 5), QTime(8, 27, 40));
    QTest::newRow("New York") << QByteArray("America/New_York") << false
                              << QDateTime(QDate(2026, 3, 4), QTime(18, 27, 40));
    // The clock returns the same instant with a UTC time spec. The window must still show the
    // machine's local time, so both New York rows expect 18:27:40.
    QTest::newRow("New York, clock in UTC") << QByteArray("America/New_York") << true
                                            << QDateTime(QDate(2026, 3, 4), QTime(18, 27, 40));
    QTest::newRow("UTC") << QByteArray("UTC") << false
                         << QDateTime(QDate(2026, 3, 4), QTime(23, 27, 40));
}

void tst_frmMain::startTimeIsTheLocalClock()
{
    QFETCH(QByteArray, zone);
    QFETCH(bool, clockAnswersInUtc);
    QFETCH(QDateTime, local);

    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // Saved here and restored by the scope guard, which also brings back initTestCase's fixed
    // clock, so later tests are unaffected even when a check fails.
    const QByteArray savedZone = qgetenv("TZ");
    qputenv("TZ", zone);
    // tzset makes the C library read TZ again; without it, local time conversions would keep the
    // old zone.
    tzset();
    const auto restore = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", savedZone);
        else
            qunsetenv("TZ");
        tzset();
        Clock::setOverride([] { return QDateTime(QDate(2026, 3, 4), QTime(19, 0, 0)); });
    });
    constexpr qint64 kInstant = 1772666860; // 2026-03-04 23:27:40 UTC
    Clock::setOverride([clockAnswersInUtc] {
        // Without a zone argument, fromSecsSinceEpoch gives local time in the TZ just set.
        return clockAnswersInUtc ? QDateTime::fromSecsSinceEpoch(kInstant, QTimeZone::utc())
                                 : QDateTime::fromSecsSinceEpoch(kInstant);
    });

    auto w = openWindow();
    const MainWindowControls ui(*w);
    QCOMPARE(ui.dtStartTime->time().hour(), local.time().hour());
    // The minute is 27 in every zone, since all the offsets are whole hours.
    QCOMPARE(ui.dtStartTime->time().minute(), 27);
    QCOMPARE(ui.dtStartTime->text(),
             QLocale().toString(local.time(), ui.dtStartTime->displayFormat()));
    QVERIFY(w->dtFirstStartTime.has_value());
    QCOMPARE(*w->dtFirstStartTime, Date::fromQDateTime(local));

    ui.txtInterval->setText(u"30"_s);
    ui.cmdGo->click();
    // With an interval, row 0 of the grid is the time row, and its first cell is the start time.
    // Built from the local time's seconds since midnight, it must match the picker.
    QCOMPARE(w->grid().Cell(0, 0), DateText::shortTime(local.time().msecsSinceStartOfDay() / 1000));
}

void tst_frmMain::keyFilter_data()
{
    // Each field starts as "56" with the caret between the digits.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");

    // Only digits go in, at the caret, and Backspace removes the "5" before it.
    QTest::newRow("digit") << int(Qt::Key_7) << u"576"_s << 2;
    QTest::newRow("zero") << int(Qt::Key_0) << u"506"_s << 2;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << u"6"_s << 0;
    // Every other key leaves the text and the caret unchanged, so even Left, Right, Home and
    // Delete are swallowed.
    QTest::newRow("letter") << int(Qt::Key_A) << u"56"_s << 1;
    QTest::newRow("minus") << int(Qt::Key_Minus) << u"56"_s << 1;
    QTest::newRow("plus") << int(Qt::Key_Plus) << u"56"_s << 1;
    QTest::newRow("period") << int(Qt::Key_Period) << u"56"_s << 1;
    QTest::newRow("comma") << int(Qt::Key_Comma) << u"56"_s << 1;
    QTest::newRow("space") << int(Qt::Key_Space) << u"56"_s << 1;
    QTest::newRow("left") << int(Qt::Key_Left) << u"56"_s << 1;
    QTest::newRow("right") << int(Qt::Key_Right) << u"56"_s << 1;
    QTest::newRow("home") << int(Qt::Key_Home) << u"56"_s << 1;
    QTest::newRow("delete") << int(Qt::Key_Delete) << u"56"_s << 1;
    QTest::newRow("return") << int(Qt::Key_Return) << u"56"_s << 1;
    QTest::newRow("enter") << int(Qt::Key_Enter) << u"56"_s << 1;
}

void tst_frmMain::keyFilter()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, cursor);

    auto w = openWindow();
    const MainWindowControls ui(*w);
    QSignalSpy go(ui.cmdGo, &QPushButton::clicked);
    // The same filter applies to all three number fields.
    for (QLineEdit *field : {ui.txtNumTeams, ui.txtNumWeeks, ui.txtInterval}) {
        field->setFocus();
        field->setText(u"56"_s);
        field->setCursorPosition(1);
        QTest::keyClick(field, Qt::Key(key));
        QCOMPARE(field->text(), text);
        QCOMPARE(field->cursorPosition(), cursor);
    }
    // Neither Return nor Enter in a field may press Go.
    QCOMPARE(go.size(), 0);
}

void tst_frmMain::selectOnFocus()
{
    auto w = openWindow();
    const MainWindowControls ui(*w);
    // On opening the focus is in the team field, its text selected.
    QCOMPARE(QApplication::focusWidget(), ui.txtNumTeams);
    // "6" is the default team count when no settings file exists.
    QCOMPARE(ui.txtNumTeams->selectedText(), u"6"_s);
    // Typing replaces the selected default rather than adding to it.
    QTest::keyClicks(ui.txtNumTeams, u"12"_s);
    QCOMPARE(ui.txtNumTeams->text(), u"12"_s);

    QTest::keyClick(ui.txtNumTeams, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ui.txtNumWeeks);
    QCOMPARE(ui.txtNumWeeks->selectedText(), u"6"_s);
    QTest::keyClicks(ui.txtNumWeeks, u"30"_s);
    QCOMPARE(ui.txtNumWeeks->text(), u"30"_s);

    // Focus by other means selects as well; the interval field has no such rule.
    ui.txtInterval->setText(u"15"_s);
    ui.txtInterval->setFocus();
    QVERIFY(!ui.txtInterval->hasSelectedText());
    ui.txtNumTeams->setFocus(Qt::OtherFocusReason);
    QCOMPARE(ui.txtNumTeams->selectedText(), u"12"_s);

    // Entering a field with the mouse selects its text too, wherever the click falls, so
    // the next digit replaces the number instead of being added to it.
    QLineEdit *weeks = ui.txtNumWeeks;
    // A click near the right edge would normally put the caret at the end. The full selection
    // shows that the focus rule wins.
    QTest::mouseClick(weeks, Qt::LeftButton, {}, QPoint(weeks->width() - 4, weeks->height() / 2));
    QCOMPARE(QApplication::focusWidget(), weeks);
    QCOMPARE(weeks->selectedText(), u"30"_s);
    QTest::keyClicks(weeks, u"5"_s);
    QCOMPARE(weeks->text(), u"5"_s);
    // A click into the field that has the focus places the caret as usual.
    QTest::mouseClick(weeks, Qt::LeftButton, {}, QPoint(2, weeks->height() / 2));
    QVERIFY(!weeks->hasSelectedText());
    // The caret is at 0 after a click at the left edge, so typing "1" before "5" gives "15".
    QCOMPARE(weeks->cursorPosition(), 0);
    QTest::keyClicks(weeks, u"1"_s);
    QCOMPARE(weeks->text(), u"15"_s);

    // Focus that merely comes back leaves the caret where the user put it: after a menu,
    const auto caretKept = [&](const char *after) {
        QCOMPARE(QApplication::focusWidget(), weeks);
        QVERIFY2(!weeks->hasSelectedText(), after);
        // Position 1 is just after the "1" typed at the start.
        QCOMPARE(weeks->cursorPosition(), 1);
    };
    // Opens the File menu and closes it with Escape; the focus leaves the field and comes back.
    ui.mnuFile->popup(w->mapToGlobal(QPoint(20, 20)));
    QTRY_VERIFY(ui.mnuFile->isVisible());
    QTest::keyClick(ui.mnuFile, Qt::Key_Escape);
    QTRY_VERIFY(!ui.mnuFile->isVisible());
    caretKept("menu");

    // after a dialog,
    {
        QDialog dialog(w.get());
        // Runs inside exec's loop: waits until the dialog is active, then closes it.
        QTimer::singleShot(0, &dialog, [&] {
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            dialog.reject();
        });
        dialog.exec();
    }
    // The window manager gives the activation back; the offscreen platform has none.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    caretKept("dialog");

    // and after another window.
    {
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    caretKept("another window");
    QTest::keyClicks(weeks, u"2"_s);
    // "2" goes in at position 1, between "1" and "5", giving "125". The caret was never reset by
    // any of the returns.
    QCOMPARE(weeks->text(), u"125"_s);
}

void tst_frmMain::tabOrder()
{
    auto w = openWindow();
    const MainWindowControls ui(*w);
    const auto walk = [&] {
        QList<QWidget *> seen{QApplication::focusWidget()};
        // Tabs until the focus comes back to the first widget, with at most 40 presses, so a
        // broken chain ends the loop instead of hanging.
        for (int i = 0; i < 40 && (seen.size() < 2 || seen.last() != seen.first()); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // The time picker's Tab first walks its own hour and minute parts.
            if (QApplication::focusWidget() != seen.last())
                seen.append(QApplication::focusWidget());
        }
        return seen;
    };

    ui.txtNumTeams->setFocus();
    // With Frame1 and cmdApply disabled, the off-date controls and Export are skipped.
    QCOMPARE(walk(), (QList<QWidget *>{ui.txtNumTeams, ui.txtNumWeeks, ui.chkShuffle, ui.chkWeeks,
                                       ui.ChkRows, ui.txtFirstWeek, ui.cmdFirstWeek, ui.dtStartTime,
                                       ui.txtInterval, ui.cmdGo, ui.SSDBGrid1, ui.txtNumTeams}));

    // With the off dates and Export enabled, every control takes its turn.
    ui.Frame1->setEnabled(true);
    ui.cmdApply->setEnabled(true);
    ui.txtNumTeams->setFocus();
    QCOMPARE(walk(), (QList<QWidget *>{ui.txtNumTeams, ui.txtNumWeeks, ui.chkShuffle, ui.chkWeeks,
                                       ui.ChkRows, ui.txtFirstWeek, ui.cmdFirstWeek, ui.dtStartTime,
                                       ui.txtInterval, ui.cmdAdd, ui.cmdDelete, ui.ssdbgrid2,
                                       ui.cmdGo, ui.cmdApply, ui.SSDBGrid1, ui.txtNumTeams}));
}

void tst_frmMain::resizing()
{
    auto w = openWindow();
    const MainWindowControls ui(*w);
    const QRect frame3 = ui.Frame3->geometry();
    const QRect teams = ui.txtNumTeams->geometry();
    const QRect label4 = ui.Label4->geometry();
    const QRect checkInFrame3 = ui.chkWeeks->geometry();
    const QRect fieldInFrame2 = ui.txtFirstWeek->geometry();

    // Grown by 200 wide and 100 tall: frames and buttons on the right follow the right edge,
    // buttons at the bottom follow the bottom, and the grid takes both, from 573 by 355 to 773 by
    // 455.
    w->resize(w->width() + 200, w->height() + 100);
    QTRY_COMPARE(ui.content->size(), QSize(1165, 620));

    QCOMPARE(ui.Frame2->geometry(), QRect(805, 20, 340, 138));
    QCOMPARE(ui.Frame1->geometry(), QRect(805, 170, 340, 217));
    QCOMPARE(ui.cmdApply->geometry(), QRect(805, 578, 118, 22));
    // 756 + 200 = 956 and 478 + 100 = 578.
    QCOMPARE(ui.cmdGo->geometry(), QRect(956, 578, 189, 22));
    QCOMPARE(ui.SSDBGrid1->geometry(), QRect(20, 145, 773, 455));
    // Controls at the top left keep their places.
    QCOMPARE(ui.Frame3->geometry(), frame3);
    QCOMPARE(ui.txtNumTeams->geometry(), teams);
    QCOMPARE(ui.Label4->geometry(), label4);
    QCOMPARE(ui.chkWeeks->geometry(), checkInFrame3);
    QCOMPARE(ui.txtFirstWeek->geometry(), fieldInFrame2);

    // Back to the design size, back to the design places.
    w->resize(965, 520);
    QTRY_COMPARE(ui.content->size(), QSize(965, 520));
    QCOMPARE(ui.cmdGo->geometry(), QRect(756, 478, 189, 22));
    QCOMPARE(ui.SSDBGrid1->geometry(), QRect(20, 145, 573, 355));
}

void tst_frmMain::minimumSize()
{
    auto w = openWindow();
    const MainWindowControls ui(*w);
    QCOMPARE(w->maximumSize(), QSize(32000, 32000));
    // A size below the design is refused. The window stays at least 965 by 520, and the controls
    // keep their design places.
    w->resize(500, 300);
    QCoreApplication::processEvents();
    QVERIFY(w->width() >= 965);
    QVERIFY(w->height() >= 520);
    QCOMPARE(ui.content->size(), QSize(965, 520));
    QCOMPARE(ui.cmdGo->geometry(), QRect(756, 478, 189, 22));

    // A menu bar inside the window comes on top of the content area, not out of it.
    frmMain withMenu;
    withMenu.menuBar()->addMenu(u"File"_s)->addAction(u"Print"_s);
    withMenu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&withMenu));
    const MainWindowControls withMenuUi(withMenu);
    QCOMPARE(withMenuUi.content->size(), QSize(965, 520));
    withMenu.resize(500, 300);
    QCoreApplication::processEvents();
    QCOMPARE(withMenuUi.content->size(), QSize(965, 520));
    QCOMPARE(withMenuUi.SSDBGrid1->geometry(), QRect(20, 145, 573, 355));
}

void tst_frmMain::cancelButton()
{
    auto w = openWindow();
    const MainWindowControls ui(*w);
    QSignalSpy exportPressed(ui.cmdApply, &QPushButton::clicked);
    QSignalSpy goPressed(ui.cmdGo, &QPushButton::clicked);

    // With Export disabled, Escape and Ctrl+Period press nothing.
    QTest::keyClick(ui.txtNumTeams, Qt::Key_Escape);
    QTest::keyClick(ui.txtNumTeams, Qt::Key_Period, Qt::ControlModifier);
    QCOMPARE(exportPressed.size(), 0);

    // Once Export is enabled, Escape and Ctrl+Period both click it, even with the focus on the
    // check box.
    ui.cmdApply->setEnabled(true);
    QTest::keyClick(ui.txtNumTeams, Qt::Key_Escape);
    QCOMPARE(exportPressed.size(), 1);
    ui.chkShuffle->setFocus();
    QTest::keyClick(ui.chkShuffle, Qt::Key_Period, Qt::ControlModifier);
    QCOMPARE(exportPressed.size(), 2);

    // Return presses nothing, not even with a button focused.
    QTest::keyClick(ui.txtNumTeams, Qt::Key_Return);
    ui.cmdGo->setFocus();
    QTest::keyClick(ui.cmdGo, Qt::Key_Return);
    QCOMPARE(goPressed.size(), 0);
    QCOMPARE(exportPressed.size(), 2);
}

void tst_frmMain::settingsOpen_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("teams");
    QTest::addColumn<QString>("weeks");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<bool>("columns");
    QTest::addColumn<bool>("weekChk");

    // Without a file, Teams and Weeks show 6 and only the Columns box (chkShuffle) is checked.
    QTest::newRow("no file") << QByteArray() << u"6"_s << u"6"_s << false << true << false;
    QTest::newRow("all stored") << QByteArray(
        "[Settings]\rTeams=12\rWeeks=9\rRows=1\rColumns=0\rWeekChk=1\r")
                                << u"12"_s << u"9"_s << true << false << true;
    QTest::newRow("Columns=0 unchecks")
        << QByteArray("[Settings]\rColumns=0\r") << u"6"_s << u"6"_s << false << false << false;
    // Rows and Columns are checked only when the value reads as 1: "1.0" counts, "2" does not.
    QTest::newRow("Rows=2 is not 1")
        << QByteArray("[Settings]\rRows=2\r") << u"6"_s << u"6"_s << false << true << false;
    QTest::newRow("Rows=1.0 is 1")
        << QByteArray("[Settings]\rRows=1.0\r") << u"6"_s << u"6"_s << true << true << false;
    // Teams and Weeks are shown as stored, even when not a number, but an empty value gives the
    // default 6.
    QTest::newRow("Teams=abc shown as stored")
        << QByteArray("[Settings]\rTeams=abc\r") << u"abc"_s << u"6"_s << false << true << false;
    QTest::newRow("empty values are defaults")
        << QByteArray("[Settings]\rTeams=\rWeeks=\rColumns=\r") << u"6"_s << u"6"_s << false << true
        << false;
    // Keys outside [Settings] are ignored.
    QTest::newRow("other section")
        << QByteArray("[Export]\rTeams=9\r") << u"6"_s << u"6"_s << false << true << false;
}

void tst_frmMain::settingsOpen()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, teams);
    QFETCH(QString, weeks);
    QFETCH(bool, rows);
    QFETCH(bool, columns);
    QFETCH(bool, weekChk);

    // Written before the window opens, since the window reads the settings while opening.
    if (!file.isNull())
        writeFile(m_iniPath, file);
    auto w = openWindow();
    const MainWindowControls ui(*w);
    QCOMPARE(ui.txtNumTeams->text(), teams);
    QCOMPARE(ui.txtNumWeeks->text(), weeks);
    QCOMPARE(ui.ChkRows->isChecked(), rows);
    QCOMPARE(ui.chkShuffle->isChecked(), columns);
    QCOMPARE(ui.chkWeeks->isChecked(), weekChk);
}

void tst_frmMain::settingsClose()
{
    {
        auto w = openWindow();
        // Closing writes the settings; with nothing changed, the file must equal the first-run
        // defaults byte for byte.
        w->close();
    }
    QCOMPARE(readFile(m_iniPath), kFirstRunSettings);

    // An empty team field is written empty and comes back as the default.
    {
        auto w = openWindow();
        const MainWindowControls ui(*w);
        ui.txtNumTeams->clear();
        ui.ChkRows->setChecked(true);
        w->close();
    }
    // Rows=1 comes from the checked box, and the other values are what the window showed at
    // closing.
    QCOMPARE(readFile(m_iniPath),
             QByteArray("[Settings]\rTeams=\rWeeks=6\rRows=1\rColumns=1\rWeekChk=0\r"));
    auto w = openWindow();
    const MainWindowControls ui(*w);
    QCOMPARE(ui.txtNumTeams->text(), u"6"_s);
    QVERIFY(ui.ChkRows->isChecked());
}

// Types into the real window, presses its button with the mouse, reads the grid and
// the view, and checks the settings written on closing.
void tst_frmMain::createScheduleEndToEnd()
{
    auto w = openWindow();
    const MainWindowControls ui(*w);
    // The tester watches the model for the whole test and reports any breach of Qt's item model
    // rules as a QtTest failure.
    QAbstractItemModelTester tester(w->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    ScheduleGrid &grid = w->grid();

    // Only the digit survives: "x", "-" and "." are filtered, and "6" replaces the selected
    // default.
    QTest::keyClicks(QApplication::focusWidget(), u"x-6."_s);
    QCOMPARE(ui.txtNumTeams->text(), u"6"_s);
    QTest::keyClick(ui.txtNumTeams, Qt::Key_Tab);
    // The space and "a" are dropped, and "7" replaces the selected "6".
    QTest::keyClicks(QApplication::focusWidget(), u"7 a"_s);
    QCOMPARE(ui.txtNumWeeks->text(), u"7"_s);
    QTest::keyClick(ui.txtNumWeeks, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ui.chkShuffle);
    // Space turns shuffling off, so the rounds come in the fixed order of kSixTeamRounds.
    QTest::keyClick(ui.chkShuffle, Qt::Key_Space);
    QVERIFY(!ui.chkShuffle->isChecked());

    QTest::mouseClick(ui.cmdGo, Qt::LeftButton);

    QVERIFY(ui.cmdApply->isEnabled());
    QVERIFY(grid.HasHeading());
    QCOMPARE(grid.ColumnCount(), 3);
    // Six teams give three games a week over seven weeks; there is no date column.
    QCOMPARE(grid.RowCount(), 7);
    for (int c = 0; c < 3; ++c)
        QCOMPARE(grid.Heading(c), QString::number(c + 1));
    for (qint64 r = 0; r < 7; ++r)
        QCOMPARE(cells(grid, r), kSixTeamRounds[r % 5]);

    // The view shows what the grid holds, sized as the grid says.
    QTableView *view = ui.SSDBGrid1;
    QVERIFY(view->horizontalHeader()->isVisible());
    QCOMPARE(view->model()->headerData(1, Qt::Horizontal).toString(), u"2"_s);
    QCOMPARE(view->model()->rowCount(), 7);
    for (int c = 0; c < 3; ++c)
        QCOMPARE(view->columnWidth(c), 191);
    QCOMPARE(view->rowHeight(6), 22);
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(view->model()->data(view->model()->index(3, 2)).toString(), u"5 - 6"_s);

    // Selecting a row selects the whole row, once; the selected row shows the highlight
    // over its gradient, the others their scheme.
    view->selectRow(1);
    QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(view->selectionModel()->selectedRows().first().row(), 1);
    const QImage image = view->viewport()->grab().toImage();
    // x 1 in the middle of row 1: with 22-pixel rows, y is 22 + 11.
    const QColor selected = image.pixelColor(1, 22 + 11);
    QVERIFY(selected == view->palette().color(QPalette::Active, QPalette::Highlight)
            || selected == view->palette().color(QPalette::Inactive, QPalette::Highlight));
    QCOMPARE(image.pixelColor(1, 11), gradientLineColour(cellScheme(0), 11, 22));
    QCOMPARE(image.pixelColor(1, 44 + 11), gradientLineColour(cellScheme(2), 11, 22));
    QCOMPARE(image.pixelColor(1, 66 + 11), gradientLineColour(cellScheme(3), 11, 22));
    view->selectRow(4);
    QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(view->selectionModel()->selectedRows().first().row(), 4);

    // A second press with an odd count replaces everything; the field keeps its text.
    ui.txtNumTeams->setFocus();
    // setFocus selects the field's text, so "5" replaces "6".
    QTest::keyClicks(ui.txtNumTeams, u"5"_s);
    QTest::mouseClick(ui.cmdGo, Qt::LeftButton);
    QCOMPARE(ui.txtNumTeams->text(), u"5"_s);
    QCOMPARE(grid.RowCount(), 7);
    // With an odd count, the first game pairs team 1 with 0, and the rest match the six-team first
    // round.
    QCOMPARE(cells(grid, 0), (QStringList{u"1 - 0"_s, u"2 - 5"_s, u"3 - 4"_s}));
    QVERIFY(view->selectionModel()->selectedRows().isEmpty());

    // The schedule is in no file: closing asks first, and the fields are kept as ever.
    testing::ScriptedDialogs dialogs;
    // The scripted answer to the save question is Discard, so closing goes ahead without a file.
    dialogs.saveChoices = {Dialogs::SaveChoice::Discard};
    QVERIFY(w->close());
    QCOMPARE(dialogs.saveQuestions.size(), 1);
    // Saved as shown at closing: Teams 5, Weeks 7, both boxes off.
    QCOMPARE(readFile(m_iniPath),
             QByteArray("[Settings]\rTeams=5\rWeeks=7\rRows=0\rColumns=0\rWeekChk=0\r"));
}

// The window hands its start date, off dates, first start time and interval to the
// generator, and sizes the date column.
void tst_frmMain::createDatedSchedule()
{
    auto w = openWindow();
    const MainWindowControls ui(*w);
    ui.chkShuffle->setChecked(false);
    ui.txtNumWeeks->setText(u"3"_s);
    ui.txtFirstWeek->setText(u"3/4/2026"_s);
    // The added off date falls one week after the first week, so that week is skipped and the next
    // two weeks follow on.
    ui.ssdbgrid2->addItem(u"3/11/2026"_s);
    QTest::keyClicks(ui.txtInterval, u"30"_s);
    ui.cmdGo->click();

    ScheduleGrid &grid = w->grid();
    QCOMPARE(grid.ColumnCount(), 4);
    QCOMPARE(grid.Heading(0), u"Date"_s);
    QCOMPARE(grid.RowCount(), 4);
    // Row 0 is the time row: an empty date cell, then game times 30 minutes apart from the fixed
    // 19:00, that is 19:00, 19:30 and 20:00.
    QCOMPARE(cells(grid, 0),
             (QStringList{QString(), DateText::shortTime(19 * 3600),
                          DateText::shortTime(19 * 3600 + 1800), DateText::shortTime(20 * 3600)}));
    QVERIFY(grid.Cell(0, 1).startsWith(u"7:00"_s));
    QCOMPARE(cells(grid, 1), QStringList{u"3/4/2026"_s} + kSixTeamRounds[0]);
    QCOMPARE(cells(grid, 2), QStringList{u"3/18/2026"_s} + kSixTeamRounds[1]);
    QCOMPARE(cells(grid, 3), QStringList{u"3/25/2026"_s} + kSixTeamRounds[2]);
    for (int c = 0; c < 4; ++c)
        QCOMPARE(ui.SSDBGrid1->columnWidth(c), 118);

    // Twenty dated columns do not fit: the view scrolls sideways.
    ui.txtNumTeams->setText(u"20"_s);
    ui.cmdGo->click();
    // Twenty teams give ten game columns plus the date column. At 100 + 10 × 55 = 650 pixels, they
    // are wider than the 573-pixel grid, so the view scrolls.
    QCOMPARE(grid.ColumnCount(), 11);
    QCOMPARE(w->presentation().widthsText(), u"100,55,55,55,55,55,55,55,55,55,55"_s);
    QVERIFY(ui.SSDBGrid1->columnWidth(0) >= 100);
    QVERIFY(ui.SSDBGrid1->columnWidth(10) >= 55);
    QCOMPARE(ui.SSDBGrid1->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

void tst_frmMain::gridCellsAreReadable_data()
{
    QTest::addColumn<int>("teams");
    QTest::addColumn<int>("weeks");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QLocale>("locale");
    // scrolls says whether the columns together must exceed the view. The 9998-team rows use
    // four-digit team numbers, and the de_DE row uses German dates.
    QTest::addColumn<bool>("scrolls");

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    QTest::newRow("40 teams") << 40 << 45 << QString() << QString() << us << true;
    QTest::newRow("40 teams, dated, time row")
        << 40 << 45 << u"1/5/2026"_s << u"45"_s << us << true;
    QTest::newRow("9998 teams") << 9998 << 3 << QString() << QString() << us << true;
    QTest::newRow("9998 teams, dated, time row")
        << 9998 << 3 << u"12/28/2026"_s << u"15"_s << us << true;
    QTest::newRow("9998 teams, de_DE") << 9998 << 2 << u"28.12.2026"_s << u"15"_s << de << true;
    // Two thousand weekly dates of every width, in a column wide enough already.
    QTest::newRow("2 teams, 2000 dated weeks")
        << 2 << 2000 << u"1/5/2026"_s << QString() << us << false;
    // Narrow enough for the grid's own widths.
    QTest::newRow("6 teams") << 6 << 6 << QString() << QString() << us << false;
}

// Every cell reads whole: the columns keep the grid's widths as their least and widen
// to their widest text in the grid's font; the scroll bar follows the widths shown.
void tst_frmMain::gridCellsAreReadable()
{
    QFETCH(int, teams);
    QFETCH(int, weeks);
    QFETCH(QString, start);
    QFETCH(QString, interval);
    QFETCH(QLocale, locale);
    QFETCH(bool, scrolls);

    QLocale::setDefault(locale);
    const auto restore = qScopeGuard(
        [] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
    auto w = openWindow();
    const MainWindowControls ui(*w);
    ui.txtNumTeams->setText(QString::number(teams));
    ui.txtNumWeeks->setText(QString::number(weeks));
    ui.txtFirstWeek->setText(start);
    ui.txtInterval->setText(interval);
    ui.cmdGo->click();

    const ScheduleGrid &grid = w->grid();
    QTableView *view = ui.SSDBGrid1;
    // An interval adds the time row on top of the weeks.
    QCOMPARE(grid.RowCount(), weeks + (interval.isEmpty() ? 0 : 1));
    // What the delegate leaves of a cell for its text.
    const QFontMetrics metrics(view->font());
    // The pixels the delegate keeps free around the text: the style's focus-frame margin plus one,
    // on each side.
    const int margins =
        2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const QList<int> least = w->presentation().columnWidths;
    qint64 total = 0;
    for (int c = 0; c < grid.ColumnCount(); ++c) {
        const int width = view->columnWidth(c);
        // A column may only widen from the grid's own width.
        QVERIFY(width >= least.at(c));
        total += width;
        for (qint64 r = 0; r < grid.RowCount(); ++r) {
            const QString text = grid.Cell(r, c);
            // Fails with the cell named when its text is wider than the column less the margins.
            if (metrics.horizontalAdvance(text) > width - margins)
                QFAIL(qPrintable(u"\"%1\" (row %2) does not fit column %3 of %4 pixels"_s.arg(text)
                                     .arg(r)
                                     .arg(c)
                                     .arg(width)));
        }
    }
    if (teams > 6) {
        // The game columns stay alike, and wider than the grid's least.
        const int games = grid.ColumnCount() - 1;
        // The last game column is compared with the first one, which is column 1 when there is a
        // date column and 0 otherwise.
        QCOMPARE(view->columnWidth(games), view->columnWidth(start.isEmpty() ? 0 : 1));
        QVERIFY(view->columnWidth(games) > least.at(games));
    }
    QCOMPARE(view->horizontalScrollBarPolicy(),
             scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The total width exceeds the view exactly when scrolling is expected.
    QCOMPARE(total > view->width(), scrolls);
    if (scrolls) {
        QTRY_VERIFY(view->horizontalScrollBar()->isVisible());
        // The scroll range is the hidden part: the columns' total less the viewport's width.
        QTRY_COMPARE(view->horizontalScrollBar()->maximum(),
                     int(total) - view->viewport()->width());
    }
}

// Names typed in the Team Names window reach the schedule. A game too wide for its
// column on one line goes on two, home above away, in rows tall enough for both, and
// the game columns widen until each line reads whole.
void tst_frmMain::namedGridCellsAreReadable()
{
    testing::ScriptedDialogs dialogs;
    dialogs.onModal = [](QDialog *dialog) {
        // Ten lines, one empty, with accented, emoji, Chinese and Arabic text, quotes and markup
        // characters. Dropping the empty line leaves nine names, which sets the team field to 9.
        dialog->findChild<QPlainTextEdit *>(u"txtNames"_s)
            ->setPlainText(u"Lions\nTigers\n\nŁódź Wanderers Football Club 🦁\n獅子\nW\n"
                           "\"Q\", Ltd <b>\nBears\nالأسود الرياضي"_s);
        dialog->findChild<QPushButton *>(u"cmdOK"_s)->click();
        return dialog->result();
    };
    auto w = openWindow();
    const MainWindowControls ui(*w);
    ui.mnuTeamNames->trigger();
    QCOMPARE(ui.txtNumTeams->text(), u"9"_s);
    ui.txtFirstWeek->setText(u"1/5/2026"_s);
    ui.txtInterval->setText(u"30"_s);
    ui.cmdGo->click();

    const ScheduleGrid &grid = w->grid();
    QCOMPARE(grid.league().names, w->teamNames());
    QTableView *view = ui.SSDBGrid1;
    const QFontMetrics metrics(view->font());
    const int margins =
        2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    // Rows are at least two lines tall, so home can sit above away.
    QVERIFY(view->rowHeight(1) >= 2 * metrics.lineSpacing());
    const auto fits = [&](const QString &text, qint64 r, int c) {
        if (metrics.horizontalAdvance(text) > view->columnWidth(c) - margins) {
            QFAIL(qPrintable(u"\"%1\" (row %2) does not fit column %3 of %4 pixels"_s.arg(text)
                                 .arg(r)
                                 .arg(c)
                                 .arg(view->columnWidth(c))));
        }
    };
    bool byeShown = false;
    int widestGame = 0;
    for (qint64 r = 0; r < grid.RowCount(); ++r) {
        const QStringList texts = namedCells(grid, r);
        for (int c = 0; c < grid.ColumnCount(); ++c) {
            // TeamsRole gives home and away separately for a game cell and nothing for other
            // cells, which must then fit on one line.
            const QStringList teams = view->model()
                                          ->data(view->model()->index(int(r), c),
                                                 ScheduleModel::TeamsRole)
                                          .toStringList();
            if (teams.isEmpty()) {
                fits(texts.at(c), r, c);
                continue;
            }
            QCOMPARE(teams.join(u" - "_s), texts.at(c));
            // Nine teams is an odd count, so some game must show "Bye" in the away place.
            byeShown = byeShown || teams.at(1) == u"Bye"_s;
            widestGame = qMax(widestGame, metrics.horizontalAdvance(texts.at(c)));
            // The home line carries the dash, and each of the two lines must fit on its own.
            fits(teams.at(0) + u" -"_s, r, c);
            fits(teams.at(1), r, c);
        }
    }
    QVERIFY(byeShown);
    // The date column keeps its width; the game columns stay alike, narrower than the
    // widest game on one line.
    QCOMPARE(view->columnWidth(0), w->presentation().columnWidths.at(0));
    QCOMPARE(view->columnWidth(1), view->columnWidth(grid.ColumnCount() - 1));
    QVERIFY(view->columnWidth(1) >= w->presentation().columnWidths.at(1));
    // Narrower than the widest game on one line, which shows that at least one game was split.
    QVERIFY(view->columnWidth(1) < widestGame);
}

// A new schedule is shown from its first column, and a grid made narrower than its
// columns since they were sized scrolls sideways to the ones it cuts off.
void tst_frmMain::gridShowsEveryColumn()
{
    auto w = openWindow();
    const MainWindowControls ui(*w);
    QTableView *view = ui.SSDBGrid1;
    QScrollBar *bar = view->horizontalScrollBar();

    w->resize(w->width() + 200, w->height());
    QTRY_COMPARE(view->width(), 773);
    ui.cmdGo->click();
    // Six teams in the wider 773-pixel view: three columns of 257, 771 in all, so no scroll bar.
    QCOMPARE(view->columnWidth(2), 257);
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    w->resize(w->width() - 200, w->height());
    // Back at 573 pixels, the columns keep 257 each, so 771 no longer fit and the scroll bar is
    // allowed.
    QTRY_COMPARE(view->width(), 573);
    QCOMPARE(view->columnWidth(2), 257);
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QTRY_VERIFY(bar->maximum() >= 771 - view->viewport()->width());
    w->resize(w->width() + 200, w->height());
    QTRY_COMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Scrolled to the end of a wide schedule; the next one starts at its first column.
    ui.txtNumTeams->setText(u"40"_s);
    ui.cmdGo->click();
    QCoreApplication::processEvents();
    // After scrolling to the far end, columnAt(0) names a later column at the view's left edge.
    bar->setValue(bar->maximum());
    QVERIFY(view->columnAt(0) > 0);
    ui.txtNumTeams->setText(u"30"_s);
    ui.cmdGo->click();
    QCoreApplication::processEvents();
    // The new schedule starts scrolled back to its first column.
    QCOMPARE(bar->value(), 0);
    QCOMPARE(view->columnAt(0), 0);

    // A larger font (the desktop's, say) widens the columns to match.
    const int before = view->columnWidth(0);
    QFont larger = view->font();
    larger.setPointSize(20);
    // A 20-point font on the view widens the columns at once. With 30 teams and no date column,
    // columns 0 and 14 are the first and last game columns and must stay equal.
    view->setFont(larger);
    QVERIFY(view->columnWidth(0) > before);
    QCOMPARE(view->columnWidth(0), view->columnWidth(14));
}

void tst_frmMain::refusedAndIgnoredRequests()
{
    testing::ScriptedDialogs dialogs;
    auto w = openWindow();
    const MainWindowControls ui(*w);
    ui.cmdGo->click();
    QVERIFY(ui.cmdApply->isEnabled());
    const QStringList before = cells(w->grid(), 0);
    // The user's selected row survives presses that change nothing.
    ui.SSDBGrid1->selectRow(3);

    // Too many teams: a message, and nothing else changes.
    ui.txtNumTeams->setText(u"99999"_s);
    // 99999 teams is refused with one message, and the grid, the Export state and the field's text
    // are kept.
    ui.cmdGo->click();
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY(!dialogs.messages.first().isEmpty());
    QVERIFY(ui.cmdApply->isEnabled());
    QCOMPARE(ui.txtNumTeams->text(), u"99999"_s);
    QCOMPARE(cells(w->grid(), 0), before);

    // No teams: silently nothing.
    for (const QString &teams : {u"0"_s, QString()}) {
        ui.txtNumTeams->setText(teams);
        ui.cmdGo->click();
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(ui.cmdApply->isEnabled());
        // Still the six weeks of the first schedule.
        QCOMPARE(w->grid().RowCount(), 6);
        QCOMPARE(cells(w->grid(), 0), before);
    }
    // value(0) gives an invalid index with row -1 if the selection was lost, so the comparison
    // fails instead of crashing.
    QCOMPARE(ui.SSDBGrid1->selectionModel()->selectedRows().value(0).row(), 3);

    // Before any schedule Export stays disabled through a refusal.
    auto fresh = openWindow();
    const MainWindowControls freshUi(*fresh);
    freshUi.txtNumTeams->setText(u"99999"_s);
    freshUi.cmdGo->click();
    // No schedule exists yet, so Export stays disabled; the refusal adds the second message.
    QVERIFY(!freshUi.cmdApply->isEnabled());
    QCOMPARE(dialogs.messages.size(), 2);
}

// Creating shows its progress once it runs long; Cancel there leaves the schedule on
// screen as it was, down to the selected row, and says nothing.
void tst_frmMain::cancelledCreationKeepsTheSchedule()
{
    testing::ScriptedDialogs dialogs;
    auto w = openWindow();
    const MainWindowControls ui(*w);
    ui.cmdGo->click();
    QVERIFY(dialogs.progressLabels.isEmpty()); // quick work shows no dialog
    const qint64 rows = w->grid().RowCount();
    QList<QStringList> before;
    for (qint64 row = 0; row < rows; ++row)
        before << cells(w->grid(), row);
    ui.SSDBGrid1->selectRow(3);

    // A delay of 0 makes the progress dialog appear at once for the next creation.
    dialogs.progressDelayMs = 0;
    bool cancel = true;
    // Called while the progress dialog shows. It must be window-modal over the main window, and
    // Escape cancels the run.
    dialogs.onProgress = [&](QProgressDialog *progress) {
        QCOMPARE(progress->windowModality(), Qt::WindowModal);
        QCOMPARE(progress->parentWidget(), w.get());
        QCOMPARE(progress->windowTitle(), u"Create Schedule"_s);
        QVERIFY(progress->isVisible());
        if (cancel)
            QTest::keyClick(progress, Qt::Key_Escape);
    };
    // After a cancel, no model reset and no scheduleCreated signal may follow.
    QSignalSpy resets(w->model(), &QAbstractItemModel::modelReset);
    QSignalSpy created(w.get(), &frmMain::scheduleCreated);
    // Eight teams give four game columns, which the run left to finish checks below.
    ui.txtNumTeams->setText(u"8"_s);
    ui.cmdGo->click();
    QCOMPARE(dialogs.progressLabels, QStringList{u"Creating the schedule..."_s});
    QCOMPARE(dialogs.messages, QStringList());
    QCOMPARE(resets.size(), 0);
    QCOMPARE(created.size(), 0);
    QVERIFY(ui.cmdApply->isEnabled());
    QCOMPARE(w->grid().RowCount(), rows);
    for (qint64 row = 0; row < rows; ++row)
        QCOMPARE(cells(w->grid(), row), before.at(row));
    QCOMPARE(ui.SSDBGrid1->selectionModel()->selectedRows().value(0).row(), 3);

    // Left to run, the same press makes the new schedule, and the dialog goes.
    cancel = false;
    ui.cmdGo->click();
    // A second label shows the dialog appeared again for the run that was not cancelled.
    QCOMPARE(dialogs.progressLabels.size(), 2);
    QCOMPARE(created.size(), 1);
    QCOMPARE(w->grid().ColumnCount(), 4);
    QCOMPARE(cells(w->grid(), 0).size(), 4);
    // The progress dialog is gone from the window's children afterwards.
    QVERIFY(w->findChildren<QProgressDialog *>().isEmpty());
}

QTEST_MAIN(tst_frmMain)
#include "tst_frmMain.moc"
