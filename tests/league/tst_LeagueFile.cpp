// League files: a schedule saved and read back is the same cell for cell, and every
// kind of broken file is refused without touching what the caller holds, and a save or
// a read asked to stop part way leaves the file on disk or the caller's grid as it was.
#include "GridTexts.h"
#include "RecordingProgress.h"
#include "TestFiles.h"
#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "league/LeagueBlockCodec.h"
#include "league/LeagueFile.h"
#include "league/LeagueRequirementsJson.h"
#include "league/LeagueRows.h"
#include "platform/Date.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <functional>
#include <thread>

#include <sys/stat.h>
#include <zlib.h>
#include <zstd.h>

using namespace rotamond;
using namespace Qt::StringLiterals;
using rotamond::testing::cells;

namespace {

// Pairs what the generator is asked with the document that saves it; made() fills both from the
// same arguments, so a test can generate a grid from `request` and then save or compare `document`
// against what a read gives back.
struct Made
{
    ScheduleRequest request;
    LeagueDocument document;
};

// A request and the window's document that describe it.
Made made(qint64 teams, qint64 weeks, bool dated, bool shuffled, LeagueOptions options,
          const QStringList &names)
{
    // Both halves are filled field by field below and returned together, so any field one half
    // gets and the other does not shows up when a read document is compared with `document`.
    Made m;
    ScheduleRequest &r = m.request;
    // The request keeps its counts as text, as the window's fields hold them, and the document
    // takes the same texts so the two cannot differ.
    r.txtNumTeams = QString::number(teams);
    r.txtNumWeeks = QString::number(weeks);
    // All three shuffle choices follow the one flag, on the request here and on the document
    // below.
    r.chkShuffle = r.ChkRows = r.chkWeeks = shuffled;
    r.league = options;
    r.names = TeamNames(names);
    // The document mirrors every request field set so far; only the timing fields below are
    // document-only or set on the request just for dated leagues.
    LeagueDocument &d = m.document;
    d.teams = r.txtNumTeams;
    d.weeks = r.txtNumWeeks;
    d.shuffleColumns = d.shuffleRows = d.shuffleRepeatingWeeks = shuffled;
    d.options = options;
    d.names = r.names;
    // The interval and first start time are always on the document; the request gets them only
    // when dated. A first start of 19 * 3600 + 30 * 60 = 70200 seconds is why the time row later
    // reads as 7:30 PM.
    d.interval = u"25"_s;
    d.firstStartTime = 19 * 3600 + 30 * 60;
    // A dated league has one off day 14 days after its first, so the week two weeks on is skipped
    // and the third dated row falls three weeks after the start. The request gets the days as
    // short-date texts, the document as day numbers.
    if (dated) {
        const Date start(2026, 1, 5);
        const Date off(2026, 1, 19);
        r.txtFirstWeek = start.ShortDate();
        r.offDates = {off.ShortDate()};
        r.txtInterval = d.interval;
        // The request's start time carries the first day with the same 19:30 the document keeps in
        // seconds.
        r.dtFirstStartTime = Date(2026, 1, 5, 19, 30);
        d.startDay = start.dayNumber();
        d.offDays = {off.dayNumber()};
    }
    return m;
}

// Generates with a fixed seed, so two calls on the same request give the same grid; the
// broken-file tests build `grid` and `copy` this way and expect them equal after a refused read.
void generate(const ScheduleRequest &r, ScheduleGrid &grid, quint64 seed = 7)
{
    ScheduleGenerator gen;
    // Every Random the generator asks for is built from `seed`, so the grid depends only on the
    // request and the seed.
    gen.setRandomFactory([seed] { return Random(seed); });
    // Only a Created outcome counts; any other status fails the test here.
    QCOMPARE(gen.cmdGo_Action(r, grid).status, ScheduleOutcome::Status::Created);
}

// Checks a read grid against the saved one: its shape, each heading, each row's cell texts, then
// the league facts it carries (team count, N, added, options, names, dating, first minute and
// interval).
void compareGrids(const ScheduleGrid &read, const ScheduleGrid &saved)
{
    // Column, heading and row counts are compared before the loops, so the loops below index only
    // cells that exist in `read`.
    QCOMPARE(read.ColumnCount(), saved.ColumnCount());
    QCOMPARE(read.HasHeading(), saved.HasHeading());
    QCOMPARE(read.RowCount(), saved.RowCount());
    for (int c = 0; c < saved.ColumnCount(); ++c)
        QCOMPARE(read.Heading(c), saved.Heading(c));
    for (qint64 row = 0; row < saved.RowCount(); ++row)
        QCOMPARE(cells(read, row), cells(saved, row));
    QCOMPARE(read.league().teams, saved.league().teams);
    QCOMPARE(read.league().N, saved.league().N);
    QCOMPARE(read.league().added, saved.league().added);
    // Options and names are compared with == alone, so a mismatch reports only that they differ.
    QVERIFY(read.league().options == saved.league().options);
    QVERIFY(read.league().names == saved.league().names);
    QCOMPARE(read.league().dated, saved.league().dated);
    QCOMPARE(read.league().firstMinute, saved.league().firstMinute);
    QCOMPARE(read.league().interval, saved.league().interval);
}

// The bytes LeagueFile::write gives in `version`.
QByteArray written(const LeagueDocument &document, const ScheduleGrid *schedule,
                   int version = LeagueFile::kVersion)
{
    // Writes into a buffer over `bytes`; a failed write gives an empty array, which then differs
    // from any real file in the comparisons that use it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!LeagueFile::write(buffer, document, schedule, nullptr, nullptr, version))
        return {};
    return bytes;
}

// The rows LeagueRows streams from `path` are the rows of `grid`, game for game.
void compareStreamed(const QString &path, const ScheduleGrid &grid)
{
    // Opens the file with LeagueRows and pulls its rows one by one with next(), checking each
    // against the grid's own readRow; the shape, headings and league facts are checked first.
    LeagueFile::ReadResult result;
    bool hasSchedule = false;
    const std::unique_ptr<LeagueRows> rows = LeagueRows::open(path, result, hasSchedule);
    QVERIFY2(result.ok(), qPrintable(result.details));
    QVERIFY(rows && hasSchedule);
    QCOMPARE(rows->rowCount(), grid.RowCount());
    QCOMPARE(rows->columnCount(), grid.ColumnCount());
    for (int c = 0; c < grid.ColumnCount(); ++c)
        QCOMPARE(rows->heading(c), grid.Heading(c));
    QCOMPARE(rows->league().names, grid.league().names);
    QCOMPARE(rows->league().firstMinute, grid.league().firstMinute);
    // P is the number of games in a round, N / 2: with N = 6 each game row holds 3 pairings.
    const qint64 P = grid.league().N / 2;
    ScheduleRow expected;
    ScheduleRow row;
    qint64 r = 0;
    // `r` counts the rows streamed; it is kept past the loop so the count can be compared with the
    // grid's.
    for (; rows->next(row); ++r) {
        QVERIFY(grid.readRow(r, expected));
        // A row is either a text row or a game row, and both sides must agree before either side's
        // texts are read.
        QCOMPARE(bool(row.texts), bool(expected.texts));
        if (row.texts) {
            QCOMPARE(*row.texts, *expected.texts);
            continue;
        }
        QCOMPARE(row.dated, expected.dated);
        QCOMPARE(row.day, expected.day);
        // Games are compared by their two teams only, a and b, for all P pairings of the row.
        QVERIFY(std::equal(
            row.games, row.games + P, expected.games,
            [](const Pairing &a, const Pairing &b) { return a.a == b.a && a.b == b.b; }));
    }
    // A stream that stops early reports why in failure(); an empty failure and a full row count
    // together show every row came through.
    QVERIFY2(rows->failure().isEmpty(), qPrintable(rows->failure()));
    QCOMPARE(r, grid.RowCount());
}

// The text one block takes in the JSON layout: qCompress output, which starts with its unpacked
// size as 4 big-endian bytes, at level 1, then base64.
QByteArray block(const QByteArray &raw)
{
    return qCompress(raw, 1).toBase64();
}

// Each row is 8 bytes: an unsigned 32-bit reference then a signed 32-bit step, both little-endian,
// the order decodeRow reads them in.
QByteArray rowBytes(std::initializer_list<std::pair<quint32, qint32>> rows)
{
    QByteArray raw;
    for (const auto &[ref, step] : rows) {
        char bytes[8];
        qToLittleEndian(ref, bytes);
        qToLittleEndian(step, bytes + 4);
        raw.append(bytes, 8);
    }
    return raw;
}

// A round of 4 teams as the file keeps it (the first round, so no difference is taken):
// the first team of each of the 2 games, then the partner of teams 0 to 4.
QByteArray roundBytes(std::initializer_list<quint16> values)
{
    // Each value becomes 2 little-endian bytes, so the 7 values of a 4-team round give 14 bytes.
    QByteArray raw;
    for (const quint16 value : values) {
        char bytes[2];
        qToLittleEndian(value, bytes);
        raw.append(bytes, 2);
    }
    return raw;
}

// A small dated, shuffled league of 4 teams, as a JSON object to break.
QJsonObject smallLeague()
{
    // The league every broken-file case starts from: 4 teams, 4 weeks, dated and shuffled,
    // generated with the default seed so each call gives the same JSON.
    const Made m = made(4, 4, true, true, {}, {});
    ScheduleGrid grid;
    generate(m.request, grid);
    return QJsonDocument::fromJson(LeagueFile::toJson(m.document, &grid)).object();
}

// The edit gets the root and a copy of its schedule; the copy is put back only when it is not
// empty, so an edit that empties it leaves the root's own schedule in place, and a schedule
// changed through `root` directly is overwritten whenever the copy is not empty.
QByteArray edited(const std::function<void(QJsonObject &root, QJsonObject &schedule)> &edit)
{
    QJsonObject root = smallLeague();
    QJsonObject schedule = root[u"schedule"_s].toObject();
    edit(root, schedule);
    if (!schedule.isEmpty())
        root[u"schedule"_s] = schedule;
    return QJsonDocument(root).toJson();
}

// Replaces a schedule part with `count` and a single block holding `raw` packed by block().
void setBlocks(QJsonObject &schedule, const QString &key, qint64 count, const QByteArray &raw)
{
    schedule[key] = QJsonObject{{u"count"_s, count},
                                {u"blocks"_s, QJsonArray{QString::fromLatin1(block(raw))}}};
}

// A block whose size says `declared` bytes but whose stream unpacks to `inflated`
// zero bytes: made a megabyte at a time, so the test never holds what it unpacks to.
QByteArray bomb(quint32 declared, qint64 inflated)
{
    // The first 4 bytes carry the declared size big-endian, as qCompress writes it; the zlib
    // stream after them is what qUncompress would read.
    QByteArray packed(4, '\0');
    qToBigEndian(declared, packed.data());
    // The zlib stream starts zeroed, so deflateInit takes the library's default allocators.
    z_stream stream{};
    deflateInit(&stream, 9);
    const QByteArray zeros(1 << 20, '\0');
    char out[1 << 16];
    // Zeros go in a megabyte at a time; the pass where at most a megabyte is left finishes the
    // stream. With `inflated` = 64 MiB there are 64 passes, the 64th with Z_FINISH and then the
    // break.
    for (qint64 left = inflated; left >= 0; left -= zeros.size()) {
        const bool last = left <= zeros.size();
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.data()));
        stream.avail_in = uInt(std::min<qint64>(left, zeros.size()));
        // Output is drained 64 KiB at a time; a full `out` means deflate may have more to give, so
        // the inner loop repeats until it leaves room.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            packed.append(out, qsizetype(sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
        if (last)
            break;
    }
    deflateEnd(&stream);
    return packed.toBase64();
}

