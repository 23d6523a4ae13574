// The requirements' evaluator: schedules measured per second on a 20-team league with
// about 1400 constraints (ITC2021 Early 15 and its best solution when the RobinX folder
// is there, and always a drawn league of the same size and mix), and reading the
// largest published instance.
//
// Run: bench_requirements [--benchmark_filter=...]

#include "RequirementsCases.h"
#include "requirements/RobinxFile.h"
#include "requirements/ScheduleEvaluator.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

using namespace rotamond;

namespace {

const QString kRobinxDir = QStringLiteral(ROTAMOND_ROBINX_DIR);

struct League
{
    Requirements requirements;
    Schedule schedule;
};

// A compact double round robin of 20 teams with the constraint mix of the ITC2021
// instances: mostly CA2 and CA4, then CA3, CA1, GA1 and BR1, a few of the rest.
const League &drawnLeague()
{
    static const League league = [] {
        cases::Dice dice(15);
        League l;
        l.requirements = cases::league(20, 2, true, true, 38);
        const struct
        {
            ConstraintType type;
            int count;
        } mix[] = {{ConstraintType::CA2, 500}, {ConstraintType::CA4, 300},
                   {ConstraintType::CA3, 100}, {ConstraintType::CA1, 80},
                   {ConstraintType::GA1, 60},  {ConstraintType::BR1, 60},
                   {ConstraintType::BR2, 2},   {ConstraintType::FA2, 1},
                   {ConstraintType::SE1, 1},   {ConstraintType::SE2, 2}};
        for (const auto &[type, count] : mix) {
            for (int i = 0; i < count; ++i) {
                Constraint c = cases::drawnConstraint(
                    type, HomeAway(dice.below(3)), Scope(dice.below(2)), WindowUnit(dice.below(2)),
                    l.requirements, dice);
                // The published sets are small: a team or two, a few slots.
                if (c.teamIds.size() > 2 && type != ConstraintType::FA2 && dice.chance(80))
                    c.teamIds.resize(1 + size_t(dice.below(2)));
                c.number = int(l.requirements.constraints.size()) + 1;
                l.requirements.constraints.push_back(std::move(c));
            }
        }
        l.schedule = cases::compactSchedule(l.requirements, dice);
        return l;
    }();
    return league;
}

// ITC2021 Early 15 and its best known solution, or nothing without the RobinX folder.
const League *publishedLeague()
{
    static const std::unique_ptr<League> league = [] {
        auto l = std::make_unique<League>();
        const QString dir = kRobinxDir + QStringLiteral("/itc2021/");
        if (!RobinxFile::readInstanceFile(dir + QStringLiteral("instances/ITC2021_Early_15.xml"),
                                          l->requirements, nullptr)
            || !RobinxFile::readSolutionFile(dir + QStringLiteral("best/ITC2021_Early_15.xml"),
                                             l->requirements, l->schedule, nullptr)) {
            l.reset();
        }
        return l;
    }();
    return league.get();
}

void scoreSchedules(benchmark::State &state, const League &league)
{
    ScheduleEvaluator evaluator(league.requirements);
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator.score(league.schedule));
    state.SetItemsProcessed(state.iterations());
    state.counters["constraints"] = double(league.requirements.constraints.size());
}

// A whole schedule measured from its list of games.
void BM_ScoreDrawn(benchmark::State &state)
{
    scoreSchedules(state, drawnLeague());
}
BENCHMARK(BM_ScoreDrawn)->Unit(benchmark::kMicrosecond);

void BM_ScorePublished(benchmark::State &state)
{
    const League *league = publishedLeague();
    if (!league) {
        state.SkipWithError("no RobinX folder (ROTAMOND_ROBINX_DIR)");
        return;
    }
    scoreSchedules(state, *league);
}
BENCHMARK(BM_ScorePublished)->Unit(benchmark::kMicrosecond);

// The same from a table kept by the caller, as a solver keeps one.
void BM_ScoreTable(benchmark::State &state)
{
    const League &league = publishedLeague() ? *publishedLeague() : drawnLeague();
    ScheduleEvaluator evaluator(league.requirements);
    ScheduleTable table(league.requirements.teamCount(), league.requirements.slotCount());
    table.assign(league.schedule);
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator.score(table));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScoreTable)->Unit(benchmark::kMicrosecond);

// Every violation explained in words, as --score writes them.
void BM_Explain(benchmark::State &state)
{
    const League &league = publishedLeague() ? *publishedLeague() : drawnLeague();
    ScheduleEvaluator evaluator(league.requirements);
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator.evaluate(league.schedule));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Explain)->Unit(benchmark::kMillisecond);

// Reading the largest published instance (a quarter of a megabyte).
void BM_ReadInstance(benchmark::State &state)
{
    QFile file(kRobinxDir + QStringLiteral("/itc2021/instances/ITC2021_Middle_2.xml"));
    const QByteArray bytes = file.open(QIODevice::ReadOnly)
                                 ? file.readAll()
                                 : RobinxFile::writeInstance(drawnLeague().requirements);
    for (auto _ : state) {
        Requirements requirements;
        if (!RobinxFile::readInstance(bytes, requirements, nullptr))
            state.SkipWithError("the instance was refused");
        benchmark::DoNotOptimize(requirements);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadInstance)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
