/*
 * Reads a league file in stages that share the reader's state. readHead scans the JSON with
 * LeagueJsonScan, parses only the members it kept, checks the format and version, and fills the
 * document and the schedule's head. readGrid then fills a grid from the schedule's blocks: version
 * 1 base64 texts found by the scan, or version 2 frames after the JSON, each unpacked on another
 * thread while the one before is decoded. indexFrames instead notes where each version 2 frame
 * lies, so orderBlock and rowBlock can unpack any single block later. Each public step runs inside
 * resultOf, which turns a thrown Damage, Cancelled, ReadFailure or TooLarge into a ReadResult;
 * readGrid and indexFrames rely on m_head, m_scan and m_version, which only a readHead that
 * succeeded sets.
 */
#include "league/LeagueReader.h"

#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "generator/ScheduleRows.h"
#include "league/LeagueHistoryJson.h"
#include "league/LeagueJsonScan.h"
#include "league/LeagueRequirementsJson.h"
#include "platform/Date.h"
#include "platform/Progress.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTime>
#include <QtEndian>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace rotamond {

namespace {

using Codec = LeagueBlockCodec;
using ReadResult = LeagueFile::ReadResult;
using Status = LeagueFile::Status;

// Texts typed into a field, a name: far more than a person types, far less than memory.
constexpr qsizetype kMaxTextLength = 4096;
// The most entries any list may hold; array() uses it unless told otherwise, and the scan is given
// it too, so a list of 100001 team names is damage.
constexpr qsizetype kMaxListLength = 100000;

// These name plural things because messages built from them read "%1 are damaged" or "%1 are cut
// short".
const QString kOrdersWhat = u"the schedule's column orders"_s;
const QString kRowsWhat = u"the schedule's rows"_s;

// Messages start in lower case with no full stop: resultOf catches the Damage, capitalises the
// first letter and adds the stop.
[[noreturn]] void damaged(const QString &what)
{
    throw LeagueReader::Damage{what};
}

// Details are empty unless the caller has a reason to give, such as a file that is too large.
ReadResult notLeague(const QString &details = {})
{
    return {Status::NotLeague, u"This file is not a Rotamond league."_s, details};
}

ReadResult damagedFile(const QString &details)
{
    return {Status::Damaged, u"This league file is damaged."_s, details};
}

// Brackets the filling of a grid: its rows are then added at one store each.
class UpdateBatchGuard
{
public:
    explicit UpdateBatchGuard(ScheduleGrid &grid)
        : m_grid(grid)
    {
        m_grid.beginUpdate();
    }
    // endUpdate runs on every way out of readGrid, including a throw halfway through the rows, so
    // the grid is never left inside an update.
    ~UpdateBatchGuard() { m_grid.endUpdate(); }
    UpdateBatchGuard(const UpdateBatchGuard &) = delete;
    UpdateBatchGuard &operator=(const UpdateBatchGuard &) = delete;

private:
    ScheduleGrid &m_grid;
};

// The day numbers of the first and last days that dayOf accepts (years 1 to 9999); RowCursor keeps
// every dated row between them.
qint64 firstDay()
{
    return Date(1, 1, 1).dayNumber();
}

qint64 lastDay()
{
    return Date(9999, 12, 31).dayNumber();
}

// A missing key counts as a wrong type, because QJsonObject::value gives Undefined for it; each of
// the helpers below therefore treats an absent member as damage.
QJsonValue member(const QJsonObject &object, const QString &key, QJsonValue::Type type,
                  const QString &where)
{
    const QJsonValue value = object.value(key);
    if (value.type() != type)
        damaged(QStringLiteral("%1 has no valid \"%2\"").arg(where, key));
    return value;
}

// The length is counted in UTF-16 units, the same unit the scan uses for its maxText.
QString text(const QJsonObject &object, const QString &key, const QString &where)
{
    const QString value = member(object, key, QJsonValue::String, where).toString();
    if (value.size() > kMaxTextLength)
        damaged(QStringLiteral("\"%1\" in %2 is too long").arg(key, where));
    return value;
}

// There is no default: a missing or non-boolean flag is damage.
bool flag(const QJsonObject &object, const QString &key, const QString &where)
{
    return member(object, key, QJsonValue::Bool, where).toBool();
}

// A whole number from `low` to `high`.
qint64 number(const QJsonObject &object, const QString &key, qint64 low, qint64 high,
              const QString &where)
{
    const QJsonValue value = member(object, key, QJsonValue::Double, where);
    const double d = value.toDouble();
    // The range test comes first, so the cast to qint64 only ever sees a value that fits; the
    // second test refuses fractions, since 2.5 casts to 2 and 2.0 differs from 2.5.
    if (!(d >= double(low) && d <= double(high)) || d != double(qint64(d)))
        damaged(QStringLiteral("\"%1\" in %2 is out of range").arg(key, where));
    return qint64(d);
}

QJsonArray array(const QJsonObject &object, const QString &key, const QString &where,
                 qsizetype maxSize = kMaxListLength)
{
    // maxSize defaults to kMaxListLength; toArray() is only reached once member() has confirmed
    // the type.
    const QJsonArray value = member(object, key, QJsonValue::Array, where).toArray();
    if (value.size() > maxSize)
        damaged(QStringLiteral("\"%1\" in %2 has too many entries").arg(key, where));
    return value;
}

// Every entry must be a string no longer than kMaxTextLength; a number or a null in the list makes
// the whole list damage.
QStringList texts(const QJsonArray &values, const QString &what)
{
    QStringList list;
    list.reserve(values.size());
    for (const QJsonValue &value : values) {
        if (!value.isString() || value.toString().size() > kMaxTextLength)
            damaged(QStringLiteral("%1 holds something other than a text").arg(what));
        list.append(value.toString());
    }
    return list;
}

qint64 dayOf(const QJsonValue &value, const QString &what)
{
    // A value that is not a string gives an empty text here, which parses to an invalid date, so
    // it is refused by the same test as a badly written one.
    const QDate date = QDate::fromString(value.toString(), Qt::ISODate);
    // Years outside 1 to 9999 are refused even when QDate accepts them, so every day number lies
    // between firstDay() and lastDay().
    if (!value.isString() || !date.isValid() || date.year() < 1 || date.year() > 9999)
        damaged(QStringLiteral("%1 is not a date").arg(what));
    return Date(date.year(), date.month(), date.day()).dayNumber();
}

// Only an explicit null leaves startDate or firstStartTime unset; a missing member is Undefined,
// not null, so it is passed on and refused as no date or no time.
LeagueDocument readWindow(const QJsonObject &root)
{
    const QString where = u"the window"_s;
    const QJsonObject window =
        member(root, u"window"_s, QJsonValue::Object, u"the league"_s).toObject();
    LeagueDocument d;
    d.teams = text(window, u"teams"_s, where);
    d.weeks = text(window, u"weeks"_s, where);
    d.shuffleColumns = flag(window, u"shuffleColumns"_s, where);
    d.shuffleRows = flag(window, u"shuffleRows"_s, where);
    d.shuffleRepeatingWeeks = flag(window, u"shuffleRepeatingWeeks"_s, where);
    const QJsonValue start = window.value(u"startDate"_s);
    if (!start.isNull())
        d.startDay = dayOf(start, u"the start date"_s);
    const QJsonValue time = window.value(u"firstStartTime"_s);
    if (!time.isNull()) {
        const QTime clock = QTime::fromString(time.toString(), Qt::ISODate);
        if (!time.isString() || !clock.isValid())
            damaged(u"the first start time is not a time of day"_s);
        // Kept as seconds since midnight: "18:30" is 66600000 ms, giving 66600.
        d.firstStartTime = clock.msecsSinceStartOfDay() / 1000;
    }
    d.interval = text(window, u"interval"_s, where);
    for (const QJsonValue &off : array(window, u"offDates"_s, where))
        d.offDays.append(dayOf(off, u"an off date"_s));
    return d;
}

// Used both for the file's own "league" member and for the schedule's, each filling its own
// options and names; `where` only names the place in messages.
void readLeague(const QJsonObject &object, const QString &where, LeagueOptions &options,
                TeamNames &names)
{
    const QJsonObject league = member(object, u"league"_s, QJsonValue::Object, where).toObject();
    const QString inLeague = where + u"'s league"_s;
    options.homeAway = flag(league, u"homeAway"_s, inLeague);
    options.balanceSlots = flag(league, u"balanceSlots"_s, inLeague);
    names = TeamNames(texts(array(league, u"teamNames"_s, inLeague), u"the team names"_s));
}

// "Date" over a date column, then the game columns numbered from 1, as a generation
// heads them.
QStringList columnHeadings(bool dated, qint64 games)
{
    QStringList headings;
    if (dated)
        headings.append(u"Date"_s);
    for (qint64 g = 1; g <= games; ++g)
        headings.append(QString::number(g));
    return headings;
}

// Whether `text` could be a time as some locale writes one: letters and digits of any
// script with their marks, spaces, marks of direction and the few stops that part hours
// from minutes. Nothing that markup or a spreadsheet reads as more than text.
bool isTimeText(const QString &text)
{
    // A longer text is refused before the per-character loop runs.
    constexpr qsizetype kMaxTimeLength = 64;
    if (text.size() > kMaxTimeLength)
        return false;
    // The extra stops a time may hold besides letters, digits, marks and spaces, among them '.',
    // ':' and ','; only characters in the Basic Multilingual Plane can match them.
    static const QString stops = u".:,\u060C\u066B\u0F0B\u200E\u200F\u061C"_s;
    // Checked code point by code point, so a letter outside the BMP arrives as one character and
    // is judged by its category rather than by its halves.
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier:
        case QChar::Letter_Other:
        case QChar::Number_DecimalDigit:
        case QChar::Number_Letter:
        case QChar::Number_Other:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Separator_Space: continue;
        // Anything else, such as '=', '+', '<' or a quote, fails unless it is one of the stops:
        // "7:30 PM" passes, "=1+1" does not.
        default:
            if (c > 0xffff || !stops.contains(QChar(char16_t(c))))
                return false;
        }
    }
    return true;
}

