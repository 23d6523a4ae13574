#include "generator/LeagueRounds.h"
#include "generator/LeagueTally.h"
#include "generator/ScheduleGenerator.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

using namespace rotamond;

namespace {

struct Figures
{
    bool roundRobin = true; // every round a perfect matching, every pair once per cycle
    qint64 breaksFirstCycle = 0;
    qint64 breaksTwoCycles = 0;
    qint64 breaksAllCycles = 0;
    qint64 homeAwayGap = 0; // per cycle
    qint64 spreadPerCycle = 0;
    qint64 spreadOverCycles = 0; // over all `cycles`
    bool byesInByeSlot = true;   // every bye in the column byeSlot() names, if any
};

qint64 evenTeams(qint64 count)
{
    return count + count % 2;
}

// Builds `cycles` cycles and measures them as the fairness report will.
Figures measure(qint64 count, LeagueOptions options, qint64 cycles)
{
    const qint64 N = evenTeams(count);
    const bool added = count % 2 != 0;
    const LeagueRounds league(N, added, options);
    const qint64 n = N / 2;
    Figures f;
    LeagueTally all(count, n);
    LeagueTally firstTwo(count, n);
    std::vector<Pairing> games(static_cast<size_t>(n));
    for (qint64 c = 0; c < cycles; ++c) {
        LeagueTally cycle(count, n);
        std::vector<bool> met(size_t(N * N), false);
        for (qint64 r = 0; r < N - 1; ++r) {
            league.buildRound(c, r, games.data());
            std::vector<bool> seen(size_t(N + 1), false);
            for (qint64 s = 0; s < n; ++s) {
                if (league.byeSlot() >= 0 && (games[size_t(s)].b == 0) != (s == league.byeSlot()))
                    f.byesInByeSlot = false;
            }
            for (const Pairing &g : games) {
                const qint64 a = g.a, b = g.b == 0 ? N : g.b;
                if (a < 1 || a > N || b < 1 || b > N || a == b || seen[a] || seen[b]
                    || met[a * N - N + b - 1] || (g.b == 0 && !added) || (added && a == N)) {
                    f.roundRobin = false;
                } else {
                    seen[a] = seen[b] = true;
                    met[a * N - N + b - 1] = met[b * N - N + a - 1] = true;
                }
            }
            cycle.addRound(games.data());
            all.addRound(games.data());
            if (c < 2)
                firstTwo.addRound(games.data());
        }
        if (c == 0)
            f.breaksFirstCycle = cycle.totalBreaks();
        f.homeAwayGap = std::max(f.homeAwayGap, cycle.largestHomeAwayGap());
        f.spreadPerCycle = std::max(f.spreadPerCycle, cycle.slotSpread());
        for (qint64 i = 0; i < N * N; ++i)
            if (i / N != i % N && !met[size_t(i)])
                f.roundRobin = false;
    }
    f.breaksTwoCycles = firstTwo.totalBreaks();
    f.breaksAllCycles = all.totalBreaks();
    f.spreadOverCycles = all.slotSpread();
    return f;
}

// The most a team's games in one slot may differ from another slot over one cycle.
qint64 expectedSpread(qint64 count)
{
    const qint64 N = evenTeams(count);
    if (count % 2 != 0 || N == 2)
        return 0;
    if (N == 4)
        return 3;
    return 1;
}

} // namespace

class tst_LeagueRounds : public QObject
{
    Q_OBJECT

private slots:
    void plainRoundsUnchanged();
    void properties_data();
    void properties();
    void balancedForEveryCount();
    void levelToTheLastWeek_data();
    void levelToTheLastWeek();
    void fourTeamsBestPossible();
    void slotPermutations();
    void tally();
    void tallyCountsPastAByte();
    void tallyInBatches();
};

// Both options off: the circle method's rounds exactly, in every cycle.
void tst_LeagueRounds::plainRoundsUnchanged()
{
    std::vector<qint64> sizes;
    for (qint64 N = 2; N <= 300; N += 2)
        sizes.push_back(N);
    sizes.insert(sizes.end(), {1000, 9994, 9998});
    for (qint64 N : sizes) {
        for (bool added : {false, true}) {
            const LeagueRounds league(N, added, {});
            std::vector<Pairing> expected(size_t(N / 2)), got(size_t(N / 2));
            for (qint64 r = 0; r<N - 1; r += N> 300 ? 97 : 1) {
                ScheduleGenerator::buildRound(N, added, r, expected.data());
                for (qint64 cycle : {0, 1, 2}) {
                    league.buildRound(cycle, r, got.data());
                    for (qint64 k = 0; k < N / 2; ++k) {
                        if (got[k].a != expected[k].a || got[k].b != expected[k].b)
                            QFAIL(qPrintable(QStringLiteral("N %1 added %2 round %3 column %4")
                                                 .arg(N)
                                                 .arg(added)
                                                 .arg(r)
                                                 .arg(k)));
                    }
                }
            }
        }
    }
}

