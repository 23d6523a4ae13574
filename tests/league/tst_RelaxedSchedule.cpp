// A schedule made from requirements, whose weeks hold fewer games where teams rest: the
// grid reads back the rows it was given (its exports are the command line's bytes), the
// league file keeps them and refuses weeks that are not whole, and the report counts
// the rests.
#include "GridTexts.h"
#include "RelaxedSchedule.h"
#include "TestFiles.h"
#include "generator/GridRows.h"
#include "league/LeagueBlockCodec.h"
#include "league/LeagueFile.h"
#include "league/LeagueRows.h"
#include "output/writers/CalendarWriter.h"
#include "output/writers/ExportFormat.h"
#include "output/writers/TeamSheetWriter.h"
#include "output/writers/TeamSheets.h"
#include "report/FairnessReport.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace rotamond;
using namespace Qt::StringLiterals;
using rotamond::testing::cells;
using rotamond::testing::fillRelaxed;

namespace {

// Four names, one for each of the four teams the relaxed grid and documentFor hold; an empty list
// instead makes cells show team numbers.
const QStringList kNames{u"Lions"_s, u"Tigers"_s, u"Bears"_s, u"Wolves"_s};

// Runs a writer against an in-memory buffer and returns the bytes it produced. A writer that
// returns false yields the literal "(failed)" in place of its partial output, so a comparison
// shows that text rather than truncated bytes.
template<typename Write>
QByteArray bytesOf(Write write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!write(buffer))
        return "(failed)";
    return bytes;
}

// Writes any rows in one format through writeSchedule, the same call for the grid, the command
// line's SolvedRows and the file-streamed LeagueRows, so their bytes can be compared directly.
QByteArray exported(ScheduleRows &rows, ExportFormat format)
{
    return bytesOf([&](QIODevice &device) { return writeSchedule(rows, device, format); });
}

// The grid is wrapped in GridRows so that it goes through exactly the writer path the other row
// sources use.
QByteArray exported(const ScheduleGrid &grid, ExportFormat format)
{
    GridRows rows(grid);
    return exported(rows, format);
}

// Every export comparison below loops over these three formats.
constexpr ExportFormat kFormats[] = {ExportFormat::Csv, ExportFormat::CsvSpreadsheet,
                                     ExportFormat::Html};

// A league document sized like the relaxed grid: 4 teams and 5 weeks. Only a dated document gets a
// start day, so the undated variants keep plain week numbers.
LeagueDocument documentFor(bool dated)
{
    LeagueDocument d;
    d.teams = u"4"_s;
    d.weeks = u"5"_s;
    d.interval = u"30"_s;
    if (dated)
        d.startDay = Date(2026, 3, 2).dayNumber();
    return d;
}

} // namespace

class tst_RelaxedSchedule : public QObject
{
    Q_OBJECT

private slots:
    // A fixed locale keeps the formatted dates and numbers the same on every machine, since the
    // expected cells and exported bytes depend on them.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void gridReadsBackItsRows_data();
    void gridReadsBackItsRows();
    void calendarAndSheetsShowRests();
    void leagueFileKeepsRows_data();
    void leagueFileKeepsRows();
    void unwholeWeeksRefused_data();
    void unwholeWeeksRefused();
    void fileWithoutItsFlagRefused();
    void reportCountsRests();
};

// One row shows teams as numbers with no date column; the other shows names with dates.
void tst_RelaxedSchedule::gridReadsBackItsRows_data()
{
    QTest::addColumn<bool>("dated");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("numbers") << false << QStringList();
    QTest::newRow("dated, named") << true << kNames;
}