// Version 1: a list of blocks must hold `items` in blocks of `perBlock`, the last one the
// rest: checked before anything is set aside for what they hold.
qint64 checkBlockList(const LeagueJsonScan::BlockList &list, const QString &what, qint64 items,
                      qint64 perBlock)
{
    // The scan sets `present` only when it found the array, so a schedule with no blocks at all
    // fails here before any count is compared.
    if (!list.present)
        damaged(QStringLiteral("%1 has no valid \"blocks\"").arg(what));
    // The block count is derived from the item count, so the file cannot claim more blocks than
    // its items need; the count is returned for the head to keep.
    const qint64 blocks = Codec::blockCount(items, perBlock);
    if (qint64(list.blocks.size()) != blocks)
        damaged(QStringLiteral("%1 do not match their count").arg(what));
    return blocks;
}

// Version 2: the number of frames the JSON gives a part must be the one its count needs.
qint64 checkFrameCount(const QJsonObject &part, const QString &what, qint64 items, qint64 perBlock)
{
    const qint64 blocks = Codec::blockCount(items, perBlock);
    // "frames" must be a whole number no larger than the 32-bit maximum, and it must equal the
    // count that the items need.
    if (number(part, u"frames"_s, 0, std::numeric_limits<qint32>::max(), what) != blocks)
        damaged(QStringLiteral("%1 do not match their count").arg(what));
    return blocks;
}