// A version 2 file taken apart: its JSON and the frames of each part, each with its
// size in front, as the file holds them.
struct BinaryLeague
{
    // The JSON before the NUL byte, as an object that can be edited and written back.
    QJsonObject root;
    // Each order frame with its 4-byte size still in front, in file order.
    QList<QByteArray> orders;
    QList<QByteArray> rows;

    // Lays the parts out as the file does: the JSON text, one NUL byte, every order frame and then
    // every row frame.
    QByteArray bytes() const
    {
        QByteArray out = QJsonDocument(root).toJson();
        out.append('\0');
        for (const QByteArray &frame : orders + rows)
            out.append(frame);
        return out;
    }
    // A schedule part such as orders or rows; an absent part gives an empty object.
    QJsonObject part(const QString &key) const
    {
        return root[u"schedule"_s].toObject()[key].toObject();
    }
    // JSON objects are values here, so the schedule is taken out, changed and put back into the
    // root.
    void setPart(const QString &key, const QJsonObject &value)
    {
        QJsonObject schedule = root[u"schedule"_s].toObject();
        schedule[key] = value;
        root[u"schedule"_s] = schedule;
    }
};

// Splits written bytes at the first NUL, which the JSON text holds none of, then reads as many
// frames per part as its "frames" member says. It expects bytes as written() gives them.
BinaryLeague takenApart(const QByteArray &bytes)
{
    BinaryLeague league;
    const qsizetype end = bytes.indexOf('\0');
    league.root = QJsonDocument::fromJson(bytes.left(end)).object();
    qsizetype at = end + 1;
    for (const auto &[key, frames] :
         {std::pair{u"orders"_s, &league.orders}, std::pair{u"rows"_s, &league.rows}}) {
        for (int f = 0; f < league.part(key)[u"frames"_s].toInt(); ++f) {
            // A frame is a 4-byte little-endian size and that many bytes after it: a size of 30
            // makes a 34-byte frame.
            const qsizetype size = 4 + qFromLittleEndian<quint32>(bytes.constData() + at);
            frames->append(bytes.mid(at, size));
            at += size;
        }
    }
    return league;
}

// `raw` packed as the file keeps a frame.
QByteArray frame(const QByteArray &raw)
{
    // The packer's output starts with the 4-byte size that unpacked() skips, so it can stand in a
    // BinaryLeague as a whole frame.
    QByteArray out;
    LeagueBlockCodec::Packer().pack(raw, out);
    return out;
}

// A frame's bytes unpacked.
QByteArray unpacked(const QByteArray &framed, qint64 size)
{
    // Skips the frame's 4-byte size and unpacks expecting exactly `size` bytes; a failed unpack
    // gives an empty array, which binaryFiles_data checks for.
    QByteArray raw;
    if (!LeagueBlockCodec::Unpacker().unpack(QByteArrayView(framed).sliced(4), size, raw))
        return {};
    return raw;
}

// A frame of `raw` with its size in front set to `size`.
QByteArray sized(quint32 size, const QByteArray &frameBytes)
{
    // The size is written little-endian whatever `frameBytes` holds, so a test can make it
    // disagree with the frame.
    QByteArray out(4, '\0');
    qToLittleEndian(size, out.data());
    return out + frameBytes;
}

// `raw` packed by zstd's streaming calls, fed in two parts, which leave the size out of
// the frame.
QByteArray frameWithoutSize(const QByteArray &raw)
{
    // Compresses in two streaming calls, all the input first and then an end with none, so the
    // frame never records how much it holds.
    ZSTD_CCtx *context = ZSTD_createCCtx();
    // The room left over compressBound lets the single ending call finish in this buffer; the
    // array is cut down to what was written afterwards.
    QByteArray out(qsizetype(ZSTD_compressBound(size_t(raw.size()))) + 64, '\0');
    ZSTD_outBuffer output{out.data(), size_t(out.size()), 0};
    ZSTD_inBuffer input{raw.constData(), size_t(raw.size()), 0};
    ZSTD_compressStream2(context, &output, &input, ZSTD_e_continue);
    ZSTD_inBuffer none{nullptr, 0, 0};
    ZSTD_compressStream2(context, &output, &none, ZSTD_e_end);
    ZSTD_freeCCtx(context);
    out.resize(qsizetype(output.pos));
    // The size in front is the frame's true length, so only the missing size inside the frame is
    // wrong.
    return sized(quint32(out.size()), out);
}

// A small dated, shuffled league of 4 teams, as version 2 bytes to break.
QByteArray smallBinaryLeague()
{
    // The same league as smallLeague(), written at the current version; with no requirements that
    // comes out as version 2 with its binary part.
    const Made m = made(4, 4, true, true, {}, {});
    ScheduleGrid grid;
    generate(m.request, grid);
    return written(m.document, &grid);
}

