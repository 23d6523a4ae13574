// Generation speed: the three shuffles on, from a small league to the largest one.
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "platform/Progress.h"

#include <QLocale>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

using namespace rotamond;

namespace {

using rotamond::bench::peakMegabytes;

ScheduleRequest request(qint64 teams, qint64 weeks)
{
    ScheduleRequest r;
    r.txtNumTeams = QString::number(teams);
    r.txtNumWeeks = QString::number(weeks);
    r.chkShuffle = r.ChkRows = r.chkWeeks = true;
    return r;
}

// A watcher that only counts: what a progress dialog costs the generation.
class CountingProgress final : public Progress
{
public:
    qint64 steps = 0;
    bool step(qint64, qint64) override
    {
        ++steps;
        return true;
    }
};

void run(benchmark::State &state, const ScheduleRequest &r, Progress *progress = nullptr)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ScheduleGenerator generator;
    generator.setRandomFactory([] { return Random(42); });
    ScheduleGrid grid;
    qint64 cells = 0;
    for (auto _ : state) {
        const ScheduleOutcome outcome = generator.cmdGo_Action(r, grid, nullptr, progress);
        if (outcome.status != ScheduleOutcome::Status::Created) {
            state.SkipWithError("not created");
            return;
        }
        cells = grid.RowCount() * grid.ColumnCount();
        benchmark::DoNotOptimize(grid.RowCount());
    }
    state.counters["cells"] = double(cells);
    state.counters["cells/s"] = benchmark::Counter(double(cells),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MB"] = peakMegabytes();
}

// Teams, weeks: one pass through the rounds (and more weeks than rounds for 6 teams,
// so the repeat shuffle runs too).
void BM_Generate(benchmark::State &state)
{
    run(state, request(state.range(0), state.range(1)));
}
BENCHMARK(BM_Generate)
    ->Args({6, 52})
    ->Args({100, 99})
    ->Args({1000, 999})
    ->Args({9998, 10})
    ->Unit(benchmark::kMillisecond);

// The largest schedule allowed: 9998 teams for 9997 weeks, dated, with a time row and
// off dates: about 50 million cells.
ScheduleRequest largest()
{
    ScheduleRequest r = request(9998, 9997);
    r.txtFirstWeek = QStringLiteral("1/5/2026");
    r.txtInterval = QStringLiteral("30");
    r.dtFirstStartTime = Date(2000, 1, 1, 19, 0, 0);
    r.offDates = {QStringLiteral("1/12/2026"), QStringLiteral("12/24/2030")};
    return r;
}

void BM_GenerateLargest(benchmark::State &state)
{
    run(state, largest());
}
BENCHMARK(BM_GenerateLargest)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same watched, as the window's progress dialog watches it.
void BM_GenerateLargestWatched(benchmark::State &state)
{
    CountingProgress progress;
    run(state, largest(), &progress);
    state.counters["steps"] = double(progress.steps);
}
BENCHMARK(BM_GenerateLargestWatched)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with both league options on and every team named: it should take at most
// twice the time and one and a half times the memory of the plain one.
void BM_GenerateLargestLeague(benchmark::State &state)
{
    ScheduleRequest r = largest();
    r.league = {true, true};
    QStringList names;
    for (int team = 1; team <= 9998; ++team)
        names << QStringLiteral("Team %1").arg(team);
    r.names = TeamNames(names);
    run(state, r);
}
BENCHMARK(BM_GenerateLargestLeague)->Unit(benchmark::kMillisecond)->Iterations(3);

// The most rows allowed: 2 teams for 50,000,000 weeks, one cell a row.
void BM_GenerateLongest(benchmark::State &state)
{
    run(state, request(2, 50'000'000));
}
BENCHMARK(BM_GenerateLongest)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same with both league options: the cycles alternate, so the grid keeps two orders,
// not one a week.
void BM_GenerateLongestLeague(benchmark::State &state)
{
    ScheduleRequest r = request(2, 50'000'000);
    r.league = {true, true};
    run(state, r);
}
BENCHMARK(BM_GenerateLongestLeague)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
