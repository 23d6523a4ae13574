// The requirements solver on organiser-sized leagues (made around a hidden schedule:
// 12 to 24 teams, compact or relaxed): the time until the first schedule meeting every
// hard constraint is known, and the time to prove and name a planted conflict. Each
// iteration draws another league (the seed is the iteration's number), so the figures
// are over a spread of leagues; the slowest is the counter "worst_s".
//
// Run: bench_solver [--benchmark_filter=...]

#include "solver/OrganiserLeague.h"
#include "solver/RequirementsSolver.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace rotamond;

namespace {

// Ends a run as soon as a schedule meeting every hard constraint is known.
SolverOptions untilFeasible(std::uint64_t seed)
{
    SolverOptions options;
    options.seed = seed;
    options.timeLimitMs = 60000;
    options.progress = [](const SolverStatus &status) {
        return !(status.hasSchedule && status.best.feasible());
    };
    return options;
}

void firstFeasible(benchmark::State &state)
{
    const int teams = int(state.range(0));
    const bool compact = state.range(1) != 0;
    std::uint64_t seed = 0;
    double worst = 0;
    int failed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const OrganiserLeague league = organiserLeague(teams, compact, ++seed);
        state.ResumeTiming();
        const SolverResult result = RequirementsSolver::solve(league.requirements,
                                                              untilFeasible(seed));
        const double seconds = double(result.feasibleAtMs) / 1000.0;
        if (result.feasibleAtMs < 0)
            ++failed;
        worst = std::max(worst, result.feasibleAtMs < 0 ? 60.0 : seconds);
        benchmark::DoNotOptimize(result.schedule.data());
    }
    state.counters["worst_s"] = worst;
    state.counters["not_found"] = failed;
}

void conflict(benchmark::State &state)
{
    const int teams = int(state.range(0));
    std::uint64_t seed = 0;
    int kind = 0;
    double worst = 0;
    int unproven = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const ConflictCase planted = organiserConflict(teams, kind, ++seed);
        kind = (kind + 1) % kConflictKinds;
        state.ResumeTiming();
        SolverOptions options;
        options.seed = seed;
        options.timeLimitMs = 60000;
        const SolverResult result = RequirementsSolver::solve(planted.requirements, options);
        if (result.outcome != SolverResult::Outcome::Conflict)
            ++unproven;
        worst = std::max(worst, double(result.elapsedMs) / 1000.0);
        benchmark::DoNotOptimize(result.conflict.data());
    }
    state.counters["worst_s"] = worst;
    state.counters["not_proven"] = unproven;
}

} // namespace

BENCHMARK(firstFeasible)
    ->ArgsProduct({{12, 16, 20, 24}, {1, 0}})
    ->ArgNames({"teams", "compact"})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(conflict)
    ->Arg(8)
    ->Arg(14)
    ->Arg(20)
    ->ArgNames({"teams"})
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