// Applies `edit` to a fresh taken-apart small league; the caller turns the result back into bytes
// with bytes().
BinaryLeague brokenBinary(const std::function<void(BinaryLeague &)> &edit)
{
    BinaryLeague league = takenApart(smallBinaryLeague());
    edit(league);
    return league;
}

// One requirement of each shape the file keeps: a team and weeks, two teams, a count,
// and a constraint kept from a RobinX file.
LeagueRequirements someRequirements()
{
    // Five requirements, and their order matters: the edit helpers below change the first (index
    // 0) and the kept constraint (index 3), and one broken case raises the min of the last (index
    // 4). Fields not set keep their defaults.
    LeagueRequirement blackout;
    blackout.team = 2;
    blackout.weeks = {0, 3};
    // A soft fixed game of team 0 against team 3 in week 1, with home fixed.
    LeagueRequirement derby;
    derby.kind = RequirementKind::FixedGame;
    derby.must = false;
    derby.weight = kWeightHigh;
    derby.team = 0;
    derby.other = 3;
    derby.homeFixed = true;
    derby.weeks = {1};
    LeagueRequirement breaks;
    breaks.kind = RequirementKind::BreaksPerTeam;
    breaks.count = 2;
    // A constraint kept as the file gave it: its type, the four teams and three slot pairs.
    LeagueRequirement kept;
    kept.kind = RequirementKind::AsInFile;
    kept.constraint.type = ConstraintType::SE2;
    kept.constraint.teamIds = {0, 1, 2, 3};
    kept.constraint.slotPairs = {{0, 3}, {1, 2}, {0, 3}};
    // A soft kept constraint whose min and max are both 1; raising min to 2 makes the "min above
    // max" case.
    LeagueRequirement meeting;
    meeting.kind = RequirementKind::AsInFile;
    meeting.must = false;
    meeting.weight = 2;
    meeting.constraint.type = ConstraintType::GA1;
    meeting.constraint.hard = false;
    meeting.constraint.penalty = 2;
    meeting.constraint.min = 1;
    meeting.constraint.max = 1;
    meeting.constraint.meetings = {{2, 1}, {1, 3}};
    meeting.constraint.slotIds = {2, 3};
    return {blackout, derby, breaks, kept, meeting};
}

// The small league with `requirements` in place of its own.
QByteArray withRequirements(const QJsonValue &requirements)
{
    // Puts any JSON value where the small league's requirements go; the schedule is left as it
    // was.
    return edited([&requirements](QJsonObject &root, QJsonObject &) {
        root[u"requirements"_s] = requirements;
    });
}

// The small league's first requirement with `key` set to `value`.
QByteArray requirementEdited(const QString &key, const QJsonValue &value)
{
    // Index 0 is the first requirement of someRequirements(), the one with a team and weeks.
    QJsonArray list = requirementsToJson(someRequirements());
    QJsonObject first = list[0].toObject();
    first[key] = value;
    list[0] = first;
    return withRequirements(list);
}

// The small league's kept constraint with `key` set to `value`.
QByteArray constraintEdited(const QString &key, const QJsonValue &value)
{
    // Index 3 is the kept constraint; the edit goes into its nested constraint object, which is
    // written back up both levels.
    QJsonArray list = requirementsToJson(someRequirements());
    QJsonObject kept = list[3].toObject();
    QJsonObject constraint = kept[u"constraint"_s].toObject();
    constraint[key] = value;
    kept[u"constraint"_s] = constraint;
    list[3] = kept;
    return withRequirements(list);
}

// `good` with its text row (the time row) replaced by `cells`.
QByteArray withTimeRow(const QJsonArray &cells)
{
    // The schedule's text rows become a list of exactly one row, the cells given.
    return edited(
        [&cells](QJsonObject &, QJsonObject &s) { s[u"textRows"_s] = QJsonArray{cells}; });
}

} // namespace

class tst_LeagueFile : public QObject
{
    Q_OBJECT

private slots:
    // Times and days are checked as US English texts, such as 7:30 PM; roundTrip switches to
    // German for one read and back.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void roundTrip_data();
    void requirements();
    void roundTrip();
    void backwardSlots();
    void withoutSchedule();
    void throughTheDisk();
    void brokenFiles_data();
    void brokenFiles();
    void hostileFiles_data();
    void hostileFiles();
    void binaryFiles_data();
    void binaryFiles();
    void streamsInRuns();
    void readsFromAPipe();
    void stopsWhenAsked();
};

// Each row varies teams, weeks, dating, shuffling and both league options; the names hold a comma
// and quotes, an empty name and a non-ASCII letter, so saving must keep them exactly.
void tst_LeagueFile::roundTrip_data()
{
    QTest::addColumn<qint64>("teams");
    QTest::addColumn<qint64>("weeks");
    QTest::addColumn<bool>("dated");
    QTest::addColumn<bool>("shuffled");
    QTest::addColumn<bool>("homeAway");
    QTest::addColumn<bool>("balanceSlots");
    QTest::addColumn<QStringList>("names");

    // Five names: with 9 or 10 teams some teams have none, and the empty one sits in the middle.
    const QStringList names{u"Lions"_s, u"Tigers, \"the\""_s, QString(), u"Bären"_s, u"Owls"_s};
    QTest::newRow("dated, shuffled, named, home and away")
        << qint64(6) << qint64(23) << true << true << true << false << names;
    QTest::newRow("odd count, balanced slots, repeat shuffles")
        << qint64(9) << qint64(30) << false << true << false << true << names;
    QTest::newRow("both options, dated, more weeks than rounds")
        << qint64(10) << qint64(40) << true << true << true << true << QStringList();
    // A single team, with no shuffle, options or dating.
    QTest::newRow("plain, one team")
        << qint64(1) << qint64(3) << false << false << false << false << QStringList();
}

void tst_LeagueFile::roundTrip()
{
    QFETCH(qint64, teams);
    QFETCH(qint64, weeks);
    QFETCH(bool, dated);
    QFETCH(bool, shuffled);
    QFETCH(bool, homeAway);
    QFETCH(bool, balanceSlots);
    QFETCH(QStringList, names);

    // The grid is generated once; both file layouts below are written from the same grid.
    const Made m = made(teams, weeks, dated, shuffled, {balanceSlots, homeAway}, names);
    ScheduleGrid saved;
    generate(m.request, saved);
    // Each layout is written, read back, written again and streamed, so both the JSON layout and
    // the binary layout are checked end to end.
    for (const int version : {LeagueFile::kJsonVersion, LeagueFile::kVersion}) {
        const QByteArray bytes = written(m.document, &saved, version);

        LeagueDocument document;
        ScheduleGrid read;
        bool hasSchedule = false;
        // The same fromJson call reads either layout; the version inside the bytes decides how.
        const LeagueFile::ReadResult result = LeagueFile::fromJson(bytes, document, read,
                                                                   hasSchedule);
        QVERIFY2(result.ok(), qPrintable(result.details));
        QVERIFY(hasSchedule);
        QVERIFY(document == m.document);
        compareGrids(read, saved);
        // The first week's date, the off date skipped, and the time row are kept.
        if (dated) {
            // Row 0 is the time row, so its column 1 is the first slot's time; column 0 of rows 1
            // and 3 holds the week days, row 3 past the skipped off week.
            QCOMPARE(read.Cell(0, 1), u"7:30 PM"_s);
            QCOMPARE(read.Cell(1, 0), u"1/5/2026"_s);
            QCOMPARE(read.Cell(3, 0), u"1/26/2026"_s);
        }
        // Saving what was read gives the same bytes: nothing was drawn again.
        QCOMPARE(written(document, &read, version), bytes);
        // Streamed, the rows are the grid's.
        QTemporaryDir dir;
        // The directory and the file in it are removed at the end of each pass of the loop.
        const QString path = dir.filePath(u"league.rotamond"_s);
        testing::writeFile(path, bytes);
        compareStreamed(path, read);

        // Another locale shows the same days in its own format.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ScheduleGrid inGerman;
        QVERIFY(LeagueFile::fromJson(bytes, document, inGerman, hasSchedule).ok());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        if (dated)
            QCOMPARE(inGerman.Cell(1, 0), u"05.01.2026"_s);
    }
}

