// Throughput of the CSV and HTML writers on full round robins of growing leagues,
// written into a device that throws the bytes away.
#include "generator/ScheduleGrid.h"
#include "output/writers/CsvWriter.h"
#include "output/writers/ExportFormat.h"
#include "output/writers/HtmlWriter.h"
#include "platform/Date.h"
#include "platform/Progress.h"

#include <QIODevice>
#include <QLocale>
#include <QTime>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace rotamond;

namespace {

using rotamond::bench::NullDevice;

// A dated schedule with a time row and one week per round, kept the way the generator
// keeps it (each round's pairings once in the pool, rows referring to them). The
// pairings follow the circle method; their order does not matter to the writers.
std::unique_ptr<ScheduleGrid> roundRobin(int teams)
{
    const int games = teams / 2;
    auto grid = std::make_unique<ScheduleGrid>();
    grid->setColumnCount(games + 1);
    grid->setHasHeading(true);
    grid->setHeading(0, QStringLiteral("Date"));
    for (int g = 1; g <= games; ++g)
        grid->setHeading(g, QString::number(g));
    grid->AddRow(QString());
    for (int g = 1; g <= games; ++g)
        grid->setCell(
            0, g, QLocale().toString(QTime(19, 0).addSecs(1800 * (g - 1)), QLocale::ShortFormat));

    const qint32 start = qint32(Date(2026, 1, 5).dayNumber());
    std::vector<Pairing> round(static_cast<size_t>(games));
    for (int r = 0; r < teams - 1; ++r) {
        for (int g = 0; g < games; ++g) {
            const int a = g == 0 ? 1 : 2 + (r + g - 1) % (teams - 1);
            const int b = 2 + (r + teams - 1 - g - 1) % (teams - 1);
            round[size_t(g)] = {quint16(qMin(a, b)), quint16(qMax(a, b))};
        }
        grid->addRoundRow(grid->addPairings(round.data(), games), true, start + 7 * r);
    }
    return grid;
}

// The grid of the last size asked for; the largest one takes a few hundred megabytes.
const ScheduleGrid &gridFor(int teams)
{
    static int cachedTeams = 0;
    static std::unique_ptr<ScheduleGrid> cached;
    if (cachedTeams != teams) {
        cached.reset();
        cached = roundRobin(teams);
        cachedTeams = teams;
    }
    return *cached;
}

void reportSize(benchmark::State &state, const ScheduleGrid &grid, qint64 bytes)
{
    state.SetBytesProcessed(bytes);
    state.counters["cells"] = benchmark::Counter(double(grid.RowCount()) * grid.ColumnCount()
                                                     * double(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

void BM_Csv(benchmark::State &state)
{
    const ScheduleGrid &grid = gridFor(int(state.range(0)));
    const auto variant = state.range(1) ? CsvWriter::Variant::SpreadsheetFriendly
                                        : CsvWriter::Variant::Plain;
    NullDevice device;
    for (auto _ : state) {
        if (!CsvWriter::write(grid, device, variant))
            state.SkipWithError("write failed");
    }
    reportSize(state, grid, device.written);
}

void BM_Html(benchmark::State &state)
{
    const ScheduleGrid &grid = gridFor(int(state.range(0)));
    NullDevice device;
    for (auto _ : state) {
        if (!HtmlWriter::write(grid, device))
            state.SkipWithError("write failed");
    }
    reportSize(state, grid, device.written);
}

// The CSV export as the window's progress dialog watches it.
void BM_CsvWatched(benchmark::State &state)
{
    class Counting final : public Progress
    {
    public:
        bool step(qint64, qint64) override { return true; }
    } progress;
    const ScheduleGrid &grid = gridFor(int(state.range(0)));
    NullDevice device;
    for (auto _ : state) {
        if (!writeSchedule(grid, device, ExportFormat::Csv, nullptr, &progress))
            state.SkipWithError("write failed");
    }
    reportSize(state, grid, device.written);
}

} // namespace

BENCHMARK(BM_CsvWatched)->ArgName("teams")->Arg(1000)->Arg(9998)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Csv)
    ->ArgsProduct({{6, 100, 1000, 9998}, {0, 1}})
    ->ArgNames({"teams", "spreadsheet"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Html)->ArgName("teams")->Arg(6)->Arg(100)->Arg(1000)->Arg(9998)->Unit(
    benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