void tst_LeagueRounds::properties_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<bool>("homeAway");
    QTest::addColumn<bool>("balance");
    for (qint64 count : {2, 3, 4, 5, 6, 7, 8, 10, 16, 22, 25, 28, 34, 40, 46, 52, 58, 101, 1000}) {
        for (auto [homeAway, balance] :
             {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
            QTest::addRow("%lld teams%s%s", count, homeAway ? " home/away" : "",
                          balance ? " balanced" : "")
                << count << homeAway << balance;
        }
    }
}

// Every cycle is a round robin; home and away reach the fewest breaks the rounds allow
// and stay within one of each other; balanced slots stay within the expected spread.
void tst_LeagueRounds::properties()
{
    QFETCH(qint64, count);
    QFETCH(bool, homeAway);
    QFETCH(bool, balance);
    const qint64 cycles = count > 100 ? 2 : 4;
    const Figures f = measure(count, {balance, homeAway}, cycles);
    QVERIFY(f.roundRobin);
    const qint64 N = evenTeams(count);
    if (homeAway) {
        QCOMPARE(f.homeAwayGap, count % 2 == 0 ? 1 : 0);
        if (balance && count % 2 == 0 && !LeagueRounds::balancedOnCircle(N)) {
            // Other rounds than the circle's: a little over 2N breaks a cycle (110 for
            // 52 teams, 122 for 58, 2242 for 1000); the next cycle mirrored behind it.
            QVERIFY(f.breaksFirstCycle <= 9 * N / 4 - 7);
            QVERIFY(f.breaksTwoCycles <= 2 * f.breaksFirstCycle + N / 2);
        } else {
            if (count % 2 == 0) {
                QCOMPARE(f.breaksFirstCycle, N - 2);
                QCOMPARE(f.breaksTwoCycles, 3 * N - 6);
            } else {
                // Break-free; the mirrored second cycle starts as the first one ended.
                QCOMPARE(f.breaksFirstCycle, 0);
                QCOMPARE(f.breaksTwoCycles, count);
            }
            QCOMPARE(f.breaksFirstCycle, LeagueTally::fewestBreaks(count, 1));
            QCOMPARE(f.breaksTwoCycles, LeagueTally::fewestBreaks(count, 2));
            QCOMPARE(f.breaksAllCycles, LeagueTally::fewestBreaks(count, cycles));
        }
    }
    // An odd count with either option keeps its byes in the last column.
    const LeagueRounds league(N, count % 2 != 0, {balance, homeAway});
    QCOMPARE(league.byeSlot(), count % 2 != 0 ? N / 2 - 1 : -1);
    QVERIFY(f.byesInByeSlot);
    if (balance) {
        QCOMPARE(f.spreadPerCycle, expectedSpread(count));
        if (count == 4)
            QCOMPARE(f.spreadOverCycles, 0); // an even number of cycles
        else
            QCOMPARE(f.spreadOverCycles, LeagueTally::bestSlotSpread(count, cycles));
    }
}

// The balance guarantee for every count up to a few hundred (one and three cycles).
void tst_LeagueRounds::balancedForEveryCount()
{
    for (qint64 count = 2; count <= 260; ++count) {
        const Figures f = measure(count, {true, false}, 3);
        if (!f.roundRobin || f.spreadPerCycle != expectedSpread(count)
            || (count != 4 && f.spreadOverCycles > 1))
            QFAIL(qPrintable(QStringLiteral("%1 teams: spread %2 per cycle, %3 over three")
                                 .arg(count)
                                 .arg(f.spreadPerCycle)
                                 .arg(f.spreadOverCycles)));
    }
    // 6i + 4 teams from 52 up take other rounds than the circle's.
    QVERIFY(LeagueRounds::balancedOnCircle(46));
    QVERIFY(!LeagueRounds::balancedOnCircle(52));
    QVERIFY(!LeagueRounds::balancedOnCircle(58));
    // The largest counts are left to check_LeagueRounds (seconds each).
    for (qint64 count : {994, 998}) {
        const Figures f = measure(count, {true, true}, 1);
        QVERIFY(f.roundRobin);
        QCOMPARE(f.spreadPerCycle, expectedSpread(count));
        if (LeagueRounds::balancedOnCircle(count))
            QCOMPARE(f.breaksFirstCycle, count - 2);
        else
            QVERIFY(f.breaksFirstCycle <= 9 * count / 4 - 7);
    }
}