// A league's requirements come back as they were saved, in either layout; only a league
// that has some is written as version 3.
void tst_LeagueFile::requirements()
{
    // A dated 4-team league of 6 weeks with two names; without requirements the default write must
    // stay at version 2 and name no requirements at all.
    Made m = made(4, 6, true, false, {}, {u"Lions"_s, u"Tigers"_s});
    ScheduleGrid saved;
    generate(m.request, saved);
    const QByteArray plain = written(m.document, &saved);
    QVERIFY(plain.contains("\"version\": 2,"));
    QVERIFY(!plain.contains("requirements"));

    // With requirements every write is checked in both layouts, with and without a schedule.
    m.document.requirements = someRequirements();
    for (const int version : {LeagueFile::kJsonVersion, LeagueFile::kVersion}) {
        // The casts give the initializer list one element type, the null case included.
        for (const ScheduleGrid *schedule : {static_cast<const ScheduleGrid *>(&saved),
                                             static_cast<const ScheduleGrid *>(nullptr)}) {
            const QByteArray bytes = written(m.document, schedule, version);
            // Only the current layout with requirements says version 3; the JSON layout never
            // does.
            QCOMPARE(bytes.contains("\"version\": 3,"), version == LeagueFile::kVersion);
            LeagueDocument document;
            ScheduleGrid read;
            bool hasSchedule = false;
            const LeagueFile::ReadResult result = LeagueFile::fromJson(bytes, document, read,
                                                                       hasSchedule);
            QVERIFY2(result.ok(), qPrintable(result.details));
            // A write without a schedule must read back as having none, yet its document and
            // requirements still compare equal.
            QCOMPARE(hasSchedule, schedule != nullptr);
            QVERIFY(document == m.document);
            if (schedule) {
                compareGrids(read, saved);
                QTemporaryDir dir;
                const QString path = dir.filePath(u"league.rotamond"_s);
                testing::writeFile(path, bytes);
                compareStreamed(path, read);
            }
        }
    }
}

// The window takes an interval below zero (the slots count back from the first start
// time), so a league saved with one opens again.
void tst_LeagueFile::backwardSlots()
{
    // A negative interval counts slots back from the first start: the second slot of 7:30 PM less
    // 25 minutes reads 7:05 PM in column 2 of the time row.
    Made m = made(6, 5, true, false, {}, {});
    m.request.txtInterval = m.document.interval = u"-25"_s;
    ScheduleGrid saved;
    generate(m.request, saved);
    LeagueDocument document;
    ScheduleGrid read;
    bool hasSchedule = false;
    const LeagueFile::ReadResult result = LeagueFile::fromJson(
        LeagueFile::toJson(m.document, &saved), document, read, hasSchedule);
    QVERIFY2(result.ok(), qPrintable(result.details));
    QCOMPARE(read.league().interval, -25);
    QCOMPARE(read.Cell(0, 2), u"7:05 PM"_s);
}

// The grid holds a generated schedule before the read, so an empty grid afterwards shows the read
// cleared it rather than leaving it untouched.
void tst_LeagueFile::withoutSchedule()
{
    Made m = made(5, 5, true, false, {true, true}, {u"A"_s});
    ScheduleGrid grid;
    generate(m.request, grid);
    // Starts true so the read must set it false.
    bool hasSchedule = true;
    // The read writes into the same document it was saved from, which is allowed.
    QVERIFY(
        LeagueFile::fromJson(LeagueFile::toJson(m.document, nullptr), m.document, grid, hasSchedule)
            .ok());
    QVERIFY(!hasSchedule);
    QCOMPARE(grid.RowCount(), 0);
}

// Saves through a path and reads back through one, then checks that a missing file and a directory
// both give CannotRead.
void tst_LeagueFile::throughTheDisk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"league.rotamond"_s);
    const Made m = made(12, 15, true, true, {false, true}, {u"Lions"_s});
    ScheduleGrid saved;
    generate(m.request, saved);
    QCOMPARE(LeagueFile::save(path, m.document, &saved), FileSave::Result::Saved);

    LeagueDocument document;
    ScheduleGrid read;
    bool hasSchedule = false;
    QVERIFY(LeagueFile::read(path, document, read, hasSchedule).ok());
    compareGrids(read, saved);

    QCOMPARE(
        LeagueFile::read(dir.filePath(u"missing.rotamond"_s), document, read, hasSchedule).status,
        LeagueFile::Status::CannotRead);
    QCOMPARE(LeagueFile::read(dir.path(), document, read, hasSchedule).status,
             LeagueFile::Status::CannotRead);
}

