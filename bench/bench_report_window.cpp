// The Fairness Report window with a big league: opening it (the table, the heat map and
// its picture) for a report measured beforehand, and repainting the table after a jump.
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleStream.h"
#include "report/FairnessReport.h"
#include "ui/report/HeatMap.h"
#include "ui/report/frmReport.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTableView>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace rotamond;

namespace {

using rotamond::bench::residentMegabytes;

std::shared_ptr<const FairnessReport> measure(qint64 teams, qint64 weeks)
{
    ScheduleRequest r;
    r.txtNumTeams = QString::number(teams);
    r.txtNumWeeks = QString::number(weeks);
    r.chkShuffle = true;
    ScheduleGenerator generator;
    generator.setRandomFactory([] { return Random(1); });
    ScheduleOutcome outcome;
    const std::unique_ptr<ScheduleStream> rows = generator.streamSchedule(r, outcome);
    return std::make_shared<const FairnessReport>(*rows);
}

// Teams, weeks: open the window, paint it once, close it.
void BM_OpenReportWindow(benchmark::State &state)
{
    const auto report = measure(state.range(0), state.range(1));
    const double before = residentMegabytes();
    double open = 0;
    for (auto _ : state) {
        frmReport window(report);
        window.show();
        window.repaint();
        open = residentMegabytes() - before;
        window.close();
    }
    state.counters["columns"] = double(report->slotCount() + FairnessReport::kFixedColumns);
    state.counters["window_MB"] = open;
}
BENCHMARK(BM_OpenReportWindow)
    ->Args({12, 22})
    ->Args({1000, 999})
    ->Args({9998, 5000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The heat map's picture alone.
void BM_HeatMapImage(benchmark::State &state)
{
    const auto report = measure(state.range(0), state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(HeatMap::image(*report));
}
BENCHMARK(BM_HeatMapImage)->Args({9998, 5000})->Unit(benchmark::kMillisecond)->Iterations(3);

// One repaint of the table after jumping to the last team and slot.
void BM_ScrollReportTable(benchmark::State &state)
{
    const auto report = measure(state.range(0), state.range(1));
    frmReport window(report);
    window.show();
    QApplication::processEvents();
    bool far = false;
    for (auto _ : state) {
        far = !far;
        QScrollBar *across = window.tblTeams->horizontalScrollBar();
        QScrollBar *down = window.tblTeams->verticalScrollBar();
        across->setValue(far ? across->maximum() : 0);
        down->setValue(far ? down->maximum() : 0);
        window.tblTeams->viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollReportTable)->Args({9998, 5000})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
