// The largest schedule written to disk by rotamond-cli, beside dd copying the same
// bytes in the same run: the command line should write at about the speed of the disk.
// Both run as child processes, so the peak memory reported is the command line's own.
// Files go to the folder given by ROTAMOND_BENCH_DIR (default: the system's temporary
// folder), which needs about 1.2 GB free; ROTAMOND_BENCH_CLI runs another rotamond-cli
// (an older build, say) in place of the one built here.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using rotamond::bench::ChildRun;
using rotamond::bench::runChild;

// 9998 teams for 9997 weeks, dated, with a time row: 589 MB of CSV; with `league`, both
// league options on and every team named "Team <number>" (1038 MB); `shuffled`, with
// the columns and rows shuffled, written into memory (/dev/shm) so that the shuffles'
// cost is not hidden behind the disk's.
void largestCsvBesideCopy(benchmark::State &state, bool league, bool shuffled = false)
{
    const QByteArray base = shuffled ? QByteArray("/dev/shm") : qgetenv("ROTAMOND_BENCH_DIR");
    QTemporaryDir dir(base.isEmpty() ? QDir::tempPath() + QStringLiteral("/rotamond-bench-XXXXXX")
                                     : QString::fromLocal8Bit(base)
                                           + QStringLiteral("/rotamond-bench-XXXXXX"));
    if (!dir.isValid()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const QString schedule = dir.filePath(QStringLiteral("largest.csv"));
    const QString copy = dir.filePath(QStringLiteral("copy.csv"));
    const QByteArray otherCli = qgetenv("ROTAMOND_BENCH_CLI");
    QStringList cli{otherCli.isEmpty() ? QStringLiteral(ROTAMOND_CLI)
                                       : QString::fromLocal8Bit(otherCli),
                    QStringLiteral("--teams"),
                    QStringLiteral("9998"),
                    QStringLiteral("--weeks"),
                    QStringLiteral("9997"),
                    QStringLiteral("--start"),
                    QStringLiteral("2026-01-05"),
                    QStringLiteral("--first-time"),
                    QStringLiteral("19:00"),
                    QStringLiteral("--interval"),
                    QStringLiteral("30"),
                    QStringLiteral("--locale"),
                    QStringLiteral("en_US"),
                    QStringLiteral("--seed"),
                    QStringLiteral("1"),
                    QStringLiteral("--output"),
                    schedule};
    if (league) {
        const QString names = dir.filePath(QStringLiteral("names.txt"));
        QFile file(names);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the names");
            return;
        }
        for (int team = 1; team <= 9998; ++team)
            file.write(QByteArray("Team ") + QByteArray::number(team) + '\n');
        file.close();
        cli << QStringLiteral("--home-away") << QStringLiteral("--balance-slots")
            << QStringLiteral("--names") << names;
    }
    if (shuffled)
        cli << QStringLiteral("--shuffle-columns") << QStringLiteral("--shuffle-rows");
    const QStringList dd{QStringLiteral("dd"),         QStringLiteral("if=") + schedule,
                         QStringLiteral("of=") + copy, QStringLiteral("bs=4M"),
                         QStringLiteral("conv=fsync"), QStringLiteral("status=none")};

    double cliSeconds = 0, copySeconds = 0, peak = 0;
    for (auto _ : state) {
        QFile::remove(schedule);
        QFile::remove(copy);
        const ChildRun written = runChild(cli);
        const ChildRun copied = runChild(dd);
        if (!written.ok || !copied.ok) {
            state.SkipWithError("rotamond-cli or dd failed");
            return;
        }
        state.SetIterationTime(written.seconds);
        cliSeconds += written.seconds;
        copySeconds += copied.seconds;
        peak = std::max(peak, written.peakMegabytes);
    }
    const double runs = double(state.iterations());
    state.counters["copy_s"] = copySeconds / runs;
    state.counters["cli_s"] = cliSeconds / runs;
    state.counters["cli_per_copy"] = cliSeconds / copySeconds;
    state.counters["cli_peak_MB"] = peak;
    state.counters["MB"] = double(QFileInfo(schedule).size()) / (1 << 20);
}
void BM_LargestCsvBesideCopy(benchmark::State &state)
{
    largestCsvBesideCopy(state, false);
}
BENCHMARK(BM_LargestCsvBesideCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LargestLeagueCsvBesideCopy(benchmark::State &state)
{
    largestCsvBesideCopy(state, true);
}
BENCHMARK(BM_LargestLeagueCsvBesideCopy)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_LargestShuffledCsvBesideCopy(benchmark::State &state)
{
    largestCsvBesideCopy(state, false, true);
}
BENCHMARK(BM_LargestShuffledCsvBesideCopy)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

BENCHMARK_MAIN();
