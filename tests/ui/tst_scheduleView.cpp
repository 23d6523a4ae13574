#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "ui/ColumnFit.h"
#include "ui/ScheduleCellDelegate.h"
#include "ui/ScheduleModel.h"
#include "ui/ScheduleView.h"

#include "GridTexts.h"
#include "RelaxedSchedule.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace rotamond;

class tst_ScheduleView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void modelFollowsTheGrid();
    void widestTextsBoundEveryCell_data();
    void widestTextsBoundEveryCell();
    void namedGamesFit_data();
    void namedGamesFit();
    void gradientLines_data();
    void gradientLines();
    void cellBevelAndClip();
    void textDarkOnADarkDesktop();
    void twoLineGames();
    void frozenPanesStayInView();
    void frozenPanesTakeClicksAndKeys();
    void headingEdgesResizeColumns();
    void restsShowInNoCell();
    void marksTintCells();
};

namespace {

// A schedule as the window makes it: 40 teams, 60 weeks, dated, with a time row.
void makeSchedule(ScheduleGrid &grid, const QStringList &names = {})
{
    ScheduleGenerator generator;
    ScheduleRequest request;
    request.txtNumTeams = u"40"_s;
    request.txtNumWeeks = u"60"_s;
    request.txtFirstWeek = u"1/5/2026"_s;
    request.txtInterval = u"45"_s;
    request.dtFirstStartTime = Date(2026, 3, 4, 18, 30, 0);
    request.names = TeamNames(names);
    QVERIFY(generator.cmdGo_Action(request, grid).status == ScheduleOutcome::Status::Created);
}

// The grid's view set up as the main window sets it up, 573 x 355 pixels, shown.
std::unique_ptr<ScheduleView> makeView(ScheduleModel &model)
{
    auto view = std::make_unique<ScheduleView>();
    view->setModel(&model);
    view->setItemDelegate(new ScheduleCellDelegate(view.get()));
    QFont font = view->font();
    font.setPointSize(12);
    view->setFont(font);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->verticalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setDefaultSectionSize(22);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setMinimumSectionSize(20);
    view->horizontalHeader()->setDefaultSectionSize(90);
    view->setColumnWidth(0, 100);
    view->resize(573, 355);
    view->show();
    return view;
}

} // namespace

// Every kind of change the generator and other callers make, under the model tester.
void tst_ScheduleView::modelFollowsTheGrid()
{
    ScheduleGrid grid;
    ScheduleModel model(&grid);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 1);
    QVERIFY(!model.headerData(0, Qt::Horizontal).isValid());

    ScheduleGenerator generator;
    ScheduleRequest request;
    request.txtNumTeams = u"6"_s;
    request.txtNumWeeks = u"7"_s;
    QCOMPARE(generator.cmdGo_Action(request, grid).status, ScheduleOutcome::Status::Created);
    QCOMPARE(model.rowCount(), 7);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), u"3"_s);
    QCOMPARE(model.data(model.index(1, 1)).toString(), u"4 - 6"_s);
    QCOMPARE(model.data(model.index(5, 2)).toString(), u"3 - 4"_s);
    QCOMPARE(model.data(model.index(5, 2), Qt::ToolTipRole).toString(), u"3 - 4"_s);
    QVERIFY(!model.data(model.index(0, 0), Qt::EditRole).isValid());
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    // A whole generation is one reset of the view, not one per row.
    QCOMPARE(resets.size(), 1);

    // A dated schedule with a time row and fewer columns.
    request.txtNumTeams = u"3"_s;
    request.txtNumWeeks = u"2"_s;
    request.txtFirstWeek = u"3/4/2026"_s;
    request.txtInterval = u"15"_s;
    request.dtFirstStartTime = Date(2026, 3, 4, 19, 0, 0);
    QCOMPARE(generator.cmdGo_Action(request, grid).status, ScheduleOutcome::Status::Created);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), u"Date"_s);
    QCOMPARE(model.data(model.index(0, 0)).toString(), QString());
    QCOMPARE(model.data(model.index(2, 0)).toString(), u"3/11/2026"_s);
    QCOMPARE(model.data(model.index(2, 2)).toString(), u"2 - 0"_s);

    // Changes outside a generation each reset the view.
    grid.setCell(1, 1, u"changed"_s);
    QCOMPARE(model.data(model.index(1, 1)).toString(), u"changed"_s);
    grid.setHasHeading(false);
    QVERIFY(!model.headerData(0, Qt::Horizontal).isValid());
    grid.DeleteAllRows();
    QCOMPARE(model.rowCount(), 0);
    grid.setColumnCount(5);
    grid.AddRow(u"first"_s);
    QCOMPARE(model.columnCount(), 5);
    QCOMPARE(model.data(model.index(0, 0)).toString(), u"first"_s);
    QCOMPARE(model.data(model.index(0, 4)).toString(), QString());
}