void tst_LeagueFile::brokenFiles_data()
{
    // Each row pairs bytes with the status a read must give; every status but Opened must leave
    // the caller's league untouched.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<LeagueFile::Status>("status");
    using S = LeagueFile::Status;

    // The valid league as text, cut in half for the truncated case.
    const QByteArray good = QJsonDocument(smallLeague()).toJson();
    // Bytes that are no JSON object at all are NotLeague, while a league cut short is Damaged.
    QTest::newRow("empty") << QByteArray() << S::NotLeague;
    QTest::newRow("not JSON") << QByteArray("Teams,Weeks\n6,6\n") << S::NotLeague;
    QTest::newRow("JSON array") << QByteArray("[1, 2]") << S::NotLeague;
    QTest::newRow("JSON, another format")
        << QByteArray(R"({"format": "something-else", "version": 1})") << S::NotLeague;
    QTest::newRow("truncated") << good.left(good.size() / 2) << S::Damaged;
    // The window is removed too, and the status is still Newer: the version is judged before the
    // window is required.
    QTest::newRow("newer version") << edited([](QJsonObject &root, QJsonObject &) {
        root[u"version"_s] = LeagueFile::kVersion + 1;
        root.remove(u"window"_s);
    }) << S::Newer;
    QTest::newRow("version not a number")
        << edited([](QJsonObject &root, QJsonObject &) { root[u"version"_s] = u"1"_s; })
        << S::Damaged;
    QTest::newRow("no window") << edited([](QJsonObject &root, QJsonObject &) {
        root.remove(u"window"_s);
    }) << S::Damaged;
    // A start day the calendar does not have.
    QTest::newRow("bad start date") << edited([](QJsonObject &root, QJsonObject &) {
        QJsonObject window = root[u"window"_s].toObject();
        window[u"startDate"_s] = u"2026-02-30"_s;
        root[u"window"_s] = window;
    }) << S::Damaged;
    QTest::newRow("off date not a text") << edited([](QJsonObject &root, QJsonObject &) {
        QJsonObject window = root[u"window"_s].toObject();
        window[u"offDates"_s] = QJsonArray{20260119};
        root[u"window"_s] = window;
    }) << S::Damaged;
    QTest::newRow("shuffle not a flag") << edited([](QJsonObject &root, QJsonObject &) {
        QJsonObject window = root[u"window"_s].toObject();
        window[u"shuffleRows"_s] = 1;
        root[u"window"_s] = window;
    }) << S::Damaged;
    // A team count of zero, one too large for the reader, and a fraction are each refused.
    for (const double teams : {0.0, 9999.0, 2.5}) {
        QTest::addRow("teams %g", teams)
            << edited([teams](QJsonObject &, QJsonObject &s) { s[u"teams"_s] = teams; })
            << S::Damaged;
    }
    // Two columns cannot hold the games of 4 teams.
    QTest::newRow("columns do not fit the teams")
        << edited([](QJsonObject &, QJsonObject &s) { s[u"columns"_s] = 2; }) << S::Damaged;
    QTest::newRow("a heading missing") << edited([](QJsonObject &, QJsonObject &s) {
        QJsonArray headings = s[u"headings"_s].toArray();
        headings.removeLast();
        s[u"headings"_s] = headings;
    }) << S::Damaged;
    // A time row of two cells, fewer than the league's columns.
    QTest::newRow("time row cut short") << edited([](QJsonObject &, QJsonObject &s) {
        s[u"textRows"_s] = QJsonArray{QJsonArray{u""_s, u"7:30 PM"_s}};
    }) << S::Damaged;
    // Four teams: a round is two games of teams 1 to 4.
    QTest::newRow("order repeats a team") << edited([](QJsonObject &, QJsonObject &s) {
        setBlocks(s, u"orders"_s, 1, QByteArray::fromHex("0100040002000100"));
    }) << S::Damaged;
    QTest::newRow("order names team 5") << edited([](QJsonObject &, QJsonObject &s) {
        setBlocks(s, u"orders"_s, 1, QByteArray::fromHex("0100050002000300"));
    }) << S::Damaged;
    QTest::newRow("order has the bye of an odd count") << edited([](QJsonObject &, QJsonObject &s) {
        setBlocks(s, u"orders"_s, 1, QByteArray::fromHex("0100000002000300"));
    }) << S::Damaged;
    // The count says 4 rounds while the single block holds the bytes of one.
    QTest::newRow("fewer orders than counted") << edited([](QJsonObject &, QJsonObject &s) {
        setBlocks(s, u"orders"_s, 4, QByteArray::fromHex("0100040002000300"));
    }) << S::Damaged;
    QTest::newRow("block not base64") << edited([](QJsonObject &, QJsonObject &s) {
        s[u"orders"_s] = QJsonObject{{u"count"_s, 1}, {u"blocks"_s, QJsonArray{u"%%%%"_s}}};
    }) << S::Damaged;
    // The round itself is sound; only the size in front, which qCompress keeps big-endian, is
    // raised to the largest 32-bit value, so the block must be refused from that size alone.
    QTest::newRow("block claims to unpack to 4 GB") << edited([](QJsonObject &, QJsonObject &s) {
        QByteArray packed = qCompress(roundBytes({1, 2, 0, 4, 3, 2, 1}));
        qToBigEndian<quint32>(0xffffffffu, packed.data());
        s[u"orders"_s] = QJsonObject{
            {u"count"_s, 1}, {u"blocks"_s, QJsonArray{QString::fromLatin1(packed.toBase64())}}};
    }) << S::Damaged;
    QTest::newRow("row shows a missing round") << edited([](QJsonObject &, QJsonObject &s) {
        setBlocks(s, u"rows"_s, 2, rowBytes({{0xffffffffu, 0}, {99, 20000}}));
    }) << S::Damaged;
    QTest::newRow("date beyond year 9999") << edited([](QJsonObject &, QJsonObject &s) {
        setBlocks(s, u"rows"_s, 2, rowBytes({{0xffffffffu, 0}, {0, 2147483647}}));
    }) << S::Damaged;
    QTest::newRow("text row missing") << edited([](QJsonObject &, QJsonObject &s) {
        setBlocks(s, u"rows"_s, 2, rowBytes({{0xffffffffu, 0}, {0xffffffffu, 0}}));
    }) << S::Damaged;
    // The only sound row, which shows that the requirement rows below fail for what each one
    // breaks.
    QTest::newRow("sound requirements")
        << withRequirements(requirementsToJson(someRequirements())) << S::Opened;
    QTest::newRow("requirements not a list") << withRequirements(QJsonObject{}) << S::Damaged;
    QTest::newRow("a requirement not an object") << withRequirements(QJsonArray{1}) << S::Damaged;
    QTest::newRow("a kind unknown") << requirementEdited(u"kind"_s, u"cannotSing"_s) << S::Damaged;
    QTest::newRow("Must not a flag") << requirementEdited(u"must"_s, 1) << S::Damaged;
    QTest::newRow("weight a text") << requirementEdited(u"weight"_s, u"5"_s) << S::Damaged;
    QTest::newRow("weight below 0") << requirementEdited(u"weight"_s, -1) << S::Damaged;
    QTest::newRow("team below -1") << requirementEdited(u"team"_s, -2) << S::Damaged;
    QTest::newRow("team beyond any league") << requirementEdited(u"team"_s, 1000) << S::Damaged;
    QTest::newRow("count a fraction") << requirementEdited(u"count"_s, 1.5) << S::Damaged;
    QTest::newRow("a week below 0")
        << requirementEdited(u"weeks"_s, QJsonArray{1, -1}) << S::Damaged;
    QTest::newRow("weeks not a list") << requirementEdited(u"weeks"_s, 3) << S::Damaged;
    // The same list with the first requirement's kind removed.
    QTest::newRow("a requirement without its kind") << edited([](QJsonObject &root, QJsonObject &) {
        QJsonArray list = requirementsToJson(someRequirements());
        QJsonObject first = list[0].toObject();
        first.remove(u"kind"_s);
        list[0] = first;
        root[u"requirements"_s] = list;
    }) << S::Damaged;
    QTest::newRow("a kept constraint missing") << edited([](QJsonObject &root, QJsonObject &) {
        QJsonArray list = requirementsToJson(someRequirements());
        QJsonObject kept = list[3].toObject();
        kept.remove(u"constraint"_s);
        list[3] = kept;
        root[u"requirements"_s] = list;
    }) << S::Damaged;
    QTest::newRow("a constraint type unknown")
        << constraintEdited(u"type"_s, u"BA1"_s) << S::Damaged;
    QTest::newRow("a mode unknown") << constraintEdited(u"mode"_s, u"X"_s) << S::Damaged;
    // The last requirement's min is raised to 2 over its max of 1.
    QTest::newRow("min above max") << edited([](QJsonObject &root, QJsonObject &) {
        QJsonArray list = requirementsToJson(someRequirements());
        QJsonObject kept = list[4].toObject();
        QJsonObject constraint = kept[u"constraint"_s].toObject();
        constraint[u"min"_s] = 2;
        kept[u"constraint"_s] = constraint;
        list[4] = kept;
        root[u"requirements"_s] = list;
    }) << S::Damaged;
    QTest::newRow("a team meeting itself")
        << constraintEdited(u"meetings"_s, QJsonArray{QJsonArray{1, 1}}) << S::Damaged;
    QTest::newRow("a meeting of three")
        << constraintEdited(u"meetings"_s, QJsonArray{QJsonArray{1, 2, 3}}) << S::Damaged;
    QTest::newRow("a slot pair beyond any league")
        << constraintEdited(u"slotPairs"_s, QJsonArray{QJsonArray{0, 10000}}) << S::Damaged;
    // The kept constraint retyped with a max of 1.
    QTest::newRow("a window of no games") << edited([](QJsonObject &root, QJsonObject &) {
        QJsonArray list = requirementsToJson(someRequirements());
        QJsonObject kept = list[3].toObject();
        QJsonObject constraint = kept[u"constraint"_s].toObject();
        constraint[u"type"_s] = u"CA3"_s;
        constraint[u"max"_s] = 1;
        kept[u"constraint"_s] = constraint;
        list[3] = kept;
        root[u"requirements"_s] = list;
    }) << S::Damaged;
    // A count of 30 million rows against one row of bytes; the count alone must be refused.
    QTest::newRow("rows counted beyond the cell limit")
        << edited([](QJsonObject &, QJsonObject &s) {
               setBlocks(s, u"rows"_s, 30'000'000, rowBytes({{0, 20000}}));
           })
        << S::Damaged;
}

// Reads each case into a caller that already holds a league of its own, so a refused read can be
// seen to change nothing.
void tst_LeagueFile::brokenFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(LeagueFile::Status, status);

    // What the caller holds before: a league of its own, which must survive.
    const Made before = made(7, 9, true, true, {true, false}, {u"Keep"_s});
    // Grid and copy come from the same request and seed, so they start equal and `copy` is what
    // `grid` must still be after a refused read.
    ScheduleGrid grid;
    generate(before.request, grid);
    ScheduleGrid copy;
    generate(before.request, copy);
    LeagueDocument document = before.document;
    bool hasSchedule = true;

    // The result's message must not be empty for a refused file; hasSchedule, the document and the
    // grid must all keep their earlier values.
    const LeagueFile::ReadResult result = LeagueFile::fromJson(bytes, document, grid, hasSchedule);
    QCOMPARE(result.status, status);
    // The one sound edit shows that the others fail for what they break.
    if (status == LeagueFile::Status::Opened)
        return;
    QVERIFY(!result.message.isEmpty());
    QVERIFY(hasSchedule);
    QVERIFY(document == before.document);
    compareGrids(grid, copy);
}

