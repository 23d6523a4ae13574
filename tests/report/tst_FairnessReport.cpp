#include "LeagueRoundRows.h"
#include "generator/GridRows.h"
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "generator/ScheduleStream.h"
#include "platform/Date.h"
#include "report/FairnessReport.h"
#include "report/ReportCsv.h"

#include <QBuffer>
#include <QLocale>
#include <QTest>

#include <map>
#include <memory>
#include <vector>

using namespace rotamond;
using rotamond::testing::LeagueRoundRows;
using Variant = CsvWriter::Variant;

namespace {

ScheduleRequest request(qint64 teams, qint64 weeks)
{
    ScheduleRequest r;
    r.txtNumTeams = QString::number(teams);
    r.txtNumWeeks = QString::number(weeks);
    return r;
}

QByteArray csvOf(const FairnessReport &report, Variant variant = Variant::Plain)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!ReportCsv::write(report, buffer, variant))
        qWarning("the report was not written");
    return bytes;
}

// The figures of one team, counted from the texts of the grid's cells.
struct Counted
{
    qint64 games = 0, byes = 0, home = 0, away = 0, breaks = 0;
    int last = -1; // 1 home, 0 away, -1 before the first game
    std::vector<qint64> columnCount;
};

// An independent count: reads every cell as a person reads it ("3 - 6", "3 - 0").
std::map<qint64, Counted> countCells(const ScheduleGrid &grid, qint64 teams, qint64 columnCount)
{
    std::map<qint64, Counted> counted;
    for (qint64 t = 1; t <= teams; ++t)
        counted[t].columnCount.assign(size_t(columnCount), 0);
    const int first = grid.ColumnCount() - int(columnCount); // after the date column, if any
    for (qint64 row = 0; row < grid.RowCount(); ++row) {
        if (!grid.Cell(row, first).contains(u" - "))
            continue; // the time row
        for (int column = first; column < grid.ColumnCount(); ++column) {
            const QStringList parts = grid.Cell(row, column).split(QStringLiteral(" - "));
            const qint64 a = parts.at(0).toLongLong(), b = parts.at(1).toLongLong();
            if (b == 0) {
                ++counted[a].byes;
                continue;
            }
            for (auto [team, home] : {std::pair{a, 1}, std::pair{b, 0}}) {
                Counted &c = counted[team];
                ++c.games;
                ++(home ? c.home : c.away);
                c.breaks += c.last == home ? 1 : 0;
                c.last = home;
                ++c.columnCount[size_t(column - first)];
            }
        }
    }
    return counted;
}

} // namespace

class tst_FairnessReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void countsMatchCells_data();
    void countsMatchCells();
    void emptyGrid();
    void handCounted();
    void summaries_data();
    void summaries();
    void csv();
    void csvFields_data();
    void csvFields();
};

void tst_FairnessReport::countsMatchCells_data()
{
    QTest::addColumn<qint64>("teams");
    QTest::addColumn<qint64>("weeks");
    QTest::addColumn<bool>("shuffles");
    QTest::addColumn<bool>("calendar");
    for (qint64 teams : {1, 2, 3, 4, 5, 6, 7, 8, 16, 25, 101}) {
        const qint64 weeks = 2 * (teams + teams % 2) + 1; // two cycles and a bit
        QTest::addRow("%lld teams", teams) << teams << weeks << false << false;
        QTest::addRow("%lld teams, shuffled, dated, timed", teams)
            << teams << weeks << true << true;
    }
}