// The base64 text of a version 1 block from the file, at the place the scan found it;
// an empty one when it is not a block's text.
QByteArray blockText(QIODevice &device, const LeagueJsonScan::Block &block, qint64 bound)
{
    // A block the scan cut short, or an unescaped one already longer than the bound, gives an
    // empty text at once; an escaped block can shrink when decoded, so it is measured again after
    // decoding.
    if (block.tooLong || (!block.escaped && block.size > bound))
        return {};
    QByteArray text = block.bytes;
    // On a seekable device the scan kept only the block's offset and size, so its bytes are read
    // again here; a seek that fails or a short read counts as a read failure, not as damage.
    if (!device.isSequential()) {
        if (!device.seek(block.offset))
            throw LeagueReader::ReadFailure{device.errorString()};
        text = device.read(block.size);
        if (text.size() != block.size)
            throw LeagueReader::ReadFailure{device.errorString()};
    }
    if (block.escaped) {
        // Escapes are undone by wrapping the text in a one-string JSON array and parsing it; text
        // that does not parse gives an empty array, whose at(0) is Undefined and decodes to an
        // empty text.
        const QJsonArray decoded = QJsonDocument::fromJson("[\"" + text + "\"]").array();
        text = decoded.at(0).toString().toLatin1();
        if (text.size() > bound)
            return {};
    }
    return text;
}

} // namespace

// How far a read has come, in thousandths: reading the file's JSON is the first part,
// parsing it the next (a single step: the JSON parser reports nothing on its way),
// unpacking the blocks the rest. Throws Cancelled once the watcher asks the read to
// stop.
class LeagueReader::Watch
{
public:
    explicit Watch(Progress *progress)
        : m_progress(progress)
    {}

    // Reading fills the first 200 thousandths: 50 bytes of 100 show as 100. done is capped at
    // total, and total at least 1, so a file that grows or has no size never goes past 200 or
    // divides by zero.
    void readBytes(qint64 done, qint64 total)
    {
        at(kRead * std::min(done, total) / std::max<qint64>(1, total));
    }
    void parsed() { at(kParsed); }
    // At least 1, so blockDone never divides by zero even when there are no blocks.
    void expectBlocks(qint64 blocks) { m_blocks = std::max<qint64>(1, blocks); }
    void blockDone()
    {
        m_blocksDone = std::min(m_blocksDone + 1, m_blocks);
        // Blocks fill the last 600 thousandths: after 1 of 3 blocks the read stands at 400 + 600 /
        // 3 = 600.
        at(kParsed + (kWhole - kParsed) * m_blocksDone / m_blocks);
    }
    void finished() { at(kWhole); }

private:
    static constexpr qint64 kRead = 200;
    static constexpr qint64 kParsed = 400;
    static constexpr qint64 kWhole = 1000;

    void at(qint64 done)
    {
        // With no Progress there is neither reporting nor cancelling; a step that returns false
        // ends the read through Cancelled, which resultOf turns into a Cancelled status.
        if (m_progress && !m_progress->step(done, kWhole))
            throw Cancelled{};
    }

    Progress *m_progress;
    qint64 m_blocks = 1;
    qint64 m_blocksDone = 0;
};

// Version 2's binary part read from its start to its end: the bytes the scan read past
// the JSON first, then the device's.
class LeagueReader::FrameInput
{
public:
    FrameInput(QIODevice &device, QByteArray buffered)
        : m_device(device)
        , m_buffered(std::move(buffered))
    {}

    // Up to `size` bytes; fewer only at the end of the file.
    qint64 read(char *out, qint64 size)
    {
        // The bytes kept by the scan are used up first; once they are gone, got is 0 here and the
        // whole request goes to the device.
        qint64 got = std::min<qint64>(size, m_buffered.size() - m_used);
        std::memcpy(out, m_buffered.constData() + m_used, size_t(got));
        m_used += got;
        // The loop is needed because a device may return fewer bytes than asked for; 0 means the
        // end of the file, and a negative count is a read failure.
        while (got < size) {
            const qint64 n = m_device.read(out + got, size - got);
            if (n < 0)
                throw ReadFailure{m_device.errorString()};
            if (n == 0)
                break;
            got += n;
        }
        return got;
    }

private:
    QIODevice &m_device;
    QByteArray m_buffered;
    qint64 m_used = 0;
};