// Files made to hurt the reader: each is refused for what it is, quickly and without
// memory beyond a block's (bench_leaguefile measures that), or opened where what it
// adds is only unknown to this version.
void tst_LeagueFile::hostileFiles_data()
{
    // Each row also names a text the result's details must contain; an empty text matches any
    // details, so those rows check the status alone.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<LeagueFile::Status>("status");
    QTest::addColumn<QString>("details");
    using S = LeagueFile::Status;

    const QByteArray good = QJsonDocument(smallLeague()).toJson();
    // The quoted format name and its comma are 18 bytes, so insertions go just after the format
    // member.
    const qsizetype afterFormat = good.indexOf("\"rotamond-league\",") + 18;

    // The first block of orders: 4 teams, one round of 7 values, 14 bytes.
    QTest::newRow("block unpacks past its size") << edited([](QJsonObject &, QJsonObject &s) {
        s[u"orders"_s] = QJsonObject{
            {u"count"_s, 1}, {u"blocks"_s, QJsonArray{QString::fromLatin1(bomb(14, 64 << 20))}}};
    }) << S::Damaged << u"column orders are damaged"_s;
    // 12 Mi letters, each one valid base64, longer than any block may be.
    QTest::newRow("block text longer than any block") << edited([](QJsonObject &, QJsonObject &s) {
        s[u"orders"_s] = QJsonObject{{u"count"_s, 1},
                                     {u"blocks"_s, QJsonArray{QString(12 << 20, u'A')}}};
    }) << S::Damaged << u"column orders are damaged"_s;
    // Two good blocks where a count of 1 round needs one.
    QTest::newRow("more blocks than the count needs") << edited([](QJsonObject &, QJsonObject &s) {
        const QString round = QString::fromLatin1(block(roundBytes({1, 2, 0, 4, 3, 2, 1})));
        s[u"orders"_s] = QJsonObject{{u"count"_s, 1}, {u"blocks"_s, QJsonArray{round, round}}};
    }) << S::Damaged << u"do not match their count"_s;
    QTest::newRow("blocks not texts") << edited([](QJsonObject &, QJsonObject &s) {
        s[u"rows"_s] = QJsonObject{{u"count"_s, 1}, {u"blocks"_s, QJsonArray{QJsonArray{}}}};
    }) << S::Damaged << u"blocks are not a list of texts"_s;

    // A member this version does not know is read past, however big.
    QByteArray bulky = good;
    // Eight MiB of text and a mix of number, flag and null values in a member the reader does not
    // know; the file must still open.
    bulky.insert(afterFormat, "\n\"unknown\": [\"" + QByteArray(8 << 20, 'x')
                                  + "\", {\"a\": [1, 2.5e3, true, null]}],");
    QTest::newRow("bulky unknown member") << bulky << S::Opened << QString();
    QByteArray deep = good;
    // One hundred thousand nested lists, deeper than the reader accepts.
    deep.insert(afterFormat,
                "\n\"unknown\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + ',');
    QTest::newRow("nested deeper than JSON readers go")
        << deep << S::Damaged << u"nested too deeply"_s;
    QByteArray twice = good;
    // A second window member, placed before the real one.
    twice.insert(afterFormat, "\n\"window\": {},");
    QTest::newRow("a member given twice") << twice << S::Damaged << u"given twice"_s;
    QByteArray notUtf8 = good;
    // A 0xff byte is never valid UTF-8, so the team count's text cannot be read.
    notUtf8.replace("\"teams\": \"4\"", "\"teams\": \"4\xff\"");
    QTest::newRow("a text not UTF-8") << notUtf8 << S::Damaged << u"not UTF-8"_s;
    QByteArray escaped = good;
    // Base64 blocks hold slashes; every slash escaped as "\/" must read the same.
    escaped.replace('/', "\\/");
    QTest::newRow("blocks with escapes") << escaped << S::Opened << QString();
    QTest::newRow("a name too long") << edited([](QJsonObject &root, QJsonObject &) {
        QJsonObject league = root[u"league"_s].toObject();
        league[u"teamNames"_s] = QJsonArray{QString(30000, u'n')};
        root[u"league"_s] = league;
    }) << S::Damaged << u"too long"_s;
    // JSON that holds the format name but is a list, not an object.
    QTest::newRow("JSON that is no object")
        << QByteArray("  [\"rotamond-league\"]") << S::NotLeague << QString();
    // The object is left unfinished after another format; it must be NotLeague, so the format is
    // judged before the rest is read.
    QTest::newRow("another format, read no further")
        << QByteArray(R"({"format": "other", "x": )") + QByteArray(1000, '[') << S::NotLeague
        << QString();

    // Headings and the time row reach HTML and CSV: only what a generation makes.
    QTest::newRow("markup in a heading") << edited([](QJsonObject &, QJsonObject &s) {
        s[u"headings"_s] = QJsonArray{u"Date"_s, u"1"_s, u"<script>alert(1)</script>"_s};
    }) << S::Damaged << u"headings"_s;
    QTest::newRow("markup in the time row")
        << withTimeRow({u""_s, u"<b>7:30</b>"_s, u"7:55 PM"_s}) << S::Damaged << u"time row"_s;
    QTest::newRow("a formula in the time row")
        << withTimeRow({u""_s, u"=HYPERLINK(\"x\")"_s, u"7:55 PM"_s}) << S::Damaged
        << u"time row"_s;
    QTest::newRow("a text in the time row's date cell")
        << withTimeRow({u"x"_s, u"7:30 PM"_s, u"7:55 PM"_s}) << S::Damaged << u"time row"_s;
    // Times written as other locales write them are taken; the second holds a narrow no-break
    // space.
    QTest::newRow("times of other locales")
        << withTimeRow({u""_s, u"19:30"_s, QString::fromUtf8("午後7:55\u202f")}) << S::Opened
        << QString();
    QTest::newRow("empty time row") << withTimeRow({u""_s, u""_s, u""_s}) << S::Opened << QString();
    // Two text rows where the schedule has room for one.
    QTest::newRow("two text rows") << edited([](QJsonObject &, QJsonObject &s) {
        const QJsonArray row{u""_s, u"7:30 PM"_s, u"7:55 PM"_s};
        s[u"textRows"_s] = QJsonArray{row, row};
    }) << S::Damaged << u"too many entries"_s;
    // Five rows where the text row comes second, after a week.
    QTest::newRow("time row after a week") << edited([](QJsonObject &, QJsonObject &s) {
        setBlocks(s, u"rows"_s, 5,
                  rowBytes({{0, 20000}, {0xffffffffu, 0}, {1, 7}, {2, 7}, {0, 7}}));
    }) << S::Damaged << u"do not match its text rows"_s;
}

// The same check as brokenFiles, with the details text required as well.
void tst_LeagueFile::hostileFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(LeagueFile::Status, status);
    QFETCH(QString, details);

    const Made before = made(7, 9, true, true, {true, false}, {u"Keep"_s});
    ScheduleGrid grid;
    generate(before.request, grid);
    ScheduleGrid copy;
    generate(before.request, copy);
    LeagueDocument document = before.document;
    bool hasSchedule = true;

    const LeagueFile::ReadResult result = LeagueFile::fromJson(bytes, document, grid, hasSchedule);
    // On failure the message and details are printed, so a wrong status shows why the reader chose
    // it.
    QVERIFY2(result.status == status, qPrintable(result.message + u' ' + result.details));
    QVERIFY2(result.details.contains(details), qPrintable(result.details));
    // An opened file's schedule replaces the caller's: the small league reads back as 5 rows.
    if (status == LeagueFile::Status::Opened) {
        QVERIFY(hasSchedule);
        QCOMPARE(grid.RowCount(), 5);
        return;
    }
    QVERIFY(document == before.document);
    compareGrids(grid, copy);
}

