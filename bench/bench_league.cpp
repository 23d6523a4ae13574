// Building league rounds (both options on) against the plain circle rounds of today.
#include "generator/LeagueRounds.h"
#include "generator/LeagueTally.h"
#include "generator/ScheduleGenerator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace rotamond;

namespace {

// Teams, weeks: the rounds a grid of that size shows.
void BM_PlainRounds(benchmark::State &state)
{
    const qint64 N = state.range(0), weeks = state.range(1);
    std::vector<Pairing> games(static_cast<size_t>(N / 2));
    for (auto _ : state) {
        for (qint64 w = 0; w < weeks; ++w) {
            ScheduleGenerator::buildRound(N, false, w % (N - 1), games.data());
            benchmark::DoNotOptimize(games.data());
        }
    }
}

void BM_LeagueRounds(benchmark::State &state)
{
    const qint64 N = state.range(0), weeks = state.range(1);
    std::vector<Pairing> games(static_cast<size_t>(N / 2));
    for (auto _ : state) {
        const LeagueRounds league(N, false, {true, true});
        for (qint64 w = 0; w < weeks; ++w) {
            league.buildRound(w / (N - 1), w % (N - 1), games.data());
            benchmark::DoNotOptimize(games.data());
        }
    }
}

// Teams, weeks: the fairness report's pass over a schedule of that size (the rounds
// built once beforehand, as the grid holds them, cycling through one cycle).
void BM_Tally(benchmark::State &state)
{
    const qint64 count = state.range(0), weeks = state.range(1);
    const qint64 N = count + count % 2;
    const LeagueRounds league(N, count % 2 != 0, {true, true});
    const qint64 n = N / 2, built = std::min(weeks, N - 1);
    std::vector<Pairing> rounds(size_t(built * n));
    for (qint64 r = 0; r < built; ++r)
        league.buildRound(0, r, rounds.data() + r * n);
    qint64 bytes = 0;
    for (auto _ : state) {
        LeagueTally tally(count, n);
        for (qint64 w = 0; w < weeks; ++w)
            tally.addRound(rounds.data() + (w % built) * n);
        benchmark::DoNotOptimize(tally.totalBreaks());
        bytes = tally.slotTableBytes();
    }
    state.counters["table MB"] = double(bytes) / 1e6;
}

BENCHMARK(BM_PlainRounds)
    ->Args({9998, 10})
    ->Args({9998, 9997})
    ->Args({9994, 9997})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeagueRounds)
    ->Args({9998, 10})
    ->Args({9998, 9997})
    ->Args({9994, 9997}) // with the league options, 9994 and 9988 take TwoFixedRounds
    ->Args({9988, 9987})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tally)
    ->Args({9998, 5000})
    ->Args({2, 25'000'000})
    ->Args({1000, 999})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