LeagueReader::RowCursor::RowCursor(const ScheduleHead &head)
    : m_head(head)
    , m_low(firstDay())
    , m_high(lastDay())
{}

// Returns -1 for a text row and otherwise the round the row shows, with `day` set. A text row must
// come before any other row, so at most one can be placed; finish() then demands that every text
// row was placed.
qint64 LeagueReader::RowCursor::take(const char *bytes, qint64 &day)
{
    quint32 ref = 0;
    qint32 step = 0;
    Codec::decodeRow(bytes, ref, step);
    if (ref == Codec::kTextRowRef) {
        // The time row comes first, before the weeks.
        if (step != 0 || m_nextText >= m_head.textRows.size() || m_taken > 0)
            damaged(u"the schedule's rows do not match its text rows"_s);
        ++m_nextText;
        ++m_taken;
        return -1;
    }
    if (ref >= m_head.rounds)
        damaged(u"a row of the schedule shows a round it does not hold"_s);
    // A dated row stores the difference from the previous row's day, so steps of 7 and 7 give two
    // days a week apart; an undated row must have a step of 0.
    m_day += step;
    if (m_head.dated ? m_day < m_low || m_day > m_high : step != 0)
        damaged(u"a date of the schedule is out of range"_s);
    ++m_taken;
    day = m_day;
    return ref;
}

LeagueReader::HistoryCheck::HistoryCheck(const ScheduleLeague &league)
    : m_history(league.history.get())
{}

// Called once for each week row, in order. Changed games are taken in the history's order for as
// long as they belong to the current week, and each must match the pairing in its cell (slots
// count from 1) and the week's day.
void LeagueReader::HistoryCheck::week(const Pairing *cells, qint64 day)
{
    ++m_week;
    if (!m_history)
        return;
    const std::vector<ChangedGame> &changed = m_history->changed;
    for (; m_next < changed.size() && changed[m_next].week == m_week; ++m_next) {
        const ChangedGame &game = changed[m_next];
        const Pairing &cell = cells[game.slot - 1];
        if (cell.a != game.game.a || cell.b != game.game.b || game.weekDay != day)
            damaged(QStringLiteral("changed game %1 of the history is not the game in its cell")
                        .arg(m_next + 1));
    }
}

void LeagueReader::RowCursor::finish() const
{
    if (m_nextText != m_head.textRows.size())
        damaged(u"the schedule's rows do not match its text rows"_s);
}

// A size of 0 or less means the size is unknown: no progress can be shown then, and the scan is
// stopped with TooLarge once it has read past kMaxFileBytes.
LeagueReader::LeagueReader(QIODevice &device, qint64 size, Progress *progress)
    : m_device(device)
    , m_size(size)
    , m_watch(std::make_unique<Watch>(progress))
{}

LeagueReader::~LeagueReader() = default;

ReadResult LeagueReader::resultOf(const std::function<ReadResult()> &step)
{
    try {
        return step();
    } catch (const Damage &damage) {
        // For example "the window has no valid \"teams\"" becomes "The window has no valid
        // \"teams\".".
        return damagedFile(damage.what.left(1).toUpper() + damage.what.mid(1) + u'.');
    } catch (const Cancelled &) {
        return {Status::Cancelled, {}, {}};
    } catch (const ReadFailure &failure) {
        return {Status::CannotRead, u"The league file could not be read."_s, failure.reason};
    } catch (const TooLarge &) {
        return notLeague(u"It is far larger than any league file."_s);
    }
}