void tst_ScheduleView::widestTextsBoundEveryCell_data()
{
    QTest::addColumn<int>("teams");
    QTest::addColumn<int>("weeks");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("lastCell");

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("dates of forty years")
        << 2 << 2100 << u"1/5/2026"_s << QString() << us << u"3/29/2066"_s;
    QTest::newRow("dates of forty years, de_DE")
        << 2 << 2100 << u"05.01.2026"_s << QString() << QLocale(QLocale::German, QLocale::Germany)
        << u"29.03.2066"_s;
    // Up to the last day a schedule can show (a later one is refused at Create).
    QTest::newRow("up to 31 December 9999")
        << 2 << 3000 << u"7/10/9942"_s << QString() << us << u"12/31/9999"_s;
    QTest::newRow("byes and a time row")
        << 99 << 30 << u"1/5/2026"_s << u"50"_s << us << u"7/27/2026"_s;
    QTest::newRow("no weeks, time row") << 12 << 0 << QString() << u"7"_s << us << u"7:55 AM"_s;
}

// The widest texts come from the grid's structure and a sample of its rows, yet no
// cell of any column is wider than what they measure.
void tst_ScheduleView::widestTextsBoundEveryCell()
{
    QFETCH(int, teams);
    QFETCH(int, weeks);
    QFETCH(QString, start);
    QFETCH(QString, interval);
    QFETCH(QLocale, locale);
    QFETCH(QString, lastCell);
    QLocale::setDefault(locale);
    const auto restore = qScopeGuard(
        [] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });

    ScheduleGrid grid;
    ScheduleModel model(&grid);
    ScheduleGenerator generator;
    ScheduleRequest request;
    request.txtNumTeams = QString::number(teams);
    request.txtNumWeeks = QString::number(weeks);
    request.txtFirstWeek = start;
    request.txtInterval = interval;
    request.dtFirstStartTime = Date(2026, 3, 4, 7, 55, 0);
    QCOMPARE(generator.cmdGo_Action(request, grid).status, ScheduleOutcome::Status::Created);

    QTableView view;
    QFont font = view.font();
    font.setPointSize(12);
    view.setFont(font);
    ColumnFit fit(view);
    const QFontMetrics metrics(font);
    const int margins = 2 * ColumnFit::textMargin(view);
    for (int c = 0; c < grid.ColumnCount(); ++c) {
        const int width = fit.widthFor(model.widestTexts(c));
        for (qint64 r = 0; r < grid.RowCount(); ++r) {
            const QString text = grid.Cell(r, c);
            if (metrics.horizontalAdvance(text) + margins > width)
                QFAIL(qPrintable(u"\"%1\" (row %2, column %3) is wider than %4 pixels"_s.arg(text)
                                     .arg(r)
                                     .arg(c)
                                     .arg(width)));
        }
    }
    QCOMPARE(grid.Cell(grid.LastIndex(), 0), lastCell);
}