// The report of a generated grid agrees with a count of its cell texts, team by team,
// however the weeks are shuffled and whatever dates and times stand around them; and
// the report of the same generation streamed is the same table.
void tst_FairnessReport::countsMatchCells()
{
    QFETCH(qint64, teams);
    QFETCH(qint64, weeks);
    QFETCH(bool, shuffles);
    QFETCH(bool, calendar);
    ScheduleRequest r = request(teams, weeks);
    r.chkShuffle = r.ChkRows = r.chkWeeks = shuffles;
    if (calendar) {
        r.txtFirstWeek = QStringLiteral("1/5/2026");
        r.offDates = {QStringLiteral("1/19/2026")};
        r.txtInterval = QStringLiteral("30");
        r.dtFirstStartTime = Date(2026, 1, 5, 19, 0, 0);
    }
    ScheduleGenerator generator;
    generator.setRandomFactory([] { return Random(7); });
    ScheduleGrid grid;
    QCOMPARE(generator.cmdGo_Action(r, grid).status, ScheduleOutcome::Status::Created);

    GridRows rows(grid);
    const FairnessReport report(rows);
    const qint64 columnCount = (teams + teams % 2) / 2;
    QCOMPARE(report.teamCount(), teams);
    QCOMPARE(report.slotCount(), columnCount);
    QCOMPARE(report.weekCount(), weeks);
    // The time row's texts are the slots' start times, the date column left out.
    QCOMPARE(report.hasSlotTimes(), calendar);
    for (qint64 s = 0; calendar && s < columnCount; ++s)
        QCOMPARE(report.slotTime(s), grid.Cell(0, grid.ColumnCount() - int(columnCount) + int(s)));
    const std::map<qint64, Counted> counted = countCells(grid, teams, columnCount);
    for (qint64 t = 1; t <= teams; ++t) {
        const Counted &c = counted.at(t);
        QCOMPARE(report.games(t), c.games);
        QCOMPARE(report.byes(t), c.byes);
        QCOMPARE(report.home(t), c.home);
        QCOMPARE(report.away(t), c.away);
        QCOMPARE(report.breaks(t), c.breaks);
        for (qint64 s = 0; s < columnCount; ++s)
            QCOMPARE(report.gamesInSlot(t, s), c.columnCount[size_t(s)]);
    }

    ScheduleOutcome outcome;
    generator.setRandomFactory([] { return Random(7); });
    const std::unique_ptr<ScheduleStream> stream = generator.streamSchedule(r, outcome);
    QVERIFY(stream);
    const FairnessReport streamed(*stream);
    QCOMPARE(csvOf(streamed), csvOf(report));
    QCOMPARE(streamed.summaryLines(), report.summaryLines());
}

// Rows no generation made: no team, and a summary that says so.
void tst_FairnessReport::emptyGrid()
{
    ScheduleGrid grid;
    GridRows rows(grid);
    const FairnessReport report(rows);
    QCOMPARE(report.teamCount(), 0);
    QCOMPARE(report.summaryLines(), QStringList{QStringLiteral("Schedule: none to measure")});
    QCOMPARE(csvOf(report), QByteArray("team,name,games,byes,home,away,breaks\n"));
}

// Five teams for one cycle, worked out by hand from the grid:
//   1 - 0, 2 - 5, 3 - 4 / 1 - 5, 4 - 0, 2 - 3 / 1 - 4, 3 - 5, 2 - 0 /
//   1 - 3, 2 - 4, 5 - 0 / 1 - 2, 3 - 0, 4 - 5
void tst_FairnessReport::handCounted()
{
    ScheduleGenerator generator;
    ScheduleGrid grid;
    QCOMPARE(generator.cmdGo_Action(request(5, 5), grid).status, ScheduleOutcome::Status::Created);
    GridRows rows(grid);
    const FairnessReport report(rows);
    QCOMPARE(report.fullCycles(), 1);
    QCOMPARE(report.extraWeeks(), 0);
    QCOMPARE(csvOf(report),
             QByteArray("team,name,games,byes,home,away,breaks,slot 1,slot 2,slot 3\n"
                        "1,,4,1,4,0,3,4,0,0\n"
                        "2,,4,1,3,1,2,1,2,1\n"
                        "3,,4,1,2,2,0,1,1,2\n"
                        "4,,4,1,1,3,2,1,1,2\n"
                        "5,,4,1,0,4,3,1,2,1\n"));
    QCOMPARE(report.mostGamesInSlot(), 4);
    QCOMPARE(report.summaryLines(),
             QStringList({QStringLiteral("Games: every team plays 4 (best possible: equal)"),
                          QStringLiteral("Home and away: every team within 4 games (best "
                                         "possible: equal)"),
                          QStringLiteral("Breaks: 10 (fewest possible: 0)"),
                          QStringLiteral("Time slots: every team within 4 games (best "
                                         "possible: equal)")}));
}

