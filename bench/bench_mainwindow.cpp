// The main window with a big schedule: creating it through the real button handler,
// repainting the visible part of the grid, and jumping through it.
#include "platform/Dialogs.h"
#include "ui/ColumnFit.h"
#include "ui/ScheduleModel.h"
#include "ui/frmMain.h"
#include "ui/league/TeamListFile.h"
#include "ui/league/frmTeamNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace rotamond;

namespace {

using rotamond::bench::residentMegabytes;

using rotamond::bench::peakMegabytes;

// Names of the length a league's names have, all different.
TeamNames namedTeams(qint64 teams)
{
    QStringList names;
    for (qint64 team = 1; team <= teams; ++team)
        names.append(QStringLiteral("Team %1 Athletic").arg(team));
    return TeamNames(names);
}

// The window and the controls the benchmarks use, found by their names.
struct Window
{
    explicit Window(qint64 teams, qint64 weeks)
    {
        w.show();
        field(QStringLiteral("txtNumTeams"))->setText(QString::number(teams));
        field(QStringLiteral("txtNumWeeks"))->setText(QString::number(weeks));
        w.generator().setRandomFactory([] { return Random(42); });
        QApplication::processEvents();
    }
    QLineEdit *field(const QString &name) { return w.findChild<QLineEdit *>(name); }
    frmMain w;
    QTableView *SSDBGrid1 = w.findChild<QTableView *>(QStringLiteral("SSDBGrid1"));
};

// Press "Create Schedule" and paint the result, as the user would see it.
void BM_CreateInWindow(benchmark::State &state)
{
    Window window(state.range(0), state.range(1));
    const double before = residentMegabytes();
    for (auto _ : state) {
        window.w.cmdGo_Action();
        window.SSDBGrid1->viewport()->repaint();
    }
    state.counters["cells"] = double(window.w.grid().RowCount() * window.w.grid().ColumnCount());
    state.counters["rss_MB"] = residentMegabytes();
    state.counters["rss_growth_MB"] = residentMegabytes() - before;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_CreateInWindow)
    ->Args({6, 52})
    ->Args({1000, 999})
    ->Args({9998, 5000})
    ->Args({2, 10000000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The same with a date column and a time row, whose texts the columns are fitted to.
void BM_CreateDatedInWindow(benchmark::State &state)
{
    Window window(state.range(0), state.range(1));
    window.field(QStringLiteral("txtFirstWeek"))->setText(QStringLiteral("1/5/2026"));
    window.field(QStringLiteral("txtInterval"))->setText(QStringLiteral("15"));
    for (auto _ : state) {
        window.w.cmdGo_Action();
        window.SSDBGrid1->viewport()->repaint();
    }
    state.counters["cells"] = double(window.w.grid().RowCount() * window.w.grid().ColumnCount());
}
BENCHMARK(BM_CreateDatedInWindow)
    ->Args({9998, 5000})
    ->Args({2, 10000000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Fitting the columns to their texts alone, the share of it in creating a schedule: a
// fresh model has to work out the widest texts again.
void BM_FitColumns(benchmark::State &state)
{
    Window window(state.range(0), state.range(1));
    if (state.range(2) != 0) {
        window.field(QStringLiteral("txtFirstWeek"))->setText(QStringLiteral("1/5/2026"));
        window.field(QStringLiteral("txtInterval"))->setText(QStringLiteral("15"));
    }
    window.w.cmdGo_Action();
    if (state.range(3) != 0) {
        // Every team named: each label is measured to find the widest game.
        ScheduleGrid &grid = window.w.grid();
        ScheduleLeague league = grid.league();
        league.names = namedTeams(state.range(0));
        grid.beginUpdate();
        grid.setLeague(league);
        grid.endUpdate();
    }
    const QList<int> least = window.w.presentation().columnWidths;
    for (auto _ : state) {
        ScheduleModel model(&window.w.grid());
        benchmark::DoNotOptimize(ColumnFit(*window.SSDBGrid1).widths(model, least));
    }
}
BENCHMARK(BM_FitColumns)
    ->Args({9998, 5000, 0, 0})
    ->Args({9998, 5000, 1, 0})
    ->Args({9998, 5000, 1, 1})
    ->Args({2, 10000000, 1, 0})
    ->Unit(benchmark::kMillisecond);

// The Team Names window with a list of every team: opening it, and one key typed
// into the list, which counts the names again.
void BM_TeamNamesWindow(benchmark::State &state)
{
    const TeamNames names = namedTeams(state.range(0));
    for (auto _ : state) {
        frmTeamNames window(names, names.size());
        window.show();
        auto *list = window.findChild<QPlainTextEdit *>(QStringLiteral("txtNames"));
        list->moveCursor(QTextCursor::End);
        list->insertPlainText(QStringLiteral("x"));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_TeamNamesWindow)->Arg(12)->Arg(9998)->Unit(benchmark::kMillisecond);

void BM_TeamNamesTyping(benchmark::State &state)
{
    frmTeamNames window(namedTeams(state.range(0)), state.range(0));
    window.show();
    auto *list = window.findChild<QPlainTextEdit *>(QStringLiteral("txtNames"));
    list->moveCursor(QTextCursor::End);
    for (auto _ : state)
        list->insertPlainText(QStringLiteral("x"));
}
BENCHMARK(BM_TeamNamesTyping)->Arg(9998)->Unit(benchmark::kMillisecond);

// Reading a team list from a file, as Import does (on its worker): a 60 MB CSV whose
// 9998 names come with wide other columns, one of a million short rows (refused: more
// rows than teams), and a 1 MB single line (refused: too long for a name). The memory
// is the growth of this process's peak over the reading.
void BM_TeamListImport(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("teams.csv"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write the file");
        const QByteArray wide(6000, 'x');
        switch (state.range(0)) {
        case 0:
            for (int row = 1; row <= 9998; ++row)
                file.write("Team " + QByteArray::number(row) + ',' + wide + '\n');
            break;
        case 1:
            for (int row = 1; file.size() < 60'000'000; ++row)
                file.write("Team " + QByteArray::number(row) + ",Coach,x\n");
            break;
        default: file.write(QByteArray(1 << 20, 'x')); break;
        }
    }
    const double before = peakMegabytes();
    qsizetype names = 0;
    for (auto _ : state) {
        const TeamListFile::Result read = TeamListFile::read(path, false);
        names = read.names.size();
        benchmark::DoNotOptimize(names);
    }
    state.counters["names"] = double(names);
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["peak_growth_MB"] = peakMegabytes() - before;
}
BENCHMARK(BM_TeamListImport)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One repaint of the visible cells after jumping to another part of the grid.
void BM_ScrollAndPaint(benchmark::State &state)
{
    Window window(state.range(0), state.range(1));
    window.w.cmdGo_Action();
    QTableView *view = window.SSDBGrid1;
    QScrollBar *vertical = view->verticalScrollBar();
    QScrollBar *horizontal = view->horizontalScrollBar();
    int step = 0;
    for (auto _ : state) {
        ++step;
        vertical->setValue(int(qint64(vertical->maximum()) * (step * 37 % 100) / 100));
        horizontal->setValue(int(qint64(horizontal->maximum()) * (step * 53 % 100) / 100));
        view->viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollAndPaint)
    ->Args({1000, 999})
    ->Args({9998, 5000})
    ->Args({2, 10000000})
    ->Unit(benchmark::kMicrosecond);

// Answers the save dialog with one path; everything else as if cancelled.
class SaveTo final : public Dialogs
{
public:
    explicit SaveTo(const QString &path)
        : m_path(path)
    {
        Dialogs::install(this);
    }
    ~SaveTo() override { Dialogs::install(nullptr); }
    QString getSaveFileName(QWidget *, const QString &, const QString &) override { return m_path; }
    void message(QWidget *, const QString &) override {}
    int execModal(QDialog *) override { return 0; }
    bool pageSetup(QPrinter *) override { return false; }
    bool printDialog(QPrinter *, QWidget *) override { return false; }
    int progressDelay() const override { return -1; }

private:
    QString m_path;
};

// The longest the window's event loop waits between two turns while a long command
// runs: how long the window is frozen at worst. A timer asks every 5 ms.
class StallMeter
{
public:
    StallMeter()
    {
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_sinceLast.restart()); });
        m_timer.start(5);
        m_sinceLast.start();
    }
    qint64 longestMilliseconds()
    {
        QApplication::processEvents(); // the turn right after the command
        return std::max(m_longest, m_sinceLast.elapsed());
    }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceLast;
    qint64 m_longest = 0;
};

// Creating the largest schedule (dated, a time row) and exporting it as CSV: the
// commands take their time, the window's longest freeze is what counts.
void BM_LongWorkStalls(benchmark::State &state)
{
    Window window(9998, 9997);
    window.field(QStringLiteral("txtFirstWeek"))->setText(QStringLiteral("1/5/2026"));
    window.field(QStringLiteral("txtInterval"))->setText(QStringLiteral("30"));
    window.w.cmdGo_Action(); // the first schedule, so the next one replaces one
    QTemporaryDir dir;
    SaveTo dialogs(dir.filePath(QStringLiteral("schedule.csv")));
    qint64 createStall = 0;
    qint64 exportStall = 0;
    for (auto _ : state) {
        {
            StallMeter meter;
            window.w.cmdGo_Action();
            createStall = std::max(createStall, meter.longestMilliseconds());
        }
        {
            StallMeter meter;
            window.w.fsubExport(1);
            exportStall = std::max(exportStall, meter.longestMilliseconds());
        }
    }
    state.counters["create_stall_ms"] = double(createStall);
    state.counters["export_stall_ms"] = double(exportStall);
    state.counters["csv_MB"] =
        double(QFileInfo(dir.filePath(QStringLiteral("schedule.csv"))).size()) / 1e6;
}
BENCHMARK(BM_LongWorkStalls)->Unit(benchmark::kMillisecond)->Iterations(3);

// Saving and opening the largest league with all three shuffles (a 127 MB file): the
// window's longest freeze while each runs.
void BM_LeagueFileStalls(benchmark::State &state)
{
    Window window(9998, 9997);
    for (const char *box : {"chkShuffle", "ChkRows", "chkWeeks"})
        window.w.findChild<QCheckBox *>(QLatin1String(box))->setChecked(true);
    window.w.cmdGo_Action();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("league.rotamond"));
    SaveTo dialogs(path);
    qint64 saveStall = 0;
    qint64 openStall = 0;
    for (auto _ : state) {
        {
            StallMeter meter;
            if (!window.w.mnuSaveLeagueAs_Action())
                state.SkipWithError("not saved");
            saveStall = std::max(saveStall, meter.longestMilliseconds());
        }
        {
            StallMeter meter;
            if (!window.w.openLeague(path))
                state.SkipWithError("not opened");
            openStall = std::max(openStall, meter.longestMilliseconds());
        }
    }
    state.counters["save_stall_ms"] = double(saveStall);
    state.counters["open_stall_ms"] = double(openStall);
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_LeagueFileStalls)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