void tst_ScheduleView::namedGamesFit_data()
{
    QTest::addColumn<int>("teams");
    QTest::addColumn<QStringList>("names");

    const QStringList mixed{u"W"_s,
                            u"Łódź Wanderers 🦁"_s,
                            u"獅子足球俱乐部"_s,
                            u"الأسود الرياضي"_s,
                            u"=HYPERLINK(\"x\")"_s,
                            QString(),
                            u"\"Q\", Ltd <b>"_s};
    QTest::newRow("seven named, a bye") << 7 << mixed;
    QTest::newRow("three of forty named, numbers beyond") << 40 << mixed.mid(0, 3);
    QTest::newRow("one short name") << 12 << QStringList{u"A"_s};
    QStringList many;
    for (int team = 1; team <= 9998; ++team)
        many.append(u"Team %1"_s.arg(team));
    many[4999] = u"Łódź Wanderers Football Club 🦁"_s;
    QTest::newRow("9998 named, the widest in the middle") << 9998 << many;
}

// With team names a game column is as wide as the widest team's label paired with
// itself, measured from the names alone: every game as the names show it fits.
void tst_ScheduleView::namedGamesFit()
{
    QFETCH(int, teams);
    QFETCH(QStringList, names);

    ScheduleGrid grid;
    ScheduleModel model(&grid);
    ScheduleGenerator generator;
    ScheduleRequest request;
    request.txtNumTeams = QString::number(teams);
    request.txtNumWeeks = u"3"_s;
    request.txtFirstWeek = u"1/5/2026"_s;
    QCOMPARE(generator.cmdGo_Action(request, grid).status, ScheduleOutcome::Status::Created);

    QTableView view;
    QFont font = view.font();
    font.setPointSize(12);
    view.setFont(font);
    const int unnamedWidth = ColumnFit(view).columnWidth(model, 1);

    ScheduleLeague league = grid.league();
    league.names = TeamNames(names);
    grid.beginUpdate();
    grid.setLeague(league);
    grid.endUpdate();

    ColumnFit fit(view);
    QVERIFY(!model.holdsGames(0));
    QVERIFY(model.holdsGames(1));
    const QFontMetrics metrics(font);
    const int margins = 2 * ColumnFit::textMargin(view);
    int widest = 0;
    for (qint64 r = 0; r < grid.RowCount(); ++r) {
        const QStringList named = testing::namedCells(grid, r);
        for (int c = 0; c < grid.ColumnCount(); ++c) {
            const int width = fit.columnWidth(model, c);
            for (const QString &text : {named.at(c), grid.Cell(r, c)}) {
                const int needed = metrics.horizontalAdvance(text) + margins;
                widest = std::max(widest, c > 0 ? needed : 0);
                if (needed > width)
                    QFAIL(
                        qPrintable(u"\"%1\" (row %2, column %3) is wider than %4 pixels"_s.arg(text)
                                       .arg(r)
                                       .arg(c)
                                       .arg(width)));
            }
        }
    }
    // Not far beyond the widest game (the widest name meets the second widest there).
    QVERIFY(fit.columnWidth(model, 1) <= std::max(2 * widest, unnamedWidth));
}

void tst_ScheduleView::gradientLines_data()
{
    QTest::addColumn<qint64>("row");
    QTest::addColumn<int>("line");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("even top") << qint64(0) << 0 << QColor(253, 254, 255);
    QTest::newRow("even 1") << qint64(0) << 1 << QColor(251, 252, 253);
    QTest::newRow("even 11") << qint64(2) << 11 << QColor(241, 242, 243);
    QTest::newRow("even 21") << qint64(4) << 21 << QColor(231, 232, 233);
    QTest::newRow("even bottom") << qint64(0) << 22 << QColor(230, 231, 232);
    QTest::newRow("odd top") << qint64(1) << 0 << QColor(245, 230, 160);
    QTest::newRow("odd 1") << qint64(1) << 1 << QColor(244, 229, 159);
    QTest::newRow("odd 11") << qint64(3) << 11 << QColor(235, 220, 150);
    QTest::newRow("odd 21") << qint64(5) << 21 << QColor(226, 211, 141);
    QTest::newRow("odd bottom") << qint64(1) << 22 << QColor(226, 211, 141);
}

