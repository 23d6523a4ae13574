// The calendar writer on a large league: 1000 teams for 999 weeks, dated, with a time
// row and every team named, written for every team (499,500 events, each with a UID,
// a zoned start and a description). In process for the writer's own time, and through
// rotamond-cli as a child process for the peak memory of a whole run, which must stay
// that of a streamed writer (a few megabytes), not grow with the events.
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleStream.h"
#include "output/writers/CalendarWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QLocale>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using rotamond::bench::NullDevice;

using rotamond::bench::ChildRun;
using rotamond::bench::runChild;

using namespace rotamond;

constexpr int kTeams = 1000;
constexpr int kWeeks = 999;

QStringList teamNames()
{
    QStringList names;
    for (int team = 1; team <= kTeams; ++team)
        names << QStringLiteral("Team %1").arg(team);
    return names;
}

void BM_CalendarWriterAllTeams(benchmark::State &state)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ScheduleRequest request;
    request.txtNumTeams = QString::number(kTeams);
    request.txtNumWeeks = QString::number(kWeeks);
    request.txtFirstWeek = QStringLiteral("1/5/2026");
    request.txtInterval = QStringLiteral("30");
    request.dtFirstStartTime = Date(2026, 1, 1, 19, 0);
    request.names = TeamNames(teamNames());
    CalendarOptions options;
    options.zone = QTimeZone("Europe/Berlin");
    options.stamp = QDateTime(QDate(2026, 1, 1), QTime(12, 0), QTimeZone::utc());

    qint64 bytes = 0;
    for (auto _ : state) {
        ScheduleGenerator generator;
        generator.setRandomFactory([] { return Random(1); });
        ScheduleOutcome outcome;
        const std::unique_ptr<ScheduleStream> rows = generator.streamSchedule(request, outcome);
        NullDevice device;
        if (!rows || !CalendarWriter::write(*rows, device, options)) {
            state.SkipWithError("not written");
            return;
        }
        bytes = device.written;
    }
    state.counters["MB"] = double(bytes) / (1 << 20);
    state.counters["events"] = double(kTeams / 2) * kWeeks;
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_CalendarWriterAllTeams)->Unit(benchmark::kMillisecond)->Iterations(3);

// rotamond-cli --format ics for the same league into /dev/null, in Europe/Berlin.
void BM_CliCalendarAllTeams(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString names = dir.filePath(QStringLiteral("names.txt"));
    QFile file(names);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the names");
        return;
    }
    file.write(teamNames().join(u'\n').toUtf8() + '\n');
    file.close();
    qputenv("TZ", "Europe/Berlin");
    const QStringList cli{QStringLiteral(ROTAMOND_CLI),
                          QStringLiteral("--teams"),
                          QString::number(kTeams),
                          QStringLiteral("--weeks"),
                          QString::number(kWeeks),
                          QStringLiteral("--start"),
                          QStringLiteral("2026-01-05"),
                          QStringLiteral("--first-time"),
                          QStringLiteral("19:00"),
                          QStringLiteral("--interval"),
                          QStringLiteral("30"),
                          QStringLiteral("--names"),
                          names,
                          QStringLiteral("--seed"),
                          QStringLiteral("1"),
                          QStringLiteral("--format"),
                          QStringLiteral("ics"),
                          QStringLiteral("--output"),
                          QStringLiteral("/dev/null")};
    double peak = 0;
    for (auto _ : state) {
        const ChildRun run = runChild(cli);
        if (!run.ok) {
            state.SkipWithError("rotamond-cli failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMegabytes);
    }
    state.counters["cli_peak_MB"] = peak;
}
BENCHMARK(BM_CliCalendarAllTeams)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
