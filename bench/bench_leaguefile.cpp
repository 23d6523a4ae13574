// League files of the largest schedule (9998 teams, 9997 weeks, dated, with a time
// row): the time to save and to open it, the size of the file, and the process's peak
// memory. Run one benchmark per process to see the peak of that one step, e.g.
//     bench_leaguefile --benchmark_filter='open/shuffled'
// cpu_s is the processor time of every thread (saving packs on a thread of its own, and
// opening unpacks on one). The peak includes the grid that is saved or opened (about
// 200 MB). Files go to the folder given by ROTAMOND_BENCH_DIR (default: the system's
// temporary folder).
//
// leagueCli: rotamond-cli --league of the largest shuffled league, beside the same
// schedule generated afresh by rotamond-cli (--seed 7, as the league was made), run in
// turn as child processes: their wall times (league_s, fresh_s, league_per_fresh), their
// processor times (..._cpu_s), their own peak memory, and whether they wrote the same
// bytes. Both write CSV into the folder.
//
// openHostile: files made to hurt the reader: a small league with a block that unpacks
// to 4 GiB though it says 14 bytes (in version 1's zlib, and in version 2's zstd
// frame), one with a 1 GB member no league has (just below the size a league file may
// have), and /dev/zero. Each should be done with in about the time it takes to read the
// file, and with the memory of a block (peak_MB, run alone).
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "league/LeagueFile.h"
#include "platform/Date.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QtEndian>

#include "BenchSupport.h"

#include <QCryptographicHash>

#include <benchmark/benchmark.h>

#include <memory>

#include <zlib.h>
#include <zstd.h>

using namespace rotamond;

namespace {

using rotamond::bench::ChildRun;
using rotamond::bench::peakMegabytes;
using rotamond::bench::runChild;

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

// The processor time of this process so far, every thread's, in seconds: on shared cores
// the wall time says more about the neighbours than about the work.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Saves as the program does, or in `version`.
bool saveAs(const QString &path, const LeagueDocument &document, const ScheduleGrid &grid,
            int version)
{
    return FileSave::save(path,
                          [&](QIODevice &device, QString *reason) {
                              return LeagueFile::write(device, document, &grid, reason, nullptr,
                                                       version);
                          })
           == FileSave::Result::Saved;
}

void saveLargest(benchmark::State &state, bool shuffled, int version)
{
    LeagueDocument document;
    const auto grid = largest(shuffled, document);
    QTemporaryDir dir(benchFolder());
    const QString path = dir.filePath(QStringLiteral("largest.rotamond"));
    const double cpuBefore = cpuSeconds();
    for (auto _ : state) {
        if (!saveAs(path, document, *grid, version))
            state.SkipWithError("not saved");
    }
    state.counters["cpu_s"] = (cpuSeconds() - cpuBefore) / double(state.iterations());
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["peak_MB"] = peakMegabytes();
}

void openLargest(benchmark::State &state, bool shuffled, int version)
{
    QTemporaryDir dir(benchFolder());
    const QString path = dir.filePath(QStringLiteral("largest.rotamond"));
    {
        LeagueDocument document;
        const auto grid = largest(shuffled, document);
        if (!saveAs(path, document, *grid, version)) {
            state.SkipWithError("not saved");
            return;
        }
    }
    // The peak before: what saving it took, so the step's own peak shows when the
    // benchmark runs alone only if opening needs more.
    const double before = peakMegabytes();
    const double cpuBefore = cpuSeconds();
    for (auto _ : state) {
        LeagueDocument document;
        ScheduleGrid grid;
        bool hasSchedule = false;
        if (!LeagueFile::read(path, document, grid, hasSchedule).ok())
            state.SkipWithError("not opened");
        benchmark::DoNotOptimize(grid.RowCount());
    }
    state.counters["cpu_s"] = (cpuSeconds() - cpuBefore) / double(state.iterations());
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["peak_before_MB"] = before;
    state.counters["peak_MB"] = peakMegabytes();
}

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
}

// Run as a child by leagueCli: saves the largest shuffled league to `path`.
constexpr char kSaveLargestTo[] = "ROTAMOND_BENCH_SAVE_LARGEST_TO";

int saveLargestTo(const QString &path)
{
    LeagueDocument document;
    const auto grid = largest(true, document);
    return LeagueFile::save(path, document, grid.get()) == FileSave::Result::Saved ? 0 : 1;
}

