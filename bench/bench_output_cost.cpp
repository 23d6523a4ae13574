// What each output costs per byte beside the schedule's own CSV, the writer the others
// are held to: a generation streamed into the writer and on into a device that counts
// the bytes, as rotamond-cli runs it. Each iteration writes the largest schedule's CSV
// (9998 teams, 9997 weeks, dated, with a time row: 589 MB) and then the output, so both
// see the same load on a shared machine; `vs_csv` is the output's cost per byte over
// the CSV's. Costs are the process's CPU time (both threads of a writer: the one that
// formats and the one that hands the bytes on), which a busy machine disturbs less than
// the wall-clock time; the benchmark's own time is the output's CPU time too. The
// outputs' league is dated, with a time row and home and away, as a league's calendars
// and team sheets are.
//
// The fairness report's output is a small table: its `vs_csv` is its time over the time
// of the CSV of the same schedule (so only for the largest), and `ns_per_game` shows
// that its time grows with the games alone.
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleStream.h"
#include "output/writers/CalendarWriter.h"
#include "output/writers/CsvWriter.h"
#include "output/writers/TeamSheetWriter.h"
#include "output/writers/TeamSheets.h"
#include "platform/Date.h"
#include "report/FairnessReport.h"

#include <QLocale>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <memory>

using namespace rotamond;

namespace {

using rotamond::bench::NullDevice;

enum Output { TeamCsv, TeamHtml, Ics, Report };

ScheduleRequest request(qint64 teams, qint64 weeks, bool shuffled)
{
    ScheduleRequest r;
    r.txtNumTeams = QString::number(teams);
    r.txtNumWeeks = QString::number(weeks);
    r.chkShuffle = r.ChkRows = shuffled;
    r.league.homeAway = true;
    r.txtFirstWeek = Date(2026, 1, 5).ShortDate();
    r.txtInterval = QStringLiteral("30");
    r.dtFirstStartTime = Date(2026, 1, 1, 19, 0, 0);
    return r;
}

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs `write` on a fresh stream of the schedule: its CPU seconds, and the bytes
// written.
double timed(const ScheduleRequest &r,
             const std::function<bool(ScheduleRows &, NullDevice &)> &write, qint64 &bytes)
{
    ScheduleGenerator generator;
    generator.setRandomFactory([] { return Random(1); });
    const double start = cpuSeconds();
    ScheduleOutcome outcome;
    const std::unique_ptr<ScheduleStream> rows = generator.streamSchedule(r, outcome);
    NullDevice device;
    if (!rows || !write(*rows, device))
        return -1;
    bytes = device.written;
    return cpuSeconds() - start;
}

bool writeOutput(Output output, ScheduleRows &rows, NullDevice &device)
{
    switch (output) {
    case TeamCsv: return TeamSheetWriter::writeCsv(TeamSheets(rows), device);
    case TeamHtml: return TeamSheetWriter::writeHtml(TeamSheets(rows), device);
    case Ics: {
        CalendarOptions options;
        options.zone = QTimeZone("Europe/Berlin");
        options.stamp = QDateTime(QDate(2026, 1, 1), QTime(12, 0), QTimeZone::utc());
        return CalendarWriter::write(rows, device, options);
    }
    case Report: {
        const FairnessReport report(rows);
        benchmark::DoNotOptimize(report.totalBreaks());
        device.written = 1;
        return true;
    }
    }
    return false;
}

// Teams, weeks, output, shuffled.
void BM_OutputBesideCsv(benchmark::State &state)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const ScheduleRequest r = request(state.range(0), state.range(1), state.range(3) != 0);
    ScheduleRequest largest = request(9998, 9997, false);
    largest.league.homeAway = false;
    const auto output = Output(state.range(2));
    double csvSeconds = 0, seconds = 0;
    qint64 csvBytes = 0, bytes = 0;
    for (auto _ : state) {
        const double csv = timed(
            largest,
            [](ScheduleRows &rows, NullDevice &device) {
                return CsvWriter::write(rows, device, CsvWriter::Variant::Plain);
            },
            csvBytes);
        const double out = timed(
            r,
            [output](ScheduleRows &rows, NullDevice &device) {
                return writeOutput(output, rows, device);
            },
            bytes);
        if (csv < 0 || out < 0) {
            state.SkipWithError("not written");
            return;
        }
        state.SetIterationTime(out);
        csvSeconds += csv;
        seconds += out;
    }
    const double runs = double(state.iterations());
    state.counters["csv_ms"] = csvSeconds / runs * 1e3;
    state.counters["csv_MB"] = double(csvBytes) / 1e6;
    state.counters["csv_ns_per_B"] = csvSeconds / runs / double(csvBytes) * 1e9;
    if (output == Report) {
        if (state.range(0) == 9998 && state.range(1) == 9997)
            state.counters["vs_csv"] = seconds / csvSeconds;
        state.counters["ns_per_game"] = seconds / runs
                                        / (double(state.range(0) / 2) * double(state.range(1)))
                                        * 1e9;
    } else {
        state.counters["MB"] = double(bytes) / 1e6;
        state.counters["ns_per_B"] = seconds / runs / double(bytes) * 1e9;
        state.counters["vs_csv"] = (seconds / double(bytes)) / (csvSeconds / double(csvBytes));
    }
}

BENCHMARK(BM_OutputBesideCsv)
    ->ArgNames({"teams", "weeks", "output", "shuffled"})
    ->Args({1000, 999, TeamCsv, 1})
    ->Args({1000, 999, TeamHtml, 1})
    ->Args({1000, 999, Ics, 1})
    ->Args({9998, 999, TeamCsv, 1})
    ->Args({1000, 999, Report, 0})
    ->Args({9998, 999, Report, 0})
    ->Args({9998, 9997, Report, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