// The binary part of version 2: each size is checked before anything is set aside for
// it, and a file it does not fit is refused, both when it is opened and when its rows
// are streamed (where what is refused may be found only part way through).
void tst_LeagueFile::binaryFiles_data()
{
    // Every case is Damaged, so only the details text is listed.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("details");

    // The valid binary league and its parts; the case edits work on unpacked copies of its single
    // order frame and single row frame.
    const QByteArray good = smallBinaryLeague();
    const BinaryLeague parts = takenApart(good);
    QVERIFY(parts.orders.size() == 1 && parts.rows.size() == 1);
    const qint64 roundBytes = 14; // 4 teams: two first teams and five partners
    // Rounds and rows come from the file's own counts, so the unpacked sizes are exact: 14 bytes a
    // round, 8 bytes a row.
    const qint64 rounds = parts.part(u"orders"_s)[u"count"_s].toInteger();
    const qint64 rowBytes = 8 * parts.part(u"rows"_s)[u"count"_s].toInteger();
    const QByteArray orders = unpacked(parts.orders[0], rounds * roundBytes);
    const QByteArray rows = unpacked(parts.rows[0], rowBytes);
    QVERIFY(!orders.isEmpty() && !rows.isEmpty());
    // The offset just past the NUL byte, where the first frame begins.
    const qsizetype binary = good.indexOf('\0') + 1;

    // Cut right after the NUL, then two bytes into the first frame's size, then three bytes before
    // the end.
    QTest::newRow("cut after the JSON") << good.left(binary) << u"cut short"_s;
    QTest::newRow("cut in a frame's size") << good.left(binary + 2) << u"cut short"_s;
    QTest::newRow("cut inside the last frame") << good.left(good.size() - 3) << u"cut short"_s;
    // A size of the largest 32-bit value, to be refused before any room is set aside for it.
    QTest::newRow("a frame's size past any block")
        << brokenBinary([](BinaryLeague &l) {
               qToLittleEndian(0xffffffffu, l.orders[0].data());
           }).bytes()
        << u"column orders are damaged"_s;
    QTest::newRow("a frame's size of nothing")
        << brokenBinary([](BinaryLeague &l) { l.orders[0] = sized(0, {}); }).bytes()
        << u"column orders are damaged"_s;
    // The size says 3 bytes more than the frame holds, so the reader runs into the next frame's
    // bytes; any details are accepted as long as the file is Damaged.
    QTest::newRow("a frame's size past the frame")
        << brokenBinary([](BinaryLeague &l) {
               qToLittleEndian(quint32(l.orders[0].size() - 4 + 3), l.orders[0].data());
           }).bytes()
        << QString();
    // A frame that holds one round more than the count allows.
    QTest::newRow("a frame that says another size")
        << brokenBinary([&](BinaryLeague &l) {
               l.orders[0] = frame(orders + orders.left(roundBytes));
           }).bytes()
        << u"column orders are damaged"_s;
    QTest::newRow("a frame that does not say its size")
        << brokenBinary([&](BinaryLeague &l) { l.orders[0] = frameWithoutSize(orders); }).bytes()
        << u"column orders are damaged"_s;
    // The first frame says the right size; the one after it in the same block unpacks
    // to 16 MB more, which the reader never makes room for.
    QTest::newRow("a frame that unpacks past its size")
        << brokenBinary([&](BinaryLeague &l) {
               const QByteArray tail = frame(QByteArray(16 << 20, '\0')).mid(4);
               const QByteArray head = l.orders[0].mid(4);
               l.orders[0] = sized(quint32(head.size() + tail.size()), head + tail);
           }).bytes()
        << u"column orders are damaged"_s;
    // Twenty equal bytes that are no frame, in place of the rows.
    QTest::newRow("a frame of noise") << brokenBinary([](BinaryLeague &l) {
                                             l.rows[0] = sized(20, QByteArray(20, '\x5a'));
                                         }).bytes()
                                      << u"rows are damaged"_s;
    // Frames counted as 2, with a copy of the first, where one round fits one frame.
    QTest::newRow("more frames counted than the orders need")
        << brokenBinary([](BinaryLeague &l) {
               QJsonObject part = l.part(u"orders"_s);
               part[u"frames"_s] = 2;
               l.setPart(u"orders"_s, part);
               l.orders.append(l.orders[0]);
           }).bytes()
        << u"do not match their count"_s;
    // One row more is counted than the frame unpacks to.
    QTest::newRow("more rows counted than the frames hold")
        << brokenBinary([](BinaryLeague &l) {
               QJsonObject part = l.part(u"rows"_s);
               part[u"count"_s] = part[u"count"_s].toInt() + 1;
               l.setPart(u"rows"_s, part);
           }).bytes()
        << u"rows are damaged"_s;
    QTest::newRow("a frame after the last")
        << brokenBinary([](BinaryLeague &l) { l.rows.append(l.rows[0]); }).bytes()
        << u"more after the schedule"_s;
    QTest::newRow("a frame missing")
        << brokenBinary([](BinaryLeague &l) { l.rows.clear(); }).bytes() << u"cut short"_s;
    // Only the JSON of a version 2 file, without the NUL and the frames after it.
    QTest::newRow("version 2 without its blocks")
        << good.left(binary - 1) << u"blocks are missing"_s;
    // A version 1 JSON text followed by a NUL and a frame it does not expect.
    QTest::newRow("version 1 with a binary part")
        << QJsonDocument(smallLeague()).toJson() + '\0' + parts.orders[0]
        << u"more after the league"_s;
    QTest::newRow("an order that is no round")
        << brokenBinary([&](BinaryLeague &l) {
               QByteArray raw = orders;
               raw[2] = raw[0]; // the second game's first team is the first game's
               l.orders[0] = frame(raw);
           }).bytes()
        << u"order 1 is not a round of 4 teams"_s;
    // The last row is made to show round `rounds`, one past the last index: if the file held 4
    // rounds, refs 0 to 3 are valid and 4 is refused.
    QTest::newRow("a row that shows a round beyond the orders")
        << brokenBinary([&](BinaryLeague &l) {
               QByteArray raw = rows;
               qToLittleEndian(quint32(rounds), raw.data() + raw.size() - 8);
               l.rows[0] = frame(raw);
           }).bytes()
        << u"shows a round it does not hold"_s;
}

// Each broken file must be refused twice: by fromJson, leaving the caller's league as it was, and
// by LeagueRows, either when opened or part way through its rows.
void tst_LeagueFile::binaryFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, details);

    const Made before = made(7, 9, true, true, {true, false}, {u"Keep"_s});
    ScheduleGrid grid;
    generate(before.request, grid);
    ScheduleGrid copy;
    generate(before.request, copy);
    LeagueDocument document = before.document;
    bool hasSchedule = true;
    const LeagueFile::ReadResult result = LeagueFile::fromJson(bytes, document, grid, hasSchedule);
    QVERIFY2(result.status == LeagueFile::Status::Damaged,
             qPrintable(result.message + u' ' + result.details));
    QVERIFY2(result.details.contains(details), qPrintable(result.details));
    QVERIFY(document == before.document);
    compareGrids(grid, copy);

    // Streamed: refused on opening, or the rows end early with the reason.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"broken.rotamond"_s);
    testing::writeFile(path, bytes);
    LeagueFile::ReadResult opened;
    // A null result means open refused the file at once and `opened` holds why; otherwise the
    // reason comes from failed() once next() stops.
    const std::unique_ptr<LeagueRows> rows = LeagueRows::open(path, opened, hasSchedule);
    LeagueFile::ReadResult streamed = opened;
    if (rows) {
        ScheduleRow row;
        // Drains the rows; a damaged file ends the loop early.
        while (rows->next(row)) {
        }
        streamed = rows->failed();
        // An empty failure text and a sound result must go together.
        QCOMPARE(rows->failure().isEmpty(), streamed.ok());
    }
    QVERIFY2(streamed.status == LeagueFile::Status::Damaged,
             qPrintable(streamed.message + u' ' + streamed.details));
    QVERIFY2(streamed.details.contains(details), qPrintable(streamed.details));
}

