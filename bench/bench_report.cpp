// The fairness report: measuring a schedule's rows (streamed, as rotamond-cli --report
// does, or from the window's grid) and writing its CSV table. The table of games per
// slot is the memory it needs; its bytes are shown as a counter.
#include "generator/GridRows.h"
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "generator/ScheduleStream.h"
#include "report/FairnessReport.h"
#include "report/ReportCsv.h"

#include <QIODevice>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace rotamond;

namespace {

using rotamond::bench::NullDevice;

ScheduleRequest request(benchmark::State &state)
{
    ScheduleRequest r;
    r.txtNumTeams = QString::number(state.range(0));
    r.txtNumWeeks = QString::number(state.range(1));
    r.chkShuffle = r.ChkRows = state.range(2) != 0;
    return r;
}

void setCounters(benchmark::State &state, const FairnessReport &report)
{
    // A byte a cell; the few counts past 255 keep their rest in a small side store.
    state.counters["table_MB"] = double(report.teamCount() * report.slotCount()) / 1e6;
    state.counters["cells"] = double(report.weekCount() * report.slotCount());
}

// Teams, weeks, shuffled: a generation streamed into the report, as the CLI runs it.
void BM_ReportStream(benchmark::State &state)
{
    ScheduleGenerator generator;
    generator.setRandomFactory([] { return Random(1); });
    const ScheduleRequest r = request(state);
    for (auto _ : state) {
        ScheduleOutcome outcome;
        const std::unique_ptr<ScheduleStream> rows = generator.streamSchedule(r, outcome);
        const FairnessReport report(*rows);
        benchmark::DoNotOptimize(report.totalBreaks());
        state.PauseTiming();
        setCounters(state, report);
        state.ResumeTiming();
    }
}

// The same from a grid made beforehand, as the report window measures it.
void BM_ReportGrid(benchmark::State &state)
{
    ScheduleGenerator generator;
    generator.setRandomFactory([] { return Random(1); });
    ScheduleGrid grid;
    generator.cmdGo_Action(request(state), grid);
    for (auto _ : state) {
        GridRows rows(grid);
        const FairnessReport report(rows);
        benchmark::DoNotOptimize(report.totalBreaks());
    }
}

// Writing the CSV table of a report made beforehand.
void BM_ReportCsv(benchmark::State &state)
{
    ScheduleGenerator generator;
    ScheduleOutcome outcome;
    const std::unique_ptr<ScheduleStream> rows = generator.streamSchedule(request(state), outcome);
    const FairnessReport report(*rows);
    for (auto _ : state) {
        NullDevice device;
        benchmark::DoNotOptimize(ReportCsv::write(report, device, CsvWriter::Variant::Plain));
    }
}

BENCHMARK(BM_ReportStream)
    ->Args({1000, 999, 1})
    ->Args({9998, 5000, 0})
    ->Args({9998, 5000, 1})
    ->Args({9998, 9997, 0})
    ->Args({2, 25'000'000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ReportGrid)->Args({9998, 5000, 0})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReportCsv)->Args({9998, 5000, 0})->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
