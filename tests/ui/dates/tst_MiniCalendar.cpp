#include "platform/Clock.h"
#include "ui/dates/CalendarGeometry.h"
#include "ui/dates/MiniCalendar.h"
#include "ui/dates/SmallSystemFont.h"

#include <QApplication>
#include <QDate>
#include <QFontMetricsF>
#include <QImageReader>
#include <QKeyEvent>
#include <QLocale>
#include <QStringList>
#include <QTest>

Q_DECLARE_METATYPE(rotamond::CalendarGeometry::Cell)

using namespace rotamond;
using namespace rotamond::CalendarGeometry;

namespace {

// Records the rendering (FillArray runs once per rendering) and every paint event in
// one log with the signals, so the order of effects can be checked.
class LoggingCalendar : public MiniCalendar
{
public:
    explicit LoggingCalendar(QStringList *log)
        : m_log(log)
    {
        connect(this, &MiniCalendar::DateChanged, this,
                [log] { log->append(QStringLiteral("DateChanged")); });
        connect(this, &MiniCalendar::MouseDown, this, [log](int x, int y) {
            log->append(QStringLiteral("MouseDown %1,%2").arg(x).arg(y));
        });
        connect(this, &MiniCalendar::MouseDrag, this, [log](int x, int y) {
            log->append(QStringLiteral("MouseDrag %1,%2").arg(x).arg(y));
        });
    }

protected:
    void FillArray() override
    {
        m_log->append(QStringLiteral("render"));
        MiniCalendar::FillArray();
    }
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            m_log->append(QStringLiteral("paint"));
        return MiniCalendar::event(e);
    }

private:
    QStringList *m_log;
};

QPoint centreOf(Cell cell)
{
    return cellRect(cell).center();
}

// Where the 1st of a month lies and how far the month reaches, from QDate alone.
MiniCalendar::Numbers expectedNumbers(int year, int month)
{
    MiniCalendar::Numbers numbers{};
    const QDate first(year, month, 1);
    const int firstColumn = first.dayOfWeek() % 7; // Qt: Monday 1 .. Sunday 7
    for (int day = 1; day <= first.daysInMonth(); ++day) {
        const int slot = firstColumn + day - 1;
        numbers[slot / 7][slot % 7] = day;
    }
    return numbers;
}

QString describe(const MiniCalendar::Numbers &numbers)
{
    QStringList rows;
    for (const auto &row : numbers) {
        QStringList cells;
        for (qint64 day : row)
            cells.append(QString::number(day));
        rows.append(cells.join(u' '));
    }
    return rows.join(u'\n');
}

QRgb pixelOfCell(const MiniCalendar &calendar, Cell cell)
{
    // The top-left corner of a cell is clear of its centred number.
    return calendar.image().pixel(cellRect(cell).topLeft() + QPoint(1, 1));
}

} // namespace

