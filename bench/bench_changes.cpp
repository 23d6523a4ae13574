// Changing a published schedule: one game of a 20-team double round robin with an
// organiser's requirements and 10 locked weeks postponed, then the schedule repaired
// with the fewest games changed. Each iteration draws another league (the seed is the
// iteration's number) and postpones a game of week 15; the second argument is 1 for a
// compact league (38 weeks), 0 for a relaxed one (47 weeks, teams rest):
//   postponeToWeek/19/...   to week 20, where both its teams play already;
//   postponeToNewWeek/0/... to a new week after the last.
// Counters: "changes" the most games the repair changed beside the postponed one over
// the runs, "unproven" the runs whose time ran out before the fewest was proven,
// "failed" the runs that found no repair, "worst_s" the slowest repair.
//
// Run: bench_changes [--benchmark_filter=...]

#include "changes/EditedSchedule.h"
#include "changes/ScheduleChange.h"
#include "changes/ScheduleRepair.h"
#include "generator/ScheduleGenerator.h"
#include "solver/OrganiserLeague.h"
#include "solver/SolvedRows.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>

using namespace rotamond;

namespace {

constexpr int kTeams = 20;
constexpr int kLocked = 10;

struct Published
{
    EditedSchedule schedule;
    LeagueRules rules;
};

Published publish(std::uint64_t seed, bool compact)
{
    const OrganiserLeague league = organiserLeague(kTeams, compact, seed);
    ScheduleRequest request;
    request.txtNumTeams = QString::number(kTeams);
    request.txtNumWeeks = QString::number(league.requirements.slotCount());
    SolvedRows rows(*ScheduleGenerator::checkRequest(request).plan, league.requirements,
                    league.hidden);
    QString why;
    Published out{*EditedSchedule::read(rows, &why), {}};
    out.schedule.setLockedWeeks(kLocked);
    out.rules.requirements = fromInstance(league.requirements);
    out.rules.teamNames = league.requirements.teamNames;
    return out;
}

void run(benchmark::State &state, bool newWeek)
{
    std::uint64_t seed = 0;
    int most = 0;
    int unproven = 0;
    int failed = 0;
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const Published published = publish(++seed, state.range(1) != 0);
        ScheduleChange change;
        change.cell = {14, qint64(seed % (kTeams / 2))};
        change.kind = newWeek ? ScheduleChange::Kind::NewWeek : ScheduleChange::Kind::Move;
        change.toWeek = state.range(0);
        const ChangeOutcome changed = applyChange(published.schedule, change, published.rules);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        RepairOptions options;
        options.seconds = 10;
        const RepairOutcome repaired = repairSchedule(changed.schedule, published.rules,
                                                      changed.placed, options);
        worst = std::max(worst, double(clock.nsecsElapsed()) / 1e9);
        if (repaired.result == RepairOutcome::Result::Repaired
            || repaired.result == RepairOutcome::Result::Unneeded) {
            most = std::max(most, int(repaired.moves.size()));
            unproven += repaired.fewest ? 0 : 1;
        } else {
            ++failed;
        }
    }
    state.counters["changes"] = most;
    state.counters["unproven"] = unproven;
    state.counters["failed"] = failed;
    state.counters["worst_s"] = worst;
}

void postponeToWeek(benchmark::State &state)
{
    run(state, false);
}

void postponeToNewWeek(benchmark::State &state)
{
    run(state, true);
}

} // namespace

BENCHMARK(postponeToWeek)
    ->Args({19, 1})
    ->Args({19, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(postponeToNewWeek)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK_MAIN();