void tst_RelaxedSchedule::gridReadsBackItsRows()
{
    QFETCH(bool, dated);
    QFETCH(QStringList, names);
    ScheduleGrid grid;
    fillRelaxed(grid, dated, names);
    QVERIFY(grid.league().relaxed());
    // When dated, column 0 holds each week's date, so the game cells start at column 1.
    const int first = dated ? 1 : 0;
    // The widest week: four teams resting.
    QCOMPARE(grid.ColumnCount(), first + 4);
    const qint64 top = dated ? 1 : 0; // the time row
    QCOMPARE(grid.RowCount(), top + 5);
    // Undated cells show a rest as the team against 0 ("2 - 0"); named cells show it as "Bye".
    // With four teams resting in the widest week, the grid is four cells wide, so week 2's one
    // game and two rests leave a fourth empty cell.
    const QStringList week2 = names.isEmpty()
                                  ? QStringList{u"1 - 3"_s, u"2 - 0"_s, u"4 - 0"_s, QString()}
                                  : QStringList{u"Lions - Bears"_s, u"Tigers - Bye"_s,
                                                u"Wolves - Bye"_s, QString()};
    // Week 2: a game, the two teams resting, an empty cell.
    QCOMPARE(cells(grid, top + 1).mid(first), week2);

    // Every export from the grid is the command line's, byte for byte.
    for (const ExportFormat format : kFormats) {
        // SolvedRows is the command line's source, built from the same plan, league and games that
        // filled the grid.
        SolvedRows solved(testing::relaxedPlan(dated, names), testing::relaxedLeague(),
                          testing::relaxedGames());
        const QByteArray expected = exported(solved, format);
        QCOMPARE(exported(grid, format), expected);
        // A rest has one team and a 0, and an empty cell has no pairing, so a "0 - 0" would mean
        // an empty cell was written as a game.
        QVERIFY(!expected.contains("0 - 0"));
    }
}

void tst_RelaxedSchedule::calendarAndSheetsShowRests()
{
    ScheduleGrid grid;
    fillRelaxed(grid, true, kNames);
    CalendarOptions options;
    // Fixed stamp and zone keep the calendar output from depending on the clock or the machine's
    // zone.
    options.stamp = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
    options.zone = QTimeZone::utc();
    const QByteArray calendar = bytesOf(
        [&](QIODevice &device) { return CalendarWriter::write(grid, device, options, nullptr); });
    // Four teams each play 3 games across the 5 weeks, so there are 4 × 3 / 2 = 6 games and
    // events. Rests produce no event and no "Bye" text.
    QCOMPARE(calendar.count("BEGIN:VEVENT"), 6);
    QVERIFY(!calendar.contains("Bye"));

    GridRows rows(grid);
    const TeamSheets sheets(rows);
    QCOMPARE(sheets.weekCount(), 5);
    // Lions rest in weeks 4 and 5; Tigers in weeks 2 and 4.
    using Kind = TeamSheets::Entry::Kind;
    const Kind lions[] = {Kind::Game, Kind::Game, Kind::Game, Kind::Bye, Kind::Bye};
    const Kind tigers[] = {Kind::Game, Kind::Bye, Kind::Game, Kind::Bye, Kind::Game};
    // Sheet entries are indexed from 0 for both team and week.
    for (qint64 week = 0; week < 5; ++week) {
        QCOMPARE(sheets.entry(0, week).kind, lions[week]);
        QCOMPARE(sheets.entry(1, week).kind, tigers[week]);
    }
    const QByteArray csv = bytesOf(
        [&](QIODevice &device) { return TeamSheetWriter::writeCsv(sheets, device); });
    // Four teams resting two weeks each give 4 × 2 = 8 Bye fields.
    QCOMPARE(csv.count(",Bye,"), 8);
}

void tst_RelaxedSchedule::leagueFileKeepsRows_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("dated");
    QTest::addColumn<QStringList>("names");
    // Each file version is tried undated and dated, giving four rows.
    for (const int version : {LeagueFile::kJsonVersion, LeagueFile::kVersion}) {
        QTest::addRow("version %d", version) << version << false << QStringList();
        QTest::addRow("version %d, dated, named", version) << version << true << kNames;
    }
}