void leagueCli(benchmark::State &state)
{
    QTemporaryDir dir(benchFolder());
    const QString league = dir.filePath(QStringLiteral("largest.rotamond"));
    // Made by a child, so that this process, and the peak it passes on to the children
    // it starts, stays small.
    qputenv(kSaveLargestTo, QFile::encodeName(league));
    const ChildRun made = runChild({QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))});
    qunsetenv(kSaveLargestTo);
    if (!made.ok) {
        state.SkipWithError("not saved");
        return;
    }
    const QString cli = QStringLiteral(ROTAMOND_CLI);
    const QString fromLeague = dir.filePath(QStringLiteral("league.csv"));
    const QString fresh = dir.filePath(QStringLiteral("fresh.csv"));
    const QStringList streamed{cli,
                               QStringLiteral("--league"),
                               league,
                               QStringLiteral("--locale"),
                               QStringLiteral("en_US"),
                               QStringLiteral("--quiet"),
                               QStringLiteral("--output"),
                               fromLeague};
    const QStringList generated{cli,
                                QStringLiteral("--teams"),
                                QStringLiteral("9998"),
                                QStringLiteral("--weeks"),
                                QStringLiteral("9997"),
                                QStringLiteral("--shuffle-columns"),
                                QStringLiteral("--shuffle-rows"),
                                QStringLiteral("--shuffle-repeats"),
                                QStringLiteral("--start"),
                                QStringLiteral("2026-01-05"),
                                QStringLiteral("--first-time"),
                                QStringLiteral("19:00"),
                                QStringLiteral("--interval"),
                                QStringLiteral("30"),
                                QStringLiteral("--locale"),
                                QStringLiteral("en_US"),
                                QStringLiteral("--seed"),
                                QStringLiteral("7"),
                                QStringLiteral("--quiet"),
                                QStringLiteral("--output"),
                                fresh};
    double leagueSeconds = 0, freshSeconds = 0, leaguePeak = 0, freshPeak = 0;
    double leagueCpu = 0, freshCpu = 0;
    for (auto _ : state) {
        QFile::remove(fromLeague);
        QFile::remove(fresh);
        const ChildRun a = runChild(streamed);
        const ChildRun b = runChild(generated);
        if (!a.ok || !b.ok) {
            state.SkipWithError("rotamond-cli failed");
            return;
        }
        state.SetIterationTime(a.seconds);
        leagueSeconds += a.seconds;
        freshSeconds += b.seconds;
        leagueCpu += a.cpuSeconds;
        freshCpu += b.cpuSeconds;
        leaguePeak = std::max(leaguePeak, a.peakMegabytes);
        freshPeak = std::max(freshPeak, b.peakMegabytes);
    }
    const double runs = double(state.iterations());
    state.counters["league_s"] = leagueSeconds / runs;
    state.counters["fresh_s"] = freshSeconds / runs;
    state.counters["league_per_fresh"] = leagueSeconds / freshSeconds;
    state.counters["league_cpu_s"] = leagueCpu / runs;
    state.counters["fresh_cpu_s"] = freshCpu / runs;
    state.counters["league_per_fresh_cpu"] = leagueCpu / freshCpu;
    state.counters["league_peak_MB"] = leaguePeak;
    state.counters["fresh_peak_MB"] = freshPeak;
    state.counters["file_MB"] = double(QFileInfo(league).size()) / 1e6;
    state.counters["same_bytes"] = fileHash(fromLeague) == fileHash(fresh) ? 1 : 0;
}

// A league of 4 teams whose text has `orders` in place of its column orders' object,
// or `extra` as a member before them.
QByteArray smallLeague(const QByteArray &orders, const QByteArray &extra)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ScheduleRequest r;
    r.txtNumTeams = QStringLiteral("4");
    r.txtNumWeeks = QStringLiteral("3");
    ScheduleGrid grid;
    ScheduleGenerator generator;
    generator.cmdGo_Action(r, grid);
    QByteArray bytes = LeagueFile::toJson(LeagueDocument(), &grid);
    const qsizetype start = bytes.indexOf("\"orders\": {");
    const qsizetype end = bytes.indexOf('}', start) + 1;
    if (!orders.isEmpty())
        bytes.replace(start, end - start, "\"orders\": " + orders);
    if (!extra.isEmpty())
        bytes.insert(start, extra + ",\n");
    return bytes;
}

