// League files of the largest schedule (9998 teams, 9997 weeks, dated, with a time
// row): the time to save and to open it, the size of the file, and the process's peak
// memory. Run one benchmark per process to see the peak of that one step, e.g.
//     bench_leaguefile --benchmark_filter='Open/shuffled'
// The peak includes the grid that is saved or opened (about 200 MB). Files go to the
// folder given by ROTAMOND_BENCH_DIR (default: the system's temporary folder).
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "league/LeagueFile.h"
#include "platform/Date.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace rotamond;

namespace {

using rotamond::bench::peakMegabytes;

QString benchFolder()
{
    const QByteArray base = qgetenv("ROTAMOND_BENCH_DIR");
    return (base.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(base))
           + QStringLiteral("/rotamond-bench-XXXXXX");
}

// The largest schedule, with all three shuffles when `shuffled` (every column order
// then differs from the round before, which compresses least).
std::unique_ptr<ScheduleGrid> largest(bool shuffled, LeagueDocument &document)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ScheduleRequest r;
    r.txtNumTeams = QStringLiteral("9998");
    r.txtNumWeeks = QStringLiteral("9997");
    r.chkShuffle = r.ChkRows = r.chkWeeks = shuffled;
    r.txtFirstWeek = Date(2026, 1, 5).ShortDate();
    r.dtFirstStartTime = Date(2026, 1, 5, 19, 0);
    r.txtInterval = QStringLiteral("30");
    auto grid = std::make_unique<ScheduleGrid>();
    ScheduleGenerator generator;
    generator.setRandomFactory([] { return Random(7); });
    generator.cmdGo_Action(r, *grid);
    document.teams = r.txtNumTeams;
    document.weeks = r.txtNumWeeks;
    document.shuffleColumns = document.shuffleRows = document.shuffleRepeatingWeeks = shuffled;
    document.startDay = Date(2026, 1, 5).dayNumber();
    document.interval = r.txtInterval;
    return grid;
}

void saveLargest(benchmark::State &state, bool shuffled)
{
    LeagueDocument document;
    const auto grid = largest(shuffled, document);
    QTemporaryDir dir(benchFolder());
    const QString path = dir.filePath(QStringLiteral("largest.rotamond"));
    for (auto _ : state) {
        if (LeagueFile::save(path, document, grid.get()) != FileSave::Result::Saved)
            state.SkipWithError("not saved");
    }
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["peak_MB"] = peakMegabytes();
}

void openLargest(benchmark::State &state, bool shuffled)
{
    QTemporaryDir dir(benchFolder());
    const QString path = dir.filePath(QStringLiteral("largest.rotamond"));
    {
        LeagueDocument document;
        const auto grid = largest(shuffled, document);
        if (LeagueFile::save(path, document, grid.get()) != FileSave::Result::Saved) {
            state.SkipWithError("not saved");
            return;
        }
    }
    // The peak before: what saving it took, so the step's own peak shows when the
    // benchmark runs alone only if opening needs more.
    const double before = peakMegabytes();
    for (auto _ : state) {
        LeagueDocument document;
        ScheduleGrid grid;
        bool hasSchedule = false;
        if (!LeagueFile::read(path, document, grid, hasSchedule).ok())
            state.SkipWithError("not opened");
        benchmark::DoNotOptimize(grid.RowCount());
    }
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["peak_before_MB"] = before;
    state.counters["peak_MB"] = peakMegabytes();
}

} // namespace

BENCHMARK_CAPTURE(saveLargest, plain, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(saveLargest, shuffled, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(openLargest, plain, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(openLargest, shuffled, true)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
