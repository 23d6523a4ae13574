// The league options through the whole generator: what a schedule made with them
// guarantees, whatever the shuffles, measured on the grid's rows.
#include "GridTexts.h"
#include "generator/LeagueRounds.h"
#include "generator/LeagueTally.h"
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "generator/ScheduleRows.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <vector>

using namespace rotamond;
using namespace Qt::Literals::StringLiterals;
using rotamond::testing::cells;

namespace {

struct Shuffles
{
    bool columns = false;
    bool rows = false;
    bool repeats = false;
};

ScheduleRequest leagueRequest(qint64 teams, qint64 weeks, LeagueOptions options,
                              Shuffles shuffles = {})
{
    ScheduleRequest r;
    r.txtNumTeams = QString::number(teams);
    r.txtNumWeeks = QString::number(weeks);
    r.chkShuffle = shuffles.columns;
    r.ChkRows = shuffles.rows;
    r.chkWeeks = shuffles.repeats;
    r.league = options;
    return r;
}

void generate(const ScheduleRequest &r, ScheduleGrid &grid, quint64 seed)
{
    ScheduleGenerator gen;
    gen.setRandomFactory([seed] { return Random(seed); });
    QCOMPARE(gen.cmdGo_Action(r, grid).status, ScheduleOutcome::Status::Created);
}

std::vector<Pairing> weekGames(const ScheduleGrid &grid, qint64 row)
{
    ScheduleRow read;
    if (!grid.readRow(row, read) || !read.games)
        return {};
    return {read.games, read.games + grid.ColumnCount()};
}

bool sameGame(const Pairing &x, const Pairing &y)
{
    return x.a == y.a && x.b == y.b;
}

// The least a team's home and away games can differ by: 1 when some team has played an
// odd number of games.
qint64 levelGap(const LeagueTally &tally)
{
    qint64 gap = 0;
    for (qint64 t = 1; t <= tally.teamCount(); ++t)
        gap = std::max(gap, tally.games(t) % 2);
    return gap;
}

// The most a team's games in one slot may differ from another slot over one cycle.
qint64 spreadPerCycle(qint64 count)
{
    const qint64 N = count + count % 2;
    if (count % 2 != 0 || N == 2)
        return 0;
    if (N == 4)
        return 3;
    return 1;
}

} // namespace

class tst_LeagueSchedule : public QObject
{
    Q_OBJECT

private slots:
    void guarantees_data();
    void guarantees();
    void partSeasonsEndLevel_data();
    void partSeasonsEndLevel();
    void bothOffLeavesTheRoundsAlone();
    void longScheduleKeepsOneOrderPerPhase();
    void namesInCells();
};

void tst_LeagueSchedule::guarantees_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<bool>("homeAway");
    QTest::addColumn<bool>("balance");
    QTest::addColumn<bool>("columns");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<bool>("repeats");
    const Shuffles shuffles[] = {
        {}, {true, false, false}, {false, true, false}, {false, false, true}, {true, true, true}};
    for (qint64 count : {3, 4, 5, 6, 7, 8, 16, 25, 101, 1000}) {
        for (auto [homeAway, balance] :
             {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
            for (const Shuffles &s : shuffles) {
                QTest::addRow("%lld%s%s%s%s%s", count, homeAway ? " home/away" : "",
                              balance ? " balanced" : "", s.columns ? " columns" : "",
                              s.rows ? " rows" : "", s.repeats ? " repeats" : "")
                    << count << homeAway << balance << s.columns << s.rows << s.repeats;
            }
        }
    }
}