void tst_LeagueRounds::levelToTheLastWeek_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<bool>("balance");
    std::vector<qint64> counts;
    for (qint64 count = 3; count <= 60; ++count)
        counts.push_back(count);
    counts.insert(counts.end(), {100, 1000});
    for (qint64 count : counts) {
        for (bool balance : {false, true})
            QTest::addRow("%lld teams%s", count, balance ? " balanced" : "") << count << balance;
    }
}

// Home and away, built for any number of weeks, are as even as they can be at every
// week of the cycle the weeks end in (every team within one game, level after an even
// number of games), and keep the fewest breaks over whole cycles. Rounds for any number
// of weeks are those for weeks that end in cycle 0 or those for weeks that end in cycle 1
// (checked by three of their rounds), so those two are measured week by week.
void tst_LeagueRounds::levelToTheLastWeek()
{
    QFETCH(qint64, count);
    QFETCH(bool, balance);
    const LeagueOptions options{balance, true};
    const qint64 N = evenTeams(count), n = N / 2, q = N - 1;
    const bool added = count % 2 != 0;
    const qint64 cycles = count > 100 ? 2 : 4;
    const bool fewest = added || !balance || LeagueRounds::balancedOnCircle(N);
    const LeagueRounds endsEven(N, added, options, 1);
    const LeagueRounds endsMirrored(N, added, options, q + 1);

    std::vector<Pairing> games(static_cast<size_t>(n));
    std::vector<qint64> cycleBreaks[2];
    for (int ending = 0; ending < 2; ++ending) {
        const LeagueRounds &league = ending == 0 ? endsEven : endsMirrored;
        LeagueTally tally(count, n);
        for (qint64 week = 1; week <= cycles * q; ++week) {
            const qint64 cycle = (week - 1) / q;
            league.buildRound(cycle, (week - 1) % q, games.data());
            tally.addRound(games.data());
            if (cycle % 2 == ending) {
                qint64 level = 0; // 1 when some team has played an odd number of games
                for (qint64 t = 1; t <= count; ++t)
                    level = std::max(level, tally.games(t) % 2);
                if (tally.largestHomeAwayGap() != level)
                    QFAIL(qPrintable(QStringLiteral("week %1 of rounds for weeks ending in "
                                                    "cycle %2: %3 games off level")
                                         .arg(week)
                                         .arg(ending)
                                         .arg(tally.largestHomeAwayGap())));
            }
            if (week % q == 0) {
                cycleBreaks[ending].push_back(tally.totalBreaks());
                if (fewest)
                    QCOMPARE(tally.totalBreaks(), LeagueTally::fewestBreaks(count, week / q));
            }
        }
    }
    // Other rounds than the circle's, run backwards, break as often.
    QCOMPARE(cycleBreaks[1], cycleBreaks[0]);

    for (qint64 weeks = 1; weeks <= cycles * q; ++weeks) {
        const LeagueRounds built(N, added, options, weeks);
        const LeagueRounds &expected = (weeks - 1) / q % 2 == 0 ? endsEven : endsMirrored;
        for (auto [cycle, round] : {std::pair{0LL, 0LL}, {0LL, q - 1}, {1LL, q / 2}}) {
            const std::vector<Pairing> a = built.round(cycle, round);
            const std::vector<Pairing> b = expected.round(cycle, round);
            QVERIFY(std::equal(a.begin(), a.end(), b.begin(),
                               [](Pairing x, Pairing y) { return x.a == y.a && x.b == y.b; }));
        }
    }
}

// No placement of the 4-team rounds keeps every team within one game per slot: each of
// the 8 leaves a team with all three games in one slot. Two cycles can even out.
void tst_LeagueRounds::fourTeamsBestPossible()
{
    const std::array<std::array<Pairing, 2>, 3> rounds{
        {{{{1, 4}, {2, 3}}}, {{{1, 3}, {2, 4}}}, {{{1, 2}, {3, 4}}}}};
    for (int choice = 0; choice < 8; ++choice) {
        LeagueTally tally(4, 2);
        for (int r = 0; r < 3; ++r) {
            std::array<Pairing, 2> g = rounds[r];
            if (choice >> r & 1)
                std::swap(g[0], g[1]);
            tally.addRound(g.data());
        }
        QCOMPARE(tally.slotSpread(), 3);
    }
    QCOMPARE(LeagueTally::bestSlotSpread(4, 1), 3);
    QCOMPARE(measure(4, {true, false}, 2).spreadOverCycles, 0);
}