ReadResult LeagueReader::readHead()
{
    return resultOf([this]() -> ReadResult {
        // Shows 0 before anything is read, which also gives the watcher its first chance to
        // cancel.
        m_watch->readBytes(0, 1);
        // The longest block text, twice over for one written with escapes ("\/").
        m_scan = std::make_unique<LeagueJsonScan>(m_device, kMaxTextLength, kMaxListLength,
                                                  2 * Codec::textBound(Codec::kBlockBytes));
        m_scan->onProgress([this](qint64 done) {
            if (m_size > 0)
                m_watch->readBytes(done, m_size);
            else if (done > LeagueFile::kMaxFileBytes)
                throw TooLarge{};
        });
        // Only a complete object goes on; a scan that stopped early gives its result without
        // anything being parsed.
        switch (m_scan->run(LeagueFile::kFormatName)) {
        case LeagueJsonScan::Outcome::Complete: break;
        case LeagueJsonScan::Outcome::Unreadable:
            return {Status::CannotRead, u"The league file could not be read."_s,
                    m_device.errorString()};
        case LeagueJsonScan::Outcome::NotJson:
            // A league cut short is still recognisably one.
            if (m_scan->formatSeen()) {
                return damagedFile(QStringLiteral("It is not complete JSON: %1 at byte %2.")
                                       .arg(m_scan->syntaxError())
                                       .arg(m_scan->errorOffset()));
            }
            return notLeague();
        case LeagueJsonScan::Outcome::OtherFormat:
        case LeagueJsonScan::Outcome::NotAnObject: return notLeague();
        }
        m_watch->parsed();

        // The text goes as soon as it is parsed: with many long names it is most of what
        // the read holds.
        const QJsonObject root = QJsonDocument::fromJson(m_scan->takeKept()).object();
        // The parsed object must still carry the marker as its "format", or the file is not a
        // league.
        if (root.value(u"format"_s).toString() != LeagueFile::kFormatName)
            return notLeague();
        const QJsonValue version = root.value(u"version"_s);
        const double v = version.toDouble();
        // The version must be a whole number from 1 up to 1e9; the cap keeps int(v) in range. A
        // version of 1.5 or 0 is damage.
        if (!version.isDouble() || v < 1 || v != double(qint64(v)) || v > 1e9)
            return damagedFile(u"Its format version is not a whole number."_s);
        // A newer version is reported before any member is judged, since a newer format may hold
        // shapes this reader would call damage.
        if (v > LeagueFile::kVersion) {
            return {Status::Newer,
                    u"This league was saved by a newer version of Rotamond and cannot be "
                    "opened here."_s,
                    QStringLiteral("It is in league format %1; this version reads format %2 "
                                   "and older.")
                        .arg(qint64(v))
                        .arg(LeagueFile::kVersion)};
        }
        m_version = int(v);

        // Only now, with a version this reader knows, does a member of the wrong shape or size
        // that the scan noted make the file damaged.
        if (!m_scan->damage().isEmpty())
            damaged(m_scan->damage());
        m_document = readWindow(root);
        readLeague(root, u"the file"_s, m_document.options, m_document.names);
        // Requirements are optional, but when present they must be an array that
        // requirementsFromJson accepts; otherwise its reason is added to the message.
        if (root.contains(u"requirements"_s)) {
            QString why;
            std::optional<LeagueRequirements> requirements = requirementsFromJson(
                member(root, u"requirements"_s, QJsonValue::Array, u"the league"_s).toArray(),
                &why);
            if (!requirements)
                damaged(u"its requirements cannot be read: "_s + why);
            m_document.requirements = std::move(*requirements);
        }
        m_hasSchedule = root.contains(u"schedule"_s);
        // Only a version 2 league with a schedule has a binary part.
        const bool binary = m_version >= 2 && m_hasSchedule;
        if (m_scan->binaryStart() >= 0 && !binary)
            damaged(u"there is more after the league"_s);
        if (m_scan->binaryStart() < 0 && binary)
            damaged(u"the schedule's blocks are missing"_s);
        if (m_hasSchedule)
            readScheduleHead(root);
        return {};
    });
}

void LeagueReader::readScheduleHead(const QJsonObject &root)
{
    const QString where = u"the schedule"_s;
    const QJsonObject schedule =
        member(root, u"schedule"_s, QJsonValue::Object, u"the league"_s).toObject();
    ScheduleHead &head = m_head;
    ScheduleLeague &league = head.league;
    // An odd number of teams gets one added to make the rounds even: 7 teams give N = 8.
    league.teams = number(schedule, u"teams"_s, 1, ScheduleGenerator::kMaxTeams, where);
    league.added = league.teams % 2 != 0;
    league.N = league.teams + (league.added ? 1 : 0);
    readLeague(schedule, where, league.options, league.names);
    head.dated = flag(schedule, u"dated"_s, where);
    league.dated = head.dated;
    // A schedule made from requirements: a week row holds its games and byes, as many
    // cells as the widest week needs (at least a round's, at most one per team).
    const bool relaxed = schedule.contains(u"relaxed"_s) && flag(schedule, u"relaxed"_s, where);
    // A relaxed schedule states its cells through "columns", less the date column when dated: a
    // dated schedule with 6 columns has 5 cells, and with N = 8 it needs at least 4.
    if (relaxed) {
        const qint64 cells = number(schedule, u"columns"_s, 1, league.teams + 1, where)
                             - (head.dated ? 1 : 0);
        if (cells < league.N / 2)
            damaged(u"the schedule's columns do not match its teams"_s);
        league.relaxedCells = cells;
    }
    const qint64 P = league.weekCells();

    // The start minute is optional, but when it is present an interval must be present too; the
    // minute lies within one day, 0 to 1439.
    if (schedule.contains(u"firstMinute"_s)) {
        league.firstMinute = number(schedule, u"firstMinute"_s, 0, 24 * 60 - 1, where);
        league.interval = number(schedule, u"interval"_s, -ScheduleGenerator::kMaxIntervalMinutes,
                                 ScheduleGenerator::kMaxIntervalMinutes, where);
    }
    // The columns must be exactly the week's cells plus one for the date column when dated.
    head.columns = int(number(schedule, u"columns"_s, 1, P + 1, where));
    if (head.columns != P + (head.dated ? 1 : 0))
        damaged(u"the schedule's columns do not match its teams"_s);
    head.headings = texts(array(schedule, u"headings"_s, where), u"the headings"_s);
    if (head.headings.size() != head.columns)
        damaged(u"the schedule's headings do not match its columns"_s);
    // The texts are outside input that writers put into HTML and CSV: only the ones a
    // generation makes are taken.
    if (head.headings != columnHeadings(head.dated, P))
        damaged(u"the schedule's headings are not the ones of its columns"_s);

    for (const QJsonValue &value : array(schedule, u"textRows"_s, where)) {
        if (value.isArray())
            head.textRows.append(texts(value.toArray(), u"a text row"_s));
        // When the value is not an array the test stops at its first part, so last() is never
        // called on a list that may still be empty.
        if (!value.isArray() || head.textRows.last().size() != head.columns)
            damaged(u"a text row of the schedule does not match its columns"_s);
        const QStringList &cells = head.textRows.last();
        for (qsizetype c = 0; c < cells.size(); ++c) {
            // On a dated schedule the date column of the time row must be empty; every other cell
            // that is not empty must pass isTimeText.
            if (!cells.at(c).isEmpty() && ((head.dated && c == 0) || !isTimeText(cells.at(c))))
                damaged(u"the time row holds something other than times"_s);
        }
    }
    head.hasHeading = flag(schedule, u"hasHeading"_s, where);

    // The pool holds each round's orders at most once per week row, and the orders of
    // the rounds built ahead.
    const qint64 maxRounds = ScheduleGenerator::kMaxCells / P + league.N;
    const QJsonObject orders = member(schedule, u"orders"_s, QJsonValue::Object, where).toObject();
    // The round count is checked against the bound before the block count is derived from it.
    head.rounds = number(orders, u"count"_s, 0, maxRounds, kOrdersWhat);
    const qint64 roundsPerBlock = Codec::roundsPerBlock(league);
    head.orderBlocks = m_version == 1
                           ? checkBlockList(m_scan->orders(), kOrdersWhat, head.rounds,
                                            roundsPerBlock)
                           : checkFrameCount(orders, kOrdersWhat, head.rounds, roundsPerBlock);
    const QJsonObject rows = member(schedule, u"rows"_s, QJsonValue::Object, where).toObject();
    // The row count is bounded so that rows times columns never exceeds kMaxCells.
    head.rows = number(rows, u"count"_s, 0, ScheduleGenerator::kMaxCells / head.columns, kRowsWhat);
    head.rowBlocks = m_version == 1
                         ? checkBlockList(m_scan->rows(), kRowsWhat, head.rows,
                                          Codec::rowsPerBlock())
                         : checkFrameCount(rows, kRowsWhat, head.rows, Codec::rowsPerBlock());

    // A changed schedule: its locked weeks and the games moved since it was made. Whether
    // each changed game stands in its cell is checked as the rows are read.
    if (schedule.contains(u"history"_s)) {
        // The history's weeks are the schedule's rows less its text rows.
        const HistoryBounds bounds{league.teams, head.rows - qint64(head.textRows.size()), P,
                                   head.dated};
        QString why;
        std::shared_ptr<const ScheduleHistory> history = historyFromJson(
            member(schedule, u"history"_s, QJsonValue::Object, where).toObject(), bounds, &why);
        if (!history)
            damaged(u"the schedule's history cannot be read: "_s + why);
        // An empty history is not kept: league.history stays null, and readGrid then skips the
        // check of changed games.
        if (!history->empty())
            league.history = std::move(history);
    }
}

