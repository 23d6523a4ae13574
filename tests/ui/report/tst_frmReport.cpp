#include "LeagueRoundRows.h"
#include "RelaxedSchedule.h"
#include "ScriptedDialogs.h"
#include "generator/GridRows.h"
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "report/FairnessReport.h"
#include "report/RequirementsReport.h"
#include "ui/report/FairnessReportModel.h"
#include "ui/report/HeatMap.h"
#include "ui/report/frmReport.h"

#include <QAbstractItemModelTester>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <memory>

using namespace rotamond;

namespace {

const QStringList kNames{QStringLiteral("Lions"),
                         QStringLiteral("Tigers"),
                         QStringLiteral("Bears"),
                         QStringLiteral("Wolves"),
                         QStringLiteral("Eagles"),
                         QStringLiteral("Hawks"),
                         QStringLiteral("Sharks"),
                         QStringLiteral("Foxes, North"),
                         QStringLiteral("<b>Owls</b>"),
                         QStringLiteral("Falcons"),
                         QString(),
                         QStringLiteral("Ravens")};

// Twelve named teams for two cycles, as the window makes them.
void makeGrid(ScheduleGrid &grid)
{
    ScheduleRequest r;
    r.txtNumTeams = QStringLiteral("12");
    r.txtNumWeeks = QStringLiteral("22");
    r.names = TeamNames(kNames);
    ScheduleGenerator generator;
    QCOMPARE(generator.cmdGo_Action(r, grid).status, ScheduleOutcome::Status::Created);
}

std::shared_ptr<const FairnessReport> reportOf(ScheduleRows &&rows)
{
    return std::make_shared<const FairnessReport>(rows);
}

} // namespace

class tst_frmReport : public QObject
{
    Q_OBJECT

private slots:
    void showsTheScheduleOnScreen();
    void heatMapColours();
    void heatMapAveragesBigLeagues();
    void heatMapLabels();
    void heatMapLabelsThinOut();
    void sortsAndCloses();
    void requirementsMarkTheGrid();

private:
    void checkWindow(frmReport *window);
};

// Opened for a grid: the title, the summary, the table's figures and names, the map.
// The circle method keeps team 1 in the first slot and on the left every week.
void tst_frmReport::showsTheScheduleOnScreen()
{
    ScheduleGrid grid;
    makeGrid(grid);
    testing::ScriptedDialogs dialogs;
    bool checked = false;
    dialogs.onModal = [&](QDialog *dialog) {
        if (auto *window = qobject_cast<frmReport *>(dialog)) {
            checkWindow(window);
            checked = true;
        }
        return 0;
    };
    frmReport::showFor(nullptr, grid);
    QVERIFY(checked);
    QCOMPARE(dialogs.modalTitles, QStringList{QStringLiteral("Fairness Report")});
}