// Every cycle is a round robin; home and away stay within one game of each other per
// team and cycle, with the fewest breaks while the rows are in order, and as even as can
// be at every week of the last cycle; balanced slots
// keep every cycle balanced, and the shuffles move whole slots: one order of the slots
// for every cycle, or a new one for each repeated cycle.
void tst_LeagueSchedule::guarantees()
{
    QFETCH(qint64, count);
    QFETCH(bool, homeAway);
    QFETCH(bool, balance);
    QFETCH(bool, columns);
    QFETCH(bool, rows);
    QFETCH(bool, repeats);
    const bool added = count % 2 != 0;
    // Balance on other rounds than the circle's gives up the fewest breaks (their
    // figures are checked with the rounds themselves).
    const bool fewestBreaks = added || !balance || LeagueRounds::balancedOnCircle(count);
    const qint64 N = count + (added ? 1 : 0), P = N / 2, R = N - 1;
    const qint64 cycles = count > 100 ? 2 : 3;
    const LeagueOptions options{balance, homeAway};
    ScheduleGrid grid;
    generate(leagueRequest(count, cycles * R, options, {columns, rows, repeats}), grid, 7);
    QCOMPARE(grid.RowCount(), cycles * R);

    const LeagueRounds league(N, added, options, cycles * R);
    LeagueTally all(count, P);
    LeagueTally firstTwo(count, P);
    std::vector<qint64> firstSlots; // the slot order of the first cycle
    for (qint64 c = 0; c < cycles; ++c) {
        // The cycle's rounds as LeagueRounds builds them, found by team 1's opponent.
        std::vector<std::vector<Pairing>> built(static_cast<size_t>(R));
        std::map<int, qint64> roundOfOpponent;
        for (qint64 r = 0; r < R; ++r) {
            built[size_t(r)] = league.round(c, r);
            for (const Pairing &g : built[size_t(r)]) {
                if (g.a == 1 || g.b == 1)
                    roundOfOpponent[g.a == 1 ? g.b : g.a] = r;
            }
        }
        LeagueTally cycle(count, P);
        std::vector<bool> met(size_t(N * N), false);
        std::vector<bool> roundSeen(size_t(R), false);
        std::vector<qint64> cycleSlots; // this cycle's order of the slots
        for (qint64 w = c * R; w < (c + 1) * R; ++w) {
            const std::vector<Pairing> games = weekGames(grid, w);
            QCOMPARE(qint64(games.size()), P);
            std::vector<bool> plays(size_t(N + 1), false);
            for (const Pairing &g : games) {
                const qint64 a = g.a, b = g.b == 0 ? N : g.b;
                QVERIFY(a >= 1 && a <= count && b >= 1 && b <= N && a != b);
                QVERIFY(!plays[size_t(a)] && !plays[size_t(b)]);
                QCOMPARE(g.b == 0, added && b == N);
                plays[size_t(a)] = plays[size_t(b)] = true;
                QVERIFY(!met[size_t((a - 1) * N + b - 1)]);
                met[size_t((a - 1) * N + b - 1)] = met[size_t((b - 1) * N + a - 1)] = true;
            }
            cycle.addRound(games.data());
            all.addRound(games.data());
            if (c < 2)
                firstTwo.addRound(games.data());
            if (homeAway && !rows && c == cycles - 1)
                QCOMPARE(all.largestHomeAwayGap(), levelGap(all));

            // The week shows one of the cycle's rounds, once in the cycle.
            int opponent = 0;
            for (const Pairing &g : games) {
                if (g.a == 1 || g.b == 1)
                    opponent = g.a == 1 ? g.b : g.a;
            }
            QVERIFY(roundOfOpponent.count(opponent));
            const qint64 r = roundOfOpponent[opponent];
            QVERIFY(!roundSeen[size_t(r)]);
            roundSeen[size_t(r)] = true;
            QVERIFY(rows || r == w % R);
            const std::vector<Pairing> &expected = built[size_t(r)];
            std::vector<qint64> slotOf(size_t(P), -1);
            for (qint64 s = 0; s < P; ++s) {
                const auto at = std::find_if(games.begin(), games.end(), [&](const Pairing &g) {
                    return sameGame(g, expected[s]);
                });
                QVERIFY2(at != games.end(), "a game other than the round's, or turned round");
                slotOf[size_t(s)] = at - games.begin();
            }
            if (balance) {
                // Whole slots move, the same way all cycle long; the bye column stays.
                if (cycleSlots.empty())
                    cycleSlots = slotOf;
                QCOMPARE(slotOf, cycleSlots);
                if (league.byeSlot() >= 0)
                    QCOMPARE(slotOf[size_t(league.byeSlot())], league.byeSlot());
            }
            if (!columns && !(repeats && c > 0)) {
                for (qint64 s = 0; s < P; ++s)
                    QCOMPARE(slotOf[size_t(s)], s);
            }
        }
        for (qint64 i = 0; i < N * N; ++i)
            QVERIFY(i / N == i % N || met[size_t(i)]);

        if (homeAway)
            QVERIFY(cycle.largestHomeAwayGap() <= (added ? 0 : 1));
        if (homeAway && !rows && c == 0 && fewestBreaks)
            QCOMPARE(cycle.totalBreaks(), LeagueTally::fewestBreaks(count, 1));
        if (balance) {
            QVERIFY(cycle.slotSpread() <= spreadPerCycle(count));
            if (c == 0)
                firstSlots = cycleSlots;
            else if (!repeats)
                QCOMPARE(cycleSlots, firstSlots);
        }
    }
    if (homeAway && !rows && fewestBreaks)
        QCOMPARE(firstTwo.totalBreaks(), LeagueTally::fewestBreaks(count, 2));
    if (balance) {
        // One order of the slots keeps the spread over the cycles as small as the rounds
        // make it; a new order a cycle lets it grow by at most a cycle's spread.
        if (repeats)
            QVERIFY(all.slotSpread() <= spreadPerCycle(count) * cycles);
        else
            QCOMPARE(all.slotSpread(), LeagueTally::bestSlotSpread(count, cycles));
    }
}