void tst_FairnessReport::summaries_data()
{
    QTest::addColumn<qint64>("teams");
    QTest::addColumn<bool>("homeAway");
    QTest::addColumn<bool>("balance");
    QTest::addColumn<qint64>("weeks");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *name, qint64 teams, bool homeAway, bool balance, qint64 weeks,
                        const char *label, const char *expected) {
        QTest::newRow(name) << teams << homeAway << balance << weeks << QString::fromUtf8(label)
                            << QString::fromUtf8(expected);
    };
    // Breaks: one cycle against de Werra's minimum, more against the minimum of mirrored
    // cycles; weeks after the last whole cycle are told apart, and the fewest for part of
    // a cycle is not known unless there are none.
    row("6, one cycle", 6, true, false, 5, "Breaks", "4 (fewest possible: 4)");
    row("6, two cycles", 6, true, false, 10, "Breaks",
        "12 (fewest possible with mirrored cycles: 12)");
    row("6, three cycles", 6, true, false, 15, "Breaks",
        "20 (fewest possible with mirrored cycles: 20)");
    row("7, three cycles", 7, true, false, 21, "Breaks",
        "14 (fewest possible with mirrored cycles: 14)");
    row("6, a cycle and two weeks", 6, true, false, 7, "Breaks",
        "10 (fewest possible in 7 weeks: not known); 4 in the first full cycle (fewest "
        "possible: 4)");
    row("6, three weeks", 6, true, false, 3, "Breaks", "2 (fewest possible in 3 weeks: not known)");
    row("6, two weeks", 6, true, false, 2, "Breaks", "0 (fewest possible: 0)");
    row("40, 22 weeks", 40, true, false, 22, "Breaks",
        "20 (fewest possible in 22 weeks: not known)");
    row("1 team", 1, false, false, 4, "Breaks", "0 (fewest possible with mirrored cycles: 0)");
    row("2 teams, three weeks", 2, false, false, 3, "Breaks",
        "4 (fewest possible with mirrored cycles: 0)");
    row("6, plain", 6, false, false, 5, "Breaks", "14 (fewest possible: 4)");
    row("52, both options", 52, true, true, 51, "Breaks",
        "110 (fewest possible: 50; for 52 teams Balance Time Slots pairs the teams "
        "differently, with more breaks)");
    row("52, home and away", 52, true, false, 51, "Breaks", "50 (fewest possible: 50)");
    row("46, both options", 46, true, true, 45, "Breaks", "44 (fewest possible: 44)");

    row("6, home and away", 6, true, false, 5, "Home and away",
        "every team within 1 game (best possible: within 1)");
    row("6, home and away, two cycles", 6, true, false, 10, "Home and away",
        "every team as often at home as away (best possible: equal)");
    row("6, plain, two cycles", 6, false, false, 10, "Home and away",
        "every team within 10 games (best possible: equal)");
    // Part of a cycle: level after an even number of games, whichever cycle it is.
    row("40, home and away, 22 weeks", 40, true, false, 22, "Home and away",
        "every team as often at home as away (best possible: equal)");
    row("40, home and away, 40 weeks", 40, true, false, 40, "Home and away",
        "every team as often at home as away (best possible: equal)");
    row("40, both options, 41 weeks", 40, true, true, 41, "Home and away",
        "every team within 1 game (best possible: within 1)");
    row("52, both options, 54 weeks", 52, true, true, 54, "Home and away",
        "every team as often at home as away (best possible: equal)");
    row("7, home and away, 10 weeks", 7, true, false, 10, "Home and away",
        "every team within 1 game (best possible: within 1)");

    row("5, one cycle", 5, false, false, 5, "Games", "every team plays 4 (best possible: equal)");
    row("5, seven weeks", 5, false, false, 7, "Games",
        "teams play 5 to 6 (best possible: within 1)");

    // Time slots: the balanced placement against the best of the league's shape.
    row("7, balanced", 7, false, true, 7, "Time slots",
        "every team equally often in each slot (best possible: equal)");
    row("8, balanced", 8, false, true, 7, "Time slots",
        "every team within 1 game (best possible: within 1)");
    row("8, balanced, four cycles", 8, false, true, 28, "Time slots",
        "every team equally often in each slot (best possible: equal)");
    row("8, plain", 8, false, false, 7, "Time slots",
        "every team within 7 games (best possible: within 1)");
    row("4, balanced", 4, false, true, 3, "Time slots",
        "every team within 3 games (best possible: within 3)");
    row("58, balanced", 58, false, true, 57, "Time slots",
        "every team within 1 game (best possible: within 1)");
    row("8, balanced, two cycles and three weeks", 8, false, true, 17, "Time slots",
        "every team within 3 games (best possible in 17 weeks: not known); within 1 game in "
        "the first 2 full cycles (best possible: within 1)");
    row("8, balanced, four weeks", 8, false, true, 4, "Time slots",
        "every team within 2 games (best possible in 4 weeks: not known)");
    // Where part of a cycle reaches what its games allow, that is the best.
    row("8, balanced, one week", 8, false, true, 1, "Time slots",
        "every team within 1 game (best possible: within 1)");

    row("3, balanced", 3, false, true, 6, "Time slots", "one slot holds every game");
    row("1 team, slots", 1, false, false, 4, "Time slots", "no games");
}