// Fills `grid` from the blocks that readHead counted: all orders first, then the rows, then the
// changed games checked against the filled rows.
ReadResult LeagueReader::readGrid(ScheduleGrid &grid)
{
    return resultOf([&]() -> ReadResult {
        const UpdateBatchGuard batch(grid);
        grid.DeleteAllRows();
        grid.setLeague(m_head.league);
        grid.setColumnCount(m_head.columns);
        grid.setHasHeading(m_head.hasHeading);
        for (int c = 0; c < m_head.columns; ++c)
            grid.setHeading(c, m_head.headings.at(c));
        if (m_version >= 2) {
            // A seekable device goes back to the binary part's first byte; a sequential one
            // cannot, so the bytes the scan read past the JSON are handed to FrameInput to be used
            // first.
            if (!m_device.isSequential() && !m_device.seek(m_scan->binaryStart()))
                throw ReadFailure{m_device.errorString()};
            m_frames = std::make_unique<FrameInput>(
                m_device, m_device.isSequential() ? m_scan->takeBuffered() : QByteArray());
        }
        m_watch->expectBlocks(m_head.orderBlocks + m_head.rowBlocks);
        readOrdersInto(grid);
        // readRowsInto gives each row its round as round * P, a place among the pairings
        // readOrdersInto added, so the orders must be read first.
        readRowsInto(grid);
        if (m_head.league.history) {
            HistoryCheck check(m_head.league);
            ScheduleRow row;
            // Rows are read back from the grid; only rows with games count as weeks, so the text
            // row does not move HistoryCheck's week count.
            for (qint64 r = 0; grid.readRow(r, row); ++r) {
                if (row.games)
                    check.week(row.games, row.day);
            }
        }
        if (m_frames) {
            char more = 0;
            // Every frame has been read by now, so any further byte is damage.
            if (m_frames->read(&more, 1) != 0)
                damaged(u"there is more after the schedule"_s);
        }
        m_watch->finished();
        return {};
    });
}

