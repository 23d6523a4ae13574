// A changed schedule in its league file: saved and opened, its rows and history come
// back as they were (and --league streams the changed calendar from them); a history
// that does not fit its schedule is refused, in the JSON and in the binary file alike.
#include "ChangedSchedule.h"
#include "GridTexts.h"
#include "TestFiles.h"
#include "generator/GridFill.h"
#include "generator/GridRows.h"
#include "league/LeagueFile.h"
#include "league/LeagueRows.h"
#include "output/writers/CalendarWriter.h"
#include "output/writers/ExportFormat.h"
#include "output/writers/TeamSheetWriter.h"
#include "output/writers/TeamSheets.h"
#include "report/FairnessReport.h"
#include "report/RowsSchedule.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace rotamond;
using namespace Qt::StringLiterals;
using rotamond::testing::cells;

namespace {

using Edit = std::function<void(QJsonObject &history)>;

// The league document every changed-schedule file is saved with, so that saving the same grid
// twice gives the same bytes. Its first start time is 19 × 3600 = 68400.
LeagueDocument document()
{
    LeagueDocument d;
    d.teams = u"4"_s;
    d.weeks = u"3"_s;
    d.interval = u"30"_s;
    d.startDay = testing::changedFirstDay();
    d.firstStartTime = 19 * 3600;
    return d;
}

// Runs a writer into memory; a writer returning false gives "(failed)" instead of partial bytes.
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

// The league file of a grid in the given version, always with the same document, so that a re-save
// can be compared byte for byte.
QByteArray fileBytes(const ScheduleGrid &grid, int version)
{
    return bytesOf([&](QIODevice &device) {
        return LeagueFile::write(device, document(), &grid, nullptr, nullptr, version);
    });
}

// An iCalendar export with its zone and stamp fixed, so two calendars of the same rows are
// identical bytes.
QByteArray calendar(ScheduleRows &rows)
{
    CalendarOptions options;
    options.zone = QTimeZone::utc();
    options.stamp = QDateTime(QDate(2026, 2, 1), QTime(8, 0), QTimeZone::utc());
    return bytesOf(
        [&](QIODevice &device) { return CalendarWriter::write(rows, device, options, nullptr); });
}

// The file with its JSON edited (the binary part after it kept as it is).
QByteArray edited(const QByteArray &file, const Edit &edit)
{
    // The JSON part ends at the first NUL byte; when there is none, the whole file is taken as
    // JSON.
    const qsizetype end = file.indexOf('\0');
    const QByteArray json = end < 0 ? file : file.left(end);
    QJsonObject root = QJsonDocument::fromJson(json).object();
    QJsonObject schedule = root.value(u"schedule"_s).toObject();
    QJsonObject history = schedule.value(u"history"_s).toObject();
    edit(history);
    schedule[u"history"_s] = history;
    root[u"schedule"_s] = schedule;
    // The tail is taken from the NUL itself, so the separator and the binary part follow the
    // rewritten JSON unchanged, whatever its new length.
    return QJsonDocument(root).toJson() + (end < 0 ? QByteArray() : file.mid(end));
}

// Sets `key` of entry `index` of the list `list` (its origin's, with "origin." first).
Edit setGame(const QString &list, qsizetype index, const QString &key, const QJsonValue &value)
{
    // Captures by value because the edit is stored as test data and run later, after these
    // arguments are gone.
    return [=](QJsonObject &history) {
        QJsonArray games = history.value(list).toArray();
        QJsonObject game = games.at(index).toObject();
        if (key.startsWith(u"origin."_s)) {
            QJsonObject origin = game.value(u"origin"_s).toObject();
            // mid(7) drops "origin.", so "origin.away" sets "away" inside the origin object.
            origin[key.mid(7)] = value;
            game[u"origin"_s] = origin;
        } else if (value.isUndefined()) {
            game.remove(key);
        } else {
            game[key] = value;
        }
        // QJsonArray and QJsonObject are values, so each edited copy must be written back up the
        // chain or history stays unchanged.
        games[index] = game;
        history[list] = games;
    };
}

} // namespace

// Registering the type lets QTest data columns hold an Edit and lets QFETCH take it out.
Q_DECLARE_METATYPE(std::function<void(QJsonObject &)>)

class tst_ScheduleHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void readersTakeEmptyCellsAnywhere();
    void savedAndOpened_data();
    void savedAndOpened();
    void damagedHistoryRefused_data();
    void damagedHistoryRefused();
};

