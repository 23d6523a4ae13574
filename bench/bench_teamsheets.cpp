// Team sheets: gathering each team's weeks from a schedule's rows in one pass
// (TeamSheets) and writing them as CSV and HTML, streamed as rotamond-cli does or from
// the window's grid. The counters show the index's bytes (four per team and week) and
// the process's peak resident memory so far; run one benchmark at a time
// (--benchmark_filter) to read the peak of that one alone. BM_PerTeamPass is the
// simple way for comparison: one pass over the grid's rows per team.
#include "generator/GridRows.h"
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "generator/ScheduleStream.h"
#include "output/writers/TeamSheetWriter.h"
#include "output/writers/TeamSheets.h"
#include "platform/Date.h"

#include <QIODevice>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace rotamond;

namespace {

using rotamond::bench::NullDevice;

using rotamond::bench::peakMegabytes;

ScheduleRequest request(benchmark::State &state)
{
    ScheduleRequest r;
    r.txtNumTeams = QString::number(state.range(0));
    r.txtNumWeeks = QString::number(state.range(1));
    r.chkShuffle = r.ChkRows = true;
    r.league.homeAway = true;
    r.txtFirstWeek = Date(2026, 1, 5).ShortDate();
    r.txtInterval = QStringLiteral("30");
    r.dtFirstStartTime = Date(2026, 1, 1, 18, 0, 0);
    return r;
}

void setCounters(benchmark::State &state, const TeamSheets &sheets, qint64 written)
{
    state.counters["index_MB"] = double(sheets.sheetCount() * sheets.weekCount()) * 4 / 1e6;
    state.counters["output_MB"] = double(written) / 1e6;
    state.counters["peak_RSS_MB"] = peakMegabytes();
}

// Teams, weeks, 0 CSV / 1 HTML: a generation streamed into the sheets and written, as
// rotamond-cli --format team-csv / team-html runs it.
void BM_TeamSheetsStream(benchmark::State &state)
{
    ScheduleGenerator generator;
    generator.setRandomFactory([] { return Random(1); });
    const ScheduleRequest r = request(state);
    const bool html = state.range(2) != 0;
    for (auto _ : state) {
        ScheduleOutcome outcome;
        const std::unique_ptr<ScheduleStream> rows = generator.streamSchedule(r, outcome);
        if (!rows) {
            state.SkipWithError("no schedule");
            return;
        }
        const TeamSheets sheets(*rows);
        NullDevice device;
        benchmark::DoNotOptimize(html ? TeamSheetWriter::writeHtml(sheets, device)
                                      : TeamSheetWriter::writeCsv(sheets, device));
        state.PauseTiming();
        setCounters(state, sheets, device.written);
        state.ResumeTiming();
    }
}

// One team's sheet of a big league: the index keeps that team's weeks alone.
void BM_OneTeamStream(benchmark::State &state)
{
    ScheduleGenerator generator;
    generator.setRandomFactory([] { return Random(1); });
    const ScheduleRequest r = request(state);
    for (auto _ : state) {
        ScheduleOutcome outcome;
        const std::unique_ptr<ScheduleStream> rows = generator.streamSchedule(r, outcome);
        if (!rows) {
            state.SkipWithError("no schedule");
            return;
        }
        const TeamSheets sheets(*rows, state.range(0) / 2);
        NullDevice device;
        benchmark::DoNotOptimize(TeamSheetWriter::writeCsv(sheets, device));
        state.PauseTiming();
        setCounters(state, sheets, device.written);
        state.ResumeTiming();
    }
}

// The window's path: the sheets of a grid made beforehand.
void BM_TeamSheetsGrid(benchmark::State &state)
{
    ScheduleGenerator generator;
    generator.setRandomFactory([] { return Random(1); });
    ScheduleGrid grid;
    if (generator.cmdGo_Action(request(state), grid).status != ScheduleOutcome::Status::Created) {
        state.SkipWithError("no schedule");
        return;
    }
    for (auto _ : state) {
        GridRows rows(grid);
        const TeamSheets sheets(rows);
        NullDevice device;
        benchmark::DoNotOptimize(TeamSheetWriter::writeCsv(sheets, device));
    }
}

// For comparison: every team's weeks found by reading all rows once per team, the
// O(teams x weeks x games) way (the games are only looked at; nothing is written).
void BM_PerTeamPass(benchmark::State &state)
{
    ScheduleGenerator generator;
    generator.setRandomFactory([] { return Random(1); });
    ScheduleGrid grid;
    if (generator.cmdGo_Action(request(state), grid).status != ScheduleOutcome::Status::Created) {
        state.SkipWithError("no schedule");
        return;
    }
    const qint64 teams = state.range(0);
    for (auto _ : state) {
        qint64 found = 0;
        for (qint64 team = 1; team <= teams; ++team) {
            GridRows rows(grid);
            ScheduleRow row;
            while (rows.next(row)) {
                if (!row.games)
                    continue;
                const int games = rows.columnCount() - (row.dated ? 1 : 0);
                for (int k = 0; k < games; ++k) {
                    if (row.games[k].a == team || row.games[k].b == team) {
                        ++found;
                        break;
                    }
                }
            }
        }
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(BM_TeamSheetsStream)
    ->Args({1000, 999, 0})
    ->Args({1000, 999, 1})
    ->Args({9998, 999, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_OneTeamStream)->Args({9998, 9997})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TeamSheetsGrid)->Args({1000, 999})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PerTeamPass)->Args({1000, 999})->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