void tst_ScheduleView::gradientLines()
{
    QFETCH(qint64, row);
    QFETCH(int, line);
    QFETCH(QColor, colour);
    QCOMPARE(gradientLineColour(cellScheme(row), line, 22.0), colour);
}

// Paints row 0 into the middle band of an image through the delegate and reads pixels:
// the bevel, the gradient between, and nothing outside the cell.
void tst_ScheduleView::cellBevelAndClip()
{
    const QRgb untouched = qRgb(1, 2, 3);
    const auto paintRow = [&](int row) {
        QImage image(100, 66, QImage::Format_RGB32);
        image.fill(untouched);
        ScheduleGrid grid;
        grid.AddRow(u""_s);
        grid.AddRow(u""_s);
        ScheduleModel model(&grid);
        ScheduleCellDelegate delegate;
        QStyleOptionViewItem option;
        option.rect = QRect(0, 22, 100, 22);
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(row, 0));
        return image;
    };

    for (int row : {0, 1}) {
        const QImage image = paintRow(row);
        const CellScheme &scheme = cellScheme(row);
        QCOMPARE(QColor(image.pixel(50, 22)), scheme.light); // top
        QCOMPARE(QColor(image.pixel(0, 33)), scheme.light);  // left
        QCOMPARE(QColor(image.pixel(0, 43)), scheme.light);  // left wins the corner
        QCOMPARE(QColor(image.pixel(50, 43)), scheme.dark);  // bottom
        QCOMPARE(QColor(image.pixel(99, 33)), scheme.dark);  // right
        QCOMPARE(QColor(image.pixel(99, 22)), scheme.light); // top wins the corner
        QCOMPARE(QColor(image.pixel(50, 33)), gradientLineColour(scheme, 11, 22));
        QCOMPARE(QColor(image.pixel(1, 23)), gradientLineColour(scheme, 1, 22));
        for (int x : {0, 50, 99}) {
            QCOMPARE(image.pixel(x, 21), untouched);
            QCOMPARE(image.pixel(x, 44), untouched);
        }
    }

    // Rows past the data keep the view's own background.
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(untouched);
    QPainter painter(&image);
    QVERIFY(!ScheduleCellDelegate::SSDBGrid1_CellBackgroundPaint(painter, 10, 10, 3, 0, 3));
    painter.end();
    QCOMPARE(image.pixel(5, 5), untouched);
}

// A dark desktop palette has light text, which would vanish on the light cells.
void tst_ScheduleView::textDarkOnADarkDesktop()
{
    ScheduleGrid grid;
    grid.AddRow(u"88 - 88"_s);
    ScheduleModel model(&grid);
    ScheduleCellDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 100, 22);
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    option.palette.setColor(QPalette::Text, Qt::white);
    option.palette.setColor(QPalette::Base, Qt::black);
    QImage image(100, 22, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
    }
    int darkest = 255;
    for (int y = 2; y < 20; ++y)
        for (int x = 2; x < 98; ++x)
            darkest = qMin(darkest, qGray(image.pixel(x, y)));
    QVERIFY2(darkest < 100, qPrintable(QString::number(darkest)));
}