// Leaves the unpacked bytes of one block in `raw`. In version 1 its text comes from the place the
// scan found. In version 2 the block was started on a worker thread by the call before; this call
// waits for it and starts the next one, so unpacking one block overlaps decoding the previous one.
void LeagueReader::block(bool orders, qint64 index, qint64 expected, QByteArray &raw)
{
    const QString &what = orders ? kOrdersWhat : kRowsWhat;
    if (m_version == 1) {
        const LeagueJsonScan::BlockList &list = orders ? m_scan->orders() : m_scan->rows();
        const QByteArray text = blockText(m_device, list.blocks[size_t(index)],
                                          Codec::textBound(expected));
        if (!Codec::fromText(text, expected, raw))
            damaged(QStringLiteral("%1 are damaged").arg(what));
        return;
    }
    const qint64 sequence = orders ? index : m_head.orderBlocks + index;
    if (!m_ahead.valid())
        startFrame(sequence);
    // Waits for the worker and rethrows any Damage or ReadFailure it threw, so errors still reach
    // resultOf on this thread.
    m_ahead.get();
    // m_aheadRaw is only touched by the worker between startFrame and get(), so swapping it here,
    // after get(), is done with only one thread at work on it.
    raw.swap(m_aheadRaw);
    // Orders and rows share one sequence of frames; no frame is started after the last one.
    if (sequence + 1 < m_head.orderBlocks + m_head.rowBlocks)
        startFrame(sequence + 1);
}

void LeagueReader::startFrame(qint64 sequence)
{
    // The expected size of the frame is worked out again from its sequence number: with 250 rounds
    // and 100 rounds per block, frame 2 holds min(100, 250 - 200) = 50 rounds.
    const bool orders = sequence < m_head.orderBlocks;
    const ScheduleLeague &league = m_head.league;
    const qint64 expected =
        orders ? std::min(Codec::roundsPerBlock(league),
                          m_head.rounds - sequence * Codec::roundsPerBlock(league))
                     * Codec::roundBytes(league)
               : std::min(Codec::rowsPerBlock(),
                          m_head.rows - (sequence - m_head.orderBlocks) * Codec::rowsPerBlock())
                     * Codec::kRowBytes;
    // Only one frame is ever in flight, since the next one is started only after get(); this is
    // what lets nextFrame use m_frames, m_packed and m_unpacker without a lock.
    m_ahead = std::async(std::launch::async,
                         [this, orders, expected] { nextFrame(orders, expected, m_aheadRaw); });
}

void LeagueReader::nextFrame(bool orders, qint64 expected, QByteArray &raw)
{
    const QString &what = orders ? kOrdersWhat : kRowsWhat;
    char size[Codec::kFrameHeaderBytes];
    if (m_frames->read(size, sizeof size) != qint64(sizeof size))
        damaged(QStringLiteral("%1 are cut short").arg(what));
    // The header is read as a little-endian 32-bit size.
    const qint64 packed = qFromLittleEndian<quint32>(size);
    // Checked before anything is set aside for it.
    if (packed == 0 || packed > Codec::frameBound(expected))
        damaged(QStringLiteral("%1 are damaged").arg(what));
    // The size passed the check above before this buffer is resized, so a bad header cannot make
    // the reader set aside a huge amount of memory.
    m_packed.resize(packed);
    if (m_frames->read(m_packed.data(), packed) != packed)
        damaged(QStringLiteral("%1 are cut short").arg(what));
    if (!m_unpacker.unpack(m_packed, expected, raw))
        damaged(QStringLiteral("%1 are damaged").arg(what));
}

// Decodes the rounds of each order block into pairings and appends them to the grid, one block at
// a time.
void LeagueReader::readOrdersInto(ScheduleGrid &grid)
{
    const ScheduleLeague &league = m_head.league;
    const qint64 P = league.weekCells();
    const qint64 perBlock = Codec::roundsPerBlock(league);
    grid.reserve(m_head.rounds * P, 0);
    Codec::RoundDecoder decoder(league);
    std::vector<Pairing> games;
    for (qint64 b = 0; b < m_head.orderBlocks; ++b) {
        const qint64 count = std::min(perBlock, m_head.rounds - b * perBlock);
        block(true, b, count * Codec::roundBytes(league), m_raw);
        // Version 1 takes each round's difference across blocks.
        if (m_version >= 2)
            decoder.restart();
        games.resize(size_t(count * P));
        qint64 bad = 0;
        // On failure `bad` is the round within the block: block 2 with 100 rounds per block and
        // bad = 5 is reported as column order 206.
        if (!decoder.decode(reinterpret_cast<const uchar *>(m_raw.constData()), count, games.data(),
                            bad))
            damaged(QStringLiteral("column order %1 is not a round of %2 teams")
                        .arg(b * perBlock + bad + 1)
                        .arg(league.teams));
        grid.addPairings(games.data(), int(count * P));
        m_watch->blockDone();
    }
}

void LeagueReader::readRowsInto(ScheduleGrid &grid)
{
    const qint64 P = m_head.league.weekCells();
    const qint64 perBlock = Codec::rowsPerBlock();
    // Space for the rows is set aside up front, just as readOrdersInto does for the pairings.
    grid.reserve(0, m_head.rows);
    RowCursor cursor(m_head);
    qint64 day = 0;
    for (qint64 b = 0; b < m_head.rowBlocks; ++b) {
        const qint64 count = std::min(perBlock, m_head.rows - b * perBlock);
        block(false, b, count * Codec::kRowBytes, m_raw);
        const char *bytes = m_raw.constData();
        for (qint64 r = 0; r < count; ++r, bytes += Codec::kRowBytes) {
            const qint64 round = cursor.take(bytes, day);
            if (round < 0) {
                // The text row is added cell by cell: cell 0 goes in with the new row, the rest
                // afterwards; its length was checked to equal the columns.
                const QStringList &cells = m_head.textRows.at(cursor.textRow());
                grid.AddRow(cells.value(0));
                for (int c = 1; c < cells.size(); ++c)
                    grid.setCell(grid.LastIndex(), c, cells.at(c));
                continue;
            }
            grid.addRoundRow(quint32(round * P), m_head.dated, qint32(day));
        }
        m_watch->blockDone();
    }
    // Fails if any text row was never placed.
    cursor.finish();
}