// Cells emptied between and before games: every reader skips them and finds the games
// and rests beside them where they stand.
void tst_ScheduleHistory::readersTakeEmptyCellsAnywhere()
{
    ScheduleGrid grid;
    testing::HandRows rows = testing::changedSchedule();
    fillGrid(rows, grid);
    // Row 1 is the first week: column 0 is the date, then an emptied cell before two games.
    QCOMPARE(cells(grid, 1), (QStringList{u"3/2/2026"_s, QString(), u"3 - 4"_s, u"1 - 2"_s}));
    QCOMPARE(cells(grid, 2), (QStringList{u"3/9/2026"_s, u"1 - 0"_s, u"2 - 4"_s, u"3 - 0"_s}));

    GridRows csvRows(grid);
    const QByteArray csv = bytesOf(
        [&](QIODevice &device) { return writeSchedule(csvRows, device, ExportFormat::Csv); });
    // The empty cell stays an empty CSV field between the date and the games.
    QVERIFY2(csv.contains("3/2/2026,,3 - 4,1 - 2"), csv.constData());

    // Team 1: the game that moved to slot 3, rests in weeks 2 and 3, the postponed game.
    GridRows sheetRows(grid);
    const TeamSheets sheets(sheetRows);
    using Kind = TeamSheets::Entry::Kind;
    const Kind kinds[] = {Kind::Game, Kind::Bye, Kind::Bye, Kind::Game};
    // Team 1's slots are checked only for games; the 0 entries for rest weeks are not read.
    const int gameSlots[] = {3, 0, 0, 1};
    for (qint64 week = 0; week < 4; ++week) {
        QCOMPARE(sheets.entry(0, week).kind, kinds[week]);
        if (kinds[week] == Kind::Game)
            QCOMPARE(sheets.entry(0, week).slot, gameSlots[week]);
    }

    GridRows reportRows(grid);
    const FairnessReport report(reportRows);
    // Report teams count from 1, while sheets index from 0: team 1 plays 2 games and rests 2 weeks
    // out of 4.
    QCOMPARE(report.games(1), 2);
    QCOMPARE(report.byes(1), 2);
    QCOMPARE(report.games(4), 2);

    GridRows evaluatorRows(grid);
    const RowsSchedule schedule = RowsSchedule::read(evaluatorRows);
    QCOMPARE(schedule.weeks, 4);
    QCOMPARE(schedule.games.size(), size_t(5));
    // Game 1 - 2 maps back to the week's last cell.
    const std::vector<GridCell> found = schedule.cellsOf({{0, 1, 0}}, grid);
    QCOMPARE(found.size(), size_t(1));
    QCOMPARE(found.front().column, 3);
}

void tst_ScheduleHistory::savedAndOpened_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("binary") << LeagueFile::kVersion;
    QTest::newRow("JSON") << LeagueFile::kJsonVersion;
}

void tst_ScheduleHistory::savedAndOpened()
{
    QFETCH(int, version);
    ScheduleGrid saved;
    testing::HandRows rows = testing::changedSchedule();
    fillGrid(rows, saved);
    const QByteArray bytes = fileBytes(saved, version);
    // JSON-version files say version 1; binary files say 3 when they carry a history and 2 when
    // they do not (see the end of this test).
    QVERIFY(bytes.contains("\"version\": " + QByteArray::number(version == 1 ? 1 : 3)));
    QVERIFY(bytes.contains("\"history\""));

    QTemporaryDir dir;
    const QString path = dir.filePath(u"changed.rotamond"_s);
    testing::writeFile(path, bytes);
    LeagueDocument readDocument;
    ScheduleGrid read;
    bool hasSchedule = false;
    const LeagueFile::ReadResult result = LeagueFile::read(path, readDocument, read, hasSchedule);
    QVERIFY2(result.ok(), qPrintable(result.details));
    QCOMPARE(read.RowCount(), saved.RowCount());
    for (qint64 row = 0; row < saved.RowCount(); ++row)
        QCOMPARE(cells(read, row), cells(saved, row));
    QVERIFY(read.league().history);
    QCOMPARE(*read.league().history, *saved.league().history);
    // Saved again, the very bytes.
    QCOMPARE(fileBytes(read, version), bytes);

    // --league FILE --format ics: the changed calendar, streamed or read whole.
    GridRows gridRows(saved);
    const QByteArray expected = calendar(gridRows);
    QVERIFY(expected.contains("STATUS:CANCELLED"));
    LeagueFile::ReadResult opened;
    bool has = false;
    // The streamed rows must give the same calendar as the grid, cancelled games included.
    const std::unique_ptr<LeagueRows> streamed = LeagueRows::open(path, opened, has);
    QVERIFY2(opened.ok(), qPrintable(opened.details));
    QCOMPARE(calendar(*streamed), expected);

    // A history with nothing in it is no history: the file of a schedule without one.
    ScheduleGrid plain;
    // A null history and an empty one must save to the same bytes, neither with a "history" key.
    testing::HandRows plainRows = testing::changedSchedule(nullptr);
    fillGrid(plainRows, plain);
    ScheduleGrid empty;
    testing::HandRows emptyRows = testing::changedSchedule(std::make_shared<ScheduleHistory>());
    fillGrid(emptyRows, empty);
    const QByteArray plainBytes = fileBytes(plain, version);
    QVERIFY(!plainBytes.contains("\"history\""));
    QCOMPARE(fileBytes(empty, version), plainBytes);
    if (version != LeagueFile::kJsonVersion)
        QVERIFY(plainBytes.contains("\"version\": 2"));
}