// The text of a block that says it unpacks to 14 bytes (one round of 4 teams) and
// unpacks to `size` zero bytes, made a megabyte at a time.
QByteArray bomb(qint64 size)
{
    QByteArray packed(4, '\0');
    qToBigEndian<quint32>(14, packed.data());
    z_stream stream{};
    deflateInit(&stream, 9);
    const QByteArray zeros(1 << 20, '\0');
    std::vector<char> out(1 << 20);
    for (qint64 left = size; left > 0; left -= zeros.size()) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.data()));
        stream.avail_in = uInt(std::min<qint64>(left, zeros.size()));
        const int flush = left <= zeros.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, flush);
            packed.append(out.data(), qsizetype(out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return packed.toBase64();
}

// A version 2 league of 4 teams whose frame of orders starts as it should (14 bytes)
// and goes on with a frame of `size` zero bytes, made a megabyte at a time.
QByteArray frameBomb(qint64 size)
{
    ScheduleRequest r;
    r.txtNumTeams = QStringLiteral("4");
    r.txtNumWeeks = QStringLiteral("3");
    ScheduleGrid grid;
    ScheduleGenerator().cmdGo_Action(r, grid);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    LeagueFile::write(buffer, LeagueDocument(), &grid);
    const qsizetype frame = bytes.indexOf('\0') + 1;
    const qsizetype frameSize = qFromLittleEndian<quint32>(bytes.constData() + frame);

    QByteArray tail;
    ZSTD_CCtx *context = ZSTD_createCCtx();
    const QByteArray zeros(1 << 20, '\0');
    std::vector<char> out(1 << 20);
    for (qint64 left = size; left > 0; left -= zeros.size()) {
        ZSTD_inBuffer input{zeros.constData(), size_t(std::min<qint64>(left, zeros.size())), 0};
        const ZSTD_EndDirective end = left <= zeros.size() ? ZSTD_e_end : ZSTD_e_continue;
        size_t pending = 0;
        do {
            ZSTD_outBuffer output{out.data(), out.size(), 0};
            pending = ZSTD_compressStream2(context, &output, &input, end);
            tail.append(out.data(), qsizetype(output.pos));
        } while (input.pos < input.size || (end == ZSTD_e_end && pending > 0));
    }
    ZSTD_freeCCtx(context);
    QByteArray grown = bytes.mid(frame + 4, frameSize) + tail;
    QByteArray sizeBytes(4, '\0');
    qToLittleEndian<quint32>(quint32(grown.size()), sizeBytes.data());
    return bytes.left(frame) + sizeBytes + grown + bytes.mid(frame + 4 + frameSize);
}

void openHostile(benchmark::State &state, int kind)
{
    QTemporaryDir dir(benchFolder());
    QString path = dir.filePath(QStringLiteral("hostile.rotamond"));
    if (kind == 2) {
        path = QStringLiteral("/dev/zero");
    } else {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("not written");
            return;
        }
        if (kind == 3) {
            file.write(frameBomb(qint64(4) << 30));
        } else if (kind == 0) {
            file.write(
                smallLeague("{\"count\": 1, \"blocks\": [\"" + bomb(qint64(4) << 30) + "\"]}", {}));
        } else {
            // Written a piece at a time: the benchmark never holds the member itself.
            const QByteArray league = smallLeague({}, "\"unknown\": \"@\"");
            const qsizetype at = league.indexOf("\"@\"") + 1;
            file.write(league.left(at));
            const QByteArray piece(1 << 20, 'x');
            for (int i = 0; i < 1000; ++i)
                file.write(piece);
            file.write(league.mid(at + 1));
        }
    }
    const double before = peakMegabytes();
    for (auto _ : state) {
        LeagueDocument document;
        ScheduleGrid grid;
        bool hasSchedule = false;
        const LeagueFile::ReadResult result = LeagueFile::read(path, document, grid, hasSchedule);
        if (result.ok() != (kind == 1))
            state.SkipWithError(
                qPrintable(QStringLiteral("read as it should not be: ") + result.details));
    }
    state.counters["file_MB"] = kind == 2 ? 0 : double(QFileInfo(path).size()) / 1e6;
    state.counters["peak_before_MB"] = before;
    state.counters["peak_MB"] = peakMegabytes();
}

} // namespace

BENCHMARK_CAPTURE(openHostile, bomb, 0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(openHostile, bulky_member, 1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(openHostile, dev_zero, 2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(openHostile, frame_bomb, 3)->Unit(benchmark::kMillisecond)->Iterations(1);
constexpr int kV2 = LeagueFile::kVersion;
constexpr int kV1 = LeagueFile::kJsonVersion;
BENCHMARK_CAPTURE(saveLargest, plain, false, kV2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(saveLargest, shuffled, true, kV2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(openLargest, plain, false, kV2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(openLargest, shuffled, true, kV2)->Unit(benchmark::kMillisecond)->Iterations(3);
// Version 1, as every league was saved before: the figures to compare with.
BENCHMARK_CAPTURE(saveLargest, shuffled_v1, true, kV1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(openLargest, shuffled_v1, true, kV1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK(leagueCli)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    const QByteArray saveTo = qgetenv(kSaveLargestTo);
    if (!saveTo.isEmpty())
        return saveLargestTo(QFile::decodeName(saveTo));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