void tst_RelaxedSchedule::leagueFileKeepsRows()
{
    QFETCH(int, version);
    QFETCH(bool, dated);
    QFETCH(QStringList, names);
    ScheduleGrid saved;
    fillRelaxed(saved, dated, names);
    const LeagueDocument document = documentFor(dated);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"relaxed.rotamond"_s);
    const QByteArray bytes = bytesOf([&](QIODevice &device) {
        return LeagueFile::write(device, document, &saved, nullptr, nullptr, version);
    });
    // The JSON form must mark the schedule as relaxed, because a file without that flag is refused
    // (see fileWithoutItsFlagRefused).
    QVERIFY(QJsonDocument::fromJson(LeagueFile::toJson(document, &saved))
                .object()
                .value(u"schedule"_s)
                .toObject()
                .value(u"relaxed"_s)
                .toBool());
    // Written to disk because both LeagueFile::read and LeagueRows::open take a path.
    testing::writeFile(path, bytes);

    LeagueDocument readDocument;
    ScheduleGrid read;
    bool hasSchedule = false;
    const LeagueFile::ReadResult result = LeagueFile::read(path, readDocument, read, hasSchedule);
    QVERIFY2(result.ok(), qPrintable(result.details));
    QVERIFY(hasSchedule);
    // The cell count per week must survive the round trip; without it the rows would be read back
    // as full rounds.
    QCOMPARE(read.league().relaxedCells, saved.league().relaxedCells);
    QCOMPARE(read.ColumnCount(), saved.ColumnCount());
    QCOMPARE(read.RowCount(), saved.RowCount());
    for (qint64 row = 0; row < saved.RowCount(); ++row)
        QCOMPARE(cells(read, row), cells(saved, row));

    // --league writes what the window exports.
    for (const ExportFormat format : kFormats) {
        const QByteArray expected = exported(saved, format);
        QCOMPARE(exported(read, format), expected);
        if (version == LeagueFile::kJsonVersion)
            continue; // streamed from version 2 alone; version 1 is read into a grid
        LeagueFile::ReadResult opened;
        bool has = false;
        // Reads the rows straight from the file instead of building a grid, as --league does.
        const std::unique_ptr<LeagueRows> rows = LeagueRows::open(path, opened, has);
        QVERIFY2(opened.ok(), qPrintable(opened.details));
        QCOMPARE(exported(*rows, format), expected);
    }
}

void tst_RelaxedSchedule::unwholeWeeksRefused_data()
{
    QTest::addColumn<QList<int>>("cells"); // a, b of each of four cells
    QTest::addColumn<bool>("sound");
    QTest::newRow("two games") << QList<int>{1, 2, 3, 4, 0, 0, 0, 0} << true;
    QTest::newRow("a game and two rests") << QList<int>{1, 3, 2, 0, 4, 0, 0, 0} << true;
    QTest::newRow("all rest") << QList<int>{2, 0, 1, 0, 4, 0, 3, 0} << true;
    QTest::newRow("a team twice") << QList<int>{1, 2, 1, 3, 4, 0, 0, 0} << false;
    // A changed schedule's week shows its rests only when they all fit: a team may be
    // in no cell.
    QTest::newRow("a team missing") << QList<int>{1, 2, 3, 0, 0, 0, 0, 0} << true;
    // A changed schedule leaves a game's cell empty where it stood.
    QTest::newRow("an empty cell first") << QList<int>{0, 0, 1, 2, 3, 4, 0, 0} << true;
    QTest::newRow("empty cells between") << QList<int>{1, 0, 0, 0, 2, 4, 3, 0} << true;
    QTest::newRow("all empty") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0} << true;
    QTest::newRow("a team out of range") << QList<int>{1, 5, 3, 4, 2, 0, 0, 0} << false;
    QTest::newRow("a bye the wrong way") << QList<int>{1, 2, 0, 3, 4, 0, 0, 0} << false;
}