class tst_MiniCalendar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Clock::setOverride([] { return QDateTime(QDate(2026, 5, 20), QTime(9, 30)); });
    }
    void cleanupTestCase() { Clock::setOverride({}); }

    void backgroundPictureLoads()
    {
        QVERIFY(QImageReader::supportedImageFormats().contains("tiff"));
        const QImage &picture = MiniCalendar::backgroundPicture();
        QCOMPARE(picture.size(), QSize(130, 113));
        // Loaded once and shared.
        QCOMPARE(&MiniCalendar::backgroundPicture(), &picture);
    }

    void hitTesting_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("sensitive");
        QTest::addColumn<bool>("inGrid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("first cell") << QPoint(5, 20) << true << true << 0 << 0;
        QTest::newRow("y 17 is row 0") << QPoint(30, 17) << true << true << 0 << 1;
        QTest::newRow("y 19 is row 0") << QPoint(30, 19) << true << true << 0 << 1;
        QTest::newRow("cell borders") << QPoint(22, 34) << true << true << 1 << 1;
        QTest::newRow("last cell") << QPoint(123, 101) << true << true << 5 << 6;
        QTest::newRow("right of grid") << QPoint(124, 50) << true << false << 2 << 7;
        QTest::newRow("right edge") << QPoint(139, 50) << true << false << 2 << 7;
        QTest::newRow("x 4") << QPoint(4, 50) << false << true << 2 << 0;
        QTest::newRow("x 140") << QPoint(140, 50) << false << false << 2 << 7;
        QTest::newRow("y 16") << QPoint(50, 16) << false << true << 0 << 2;
        QTest::newRow("y 102") << QPoint(50, 102) << false << true << 5 << 2;
    }
    void hitTesting()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, sensitive);
        QFETCH(bool, inGrid);
        QFETCH(int, row);
        QFETCH(int, column);
        QCOMPARE(inSensitiveArea(point.x(), point.y()), sensitive);
        const Cell cell = cellAt(point.x(), point.y());
        QCOMPARE(cell.row, row);
        QCOMPARE(cell.column, column);
        QCOMPARE(CalendarGeometry::inGrid(cell), inGrid);
        if (inGrid && sensitive)
            QVERIFY(cellRect(cell).contains(point) || point.y() < kGridTop);
    }

    void numbersFitTheirCells()
    {
        // Two-digit days need room on both sides within a 17 x 14 cell, whatever the
        // screen's DPI.
        QImage device(10, 10, QImage::Format_ARGB32);
        for (int dpi : {72, 96, 144}) {
            device.setDotsPerMeterX(qRound(dpi / 0.0254));
            device.setDotsPerMeterY(qRound(dpi / 0.0254));
            const QFontMetricsF numbers(smallSystemFont(10), &device);
            QVERIFY2(numbers.horizontalAdvance(QStringLiteral("28")) < kCellWidth - 2,
                     qPrintable(QString::number(dpi)));
            QVERIFY(numbers.ascent() < kCellHeight);
            const QFontMetricsF initials(smallSystemFont(), &device);
            QVERIFY(initials.ascent() < kInitialsBaseline);
        }
    }

    void monthLayouts_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<Cell>("firstCell");
        QTest::addColumn<Cell>("lastCell");
        // 31 days from a Saturday fill all six rows.
        QTest::newRow("Aug 2026") << 2026 << 8 << Cell{0, 6} << Cell{5, 1};
        // 28 days from a Sunday fill rows 0 to 3 exactly.
        QTest::newRow("Feb 2026") << 2026 << 2 << Cell{0, 0} << Cell{3, 6};
        // December is counted within its own year.
        QTest::newRow("Dec 2023") << 2023 << 12 << Cell{0, 5} << Cell{5, 0};
        QTest::newRow("Dec 2022") << 2022 << 12 << Cell{0, 4} << Cell{4, 6};
        QTest::newRow("Dec 2025") << 2025 << 12 << Cell{0, 1} << Cell{4, 3};
        QTest::newRow("Jan 2023 from Sunday") << 2023 << 1 << Cell{0, 0} << Cell{4, 2};
        QTest::newRow("leap Feb 2024") << 2024 << 2 << Cell{0, 4} << Cell{4, 4};
    }
    void monthLayouts()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(Cell, firstCell);
        QFETCH(Cell, lastCell);
        MiniCalendar calendar;
        calendar.open();
        // Any day of the month gives the same layout.
        calendar.setCurrentDate(Date::create(year, month, 15, 13, 45));
        const MiniCalendar::Numbers &numbers = calendar.numbers();
        QCOMPARE(describe(numbers), describe(expectedNumbers(year, month)));
        QCOMPARE(numbers[firstCell.row][firstCell.column], qint64(1));
        QCOMPARE(numbers[lastCell.row][lastCell.column],
                 qint64(QDate(year, month, 1).daysInMonth()));
        // Rendering never moves the date itself.
        QCOMPARE(*calendar.CurrentDate(), Date(year, month, 15, 13, 45));
    }

    void stepCarries_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("month+ 31 Jan")
            << QDate(2026, 1, 31) << QStringLiteral("MonthIncrease") << QDate(2026, 3, 3);
        QTest::newRow("month+ 31 Jan leap")
            << QDate(2024, 1, 31) << QStringLiteral("MonthIncrease") << QDate(2024, 3, 2);
        QTest::newRow("month+ Dec")
            << QDate(2026, 12, 15) << QStringLiteral("MonthIncrease") << QDate(2027, 1, 15);
        QTest::newRow("month- Jan")
            << QDate(2026, 1, 15) << QStringLiteral("MonthDecrease") << QDate(2025, 12, 15);
        QTest::newRow("month- 31 Mar")
            << QDate(2026, 3, 31) << QStringLiteral("MonthDecrease") << QDate(2026, 3, 3);
        QTest::newRow("year+ 29 Feb")
            << QDate(2024, 2, 29) << QStringLiteral("YearIncrease") << QDate(2025, 3, 1);
        QTest::newRow("year- 29 Feb")
            << QDate(2024, 2, 29) << QStringLiteral("YearDecrease") << QDate(2023, 3, 1);
        QTest::newRow("day+ 31 Dec")
            << QDate(2026, 12, 31) << QStringLiteral("DayIncrease") << QDate(2027, 1, 1);
        QTest::newRow("day- 1 Jan")
            << QDate(2026, 1, 1) << QStringLiteral("DayDecrease") << QDate(2025, 12, 31);
        QTest::newRow("day+ 28 Feb")
            << QDate(2026, 2, 28) << QStringLiteral("DayIncrease") << QDate(2026, 3, 1);
        // The steps keep to the years whose short dates read back; at the ends they stop.
        QTest::newRow("year+ into 9999")
            << QDate(9998, 2, 28) << QStringLiteral("YearIncrease") << QDate(9999, 2, 28);
        QTest::newRow("month+ 31 Oct 9999")
            << QDate(9999, 10, 31) << QStringLiteral("MonthIncrease") << QDate(9999, 12, 1);
        QTest::newRow("month- into year 1")
            << QDate(1, 2, 10) << QStringLiteral("MonthDecrease") << QDate(1, 1, 10);
        QTest::newRow("year+ 9999 stops")
            << QDate(9999, 6, 15) << QStringLiteral("YearIncrease") << QDate(9999, 6, 15);
        QTest::newRow("month+ Dec 9999 stops")
            << QDate(9999, 12, 15) << QStringLiteral("MonthIncrease") << QDate(9999, 12, 15);
        QTest::newRow("day+ 31 Dec 9999 stops")
            << QDate(9999, 12, 31) << QStringLiteral("DayIncrease") << QDate(9999, 12, 31);
        QTest::newRow("year- year 1 stops")
            << QDate(1, 6, 15) << QStringLiteral("YearDecrease") << QDate(1, 6, 15);
        QTest::newRow("month- Jan 1 stops")
            << QDate(1, 1, 15) << QStringLiteral("MonthDecrease") << QDate(1, 1, 15);
        QTest::newRow("day- 1 Jan 1 stops")
            << QDate(1, 1, 1) << QStringLiteral("DayDecrease") << QDate(1, 1, 1);
    }
    void stepCarries()
    {
        QFETCH(QDate, start);
        QFETCH(QString, operation);
        QFETCH(QDate, expected);
        MiniCalendar calendar;
        calendar.open();
        const DateRef held = Date::create(start.year(), start.month(), start.day(), 18, 5, 7);
        calendar.setCurrentDate(held);
        int changes = 0;
        connect(&calendar, &MiniCalendar::DateChanged, this, [&changes] { ++changes; });

        const QHash<QString, void (MiniCalendar::*)()> operations{
            {QStringLiteral("MonthIncrease"), &MiniCalendar::MonthIncrease},
            {QStringLiteral("MonthDecrease"), &MiniCalendar::MonthDecrease},
            {QStringLiteral("YearIncrease"), &MiniCalendar::YearIncrease},
            {QStringLiteral("YearDecrease"), &MiniCalendar::YearDecrease},
            {QStringLiteral("DayIncrease"), &MiniCalendar::DayIncrease},
            {QStringLiteral("DayDecrease"), &MiniCalendar::DayDecrease}};
        (calendar.*operations.value(operation))();

        QCOMPARE(changes, expected == start ? 0 : 1);
        // The very object the owner holds has moved; the time of day stays.
        QCOMPARE(calendar.CurrentDate().get(), held.get());
        QCOMPARE(held->toQDate(), expected);
        QCOMPARE(held->toQTime(), QTime(18, 5, 7));
        QCOMPARE(calendar.MonthStr(), QLocale::c().monthName(expected.month()));
        QCOMPARE(calendar.lastMouseDay(), qint64(0));

        // The new month is laid out and its current day highlighted.
        QCOMPARE(describe(calendar.numbers()),
                 describe(expectedNumbers(expected.year(), expected.month())));
        const int slot = QDate(expected.year(), expected.month(), 1).dayOfWeek() % 7
                         + expected.day() - 1;
        const Cell current{slot / 7, slot % 7};
        const Cell other{(slot + 1) / 7 % 6, (slot + 1) % 7};
        QCOMPARE(pixelOfCell(calendar, current), qRgb(0xC4, 0xE0, 0xFB));
        QVERIFY(pixelOfCell(calendar, other) != qRgb(0xC4, 0xE0, 0xFB));
    }

    void copiesAreNew()
    {
        const DateRef date = Date::create(2026, 7, 19, 6, 7, 8);
        const DateRef copy = MiniCalendar::CopyDate(date);
        QVERIFY(copy.get() != date.get());
        QCOMPARE(*copy, *date);
        QVERIFY(!MiniCalendar::CopyDate(nullptr));

        MiniCalendar calendar;
        calendar.open();
        calendar.setCurrentDate(date);
        const DateRef first = calendar.FirstOfMonth();
        QCOMPARE(*first, Date(2026, 7, 1, 6, 7, 8));
        QCOMPARE(*date, Date(2026, 7, 19, 6, 7, 8));
    }

    void opensOnThePresent()
    {
        MiniCalendar calendar;
        int changes = 0, opens = 0;
        connect(&calendar, &MiniCalendar::DateChanged, this, [&] { ++changes; });
        connect(&calendar, &MiniCalendar::Open, this, [&] {
            // The date is set before the owner hears of the opening.
            QCOMPARE(changes, 1);
            ++opens;
        });
        calendar.resize(300, 300);
        calendar.open();
        QCOMPARE(opens, 1);
        QCOMPARE(calendar.size(), QSize(130, 113));
        QCOMPARE(calendar.image().deviceIndependentSize(), QSizeF(130, 113));
        QCOMPARE(calendar.image().format(), QImage::Format_ARGB32);
        QCOMPARE(*calendar.CurrentDate(), Date(2026, 5, 20, 9, 30));
    }

    // The order of effects that owners see, from their DateChanged handlers onward.
    void orderOfEffects()
    {
        QStringList log;
        LoggingCalendar calendar(&log);
        calendar.open();
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        // February 2026: 1 is a Sunday, so the 15th is at row 2, column 0.
        const DateRef date = Date::create(2026, 2, 10);

        log.clear();
        calendar.setCurrentDate(date);
        const QStringList changedRenderedRepainted{
            QStringLiteral("DateChanged"), QStringLiteral("render"), QStringLiteral("paint"),
            QStringLiteral("render")};
        QCOMPARE(log, changedRenderedRepainted);

        log.clear();
        calendar.setCurrentDate(date);
        QCOMPARE(log, changedRenderedRepainted);

        log.clear();
        calendar.MonthIncrease();
        QCOMPARE(log, changedRenderedRepainted);
        calendar.MonthDecrease();

        // A click on a new day number.
        const QPoint day15 = centreOf({2, 0});
        log.clear();
        QTest::mousePress(&calendar, Qt::LeftButton, {}, day15);
        QCOMPARE(log, (QStringList{QStringLiteral("render"), QStringLiteral("DateChanged"),
                                   QStringLiteral("MouseDown %1,%2").arg(day15.x()).arg(day15.y()),
                                   QStringLiteral("paint"), QStringLiteral("render")}));
        QCOMPARE(*date, Date(2026, 2, 15));
        QCOMPARE(calendar.lastMouseDay(), qint64(15));

        // Dragging within the day only reports the drag.
        log.clear();
        QTest::mouseMove(&calendar, day15 + QPoint(3, 2));
        QCOMPARE(log, QStringList{
                          QStringLiteral("MouseDrag %1,%2").arg(day15.x() + 3).arg(day15.y() + 2)});

        // Dragging onto another day repaints before it tells the owner.
        const QPoint day17 = centreOf({2, 2});
        log.clear();
        QTest::mouseMove(&calendar, day17);
        QCOMPARE(log,
                 (QStringList{QStringLiteral("render"), QStringLiteral("paint"),
                              QStringLiteral("render"), QStringLiteral("DateChanged"),
                              QStringLiteral("MouseDrag %1,%2").arg(day17.x()).arg(day17.y())}));
        QCOMPARE(*date, Date(2026, 2, 17));

        // Outside the sensitive area a drag does nothing.
        log.clear();
        QTest::mouseMove(&calendar, QPoint(60, 105));
        QVERIFY(log.isEmpty());
        QTest::mouseRelease(&calendar, Qt::LeftButton, {}, QPoint(60, 105));

        // The same day number again: no news, but the owner hears of the press.
        log.clear();
        QTest::mousePress(&calendar, Qt::LeftButton, {}, day17);
        QCOMPARE(log, (QStringList{QStringLiteral("MouseDown %1,%2").arg(day17.x()).arg(day17.y()),
                                   QStringLiteral("paint"), QStringLiteral("render")}));
        QTest::mouseRelease(&calendar, Qt::LeftButton, {}, day17);

        // Right of the grid: nothing chosen, the owner still hears of it.
        log.clear();
        QTest::mousePress(&calendar, Qt::LeftButton, {}, QPoint(130, 50));
        QCOMPARE(log, (QStringList{QStringLiteral("MouseDown 130,50"), QStringLiteral("paint"),
                                   QStringLiteral("render")}));
        QTest::mouseRelease(&calendar, Qt::LeftButton, {}, QPoint(130, 50));
        // An empty cell of row 4 is just as inert.
        log.clear();
        QTest::mousePress(&calendar, Qt::LeftButton, {}, centreOf({4, 3}));
        QCOMPARE(log.size(), 3);
        QCOMPARE(
            log.first(),
            QStringLiteral("MouseDown %1,%2").arg(centreOf({4, 3}).x()).arg(centreOf({4, 3}).y()));
        QTest::mouseRelease(&calendar, Qt::LeftButton, {}, centreOf({4, 3}));
        QCOMPARE(*date, Date(2026, 2, 17));
    }

    void pressOutsideStartsNoDrag_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::newRow("below") << QPoint(60, 105);
        QTest::newRow("bottom edge") << QPoint(60, 112);
        QTest::newRow("left edge") << QPoint(4, 40);
        QTest::newRow("above") << QPoint(60, 16);
    }
    void pressOutsideStartsNoDrag()
    {
        QFETCH(QPoint, press);
        QStringList log;
        LoggingCalendar calendar(&log);
        calendar.open();
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        const DateRef date = Date::create(2026, 2, 10);
        calendar.setCurrentDate(date);

        log.clear();
        QTest::mousePress(&calendar, Qt::LeftButton, {}, press);
        QTest::mouseMove(&calendar, centreOf({2, 3}));
        QTest::mouseRelease(&calendar, Qt::LeftButton, {}, centreOf({2, 3}));
        QVERIFY2(log.isEmpty(), qPrintable(log.join(u' ')));
        QCOMPARE(*date, Date(2026, 2, 10));
    }

    void mouseChoices()
    {
        MiniCalendar calendar;
        calendar.open();
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        int changes = 0;
        connect(&calendar, &MiniCalendar::DateChanged, this, [&changes] { ++changes; });
        // January 2026 starts on a Thursday: the 1st in row 0 column 4, the 31st in row 4 column 6.
        const DateRef date = Date::create(2026, 1, 31);
        calendar.setCurrentDate(date);
        changes = 0;

        // The highlighted day right after opening still counts as a choice.
        QTest::mouseClick(&calendar, Qt::LeftButton, {}, centreOf({4, 6}));
        QCOMPARE(changes, 1);
        QCOMPARE(calendar.lastMouseDay(), qint64(31));

        // A press just below the initials picks the day of row 0.
        QTest::mouseClick(&calendar, Qt::LeftButton, {}, QPoint(cellRect({0, 5}).center().x(), 18));
        QCOMPARE(changes, 2);
        QCOMPARE(*date, Date(2026, 1, 2));

        // 31 is chosen, then the month steps to 3 March: choosing 31 again is a new date
        // and must reach the owner, or the owner would show 3 March while holding 31 March.
        QTest::mouseClick(&calendar, Qt::LeftButton, {}, centreOf({4, 6}));
        calendar.MonthIncrease();
        QCOMPARE(*date, Date(2026, 3, 3));
        changes = 0;
        // March 2026 starts on a Sunday: the 31st is in row 4, column 2.
        QTest::mouseClick(&calendar, Qt::LeftButton, {}, centreOf({4, 2}));
        QCOMPARE(*date, Date(2026, 3, 31));
        QCOMPARE(changes, 1);
        QCOMPARE(pixelOfCell(calendar, {4, 2}), qRgb(0xC4, 0xE0, 0xFB));
    }

    void ignoresNullDates()
    {
        MiniCalendar calendar;
        calendar.open();
        const DateRef date = Date::create(2026, 4, 4);
        calendar.setCurrentDate(date);
        calendar.setCurrentDate(nullptr);
        QCOMPARE(calendar.CurrentDate().get(), date.get());
    }

    // The keyboard moves the day with the arrows (a week up or down), the month with
    // Page Up and Page Down and the year with Ctrl, carrying as the step operations do
    // and stopping where they stop; keys it has no use for go on to the owner.
    void keys_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("control");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("Right, 31 Dec")
            << QDate(2026, 12, 31) << int(Qt::Key_Right) << false << QDate(2027, 1, 1);
        QTest::newRow("Left, 1 Mar")
            << QDate(2026, 3, 1) << int(Qt::Key_Left) << false << QDate(2026, 2, 28);
        QTest::newRow("Down, 28 Feb")
            << QDate(2026, 2, 28) << int(Qt::Key_Down) << false << QDate(2026, 3, 7);
        QTest::newRow("Up, 3 Mar")
            << QDate(2026, 3, 3) << int(Qt::Key_Up) << false << QDate(2026, 2, 24);
        QTest::newRow("Page Down, 31 Jan")
            << QDate(2026, 1, 31) << int(Qt::Key_PageDown) << false << QDate(2026, 3, 3);
        QTest::newRow("Page Up, Jan")
            << QDate(2026, 1, 15) << int(Qt::Key_PageUp) << false << QDate(2025, 12, 15);
        QTest::newRow("Ctrl+Page Down, 29 Feb")
            << QDate(2024, 2, 29) << int(Qt::Key_PageDown) << true << QDate(2025, 3, 1);
        QTest::newRow("Ctrl+Page Up")
            << QDate(2026, 6, 15) << int(Qt::Key_PageUp) << true << QDate(2025, 6, 15);
        QTest::newRow("Down stops in 9999")
            << QDate(9999, 12, 28) << int(Qt::Key_Down) << false << QDate(9999, 12, 28);
        QTest::newRow("Ctrl+Page Up stops in year 1")
            << QDate(1, 6, 15) << int(Qt::Key_PageUp) << true << QDate(1, 6, 15);
        QTest::newRow("Return") << QDate(2026, 6, 15) << int(Qt::Key_Return) << false
                                << QDate(2026, 6, 15);
        QTest::newRow("a letter") << QDate(2026, 6, 15) << int(Qt::Key_A) << false
                                  << QDate(2026, 6, 15);
    }
    void keys()
    {
        QFETCH(QDate, start);
        QFETCH(int, key);
        QFETCH(bool, control);
        QFETCH(QDate, expected);
        MiniCalendar calendar;
        calendar.open();
        QCOMPARE(calendar.focusPolicy(), Qt::StrongFocus);
        const DateRef held = Date::create(start.year(), start.month(), start.day(), 18, 5, 7);
        calendar.setCurrentDate(held);
        int changes = 0;
        connect(&calendar, &MiniCalendar::DateChanged, this, [&changes] { ++changes; });

        QKeyEvent press(QEvent::KeyPress, key, control ? Qt::ControlModifier : Qt::NoModifier);
        QApplication::sendEvent(&calendar, &press);
        QCOMPARE(held->toQDate(), expected);
        QCOMPARE(changes, expected == start ? 0 : 1);
        QCOMPARE(press.isAccepted(), key != Qt::Key_Return && key != Qt::Key_A);
        QCOMPARE(calendar.CurrentDate().get(), held.get());
        QCOMPARE(held->toQTime(), QTime(18, 5, 7));
    }

    // The focus shows as a frame round the current day on screen; the rendered picture
    // stays as it was.
    void focusFrame()
    {
        MiniCalendar calendar;
        calendar.open();
        calendar.setCurrentDate(Date::create(2026, 3, 10)); // row 1, column 2
        calendar.show();
        QVERIFY(QTest::qWaitForWindowActive(&calendar));
        const QPoint edge = cellRect({1, 2}).topLeft() + QPoint(1, 1);
        calendar.clearFocus();
        QCOMPARE(calendar.grab().toImage().pixel(edge), qRgb(0xC4, 0xE0, 0xFB));
        calendar.setFocus();
        QVERIFY(calendar.hasFocus());
        const QRgb framed = calendar.grab().toImage().pixel(edge);
        QVERIFY(framed != qRgb(0xC4, 0xE0, 0xFB));
        QVERIFY(qBlue(framed) > qRed(framed) + 80);
        QCOMPARE(calendar.image().pixel(edge), qRgb(0xC4, 0xE0, 0xFB));
    }
};

QTEST_MAIN(tst_MiniCalendar)
#include "tst_MiniCalendar.moc"