void tst_LeagueSchedule::partSeasonsEndLevel_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<bool>("balance");
    QTest::addColumn<qint64>("weeks");
    QTest::newRow("40 teams, 22 weeks") << 40LL << false << 22LL;
    QTest::newRow("40 teams, 50 weeks") << 40LL << false << 50LL;
    QTest::newRow("40 teams, 90 weeks, balanced") << 40LL << true << 90LL;
    QTest::newRow("7 teams, 10 weeks") << 7LL << false << 10LL;
    QTest::newRow("52 teams, 30 weeks, balanced") << 52LL << true << 30LL;
    QTest::newRow("52 teams, 60 weeks, balanced") << 52LL << true << 60LL;
    QTest::newRow("1000 teams, 1500 weeks") << 1000LL << false << 1500LL;
}

// A season that stops part way through a cycle: with home and away every team is within
// one game of level at every week of its last cycle, and level after an even number of
// games, whatever the column shuffles.
void tst_LeagueSchedule::partSeasonsEndLevel()
{
    QFETCH(qint64, count);
    QFETCH(bool, balance);
    QFETCH(qint64, weeks);
    ScheduleGrid grid;
    generate(leagueRequest(count, weeks, {balance, true}, {true, false, true}), grid, 3);
    const qint64 R = count + count % 2 - 1;
    LeagueTally tally(count, grid.ColumnCount());
    for (qint64 w = 0; w < weeks; ++w) {
        tally.addRound(weekGames(grid, w).data());
        if (w >= (weeks - 1) / R * R)
            QCOMPARE(tally.largestHomeAwayGap(), levelGap(tally));
    }
}

// With both options off a request gives the rows it gave before the options existed:
// the circle method's rounds, and the shuffles drawing the very same numbers (the
// rows below were made before the options were added).
void tst_LeagueSchedule::bothOffLeavesTheRoundsAlone()
{
    ScheduleGrid grid;
    generate(leagueRequest(7, 9, {}, {true, true, true}), grid, 3);
    const QString expected[] = {
        u"5 - 6,1 - 2,3 - 0,4 - 7"_s, u"7 - 0,3 - 5,2 - 6,1 - 4"_s, u"1 - 3,2 - 4,6 - 7,5 - 0"_s,
        u"2 - 7,3 - 6,4 - 5,1 - 0"_s, u"1 - 7,6 - 0,2 - 5,3 - 4"_s, u"2 - 3,1 - 6,5 - 7,4 - 0"_s,
        u"1 - 5,4 - 6,3 - 7,2 - 0"_s, u"1 - 2,3 - 0,5 - 6,4 - 7"_s, u"1 - 4,3 - 5,2 - 6,7 - 0"_s,
    };
    QCOMPARE(grid.RowCount(), qint64(std::size(expected)));
    for (qint64 r = 0; r < grid.RowCount(); ++r)
        QCOMPARE(cells(grid, r).join(u','), expected[r]);
}

// A long schedule of a small league keeps one order per round and phase of the cycles
// (home and away alternate, the slots turn), not one per week.
void tst_LeagueSchedule::longScheduleKeepsOneOrderPerPhase()
{
    ScheduleGrid grid;
    generate(leagueRequest(2, 100'000, {true, true}), grid, 1);
    QCOMPARE(grid.RowCount(), 100'000);
    QCOMPARE(cells(grid, 0), QStringList{u"1 - 2"_s});
    QCOMPARE(cells(grid, 1), QStringList{u"2 - 1"_s});
    QCOMPARE(cells(grid, 99'999), QStringList{u"2 - 1"_s});
    QVERIFY(grid.pairingPool()->size() <= 3);

    generate(leagueRequest(6, 50'000, {true, true}, {true, true, false}), grid, 1);
    // Five rounds, mirrored every other cycle and turned over three slots: six phases.
    QVERIFY(grid.pairingPool()->size() <= (6 * 5 + 1) * 3);
}

// A named league's cells read the names; a team without one reads its number, the bye
// team "Bye"; names beyond the teams entered name nobody.
void tst_LeagueSchedule::namesInCells()
{
    ScheduleRequest r = leagueRequest(5, 2, {});
    r.names = TeamNames(
        {u"Lions"_s, QString(), u"Émeraude 🐻"_s, u"Tigers, \"Big\""_s, QString(), u"Nobody"_s});
    ScheduleGrid grid;
    generate(r, grid, 1);
    QCOMPARE(cells(grid, 0),
             (QStringList{u"Lions - Bye"_s, u"2 - 5"_s, u"Émeraude 🐻 - Tigers, \"Big\""_s}));
    QCOMPARE(grid.league().names.size(), 4);
    QByteArray utf8;
    grid.appendCellUtf8(0, 2, utf8);
    QCOMPARE(QString::fromUtf8(utf8), u"Émeraude 🐻 - Tigers, \"Big\""_s);

    // Names only beyond the teams: nobody in the league is named.
    r.names = TeamNames({QString(), QString(), QString(), QString(), QString(), u"Six"_s});
    generate(r, grid, 1);
    QCOMPARE(cells(grid, 0), (QStringList{u"1 - 0"_s, u"2 - 5"_s, u"3 - 4"_s}));
}

QTEST_GUILESS_MAIN(tst_LeagueSchedule)
#include "tst_LeagueSchedule.moc"