// With names whose games are too wide for one line, a game shows its home team above
// its away team; cells that are not games keep their one line.
void tst_ScheduleView::twoLineGames()
{
    ScheduleGrid grid;
    makeSchedule(grid, {u"Saint-Rémy Athletic"_s, u"Smith, Jones & Co"_s});
    ScheduleModel model(&grid);
    const QModelIndex game = model.index(1, 1);
    const QStringList teams = model.data(game, ScheduleModel::TeamsRole).toStringList();
    QCOMPARE(teams.size(), 2);
    QCOMPARE(teams.join(u" - "_s), model.data(game).toString());
    QVERIFY(!model.data(model.index(1, 0), ScheduleModel::TeamsRole).isValid()); // a date
    QVERIFY(!model.data(model.index(0, 1), ScheduleModel::TeamsRole).isValid()); // a time

    const auto view = makeView(model);
    QCOMPARE(view->gameLines(), 1);
    view->setGameLines(2);
    QCOMPARE(view->gameLines(), 2);
    QVERIFY(view->rowHeight(5) >= 2 * view->fontMetrics().lineSpacing());
    QCOMPARE(view->rowHeight(0), view->rowHeight(5));

    // Dark text in both halves of a game's cell, in the top half alone of a date's.
    const QImage image = view->viewport()->grab().toImage();
    const int h = view->rowHeight(1);
    const auto inks = [&](int column, int top, int bottom) {
        const int left = view->columnViewportPosition(column);
        for (int y = top; y < bottom; ++y) {
            for (int x = left + 2; x < left + view->columnWidth(column) - 2; ++x) {
                if (qGray(image.pixel(x, y)) < 100)
                    return true;
            }
        }
        return false;
    };
    QVERIFY(inks(1, h + 2, h + h / 2 - 2));
    QVERIFY(inks(1, h + h / 2 + 2, 2 * h - 2));
    QVERIFY(inks(0, h + h / 2 - 6, h + h / 2 + 6));
    QVERIFY(!inks(0, h + 2, h + 5) && !inks(0, 2 * h - 5, 2 * h - 2));

    view->setGameLines(1);
    QCOMPARE(view->rowHeight(5), 22);
}

// Frozen, the time row stays at the top while the view scrolls down and the Date column
// at the left while it scrolls sideways, their pixels the same as before the scroll;
// unscrolled, the view looks just as it does unfrozen.
void tst_ScheduleView::frozenPanesStayInView()
{
    ScheduleGrid grid;
    makeSchedule(grid);
    ScheduleModel model(&grid);
    const auto view = makeView(model);
    QVERIFY(model.hasTimeRow() && model.hasDateColumn());
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    const auto shot = [&] { return view->viewport()->grab().toImage(); };
    const auto heading = [&] { return view->horizontalHeader()->viewport()->grab().toImage(); };

    const QImage plain = shot();
    const QImage plainHeading = heading();
    view->setFrozen(true, true);
    QCOMPARE(shot(), plain);
    QCOMPARE(heading(), plainHeading);

    const QRect rowPane = view->frozenRowRect();
    const QRect columnPane = view->frozenColumnRect();
    QCOMPARE(rowPane, QRect(0, 0, view->viewport()->width(), 22));
    QCOMPARE(columnPane, QRect(0, 0, 100, view->viewport()->height()));
    const QRect dateHeading(0, 0, 100, plainHeading.height());

    // Sideways: the dates and their heading stay; the times scroll as they did.
    view->horizontalScrollBar()->setValue(700);
    QImage scrolled = shot();
    QCOMPARE(scrolled.copy(columnPane), plain.copy(columnPane));
    QCOMPARE(heading().copy(dateHeading), plainHeading.copy(dateHeading));
    QVERIFY(scrolled.copy(rowPane) != plain.copy(rowPane));
    QCOMPARE(view->indexAt(QPoint(50, 11)), model.index(0, 0));
    QCOMPARE(view->indexAt(QPoint(50, 22 * 3 + 11)), model.index(3, 0));
    QCOMPARE(view->indexAt(QPoint(300, 11)), model.index(0, view->columnAt(300)));
    QVERIFY(view->columnAt(300) > 3);

    // Down: the time row stays; the dates scroll.
    view->horizontalScrollBar()->setValue(0);
    view->verticalScrollBar()->setValue(20);
    scrolled = shot();
    QCOMPARE(scrolled.copy(rowPane), plain.copy(rowPane));
    QVERIFY(scrolled.copy(columnPane) != plain.copy(columnPane));
    QCOMPARE(view->indexAt(QPoint(300, 11)), model.index(0, view->columnAt(300)));
    QCOMPARE(view->indexAt(QPoint(50, 22 + 11)), model.index(21, 0));
    QCOMPARE(view->visualRect(model.index(0, 2)).top(), 0);

    // Both ways: the corner holds the time row's date cell.
    view->horizontalScrollBar()->setValue(700);
    scrolled = shot();
    const QRect corner(0, 0, 100, 22);
    QCOMPARE(scrolled.copy(corner), plain.copy(corner));
    QCOMPARE(view->indexAt(QPoint(5, 5)), model.index(0, 0));
    QCOMPARE(view->visualRect(model.index(0, 0)), corner);
}