// A whole-slot permutation keeps a balanced cycle balanced, and the bye column stays.
void tst_LeagueRounds::slotPermutations()
{
    const LeagueRounds odd(8, true, {true, false});
    QCOMPARE(odd.byeSlot(), 3);
    QVERIFY(odd.isSlotPermutation({2, 0, 1, 3}));
    QVERIFY(!odd.isSlotPermutation({3, 0, 1, 2}));
    QVERIFY(!odd.isSlotPermutation({0, 0, 1, 3}));
    QCOMPARE(LeagueRounds(8, false, {true, false}).byeSlot(), -1);

    const LeagueRounds even(16, false, {true, false});
    const std::vector<qint64> permutation{3, 7, 0, 5, 1, 6, 2, 4};
    QVERIFY(even.isSlotPermutation(permutation));
    LeagueTally tally(16, 8);
    for (qint64 c = 0; c < 2; ++c) {
        for (qint64 r = 0; r < 15; ++r) {
            std::vector<Pairing> g = even.round(c, r);
            const std::vector<Pairing> before = g;
            LeagueRounds::permuteSlots(permutation, g.data());
            for (size_t s = 0; s < before.size(); ++s)
                QCOMPARE(g[size_t(permutation[s])].a, before[s].a);
            tally.addRound(g.data());
        }
    }
    QCOMPARE(tally.slotSpread(), 1);
}

// The measures on a small schedule worked out by hand.
void tst_LeagueRounds::tally()
{
    // 3 teams, the bye always in slot 2: "1 - 2, 3 - 0", "3 - 1, 2 - 0", "2 - 3, 1 - 0",
    // "2 - 1, 3 - 0".
    const Pairing weeks[4][2]{
        {{1, 2}, {3, 0}}, {{3, 1}, {2, 0}}, {{2, 3}, {1, 0}}, {{2, 1}, {3, 0}}};
    LeagueTally tally(3, 2);
    for (const auto &w : weeks)
        tally.addRound(w);
    QCOMPARE(tally.roundCount(), 4);
    QCOMPARE(tally.games(1), 3);
    QCOMPARE(tally.byes(1), 1);
    QCOMPARE(tally.home(1), 1);
    QCOMPARE(tally.away(1), 2);
    QCOMPARE(tally.breaks(1), 1); // home, away, away
    QCOMPARE(tally.breaks(2), 1); // away, home, home
    QCOMPARE(tally.breaks(3), 0); // home, away
    QCOMPARE(tally.byes(3), 2);
    QCOMPARE(tally.gamesInSlot(1, 0), 3);
    QCOMPARE(tally.gamesInSlot(1, 1), 0);
    QCOMPARE(tally.totalBreaks(), 2);
    QCOMPARE(tally.largestHomeAwayGap(), 1);
    QCOMPARE(tally.slotSpread(), 0); // the bye column holds no game and does not count

    QCOMPARE(LeagueTally::fewestBreaks(6, 1), 4);
    QCOMPARE(LeagueTally::fewestBreaks(6, 2), 12);
    QCOMPARE(LeagueTally::fewestBreaks(7, 1), 0);
    QCOMPARE(LeagueTally::fewestBreaks(7, 3), 14);
    QCOMPARE(LeagueTally::bestSlotSpread(6, 1), 1);
    QCOMPARE(LeagueTally::bestSlotSpread(6, 3), 0);
    QCOMPARE(LeagueTally::bestSlotSpread(9, 1), 0);
}