// A schedule whose column orders fill seven blocks, shown for two cycles: streamed, each
// block is unpacked once a cycle. Rows that jump from block to block at every week are
// still given right, with each block unpacked a bounded number of times.
void tst_LeagueFile::streamsInRuns()
{
    // 2900 teams over two cycles of 2899 rounds each give orders large enough for seven blocks.
    const qint64 teams = 2900;
    Made m = made(teams, 2 * (teams - 1), false, true, {}, {});
    m.request.chkWeeks = false; // the second cycle shows the first one's orders again
    ScheduleGrid grid;
    generate(m.request, grid);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"league.rotamond"_s);
    QCOMPARE(LeagueFile::save(path, m.document, &grid), FileSave::Result::Saved);
    const QByteArray bytes = testing::readFile(path);
    // Taken apart so the rows can be replaced below, with the orders kept as saved.
    BinaryLeague parts = takenApart(bytes);
    const qint64 orderBlocks = parts.orders.size();
    QCOMPARE(orderBlocks, 7);
    {
        LeagueFile::ReadResult result;
        bool hasSchedule = false;
        compareStreamed(path, grid);
        const std::unique_ptr<LeagueRows> rows = LeagueRows::open(path, result, hasSchedule);
        ScheduleRow row;
        while (rows->next(row)) {
        }
        QVERIFY(rows->blocksUnpacked() <= 2 * orderBlocks + parts.rows.size());
    }

    // Week w shows a round of block w mod 7, one of the 4 blocks kept least lately.
    const qint64 P = teams / 2;
    // P is 1450 games a round; rounds is how many rounds the pool holds, the size of the pool
    // divided by P.
    const qint64 perBlock = LeagueBlockCodec::roundsPerBlock(grid.league());
    const qint64 weeks = 300;
    const qint64 rounds = qint64(grid.pairingPool()->size()) / P;
    QByteArray raw;
    for (qint64 w = 0; w < weeks; ++w) {
        char row[8];
        // Week w shows round (w mod 7) times perBlock plus w / 7: weeks 0 and 7 show rounds 0 and
        // 1, week 1 shows round perBlock, week 8 round perBlock + 1, capped at the last round.
        const qint64 round = std::min(rounds - 1, (w % orderBlocks) * perBlock + w / orderBlocks);
        // Each row shows one round with a step of 0.
        LeagueBlockCodec::encodeRow(quint32(round), 0, row);
        raw.append(row, 8);
    }
    // The rows part is replaced with these 300 rows in a single frame.
    parts.setPart(u"rows"_s, QJsonObject{{u"count"_s, weeks}, {u"frames"_s, 1}});
    parts.rows = {frame(raw)};
    testing::writeFile(path, parts.bytes());
    LeagueFile::ReadResult result;
    bool hasSchedule = false;
    const std::unique_ptr<LeagueRows> rows = LeagueRows::open(path, result, hasSchedule);
    QVERIFY2(result.ok(), qPrintable(result.details));
    ScheduleRow row;
    // Each streamed row must hold the P pairings the pool has from round `ref` on, at index ref
    // times P.
    for (qint64 w = 0; w < weeks; ++w) {
        QVERIFY(rows->next(row));
        quint32 ref = 0;
        qint32 step = 0;
        LeagueBlockCodec::decodeRow(raw.constData() + 8 * w, ref, step);
        const Pairing *expected = grid.pairingsAt(quint32(ref * P));
        QVERIFY(
            std::equal(row.games, row.games + P, expected, [](const Pairing &a, const Pairing &b) {
                return a.a == b.a && a.b == b.b;
            }));
    }
    // After the 300 rows the stream ends, without a failure.
    QVERIFY(!rows->next(row));
    QVERIFY(rows->failure().isEmpty());
    // Far fewer than one a week: once the kept blocks no longer serve, all are kept.
    QVERIFY2(rows->blocksUnpacked() <= 2 * orderBlocks + 16 + 2 + orderBlocks + 1,
             qPrintable(QString::number(rows->blocksUnpacked())));
}

// The command line may read a league from a pipe, which cannot go back to its blocks:
// they are kept as they pass. A device that gives no league stops the read at once.
void tst_LeagueFile::readsFromAPipe()
{
    // A FIFO stands in for the pipe; opening one to write blocks until a reader opens it, so the
    // writer runs on its own thread while read() opens the other end.
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath(u"league.pipe"_s));
    QVERIFY(mkfifo(fifo.constData(), 0600) == 0);
    const Made m = made(12, 15, true, true, {false, true}, {u"Lions"_s});
    ScheduleGrid saved;
    generate(m.request, saved);
    LeagueDocument document;
    bool hasSchedule = false;
    for (const int version : {LeagueFile::kJsonVersion, LeagueFile::kVersion}) {
        const QByteArray bytes = written(m.document, &saved, version);
        // Captures by reference; `bytes` and `fifo` outlive the thread, which is joined before the
        // next pass.
        std::thread writer([&] {
            QFile pipe(QFile::decodeName(fifo));
            if (pipe.open(QIODevice::WriteOnly))
                pipe.write(bytes);
        });
        ScheduleGrid read;
        const LeagueFile::ReadResult result = LeagueFile::read(QFile::decodeName(fifo), document,
                                                               read, hasSchedule);
        // Joined after the read, since the writer finishes only once the reader has taken its
        // bytes.
        writer.join();
        QVERIFY2(result.ok(), qPrintable(result.details));
        compareGrids(read, saved);
    }
    ScheduleGrid read;

    // Only where the device exists: an endless run of zero bytes must be refused as no league,
    // which needs the read to stop without reaching an end.
    if (QFileInfo::exists(u"/dev/zero"_s)) {
        QCOMPARE(LeagueFile::read(u"/dev/zero"_s, document, read, hasSchedule).status,
                 LeagueFile::Status::NotLeague);
    }
}

// Watched, a save and a read step forward to their end and give the same bytes and grid
// as unwatched; asked to stop at any one of their steps, they leave the earlier file,
// and the caller's document and grid, as they were.
void tst_LeagueFile::stopsWhenAsked()
{
    // `path` first holds a save without a schedule; a cancelled save at each step must leave
    // exactly those bytes there.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"league.rotamond"_s);
    const QString other = dir.filePath(u"other.rotamond"_s);
    const Made m = made(12, 15, true, true, {false, true}, {u"Lions"_s});
    ScheduleGrid saved;
    generate(m.request, saved);
    QCOMPARE(LeagueFile::save(path, m.document, nullptr), FileSave::Result::Saved);
    const QByteArray before = testing::readFile(path);

    // An unwatched-for-stops save of the full league into `other`, recording each step; its bytes
    // must equal a plain write's.
    testing::RecordingProgress whole;
    QCOMPARE(LeagueFile::save(other, m.document, &saved, nullptr, &whole), FileSave::Result::Saved);
    QCOMPARE(testing::readFile(other), written(m.document, &saved));
    QVERIFY(whole.inOrder());
    QVERIFY(whole.steps.size() >= 3);
    // The last step reports both of its numbers equal.
    QCOMPARE(whole.steps.last().first, whole.steps.last().second);
    // One save per recorded step, each asked to stop at that step; each must give NotWritten and
    // "Cancelled.", stop at once, and leave `path` as it was.
    for (qsizetype stop = 0; stop < whole.steps.size(); ++stop) {
        testing::RecordingProgress stopping(stop);
        QString error;
        QCOMPARE(LeagueFile::save(path, m.document, &saved, &error, &stopping),
                 FileSave::Result::NotWritten);
        QCOMPARE(error, u"Cancelled."_s);
        QCOMPARE(stopping.steps.size(), stop + 1); // it stops at once
        QCOMPARE(testing::readFile(path), before);
    }
    // No temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{u"league.rotamond"_s, u"other.rotamond"_s}));

    // The watched read of `other` must also step in order to an end and give the saved grid.
    LeagueDocument document;
    ScheduleGrid read;
    bool hasSchedule = false;
    testing::RecordingProgress reading;
    QVERIFY(LeagueFile::read(other, document, read, hasSchedule, &reading).ok());
    compareGrids(read, saved);
    QVERIFY(reading.inOrder());
    QVERIFY(reading.steps.size() >= 4);
    QCOMPARE(reading.steps.last().first, reading.steps.last().second);

    // A different 6-team league the caller holds while each watched read is stopped; `copy` is
    // what `grid` must still equal.
    const Made shown = made(6, 4, false, false, {}, {});
    ScheduleGrid grid;
    generate(shown.request, grid);
    ScheduleGrid copy;
    generate(shown.request, copy);
    for (qsizetype stop = 0; stop < reading.steps.size(); ++stop) {
        testing::RecordingProgress stopping(stop);
        // The document and hasSchedule are set afresh each pass, so each pass checks that one
        // stopped read changed neither.
        LeagueDocument held = shown.document;
        hasSchedule = true;
        QCOMPARE(LeagueFile::read(other, held, grid, hasSchedule, &stopping).status,
                 LeagueFile::Status::Cancelled);
        QCOMPARE(stopping.steps.size(), stop + 1);
        QVERIFY(held == shown.document);
        QVERIFY(hasSchedule);
        compareGrids(grid, copy);
    }
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_LeagueFile)
#include "tst_LeagueFile.moc"