// A click on a frozen cell selects its row; a row or column moved to by the keyboard or
// by scrollTo comes to rest clear of the frozen panes.
void tst_ScheduleView::frozenPanesTakeClicksAndKeys()
{
    ScheduleGrid grid;
    makeSchedule(grid);
    ScheduleModel model(&grid);
    const auto view = makeView(model);
    view->setFrozen(true, true);
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    view->verticalScrollBar()->setValue(30);
    view->horizontalScrollBar()->setValue(500);

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(300, 11));
    QCOMPARE(view->selectionModel()->selectedRows().value(0).row(), 0);
    QCOMPARE(view->verticalScrollBar()->value(), 30);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(50, 22 * 4 + 11));
    QCOMPARE(view->selectionModel()->selectedRows().value(0).row(), 34);
    QCOMPARE(view->horizontalScrollBar()->value(), 500);

    for (const QAbstractItemView::ScrollHint hint :
         {QAbstractItemView::EnsureVisible, QAbstractItemView::PositionAtTop}) {
        view->verticalScrollBar()->setValue(40);
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
        view->scrollTo(model.index(25, 2), hint);
        QVERIFY(view->rowViewportPosition(25) >= 22);
        QVERIFY(view->columnViewportPosition(2) >= 100);
    }

    // Up, row by row from below: each row in turn shows under the time row.
    view->setFocus();
    view->setCurrentIndex(model.index(30, 3));
    for (int row = 29; row >= 1; --row) {
        QTest::keyClick(view.get(), Qt::Key_Up);
        QCOMPARE(view->currentIndex().row(), row);
        QCOMPARE(view->rowViewportPosition(row) >= 22, true);
    }
    QTest::keyClick(view.get(), Qt::Key_Up);
    QCOMPARE(view->currentIndex().row(), 0);
    QCOMPARE(view->verticalScrollBar()->value(), 0);
}

// Dragging a heading's right edge resizes its column, the frozen Date column's too
// while the others are scrolled beneath it.
void tst_ScheduleView::headingEdgesResizeColumns()
{
    ScheduleGrid grid;
    makeSchedule(grid);
    ScheduleModel model(&grid);
    const auto view = makeView(model);
    view->setFrozen(true, true);
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QWidget *heading = view->horizontalHeader()->viewport();
    const auto drag = [&](int x, int by) {
        const int y = heading->height() / 2;
        QTest::mousePress(heading, Qt::LeftButton, {}, QPoint(x, y));
        QTest::mouseMove(heading, QPoint(x + by / 2, y));
        QTest::mouseMove(heading, QPoint(x + by, y));
        QTest::mouseRelease(heading, Qt::LeftButton, {}, QPoint(x + by, y));
    };

    drag(100 + 90 + 90 - 1, 40);
    QCOMPARE(view->columnWidth(2), 130);
    QCOMPARE(view->columnWidth(1), 90);

    view->horizontalScrollBar()->setValue(400);
    drag(100 - 1, 30);
    QCOMPARE(view->columnWidth(0), 130);
    QCOMPARE(view->frozenColumnRect().width(), 130);
    QCOMPARE(view->horizontalScrollBar()->value(), 400);
    drag(130 - 1, -200);
    QCOMPARE(view->columnWidth(0), 20);
}

