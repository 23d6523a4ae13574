// A schedule read back from its rows as games, and the two measures taken of them: the
// carry-over effect against its lower bound and the largest home-game difference.
#include "RelaxedSchedule.h"
#include "generator/GridRows.h"
#include "generator/ScheduleGenerator.h"
#include "report/RowsSchedule.h"
#include "report/ScheduleMeasures.h"

#include <QTest>

#include <algorithm>

using namespace rotamond;

namespace {

// Rounds of four teams as games, 1-based "a - b" read as a at home.
Schedule gamesOf(const QList<QList<int>> &weeks)
{
    Schedule games;
    for (qsizetype week = 0; week < weeks.size(); ++week) {
        for (qsizetype k = 0; k + 1 < weeks[week].size(); k += 2)
            games.push_back({weeks[week][k] - 1, weeks[week][k + 1] - 1, int(week)});
    }
    return games;
}

const QList<QList<int>> kRoundRobin{{1, 2, 3, 4}, {1, 3, 2, 4}, {1, 4, 2, 3}};
const QList<QList<int>> kMirrored{{1, 2, 3, 4}, {1, 3, 2, 4}, {1, 4, 2, 3},
                                  {2, 1, 4, 3}, {3, 1, 4, 2}, {4, 1, 3, 2}};

bool sameGames(Schedule a, Schedule b)
{
    const auto order = [](const Game &x, const Game &y) {
        return std::tie(x.slot, x.home, x.away) < std::tie(y.slot, y.home, y.away);
    };
    std::sort(a.begin(), a.end(), order);
    std::sort(b.begin(), b.end(), order);
    return a == b;
}

} // namespace

class tst_ScheduleMeasures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void readsGamesFromRows();
    void carryOver_data();
    void carryOver();
    void homeDifference_data();
    void homeDifference();
};

void tst_ScheduleMeasures::readsGamesFromRows()
{
    // Rests and empty cells are no games; the time row is no week.
    ScheduleGrid grid;
    testing::fillRelaxed(grid, true);
    GridRows rows(grid);
    const RowsSchedule read = RowsSchedule::read(rows);
    QCOMPARE(read.teams, 4);
    QCOMPARE(read.weeks, 5);
    QVERIFY(sameGames(read.games, testing::relaxedGames()));
    QCOMPARE(read.weekRows, (std::vector<qint64>{1, 2, 3, 4, 5}));
    QCOMPARE(read.weekDates.size(), size_t(5));
    QCOMPARE(read.weekDates.front(), Date(2026, 3, 2).ShortDate());

    // A generation of an odd count: the added team's byes are no games.
    ScheduleRequest request;
    request.txtNumTeams = QStringLiteral("5");
    request.txtNumWeeks = QStringLiteral("5");
    ScheduleGenerator generator;
    ScheduleGrid generated;
    QCOMPARE(generator.cmdGo_Action(request, generated).status, ScheduleOutcome::Status::Created);
    GridRows generatedRows(generated);
    const RowsSchedule round = RowsSchedule::read(generatedRows);
    QCOMPARE(round.teams, 5);
    QCOMPARE(round.games.size(), size_t(10));
    QVERIFY(round.weekDates.empty());
    for (const Game &game : round.games)
        QVERIFY(game.home >= 0 && game.home < 5 && game.away >= 0 && game.away < 5);
}

void tst_ScheduleMeasures::carryOver_data()
{
    QTest::addColumn<Schedule>("games");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<qint64>("bound");
    // Every carry-over once: the bound n(n - 1) itself.
    QTest::newRow("a round robin") << gamesOf(kRoundRobin) << qint64(12) << qint64(12);
    // The second round robin repeats every carry-over of the first.
    QTest::newRow("mirrored") << gamesOf(kMirrored) << qint64(48) << qint64(24);
    // Rests do not break a team's run of opponents.
    QTest::newRow("with rests") << testing::relaxedGames() << qint64(20) << qint64(12);
    QTest::newRow("no games") << Schedule() << qint64(0) << qint64(0);
}

void tst_ScheduleMeasures::carryOver()
{
    QFETCH(Schedule, games);
    QFETCH(qint64, value);
    QFETCH(qint64, bound);
    const CarryOverEffect effect = carryOverEffect(games, 4);
    QCOMPARE(effect.value, value);
    QCOMPARE(effect.lowerBound, bound);
}

void tst_ScheduleMeasures::homeDifference_data()
{
    QTest::addColumn<Schedule>("games");
    QTest::addColumn<qint64>("largest");
    QTest::addColumn<int>("week");
    // Team 1 always at home, team 4 never.
    QTest::newRow("drifting") << gamesOf(kRoundRobin) << qint64(3) << 2;
    QTest::newRow("balanced") << gamesOf({{1, 2, 3, 4}, {3, 1, 4, 2}, {1, 4, 2, 3}}) << qint64(2)
                              << 1;
    QTest::newRow("no games") << Schedule() << qint64(0) << -1;
}

void tst_ScheduleMeasures::homeDifference()
{
    QFETCH(Schedule, games);
    QFETCH(qint64, largest);
    QFETCH(int, week);
    const HomeDifference difference = largestHomeDifference(games, 4, 3);
    QCOMPARE(difference.largest, largest);
    QCOMPARE(difference.week, week);
}

QTEST_GUILESS_MAIN(tst_ScheduleMeasures)
#include "tst_ScheduleMeasures.moc"
