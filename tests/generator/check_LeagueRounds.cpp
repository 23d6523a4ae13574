// Checks the league rounds for every team count in a range (default 2 to 9998): every
// cycle a round robin, the slot spread of one cycle and of all (default three), and
// with home and away the breaks of one cycle. Prints one line per count that misses
// its target and a summary of the spreads reached.
// Run: check_LeagueRounds [from] [to] [cycles]; one cycle from 1500 to 9998 takes about
// half an hour on one core.
#include "generator/LeagueRounds.h"
#include "generator/LeagueTally.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

using namespace rotamond;

int main(int argc, char **argv)
{
    const qint64 from = argc > 1 ? std::atoll(argv[1]) : 2;
    const qint64 to = argc > 2 ? std::atoll(argv[2]) : 9998;
    const qint64 cycles = argc > 3 ? std::atoll(argv[3]) : 3;
    std::map<std::pair<qint64, qint64>, qint64> spreads; // (N mod 6, spread) -> counts
    qint64 failures = 0;
    for (qint64 count = from; count <= to; ++count) {
        const qint64 N = count + count % 2;
        const bool added = count % 2 != 0;
        const LeagueRounds league(N, added, {true, true});
        const qint64 n = N / 2;
        std::vector<Pairing> games(static_cast<size_t>(n));
        LeagueTally three(count, n);
        qint64 spreadOne = 0, breaksOne = 0;
        bool roundRobin = true;
        for (qint64 c = 0; c < cycles; ++c) {
            LeagueTally cycle(count, n);
            std::vector<quint8> seen(size_t(N) + 1);
            for (qint64 r = 0; r < N - 1; ++r) {
                league.buildRound(c, r, games.data());
                for (const Pairing &g : games) {
                    const qint64 a = g.a, b = g.b == 0 ? N : g.b;
                    if (seen[a] == r % 250 + 1 || seen[b] == r % 250 + 1)
                        roundRobin = false;
                    seen[a] = seen[b] = quint8(r % 250 + 1);
                }
                cycle.addRound(games.data());
                three.addRound(games.data());
            }
            // Every team plays N - 1 games (or N - 2 and a bye) per cycle.
            for (qint64 t = 1; t <= count; ++t)
                if (cycle.games(t) + cycle.byes(t) != N - 1)
                    roundRobin = false;
            if (c == 0) {
                spreadOne = cycle.slotSpread();
                breaksOne = cycle.totalBreaks();
            }
        }
        const qint64 best = LeagueTally::bestSlotSpread(count, 1);
        const qint64 bestBreaks = LeagueTally::fewestBreaks(count, 1);
        ++spreads[{added ? -1 : N % 6, spreadOne}];
        // Where balance takes other rounds than the circle's, the breaks are not the fewest.
        const bool breaksMissed = breaksOne != bestBreaks
                                  && (added || LeagueRounds::balancedOnCircle(N));
        if (!roundRobin || breaksMissed || spreadOne != best) {
            ++failures;
            std::printf("%lld teams: round robin %d, spread %lld (best %lld), breaks %lld, "
                        "over all cycles %lld\n",
                        count, roundRobin, spreadOne, best, breaksOne, three.slotSpread());
        }
    }
    for (const auto &[key, number] : spreads)
        std::printf("%s %lld: spread %lld for %lld counts\n",
                    key.first < 0 ? "odd counts" : "N mod 6 =", key.first < 0 ? 0 : key.first,
                    key.second, number);
    std::printf("%lld counts missed their target\n", failures);
    return failures == 0 ? 0 : 1;
}