void tst_frmReport::checkWindow(frmReport *window)
{
    QCOMPARE(window->windowTitle(), QStringLiteral("Fairness Report"));
    const QStringList summary = window->report().summaryLines();
    QCOMPARE(summary.size(), 4);
    QCOMPARE(summary[0], QStringLiteral("Games: every team plays 22 (best possible: equal)"));
    QVERIFY2(summary[2].endsWith(u"(fewest possible with mirrored cycles: 30)"),
             qPrintable(summary[2]));
    QCOMPARE(summary[3], QStringLiteral("Time slots: every team within 22 games (best "
                                        "possible: within 1)"));
    for (const FairnessMeasure &measure : window->report().summary()) {
        QVERIFY(
            window->lblSummary->text().contains(QStringLiteral("<b>%1:</b>").arg(measure.label)));
        QVERIFY(window->lblSummary->text().contains(measure.text));
    }

    const QAbstractItemModel *table = window->tblTeams->model();
    QCOMPARE(table->rowCount(), 12);
    QCOMPARE(table->columnCount(), 7 + 6);
    const auto cell = [table](int row, int column) {
        return table->index(row, column).data().toString();
    };
    QCOMPARE(table->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Breaks"));
    QCOMPARE(table->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Slot 1"));
    const QStringList teamOne{QStringLiteral("1"),  QStringLiteral("Lions"), QStringLiteral("22"),
                              QStringLiteral("0"),  QStringLiteral("22"),    QStringLiteral("0"),
                              QStringLiteral("21"), QStringLiteral("22"),    QStringLiteral("0")};
    for (int column = 0; column < teamOne.size(); ++column)
        QCOMPARE(cell(0, column), teamOne[column]);
    QCOMPARE(cell(7, 1), QStringLiteral("Foxes, North"));
    QCOMPARE(cell(8, 1), QStringLiteral("<b>Owls</b>"));
    QCOMPARE(cell(10, 1), QString());
    // Every row adds up: home and away make the games, the slots hold them all.
    for (int row = 0; row < 12; ++row) {
        QCOMPARE(cell(row, 4).toInt() + cell(row, 5).toInt(), 22);
        int inSlots = 0;
        for (int slot = 0; slot < 6; ++slot)
            inSlots += cell(row, 7 + slot).toInt();
        QCOMPARE(inSlots, 22);
    }

    const QImage &map = window->HeatMap1->image();
    QCOMPARE(map.size(), QSize(6, 12));
    QCOMPARE(map.pixel(0, 0), QColor(0x25, 0x34, 0x94).rgb()); // 22 of 22: the darkest
    QCOMPARE(map.pixel(1, 0), QColor(0xff, 0xff, 0xcc).rgb()); // none: the palest
    QVERIFY(window->lblBlock->isHidden());
    const QRect area = window->HeatMap1->mapArea();
    QVERIFY(area.width() > 0 && area.height() > 0);
    QCOMPARE(window->HeatMap1->tipAt(area.topLeft()),
             QStringLiteral("Team 1 (Lions), slot 1: 22 games"));
    QCOMPARE(window->HeatMap1->tipAt(area.bottomRight()).left(8), QStringLiteral("Team 12 "));
    QVERIFY(window->HeatMap1->tipAt(QPoint(0, 0)).isEmpty());
}

// Colours follow the games in the slot on a scale up to the most any team plays there.
void tst_frmReport::heatMapColours()
{
    testing::LeagueRoundRows rows(8, {true, false}, 7);
    const FairnessReport report(rows);
    QCOMPARE(report.mostGamesInSlot(), 2);
    const QImage map = HeatMap::image(report);
    QCOMPARE(map.size(), QSize(4, 8));
    for (qint64 team = 1; team <= 8; ++team) {
        for (qint64 slot = 0; slot < 4; ++slot) {
            QCOMPARE(map.pixel(int(slot), int(team - 1)),
                     HeatMap::colour(double(report.gamesInSlot(team, slot)), 2).rgb());
        }
    }
    QCOMPARE(HeatMap::colour(1, 2), QColor(0x41, 0xb6, 0xc4)); // halfway: the middle stop
    QCOMPARE(HeatMap::colour(5, 2), HeatMap::colour(2, 2));    // beyond the top: the top
    QCOMPARE(HeatMap::colour(3, 0), HeatMap::colour(0, 1));    // no games at all: the palest
}

// A league bigger than the picture is averaged into blocks of teams and slots.
void tst_frmReport::heatMapAveragesBigLeagues()
{
    ScheduleGrid grid;
    makeGrid(grid);
    const auto report = reportOf(GridRows(grid));
    const QImage map = HeatMap::image(*report, 3, 6);
    QCOMPARE(map.size(), QSize(3, 6));
    const HeatMap::Block block = HeatMap::blockOf(*report, map);
    QCOMPARE(block.teamsPerPoint, 2);
    QCOMPARE(block.slotsPerPoint, 2);
    // Teams 1 and 2 in slots 1 and 2.
    double sum = 0;
    for (qint64 team : {1, 2})
        for (qint64 slot : {0, 1})
            sum += double(report->gamesInSlot(team, slot));
    QCOMPARE(map.pixel(0, 0), HeatMap::colour(sum / 4, report->mostGamesInSlot()).rgb());

    frmReport window(report);
    QCOMPARE(window.HeatMap1->image().size(), QSize(6, 12));
    // An empty grid (no generation yet) opens as an empty report.
    ScheduleGrid empty;
    frmReport none(reportOf(GridRows(empty)));
    QVERIFY(none.HeatMap1->image().isNull());
    QCOMPARE(none.tblTeams->model()->rowCount(), 0);
    // Ten thousand teams would not fit in a picture of a screen's size.
    testing::LeagueRoundRows big(2100, {}, 3);
    const auto wide = reportOf(std::move(big));
    const QImage bigMap = HeatMap::image(*wide);
    QCOMPARE(bigMap.size(), QSize(1024, 1024));
    frmReport bigWindow(wide);
    QVERIFY(!bigWindow.lblBlock->isHidden());
    QCOMPARE(bigWindow.lblBlock->text(),
             QStringLiteral("Each point averages up to 3 teams by 2 slots; the tooltip shows "
                            "each team."));
}

namespace {

// Labels stay inside the view and clear of each other, in order down or across.
void checkApart(const QList<HeatMap::Label> &labels, const QWidget &view, bool across)
{
    for (qsizetype i = 0; i < labels.size(); ++i) {
        QVERIFY(view.rect().contains(labels[i].rect));
        if (i > 0) {
            const QRect &before = labels[i - 1].rect, &rect = labels[i].rect;
            QVERIFY(labels[i].index > labels[i - 1].index);
            QVERIFY(across ? rect.left() > before.right() : rect.top() > before.bottom());
        }
    }
}

} // namespace

// A small named league with a time row: every row has its team's name (the unnamed
// team its number), every column its start time, and the row under the pointer is
// named beside it.
void tst_frmReport::heatMapLabels()
{
    TeamNames names({QStringLiteral("Lions"), QStringLiteral("Tigers"), QString(),
                     QStringLiteral("<b>Owls</b>"), QStringLiteral("Bears"),
                     QStringLiteral("Saint-Rémy Athletic Club of the Northern Valley")});
    testing::LeagueRoundRows rows(6, {}, 5, names, true);
    HeatMapView view(reportOf(std::move(rows)));
    view.resize(560, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QList<HeatMap::Label> teams = view.teamLabels();
    QCOMPARE(teams.size(), 6);
    checkApart(teams, view, false);
    const QRect map = view.mapArea();
    for (const HeatMap::Label &label : teams) {
        // Beside its own row: the row's middle lies within the label.
        const int middle = map.top() + int((2 * label.index - 1) * map.height() / 12);
        QVERIFY(label.rect.top() <= middle && middle <= label.rect.bottom());
        QVERIFY(label.rect.right() < map.left());
    }
    QCOMPARE(teams[0].text, QStringLiteral("Lions"));
    QCOMPARE(teams[2].text, QStringLiteral("3"));
    QCOMPARE(teams[3].text, QStringLiteral("<b>Owls</b>"));
    // A name too long for a third of the view is cut short.
    QVERIFY(teams[5].text.endsWith(QChar(0x2026)));
    QVERIFY(teams[5].rect.width() <= view.width() / 3);

    const QList<HeatMap::Label> columns = view.slotLabels();
    checkApart(columns, view, true);
    QCOMPARE(columns.size(), 3);
    for (qsizetype s = 0; s < columns.size(); ++s) {
        QCOMPARE(columns[s].index, s);
        QCOMPARE(columns[s].text, QStringLiteral("7:0%1 PM").arg(s));
        QVERIFY(columns[s].rect.bottom() < map.top());
    }

    // Columns a little narrower than the times: a smaller type keeps them across.
    const int timeWidth = QFontMetrics(view.font()).horizontalAdvance(QStringLiteral("7:00 PM"));
    HeatMapView narrow(view.report());
    narrow.resize(timeWidth * 9 / 2, 300); // a third for the names, a column each
    QVERIFY(!narrow.slotLabelsUpright());
    QVERIFY(narrow.slotFont().pointSizeF() < narrow.font().pointSizeF());
    QCOMPARE(narrow.slotLabels().size(), 3);
    checkApart(narrow.slotLabels(), narrow, true);

    // Pointing at team 2's row in the left half names it at the right.
    QCOMPARE(view.hoveredTeam(), 0);
    const QPoint onTigers(map.left() + 5, map.top() + map.height() * 3 / 12);
    QTest::mouseMove(&view, onTigers);
    QTRY_COMPARE(view.hoveredTeam(), 2);
    const HeatMap::Label hover = view.hoverLabel();
    QCOMPARE(hover.text, QStringLiteral("2 Tigers"));
    QCOMPARE(hover.rect.right(), view.width() - 1);
    QVERIFY(!hover.rect.contains(onTigers));
    QVERIFY(view.tipAt(onTigers).startsWith(QStringLiteral("Team 2 (Tigers), slot 1 (7:00 PM): ")));
    QTest::mouseMove(&view, QPoint(map.right() - 2, map.top() + map.height() * 5 / 12));
    QTRY_COMPARE(view.hoveredTeam(), 3);
    QCOMPARE(view.hoverLabel().text, QStringLiteral("Team 3"));
    QCOMPARE(view.hoverLabel().rect.left(), 0);
}

// Rows too short for names: a smaller type while a line still fits each, then labels
// every so many teams by number, which a thousand teams keep readable; the slots are
// numbered without a time row.
void tst_frmReport::heatMapLabelsThinOut()
{
    QStringList many;
    for (int team = 1; team <= 40; ++team)
        many.append(QStringLiteral("Team name %1").arg(team));
    testing::LeagueRoundRows forty(40, {}, 3, TeamNames(many));
    HeatMapView named(reportOf(std::move(forty)));
    named.resize(400, 40 * QFontMetrics(named.font()).height());
    const QList<HeatMap::Label> small = named.teamLabels();
    QCOMPARE(small.size(), 40);
    QVERIFY(named.teamFont().pointSizeF() < named.font().pointSizeF());
    QCOMPARE(small[39].text, QStringLiteral("Team name 40"));
    checkApart(small, named, false);
    // Twenty slot numbers too wide for their columns side by side stand upright, each
    // over its column.
    QVERIFY(named.slotLabelsUpright());
    const QList<HeatMap::Label> upright = named.slotLabels();
    QCOMPARE(upright.size(), 20);
    checkApart(upright, named, true);
    const double column = named.mapArea().width() / 20.0;
    for (const HeatMap::Label &label : upright) {
        const double middle = named.mapArea().left() + (double(label.index) + 0.5) * column;
        QVERIFY(label.rect.left() <= middle && middle <= label.rect.right() + 1);
        QVERIFY(label.rect.height()
                >= QFontMetrics(named.slotFont()).horizontalAdvance(label.text));
    }

    testing::LeagueRoundRows thousand(1000, {}, 3);
    HeatMapView big(reportOf(std::move(thousand)));
    big.resize(420, 600);
    big.show();
    QVERIFY(QTest::qWaitForWindowExposed(&big));
    const QList<HeatMap::Label> teams = big.teamLabels();
    checkApart(teams, big, false);
    QVERIFY(teams.size() >= 10 && teams.size() < 100);
    QCOMPARE(teams.first().text, QStringLiteral("1"));
    QCOMPARE(teams.last().text, QStringLiteral("1000"));
    const QRect map = big.mapArea();
    for (const HeatMap::Label &label : teams) {
        QCOMPARE(label.text, QString::number(label.index));
        const int middle = map.top() + int((2 * label.index - 1) * map.height() / 2000);
        QVERIFY(std::abs(label.rect.center().y() - middle) <= label.rect.height());
    }

    const QList<HeatMap::Label> columns = big.slotLabels();
    checkApart(columns, big, true);
    QCOMPARE(columns.first().text, QStringLiteral("1"));
    QCOMPARE(columns.last().text, QStringLiteral("500"));
    for (const HeatMap::Label &label : columns)
        QCOMPARE(label.text, QString::number(label.index + 1));

    // A row under a pixel high: the pointer still names its team.
    const QPoint point(map.left() + map.width() * 3 / 4, map.top() + map.height() / 3);
    const qint64 expected = 1 + qint64(point.y() - map.top()) * 1000 / map.height();
    QTest::mouseMove(&big, point);
    QTRY_COMPARE(big.hoveredTeam(), expected);
    QCOMPARE(big.hoverLabel().text, QStringLiteral("Team %1").arg(expected));
    QVERIFY(big.tipAt(point).startsWith(QStringLiteral("Team %1, slot ").arg(expected)));
}

// The model passes Qt's checks; sorting by a column and back by team; Escape and the
// Close button close the window, which can be resized.
void tst_frmReport::sortsAndCloses()
{
    ScheduleGrid grid;
    makeGrid(grid);
    frmReport window(reportOf(GridRows(grid)));
    QAbstractItemModelTester tester(window.model);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.minimumSize() != window.maximumSize());
    QCOMPARE(window.focusWidget(), window.tblTeams);

    QAbstractItemModel *table = window.tblTeams->model();
    window.tblTeams->sortByColumn(4, Qt::AscendingOrder); // home
    QCOMPARE(table->index(0, 4).data().toString(), QStringLiteral("0"));
    QCOMPARE(table->index(11, 0).data().toString(), QStringLiteral("1"));
    window.tblTeams->sortByColumn(1, Qt::AscendingOrder); // name: the unnamed team first
    QCOMPARE(table->index(0, 0).data().toString(), QStringLiteral("11"));
    QCOMPARE(table->index(1, 1).data().toString(), QStringLiteral("<b>Owls</b>"));
    window.tblTeams->sortByColumn(0, Qt::AscendingOrder);
    QCOMPARE(table->index(8, 1).data().toString(), QStringLiteral("<b>Owls</b>"));

    QTest::keyClick(window.tblTeams, Qt::Key_Tab);
    QVERIFY(window.focusWidget() != window.tblTeams);
    QTest::keyClick(window.focusWidget(), Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.Buttons->button(QDialogButtonBox::Close)->click();
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(tst_frmReport)
// With requirements the window lists them, met or missed, and selecting one marks its
// cells in the grid: the games that miss it strong. Without, the window is as it was.
void tst_frmReport::requirementsMarkTheGrid()
{
    ScheduleGrid grid;
    testing::fillRelaxed(grid, true,
                         {QStringLiteral("Lions"), QStringLiteral("Tigers"),
                          QStringLiteral("Bears"), QStringLiteral("Wolves")});
    LeagueRequirement met;
    met.kind = RequirementKind::CannotPlay;
    met.team = 0;
    met.weeks = {3, 4};
    LeagueRequirement missed = met;
    missed.weeks = {0, 2};
    struct Marks
    {
        std::vector<GridCell> strong, named;
    };
    std::vector<Marks> marked;
    const auto marker = [&](const std::vector<GridCell> &strong,
                            const std::vector<GridCell> &named) {
        marked.push_back({strong, named});
    };
    testing::ScriptedDialogs dialogs;
    QStringList shown; // each row's texts, then the tooltip of the missed one
    QString summary;
    dialogs.onModal = [&](QDialog *dialog) {
        auto *window = qobject_cast<frmReport *>(dialog);
        QTableWidget *table = window ? window->tblRequirements : nullptr;
        if (!table)
            return 0;
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column)
                shown.append(table->item(row, column)->text());
        }
        shown.append(table->item(1, 0)->toolTip());
        summary = window->lblSummary->text();
        table->setCurrentCell(1, 0);
        return 0;
    };
    frmReport::showFor(nullptr, grid, {met, missed}, marker);
    QCOMPARE(shown.size(), 7);
    QCOMPARE(shown.mid(1, 2), (QStringList{QStringLiteral("Must"), QStringLiteral("met")}));
    QCOMPARE(shown.mid(4, 2), (QStringList{QStringLiteral("Must"), QStringLiteral("missed by 2")}));
    QVERIFY(shown[0].contains(QStringLiteral("Lions")));
    QVERIFY(!shown[6].isEmpty());
    QVERIFY(summary.contains(QStringLiteral("<b>Carry-over effect:</b>")));
    QVERIFY(summary.contains(QStringLiteral("<b>Rests:</b>")));
    // Lions play in weeks 1 and 3 (rows 1 and 3 under the time row): Lions - Tigers in
    // the first game column, Wolves - Lions in the second (after Tigers - Bears).
    // Opening clears the marks of before; the table's focus may select the first
    // requirement before the second is chosen, whose marks stay once the report closes.
    QVERIFY(marked.size() >= 2);
    QVERIFY(marked.front().strong.empty() && marked.front().named.empty());
    QCOMPARE(marked.back().strong, (std::vector<GridCell>{{1, 1}, {3, 2}}));
    QVERIFY(marked.back().named.empty());

    // No requirements: no part, and the marks of before cleared.
    marked.clear();
    bool checked = false;
    dialogs.onModal = [&](QDialog *dialog) {
        auto *window = qobject_cast<frmReport *>(dialog);
        checked = window && !window->tblRequirements && !window->requirementsReport()
                  && !window->lblSummary->text().contains(QStringLiteral("Carry-over"));
        return 0;
    };
    frmReport::showFor(nullptr, grid, {}, marker);
    QVERIFY(checked);
    QCOMPARE(marked.size(), size_t(1));
    QVERIFY(marked.front().strong.empty() && marked.front().named.empty());
}

#include "tst_frmReport.moc"