// Counts past a byte keep their rest beside the table and stay right: a random
// schedule passes 255 in most cells, a long two-team one passes 65535.
void tst_LeagueRounds::tallyCountsPastAByte()
{
    const qint64 teams = 7, width = 3;
    std::mt19937 random(5);
    LeagueTally tally(teams, width);
    std::vector<qint64> expected(size_t(teams * width), 0);
    for (int r = 0; r < 1500; ++r) {
        std::array<Pairing, 3> games{};
        for (Pairing &g : games) {
            g = {quint16(1 + random() % teams), quint16(random() % (teams + 1))};
            if (g.b != 0) {
                ++expected[size_t((g.a - 1) * width + (&g - games.data()))];
                ++expected[size_t((g.b - 1) * width + (&g - games.data()))];
            }
        }
        tally.addRound(games.data());
    }
    for (qint64 t = 1; t <= teams; ++t)
        for (qint64 s = 0; s < width; ++s)
            QCOMPARE(tally.gamesInSlot(t, s), expected[size_t((t - 1) * width + s)]);

    LeagueTally two(2, 1);
    const Pairing game{1, 2};
    for (int r = 0; r < 70000; ++r)
        two.addRound(&game);
    QCOMPARE(two.gamesInSlot(1, 0), 70000);
    QCOMPARE(two.gamesInSlot(2, 0), 70000);
    QVERIFY(two.slotTableBytes() < 64);
    QCOMPARE(two.home(1), 70000);
    QCOMPARE(two.away(2), 70000);
    QCOMPARE(two.breaks(1), 69999);

    // Teams 1 and 2 meet in slot 0 every round, the other pairs move one slot on each
    // round: only their counts pass 255, the rest of the table stays a byte a cell, and
    // the spread still sees the full count.
    const qint64 many = 100, columns = many / 2;
    LeagueTally fixed(many, columns);
    std::vector<Pairing> round(static_cast<size_t>(columns));
    for (qint64 r = 0; r < 600; ++r) {
        round[0] = {1, 2};
        for (qint64 k = 1; k < columns; ++k)
            round[size_t(1 + (k + r) % (columns - 1))] = {quint16(2 * k + 1), quint16(2 * k + 2)};
        fixed.addRounds(round.data(), 1);
    }
    QCOMPARE(fixed.gamesInSlot(1, 0), 600);
    QCOMPARE(fixed.gamesInSlot(2, 0), 600);
    QCOMPARE(fixed.gamesInSlot(3, 0), 0);
    QCOMPARE(fixed.gamesInSlot(3, 2), 13); // 600 rounds over 49 slots: 12 or 13 each
    QCOMPARE(fixed.slotSpread(), 600);
    QVERIFY(fixed.slotTableBytes() < many * columns + many + 256);
}

// Rounds added many at a time are counted as one at a time: every figure, every count,
// and the bytes of the table after each batch, over random rounds (teams playing twice in a
// round, byes) and a long two-team league whose counts pass 255 and 65535.
void tst_LeagueRounds::tallyInBatches()
{
    const auto compare = [](const LeagueTally &one, const LeagueTally &many) {
        QCOMPARE(many.roundCount(), one.roundCount());
        QCOMPARE(many.slotTableBytes(), one.slotTableBytes());
        for (qint64 t = 1; t <= one.teamCount(); ++t) {
            QCOMPARE(many.games(t), one.games(t));
            QCOMPARE(many.byes(t), one.byes(t));
            QCOMPARE(many.home(t), one.home(t));
            QCOMPARE(many.breaks(t), one.breaks(t));
            for (qint64 s = 0; s < one.slotCount(); ++s)
                QCOMPARE(many.gamesInSlot(t, s), one.gamesInSlot(t, s));
        }
        QCOMPARE(many.slotSpread(), one.slotSpread());
    };
    struct Shape
    {
        qint64 teams, width, rounds;
    };
    std::mt19937 random(11);
    for (const Shape shape : {Shape{7, 3, 1500}, Shape{40, 20, 600}, Shape{2, 1, 140000}}) {
        std::vector<Pairing> games(size_t(shape.width * shape.rounds));
        for (Pairing &g : games) {
            if (shape.teams == 2)
                g = {1, 2};
            else
                g = {quint16(1 + random() % shape.teams), quint16(random() % (shape.teams + 1))};
        }
        LeagueTally one(shape.teams, shape.width);
        LeagueTally many(shape.teams, shape.width);
        qint64 done = 0;
        for (qint64 batch = 1; done < shape.rounds; batch = batch * 3 + 1) {
            const qint64 rounds = std::min(batch, shape.rounds - done);
            for (qint64 r = done; r < done + rounds; ++r)
                one.addRound(games.data() + r * shape.width);
            many.addRounds(games.data() + done * shape.width, rounds);
            done += rounds;
            compare(one, many);
            if (QTest::currentTestFailed())
                return;
        }
    }
}

QTEST_GUILESS_MAIN(tst_LeagueRounds)
#include "tst_LeagueRounds.moc"