// Prepares block-at-a-time reading of a version 2 file: frames are walked from the binary part's
// start, and each frame's header, its bound, its end within the file and the unpacked size its
// first bytes state are checked. Its place after the header is recorded. Needs a seekable device
// and a known size.
ReadResult LeagueReader::indexFrames()
{
    return resultOf([this]() -> ReadResult {
        if (m_version < 2 || m_device.isSequential() || m_size <= 0)
            damaged(u"the schedule cannot be read a block at a time"_s);
        qint64 at = m_scan->binaryStart();
        const ScheduleLeague &league = m_head.league;
        const auto index = [&](std::vector<FramePlace> &places, qint64 blocks, qint64 items,
                               qint64 perBlock, qint64 itemBytes, const QString &what) {
            places.clear();
            for (qint64 b = 0; b < blocks; ++b) {
                const qint64 expected = std::min(perBlock, items - b * perBlock) * itemBytes;
                char size[Codec::kFrameHeaderBytes];
                if (!m_device.seek(at))
                    throw ReadFailure{m_device.errorString()};
                if (m_device.read(size, sizeof size) != qint64(sizeof size))
                    damaged(QStringLiteral("%1 are cut short").arg(what));
                const qint64 packed = qFromLittleEndian<quint32>(size);
                if (packed == 0 || packed > Codec::frameBound(expected))
                    damaged(QStringLiteral("%1 are damaged").arg(what));
                at += Codec::kFrameHeaderBytes;
                // A frame reaching past the end of the file is refused here, before any of its
                // bytes are unpacked.
                if (at + packed > m_size)
                    damaged(QStringLiteral("%1 are cut short").arg(what));
                // A frame that says it unpacks to another size is refused before a
                // byte of the schedule is written.
                char start[Codec::kFrameStartBytes];
                // A frame shorter than the start buffer is read whole; a failed read gives -1,
                // which is treated as 0 bytes read.
                const qint64 got = m_device.read(start, std::min<qint64>(packed, sizeof start));
                if (!Codec::frameSays(QByteArrayView(start, std::max<qint64>(0, got)), expected))
                    damaged(QStringLiteral("%1 are damaged").arg(what));
                places.push_back({at, packed});
                at += packed;
            }
        };
        index(m_orderFrames, m_head.orderBlocks, m_head.rounds, Codec::roundsPerBlock(league),
              Codec::roundBytes(league), kOrdersWhat);
        index(m_rowFrames, m_head.rowBlocks, m_head.rows, Codec::rowsPerBlock(), Codec::kRowBytes,
              kRowsWhat);
        // The frames must end exactly at the end of the file.
        if (at != m_size)
            damaged(u"there is more after the schedule"_s);
        // The decoder is kept for orderBlock, which restarts it for every block.
        m_decoder = std::make_unique<Codec::RoundDecoder>(league);
        return {};
    });
}

// Unpacks one recorded frame into `raw`; a short read is damage because indexFrames already saw
// the whole frame within the file. m_blocksUnpacked counts the frames unpacked this way.
void LeagueReader::frameAt(const FramePlace &place, qint64 expected, const QString &what,
                           QByteArray &raw)
{
    // The frame's size was checked by indexFrames().
    if (!m_device.seek(place.offset))
        throw ReadFailure{m_device.errorString()};
    m_packed.resize(place.size);
    if (m_device.read(m_packed.data(), place.size) != place.size)
        damaged(QStringLiteral("%1 are cut short").arg(what));
    if (!m_unpacker.unpack(m_packed, expected, raw))
        damaged(QStringLiteral("%1 are damaged").arg(what));
    ++m_blocksUnpacked;
}

// Decodes one order block on its own; the decoder is restarted first, since in version 2 no block
// depends on another.
void LeagueReader::orderBlock(qint64 index, std::vector<Pairing> &games)
{
    const ScheduleLeague &league = m_head.league;
    const qint64 P = league.weekCells();
    const qint64 perBlock = Codec::roundsPerBlock(league);
    const qint64 count = std::min(perBlock, m_head.rounds - index * perBlock);
    frameAt(m_orderFrames[size_t(index)], count * Codec::roundBytes(league), kOrdersWhat, m_raw);
    m_decoder->restart();
    games.resize(size_t(count * P));
    qint64 bad = 0;
    if (!m_decoder->decode(reinterpret_cast<const uchar *>(m_raw.constData()), count, games.data(),
                           bad))
        damaged(QStringLiteral("column order %1 is not a round of %2 teams")
                    .arg(index * perBlock + bad + 1)
                    .arg(league.teams));
}

// Leaves the block's raw rows in `raw`; turning them into rounds and days is left to the caller.
void LeagueReader::rowBlock(qint64 index, QByteArray &raw)
{
    const qint64 perBlock = Codec::rowsPerBlock();
    const qint64 count = std::min(perBlock, m_head.rows - index * perBlock);
    frameAt(m_rowFrames[size_t(index)], count * Codec::kRowBytes, kRowsWhat, raw);
}

} // namespace rotamond