// Each edit damages the saved history in one way; the test applies it to both file versions.
void tst_ScheduleHistory::damagedHistoryRefused_data()
{
    QTest::addColumn<Edit>("edit");
    const QString changed = u"changed"_s;
    const QString cancelled = u"cancelled"_s;
    QTest::newRow("locked past the weeks") << Edit([](QJsonObject &h) { h[u"lockedWeeks"_s] = 5; });
    QTest::newRow("locked weeks negative")
        << Edit([](QJsonObject &h) { h[u"lockedWeeks"_s] = -1; });
    // Weeks count from 1, so week 0 is out of range.
    QTest::newRow("week 0") << setGame(changed, 0, u"week"_s, 0);
    QTest::newRow("week past the last") << setGame(changed, 2, u"week"_s, 5);
    // The first week holds three cells and team 1's moved game sits in slot 3, so slots count from
    // 1 and 4 is past the cells.
    QTest::newRow("slot past the cells") << setGame(changed, 0, u"slot"_s, 4);
    QTest::newRow("slot a fraction") << setGame(changed, 0, u"slot"_s, 2.5);
    QTest::newRow("team out of range") << setGame(cancelled, 0, u"home"_s, 5);
    // The first cancelled game's home team is 1, so setting away to 1 pairs a team with itself.
    QTest::newRow("team against itself") << setGame(cancelled, 0, u"away"_s, 1);
    QTest::newRow("sequence 0") << setGame(changed, 1, u"sequence"_s, 0);
    QTest::newRow("no origin") << setGame(changed, 1, u"origin"_s, QJsonValue::Undefined);
    // Teams count from 1, so 0 is out of range.
    QTest::newRow("origin's team out of range") << setGame(changed, 1, u"origin.away"_s, 0);
    QTest::newRow("not a date") << setGame(cancelled, 0, u"date"_s, u"2026-02-30"_s);
    QTest::newRow("no date in a dated schedule")
        << setGame(changed, 0, u"date"_s, QJsonValue::Undefined);
    // The rows say otherwise.
    QTest::newRow("not the game in its cell") << setGame(changed, 0, u"home"_s, 2);
    QTest::newRow("another game's cell") << setGame(changed, 1, u"slot"_s, 1);
    QTest::newRow("not its week's date") << setGame(changed, 2, u"date"_s, u"2026-03-24"_s);
    // Swapping the first two changed games must be refused, so the list's order is checked.
    QTest::newRow("out of order") << Edit([](QJsonObject &h) {
        QJsonArray games = h.value(u"changed"_s).toArray();
        const QJsonValue first = games.at(0);
        games[0] = games.at(1);
        games[1] = first;
        h[u"changed"_s] = games;
    });
    // Two events would share a UID.
    QTest::newRow("an origin twice") << Edit([](QJsonObject &h) {
        QJsonArray games = h.value(u"cancelled"_s).toArray();
        QJsonObject game = games.at(0).toObject();
        game[u"origin"_s] = h.value(u"changed"_s).toArray().at(0).toObject().value(u"origin"_s);
        games[0] = game;
        h[u"cancelled"_s] = games;
    });
    QTest::newRow("not a list") << Edit([](QJsonObject &h) { h[u"cancelled"_s] = 1; });
}

void tst_ScheduleHistory::damagedHistoryRefused()
{
    QFETCH(Edit, edit);
    ScheduleGrid saved;
    testing::HandRows rows = testing::changedSchedule();
    fillGrid(rows, saved);
    QTemporaryDir dir;
    for (const int version : {LeagueFile::kJsonVersion, LeagueFile::kVersion}) {
        // One file per version, so both sit side by side in the same temporary folder.
        const QString path = dir.filePath(u"damaged-%1.rotamond"_s.arg(version));
        testing::writeFile(path, edited(fileBytes(saved, version), edit));
        LeagueDocument document;
        ScheduleGrid read;
        bool hasSchedule = false;
        const LeagueFile::ReadResult result = LeagueFile::read(path, document, read, hasSchedule);
        QCOMPARE(result.status, LeagueFile::Status::Damaged);
        QVERIFY2(result.details.contains(u"history"_s), qPrintable(result.details));
        // A refused file leaves the grid with no rows.
        QCOMPARE(read.RowCount(), 0);

        // Streamed, it is refused on opening or ends the rows early with the reason
        // (which fails the command line's write).
        LeagueFile::ReadResult opened;
        bool has = false;
        const std::unique_ptr<LeagueRows> streamed = LeagueRows::open(path, opened, has);
        // Refusal may come when the file is opened; otherwise it must come while the rows are
        // being written.
        if (!streamed) {
            QCOMPARE(opened.status, LeagueFile::Status::Damaged);
            continue;
        }
        const QByteArray written = calendar(*streamed);
        // The stream stops before any cancelled event is written, and it gives the history as its
        // reason.
        QVERIFY(!written.contains("STATUS:CANCELLED"));
        QVERIFY2(streamed->failure().contains(u"history"_s), qPrintable(streamed->failure()));
    }
}

QTEST_GUILESS_MAIN(tst_ScheduleHistory)
#include "tst_ScheduleHistory.moc"