void tst_FairnessReport::summaries()
{
    QFETCH(qint64, teams);
    QFETCH(bool, homeAway);
    QFETCH(bool, balance);
    QFETCH(qint64, weeks);
    QFETCH(QString, label);
    QFETCH(QString, expected);
    LeagueRoundRows rows(teams, {balance, homeAway}, weeks);
    const FairnessReport report(rows);
    const QList<FairnessMeasure> summary = report.summary();
    QCOMPARE(summary.size(), 4);
    for (const FairnessMeasure &measure : summary) {
        if (measure.label == label) {
            QCOMPARE(measure.text, expected);
            return;
        }
    }
    QFAIL("no such measure");
}

// The table as CSV: named and unnamed teams, a time row that does not count, and the
// added team of an odd count left out.
void tst_FairnessReport::csv()
{
    LeagueRoundRows rows(3, {}, 3, TeamNames({QStringLiteral("Lions"), QString()}), true);
    const FairnessReport report(rows);
    QCOMPARE(report.name(1), QStringLiteral("Lions"));
    QCOMPARE(report.name(3), QString());
    QCOMPARE(csvOf(report), QByteArray("team,name,games,byes,home,away,breaks,slot 1,slot 2\n"
                                       "1,Lions,2,1,2,0,1,2,0\n"
                                       "2,,2,1,1,1,0,1,1\n"
                                       "3,,2,1,0,2,1,1,1\n"));
    QCOMPARE(csvOf(report, Variant::SpreadsheetFriendly),
             QByteArray("'team,'name,'games,'byes,'home,'away,'breaks,'slot 1,'slot 2\n"
                        "'1,'Lions,'2,'1,'2,'0,'1,'2,'0\n"
                        "'2,','2,'1,'1,'1,'0,'1,'1\n"
                        "'3,','2,'1,'0,'2,'1,'1,'1\n"));
}

void tst_FairnessReport::csvFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("spreadsheet");

    QTest::newRow("plain") << QStringLiteral("Lions") << QByteArray("Lions")
                           << QByteArray("'Lions");
    QTest::newRow("comma") << QStringLiteral("Lions, North") << QByteArray("\"Lions, North\"")
                           << QByteArray("\"'Lions, North\"");
    QTest::newRow("quote") << QStringLiteral("The \"Big\" Cats")
                           << QByteArray("\"The \"\"Big\"\" Cats\"")
                           << QByteArray("\"'The \"\"Big\"\" Cats\"");
    // A name that starts like a formula is marked as text in both, as the team sheets
    // mark it; the spreadsheet-friendly variant marks every field.
    QTest::newRow("formula") << QStringLiteral("=1+1") << QByteArray("'=1+1")
                             << QByteArray("'=1+1");
    QTest::newRow("at") << QStringLiteral("@x") << QByteArray("'@x") << QByteArray("'@x");
    QTest::newRow("minus and a comma")
        << QStringLiteral("-1,2") << QByteArray("\"'-1,2\"") << QByteArray("\"'-1,2\"");
    QTest::newRow("markup") << QStringLiteral("<b>") << QByteArray("<b>") << QByteArray("'<b>");
    QTest::newRow("letters and emoji") << QStringLiteral("Füchse Zürich 東京 🦁")
                                       << QStringLiteral("Füchse Zürich 東京 🦁").toUtf8()
                                       << QStringLiteral("'Füchse Zürich 東京 🦁").toUtf8();
    QTest::newRow("empty") << QString() << QByteArray() << QByteArray("'");
}

// Each name is one field, read back whole by an RFC 4180 reader.
void tst_FairnessReport::csvFields()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, spreadsheet);
    QCOMPARE(ReportCsv::field(name, Variant::Plain), plain);
    QCOMPARE(ReportCsv::field(name, Variant::SpreadsheetFriendly), spreadsheet);

    LeagueRoundRows rows(2, {}, 1, TeamNames({name}));
    const FairnessReport report(rows);
    QCOMPARE(csvOf(report).split('\n').at(1), "1," + plain + ",1,0,1,0,0,1");
}

QTEST_GUILESS_MAIN(tst_FairnessReport)
#include "tst_FairnessReport.moc"