// Encodes one week of four cells with the block codec, then decodes it. A sound week must come
// back as the same pairings, and any other must make decode return false. As the data rows show, a
// rest keeps its team in a with 0 in b, and an empty cell is 0, 0.
void tst_RelaxedSchedule::unwholeWeeksRefused()
{
    QFETCH(QList<int>, cells);
    QFETCH(bool, sound);
    ScheduleLeague league;
    // Four teams with four cells per week, so a week can hold every team resting.
    league.teams = league.N = 4;
    league.relaxedCells = 4;
    std::vector<Pairing> week;
    for (qsizetype k = 0; k < cells.size(); k += 2)
        week.push_back({quint16(cells[k]), quint16(cells[k + 1])});
    std::vector<quint16> before;
    QByteArray raw;
    LeagueBlockCodec::encodeRounds(week.data(), 1, league, before, raw);
    // Encoding does not check the week, so even unsound weeks take exactly one round's bytes; it
    // is decoding that refuses them.
    QCOMPARE(raw.size(), LeagueBlockCodec::roundBytes(league));
    LeagueBlockCodec::RoundDecoder decoder(league);
    std::vector<Pairing> out(4);
    qint64 bad = -1;
    QCOMPARE(decoder.decode(reinterpret_cast<const uchar *>(raw.constData()), 1, out.data(), bad),
             sound);
    if (sound) {
        // Only the given pairings are compared; the decoder's output is not checked for refused
        // weeks.
        for (size_t k = 0; k < week.size(); ++k)
            QVERIFY(out[k].a == week[k].a && out[k].b == week[k].b);
    }
}

void tst_RelaxedSchedule::fileWithoutItsFlagRefused()
{
    // A file whose schedule loses its flag is refused, not read as rounds.
    ScheduleGrid grid;
    fillRelaxed(grid, false);
    // The relaxed grid's JSON, with its schedule's relaxed flag removed below before it is read
    // back.
    QJsonObject root =
        QJsonDocument::fromJson(LeagueFile::toJson(documentFor(false), &grid)).object();
    QJsonObject schedule = root.value(u"schedule"_s).toObject();
    schedule.remove(u"relaxed"_s);
    root[u"schedule"_s] = schedule;
    LeagueDocument document;
    ScheduleGrid read;
    bool hasSchedule = false;
    // The cells of a relaxed week cannot be read as full rounds, so the reader reports the file as
    // damaged.
    QCOMPARE(LeagueFile::fromJson(QJsonDocument(root).toJson(), document, read, hasSchedule).status,
             LeagueFile::Status::Damaged);
}

void tst_RelaxedSchedule::reportCountsRests()
{
    ScheduleGrid grid;
    fillRelaxed(grid, true, kNames);
    GridRows rows(grid);
    const FairnessReport report(rows);
    QCOMPARE(report.teamCount(), 4);
    QCOMPARE(report.weekCount(), 5);
    // Report teams count from 1. Over 5 weeks each team plays 3 and rests 2, since 3 + 2 = 5.
    for (qint64 team = 1; team <= 4; ++team) {
        QCOMPARE(report.games(team), 3);
        QCOMPARE(report.byes(team), 2);
    }
    const QStringList lines = report.summaryLines();
    // On failure, every summary line is printed to show what the report said instead.
    QVERIFY2(lines.contains(u"Rests: every team rests 2 weeks"_s), qPrintable(lines.join(u'\n')));
    QVERIFY2(lines.contains(u"Games: every team plays 3 (best possible: equal)"_s),
             qPrintable(lines.join(u'\n')));
    // No cycle's fewest breaks is claimed for weeks that hold rests.
    QVERIFY(!lines.join(u'\n').contains(u"full cycle"_s));
}

QTEST_GUILESS_MAIN(tst_RelaxedSchedule)
#include "tst_RelaxedSchedule.moc"