QTEST_MAIN(tst_ScheduleView)
// A schedule made from requirements: a week that holds fewer games shows its games
// alone, a resting team in no cell; the exports' byes are the grid's cells still.
void tst_ScheduleView::restsShowInNoCell()
{
    ScheduleGrid grid;
    testing::fillRelaxed(grid, true, {u"Lions"_s, u"Tigers"_s, u"Bears"_s, u"Wolves"_s});
    ScheduleModel model(&grid);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Week 2 (row 2, after the time row): Lions - Bears, then Tigers and Wolves resting.
    QCOMPARE(model.data(model.index(2, 1)).toString(), u"Lions - Bears"_s);
    QCOMPARE(model.data(model.index(2, 1), ScheduleModel::TeamsRole).toStringList(),
             (QStringList{u"Lions"_s, u"Bears"_s}));
    for (const int column : {2, 3, 4}) {
        for (const int role :
             {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(ScheduleModel::TeamsRole)})
            QVERIFY(model.data(model.index(2, column), role).toString().isEmpty());
    }
    QCOMPARE(grid.Cell(2, 2), u"Tigers - Bye"_s);
    QVERIFY(grid.Cell(2, 4).isEmpty());

    // A generation's bye of an odd count still shows.
    ScheduleGenerator generator;
    ScheduleRequest request;
    request.txtNumTeams = u"3"_s;
    request.txtNumWeeks = u"3"_s;
    ScheduleGrid odd;
    QVERIFY(generator.cmdGo_Action(request, odd).status == ScheduleOutcome::Status::Created);
    ScheduleModel oddModel(&odd);
    QStringList shown;
    for (int column = 0; column < odd.ColumnCount(); ++column)
        shown.append(oddModel.data(oddModel.index(0, column)).toString());
    QVERIFY2(shown.join(u' ').contains(u" - 0"_s), qPrintable(shown.join(u' ')));
}

// Marked cells are tinted over their background, strong ones differently; the view
// scrolls to the first strong one; the marks go when cleared and when the grid changes.
void tst_ScheduleView::marksTintCells()
{
    ScheduleGrid grid;
    makeSchedule(grid);
    ScheduleModel model(&grid);
    const auto view = makeView(model);
    const auto colourAt = [&](int row, int column) {
        const QImage image = view->viewport()->grab().toImage();
        const QRect rect = view->visualRect(model.index(row, column));
        return QColor(image.pixel(rect.center().x(), rect.top() + 3));
    };
    const QColor plain = colourAt(3, 2);
    view->markCells({{3, 2}}, {{3, 3}, {3, 2}});
    QCOMPARE(view->markAt(3, 2), ScheduleView::Mark::Strong);
    QCOMPARE(view->markAt(3, 3), ScheduleView::Mark::Named);
    QCOMPARE(view->markAt(3, 4), ScheduleView::Mark::None);
    const QColor strong = colourAt(3, 2);
    const QColor named = colourAt(3, 3);
    QVERIFY(strong != plain && named != plain && strong != named);
    QCOMPARE(colourAt(3, 4), plain);

    view->clearMarks();
    QVERIFY(!view->hasMarks());
    QCOMPARE(colourAt(3, 2), plain);

    // A strong mark far down is brought into view.
    QCOMPARE(view->verticalScrollBar()->value(), 0);
    view->markCells({{55, 5}}, {{2, 1}});
    QVERIFY(view->verticalScrollBar()->value() > 0);
    QVERIFY(view->viewport()->rect().intersects(view->visualRect(model.index(55, 5))));

    makeSchedule(grid);
    QVERIFY(!view->hasMarks());
}

#include "tst_scheduleView.moc"
