#include "league/LeagueFile.h"

#include "generator/ScheduleGenerator.h"
#include "generator/ScheduleGrid.h"
#include "generator/ScheduleRows.h"
#include "league/LeagueJsonScan.h"
#include "platform/Date.h"
#include "platform/Progress.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QTime>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

#include <zlib.h>

using namespace Qt::StringLiterals;

namespace rotamond {

const QString LeagueFile::kFormatName = u"rotamond-league"_s;
const QString LeagueFile::kExtension = u"rotamond"_s;
const QString LeagueFile::kNameFilter = u"Rotamond League (*.rotamond)"_s;

namespace {

// The raw bytes of a block before compression: big enough to compress well, small
// enough that a block in flight costs a few megabytes.
constexpr qint64 kBlockBytes = 4 << 20;
// A row: its round (or kTextRowRef) and its date as days after the last dated row's.
constexpr qint64 kRowBytes = 8;
constexpr quint32 kTextRowRef = 0xffffffffu;
// Texts typed into a field, a name: far more than a person types, far less than memory.
constexpr qsizetype kMaxTextLength = 4096;
constexpr qsizetype kMaxListLength = 100000;

// The longest text a block of `raw` bytes can have in the file: base64 of qCompress's
// 4-byte size and zlib's stream, which is never longer than compressBound().
qint64 blockTextBound(qint64 raw)
{
    return 4 * ((4 + qint64(compressBound(uLong(raw))) + 2) / 3);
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
    ~UpdateBatchGuard() { m_grid.endUpdate(); }
    UpdateBatchGuard(const UpdateBatchGuard &) = delete;
    UpdateBatchGuard &operator=(const UpdateBatchGuard &) = delete;

private:
    ScheduleGrid &m_grid;
};

// Thrown while reading: what is wrong, for the message's details.
struct Damage
{
    QString what;
};

[[noreturn]] void damaged(const QString &what)
{
    throw Damage{what};
}

// Thrown while reading when the watcher asked the read to stop.
struct Cancelled
{};

// Thrown while reading when the device fails: the system's reason.
struct ReadFailure
{
    QString reason;
};

// Thrown while reading from a device without a size once it has given more than a
// league file can hold.
struct TooLarge
{};

// How far a save has come, in rounds and rows written. False, with "Cancelled." for
// the reason, once the watcher asks the save to stop.
class WriteWatch
{
public:
    WriteWatch(Progress *progress, qint64 total, QString *error)
        : m_progress(progress)
        , m_total(std::max<qint64>(1, total))
        , m_error(error)
    {}

    bool reached(qint64 done)
    {
        if (!m_progress || m_progress->step(std::min(done, m_total), m_total))
            return true;
        if (m_error)
            *m_error = u"Cancelled."_s;
        return false;
    }
    bool finished() { return reached(m_total); }

private:
    Progress *m_progress;
    qint64 m_total;
    QString *m_error;
};

// How far a read has come, in thousandths: reading the file's bytes is the first
// part, parsing them the next (a single step: the JSON parser reports nothing on its
// way), unpacking the blocks the rest. Throws Cancelled once the watcher asks the read
// to stop.
class ReadWatch
{
public:
    explicit ReadWatch(Progress *progress)
        : m_progress(progress)
    {}

    void readBytes(qint64 done, qint64 total)
    {
        at(kRead * std::min(done, total) / std::max<qint64>(1, total));
    }
    void parsed() { at(kParsed); }
    void expectBlocks(qint64 blocks) { m_blocks = std::max<qint64>(1, blocks); }
    void blockDone()
    {
        m_blocksDone = std::min(m_blocksDone + 1, m_blocks);
        at(kParsed + (kWhole - kParsed) * m_blocksDone / m_blocks);
    }
    void finished() { at(kWhole); }

private:
    static constexpr qint64 kRead = 200;
    static constexpr qint64 kParsed = 400;
    static constexpr qint64 kWhole = 1000;

    void at(qint64 done)
    {
        if (m_progress && !m_progress->step(done, kWhole))
            throw Cancelled{};
    }

    Progress *m_progress;
    qint64 m_blocks = 1;
    qint64 m_blocksDone = 0;
};

qint64 firstDay()
{
    return Date(1, 1, 1).dayNumber();
}

qint64 lastDay()
{
    return Date(9999, 12, 31).dayNumber();
}

QString isoDate(qint64 day)
{
    return Date::fromDayNumber(day).toQDate().toString(Qt::ISODate);
}

QJsonArray stringArray(const QStringList &texts)
{
    QJsonArray array;
    for (const QString &text : texts)
        array.append(text);
    return array;
}

// Where the blocks of the skeleton's two binary arrays go in the file: the skeleton is
// written by QJsonDocument with these strings in their place, and the blocks are
// written straight to the file, one at a time. The key before each makes the place
// unmistakable: text of the user's inside a JSON string has its quotes escaped.
const QByteArray kOrdersPlace = "\"blocks\": \"@orders@\"";
const QByteArray kRowsPlace = "\"blocks\": \"@rows@\"";

// Writes one array of blocks: each raw block compressed with zlib, in base64, one a
// line, indented like the skeleton around it.
class BlockArray
{
public:
    BlockArray(QIODevice &device, const QByteArray &indent, QString *error)
        : m_device(device)
        , m_indent(indent)
        , m_error(error)
    {}

    bool add(const QByteArray &raw)
    {
        const QByteArray text = (m_first ? "\n" : ",\n") + m_indent + "    \""
                                + qCompress(raw, 1).toBase64() + '"';
        m_first = false;
        return FileSave::writeAll(m_device, text, m_error);
    }
    bool open() { return FileSave::writeAll(m_device, "\"blocks\": [", m_error); }
    bool close()
    {
        return FileSave::writeAll(m_device, m_first ? QByteArray("]") : '\n' + m_indent + ']',
                                  m_error);
    }

private:
    QIODevice &m_device;
    QByteArray m_indent;
    QString *m_error;
    bool m_first = true;
};

// The spaces that start the line holding `at`.
QByteArray indentAt(const QByteArray &text, qsizetype at)
{
    const qsizetype lineStart = text.lastIndexOf('\n', at) + 1;
    qsizetype end = lineStart;
    while (end < at && text.at(end) == ' ')
        ++end;
    return text.mid(lineStart, end - lineStart);
}

// One round in the file: the first team of each game in column order, then the
// partner of every team (by team number, 0 for the added team). The partners change
// by one step from round to round in the circle method, and the first teams by one
// step too while the columns are not shuffled; each round is kept as its difference
// from the round before (modulo 2^16), which zlib packs to almost nothing. Shuffled
// columns leave only the first teams to store.
qint64 roundValues(const ScheduleLeague &league)
{
    return league.N / 2 + league.N + 1;
}

void roundToValues(const Pairing *games, const ScheduleLeague &league, std::vector<quint16> &values)
{
    const qint64 P = league.N / 2;
    values.assign(size_t(roundValues(league)), 0);
    quint16 *partner = values.data() + P;
    for (qint64 g = 0; g < P; ++g) {
        values[size_t(g)] = games[g].a;
        partner[games[g].a] = games[g].b;
        partner[games[g].b] = games[g].a;
    }
}

bool writeOrders(BlockArray &blocks, const ScheduleGrid &grid, WriteWatch &watch)
{
    const ScheduleLeague &league = grid.league();
    const qint64 P = league.N / 2;
    const std::vector<Pairing> &pool = *grid.pairingPool();
    const qint64 rounds = qint64(pool.size()) / P;
    const qint64 roundBytes = roundValues(league) * 2;
    const qint64 roundsPerBlock = std::max<qint64>(1, kBlockBytes / roundBytes);
    std::vector<quint16> before(size_t(roundValues(league)), 0);
    std::vector<quint16> now;
    QByteArray raw;
    for (qint64 first = 0; first < rounds; first += roundsPerBlock) {
        const qint64 count = std::min(roundsPerBlock, rounds - first);
        raw.resize(count * roundBytes);
        uchar *out = reinterpret_cast<uchar *>(raw.data());
        for (qint64 r = first; r < first + count; ++r) {
            roundToValues(pool.data() + r * P, league, now);
            for (size_t i = 0; i < now.size(); ++i, out += 2)
                qToLittleEndian<quint16>(quint16(now[i] - before[i]), out);
            before.swap(now);
        }
        if (!blocks.add(raw) || !watch.reached(first + count))
            return false;
    }
    return true;
}

// The rows: each its round (or kTextRowRef) and its date as days after the last
// dated row's, which is 7 for most weeks.
bool writeRows(BlockArray &blocks, const ScheduleGrid &grid, WriteWatch &watch, qint64 rounds)
{
    const qint64 P = grid.league().N / 2;
    const Pairing *pool = grid.pairingPool()->data();
    QByteArray raw;
    qint64 lastDated = 0;
    ScheduleRow row;
    for (qint64 r = 0; r < grid.RowCount(); ++r) {
        grid.readRow(r, row);
        quint32 ref = kTextRowRef;
        qint32 dayStep = 0;
        if (!row.texts) {
            ref = quint32((row.games - pool) / P);
            if (row.dated) {
                dayStep = qint32(row.day - lastDated);
                lastDated = row.day;
            }
        }
        const qsizetype at = raw.size();
        raw.resize(at + kRowBytes);
        qToLittleEndian<quint32>(ref, raw.data() + at);
        qToLittleEndian<qint32>(dayStep, raw.data() + at + 4);
        if (raw.size() >= kBlockBytes) {
            if (!blocks.add(raw) || !watch.reached(rounds + r + 1))
                return false;
            raw.clear();
        }
    }
    return raw.isEmpty() || blocks.add(raw);
}

// --- writing ---

QJsonObject windowObject(const LeagueDocument &d)
{
    QJsonObject window;
    window[u"teams"_s] = d.teams;
    window[u"weeks"_s] = d.weeks;
    window[u"shuffleColumns"_s] = d.shuffleColumns;
    window[u"shuffleRows"_s] = d.shuffleRows;
    window[u"shuffleRepeatingWeeks"_s] = d.shuffleRepeatingWeeks;
    window[u"startDate"_s] = d.startDay ? QJsonValue(isoDate(*d.startDay)) : QJsonValue();
    window[u"firstStartTime"_s] =
        d.firstStartTime ? QJsonValue(
            QTime::fromMSecsSinceStartOfDay(int(*d.firstStartTime * 1000)).toString(Qt::ISODate))
                         : QJsonValue();
    window[u"interval"_s] = d.interval;
    QJsonArray off;
    for (qint64 day : d.offDays)
        off.append(isoDate(day));
    window[u"offDates"_s] = off;
    return window;
}

QJsonObject leagueObject(const LeagueOptions &options, const TeamNames &names)
{
    QJsonObject league;
    league[u"homeAway"_s] = options.homeAway;
    league[u"balanceSlots"_s] = options.balanceSlots;
    league[u"teamNames"_s] = stringArray(names.lines());
    return league;
}

QJsonObject scheduleObject(const ScheduleGrid &grid)
{
    const ScheduleLeague &league = grid.league();
    const qint64 P = league.N / 2;
    const std::shared_ptr<const std::vector<Pairing>> pool = grid.pairingPool();

    QJsonObject schedule;
    schedule[u"teams"_s] = league.teams;
    schedule[u"league"_s] = leagueObject(league.options, league.names);
    schedule[u"columns"_s] = grid.ColumnCount();
    schedule[u"hasHeading"_s] = grid.HasHeading();
    QStringList headings;
    for (int c = 0; c < grid.ColumnCount(); ++c)
        headings.append(grid.Heading(c));
    schedule[u"headings"_s] = stringArray(headings);

    bool dated = false;
    QJsonArray textRows;
    ScheduleRow row;
    for (qint64 r = 0; r < grid.RowCount(); ++r) {
        grid.readRow(r, row);
        if (row.texts) {
            QStringList cells = *row.texts;
            cells.resize(grid.ColumnCount());
            textRows.append(stringArray(cells));
        } else {
            dated = dated || row.dated;
        }
    }
    schedule[u"dated"_s] = dated;
    // When the games of the time row start, which the calendar export needs.
    if (league.firstMinute) {
        schedule[u"firstMinute"_s] = *league.firstMinute;
        schedule[u"interval"_s] = league.interval;
    }
    schedule[u"textRows"_s] = textRows;
    schedule[u"rows"_s] = QJsonObject{{u"count"_s, grid.RowCount()}, {u"blocks"_s, u"@rows@"_s}};
    schedule[u"orders"_s] = QJsonObject{{u"count"_s, qint64(pool->size()) / P},
                                        {u"blocks"_s, u"@orders@"_s}};
    return schedule;
}

// --- reading ---

QJsonValue member(const QJsonObject &object, const QString &key, QJsonValue::Type type,
                  const QString &where)
{
    const QJsonValue value = object.value(key);
    if (value.type() != type)
        damaged(QStringLiteral("%1 has no valid \"%2\"").arg(where, key));
    return value;
}

QString text(const QJsonObject &object, const QString &key, const QString &where)
{
    const QString value = member(object, key, QJsonValue::String, where).toString();
    if (value.size() > kMaxTextLength)
        damaged(QStringLiteral("\"%1\" in %2 is too long").arg(key, where));
    return value;
}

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
    if (!(d >= double(low) && d <= double(high)) || d != double(qint64(d)))
        damaged(QStringLiteral("\"%1\" in %2 is out of range").arg(key, where));
    return qint64(d);
}

QJsonArray array(const QJsonObject &object, const QString &key, const QString &where,
                 qsizetype maxSize = kMaxListLength)
{
    const QJsonArray value = member(object, key, QJsonValue::Array, where).toArray();
    if (value.size() > maxSize)
        damaged(QStringLiteral("\"%1\" in %2 has too many entries").arg(key, where));
    return value;
}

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
    const QDate date = QDate::fromString(value.toString(), Qt::ISODate);
    if (!value.isString() || !date.isValid() || date.year() < 1 || date.year() > 9999)
        damaged(QStringLiteral("%1 is not a date").arg(what));
    return Date(date.year(), date.month(), date.day()).dayNumber();
}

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
        d.firstStartTime = clock.msecsSinceStartOfDay() / 1000;
    }
    d.interval = text(window, u"interval"_s, where);
    for (const QJsonValue &off : array(window, u"offDates"_s, where))
        d.offDays.append(dayOf(off, u"an off date"_s));
    return d;
}

void readLeague(const QJsonObject &object, const QString &where, LeagueOptions &options,
                TeamNames &names)
{
    const QJsonObject league = member(object, u"league"_s, QJsonValue::Object, where).toObject();
    const QString inLeague = where + u"'s league"_s;
    options.homeAway = flag(league, u"homeAway"_s, inLeague);
    options.balanceSlots = flag(league, u"balanceSlots"_s, inLeague);
    names = TeamNames(texts(array(league, u"teamNames"_s, inLeague), u"the team names"_s));
}

// zlib's stream unpacked into exactly `expected` bytes. Inflating stops once the room
// for them and one byte more is full, so a stream that would unpack to far more (a
// "zip bomb") costs no more memory or time than a sound block.
bool inflateExactly(QByteArrayView packed, qint64 expected, QByteArray &raw)
{
    raw.resize(expected + 1);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef *>(raw.data());
    stream.avail_out = uInt(expected + 1);
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.total_out == uLong(expected)
                       && stream.avail_in == 0;
    inflateEnd(&stream);
    raw.resize(expected);
    return whole;
}

// Where the blocks' texts are read from: the file, at the places the scan found them.
class BlockSource
{
public:
    BlockSource(QIODevice &device, const LeagueJsonScan &scan)
        : m_device(device)
        , m_scan(scan)
    {}

    const LeagueJsonScan::BlockList &orders() const { return m_scan.orders(); }
    const LeagueJsonScan::BlockList &rows() const { return m_scan.rows(); }

    // The base64 text of `block`, or an empty one when it is not a block's text.
    QByteArray text(const LeagueJsonScan::Block &block, qint64 bound) const
    {
        if (block.tooLong || (!block.escaped && block.size > bound))
            return {};
        QByteArray text = block.bytes;
        if (!m_device.isSequential()) {
            if (!m_device.seek(block.offset))
                throw ReadFailure{m_device.errorString()};
            text = m_device.read(block.size);
            if (text.size() != block.size)
                throw ReadFailure{m_device.errorString()};
        }
        if (block.escaped) {
            const QJsonArray decoded = QJsonDocument::fromJson("[\"" + text + "\"]").array();
            text = decoded.at(0).toString().toLatin1();
            if (text.size() > bound)
                return {};
        }
        return text;
    }

private:
    QIODevice &m_device;
    const LeagueJsonScan &m_scan;
};

// A list of blocks must hold `totalBytes` in blocks of `bytesPerBlock`, the last one
// the rest: checked before anything is set aside for what they hold.
void checkBlockCount(const LeagueJsonScan::BlockList &list, const QString &what, qint64 totalBytes,
                     qint64 bytesPerBlock)
{
    if (!list.present)
        damaged(QStringLiteral("%1 has no valid \"blocks\"").arg(what));
    if (qint64(list.blocks.size()) != (totalBytes + bytesPerBlock - 1) / bytesPerBlock)
        damaged(QStringLiteral("%1 do not match their count").arg(what));
}

// The blocks of `list` unpacked one after another into `consume`, which takes each
// block's bytes; every block must hold exactly the bytes it promises and together
// `totalBytes` (checkBlockCount first).
template<typename Consume>
void unpackBlocks(const BlockSource &source, const LeagueJsonScan::BlockList &list,
                  const QString &what, qint64 totalBytes, qint64 bytesPerBlock, ReadWatch &watch,
                  Consume consume)
{
    qint64 left = totalBytes;
    QByteArray raw;
    for (const LeagueJsonScan::Block &block : list.blocks) {
        const qint64 expected = std::min(left, bytesPerBlock);
        const QByteArray text = source.text(block, blockTextBound(expected));
        const auto decoded = QByteArray::fromBase64Encoding(
            text, QByteArray::AbortOnBase64DecodingErrors);
        // zlib's stream is preceded by the size it unpacks to: check it before
        // anything is unpacked.
        if (text.isEmpty() || !decoded || decoded.decoded.size() < 4
            || qFromBigEndian<quint32>(decoded.decoded.constData()) != quint32(expected)
            || !inflateExactly(QByteArrayView(decoded.decoded).sliced(4), expected, raw))
            damaged(QStringLiteral("%1 are damaged").arg(what));
        consume(raw);
        left -= expected;
        watch.blockDone();
    }
}

// The column orders into the grid's pool, each checked to be a round: every team of
// the league once (the added team of an odd count as 0).
void readOrders(const QJsonObject &schedule, const ScheduleLeague &league, qint64 maxRounds,
                const BlockSource &source, ScheduleGrid &grid, ReadWatch &watch)
{
    const QString what = u"the schedule's column orders"_s;
    const QJsonObject orders =
        member(schedule, u"orders"_s, QJsonValue::Object, u"the schedule"_s).toObject();
    const qint64 P = league.N / 2;
    const qint64 rounds = number(orders, u"count"_s, 0, maxRounds, what);
    const qint64 values = roundValues(league);
    const qint64 roundBytes = values * 2;
    const qint64 perBlock = std::max<qint64>(1, kBlockBytes / roundBytes) * roundBytes;
    checkBlockCount(source.orders(), what, rounds * roundBytes, perBlock);
    grid.reserve(rounds * P, 0);

    std::vector<quint16> now(static_cast<size_t>(values));
    std::vector<Pairing> round(static_cast<size_t>(P));
    std::vector<qint64> seen(size_t(league.N + 1), -1);
    qint64 index = 0;
    unpackBlocks(
        source, source.orders(), what, rounds * roundBytes, perBlock, watch,
        [&](const QByteArray &raw) {
            const auto *in = reinterpret_cast<const uchar *>(raw.constData());
            for (qint64 r = 0; r < raw.size() / roundBytes; ++r, ++index) {
                for (qint64 i = 0; i < values; ++i, in += 2)
                    now[size_t(i)] = quint16(qFromLittleEndian<quint16>(in) + now[size_t(i)]);
                const quint16 *partner = now.data() + P;
                for (qint64 g = 0; g < P; ++g) {
                    Pairing &game = round[size_t(g)];
                    game.a = now[size_t(g)];
                    game.b = game.a <= league.N ? partner[game.a] : 0;
                    for (const quint16 team : {game.a, game.b}) {
                        // 0 stands for the added team N of an odd count, which no cell
                        // shows by number.
                        const bool known = league.added ? team < league.N
                                                        : team >= 1 && team <= league.N;
                        const qint64 slot = team == 0 ? league.N : team;
                        if (!known || seen[size_t(slot)] == index)
                            damaged(QStringLiteral("column order %1 is not a round of %2 teams")
                                        .arg(index + 1)
                                        .arg(league.teams));
                        seen[size_t(slot)] = index;
                    }
                }
                grid.addPairings(round.data(), int(P));
            }
        });
}

// Out of line: inlined into the loop over a block, GCC's bounds warning takes the
// bytes of an empty QByteArray for a possible source.
[[gnu::noinline]] void readRow(const char *bytes, quint32 &ref, qint32 &step)
{
    ref = qFromLittleEndian<quint32>(bytes);
    step = qFromLittleEndian<qint32>(bytes + 4);
}

void readRows(const QJsonObject &schedule, qint64 rounds, bool dated,
              const QList<QStringList> &textRows, const BlockSource &source, ScheduleGrid &grid,
              ReadWatch &watch)
{
    const QString what = u"the schedule's rows"_s;
    const QJsonObject rows =
        member(schedule, u"rows"_s, QJsonValue::Object, u"the schedule"_s).toObject();
    const qint64 P = grid.league().N / 2;
    const qint64 count = number(rows, u"count"_s, 0,
                                ScheduleGenerator::kMaxCells / grid.ColumnCount(), what);
    const qint64 perBlock = kBlockBytes / kRowBytes * kRowBytes;
    checkBlockCount(source.rows(), what, count * kRowBytes, perBlock);
    grid.reserve(0, count);
    const qint64 low = firstDay();
    const qint64 high = lastDay();
    qint64 day = 0;
    qsizetype nextText = 0;
    unpackBlocks(source, source.rows(), what, count * kRowBytes, perBlock, watch,
                 [&](const QByteArray &raw) {
                     for (qsizetype at = 0; at < raw.size(); at += kRowBytes) {
                         quint32 ref = 0;
                         qint32 step = 0;
                         readRow(raw.constData() + at, ref, step);
                         if (ref == kTextRowRef) {
                             // The time row comes first, before the weeks.
                             if (step != 0 || nextText >= textRows.size() || grid.RowCount() > 0)
                                 damaged(u"the schedule's rows do not match its text rows"_s);
                             const QStringList &cells = textRows.at(nextText++);
                             grid.AddRow(cells.value(0));
                             for (int c = 1; c < cells.size(); ++c)
                                 grid.setCell(grid.LastIndex(), c, cells.at(c));
                             continue;
                         }
                         if (ref >= rounds)
                             damaged(u"a row of the schedule shows a round it does not hold"_s);
                         day += step;
                         if (dated ? day < low || day > high : step != 0)
                             damaged(u"a date of the schedule is out of range"_s);
                         grid.addRoundRow(quint32(ref * P), dated, qint32(day));
                     }
                 });
    if (nextText != textRows.size())
        damaged(u"the schedule's rows do not match its text rows"_s);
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
    constexpr qsizetype kMaxTimeLength = 64;
    if (text.size() > kMaxTimeLength)
        return false;
    static const QString stops = u".:,\u060C\u066B\u0F0B\u200E\u200F\u061C"_s;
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
        default:
            if (c > 0xffff || !stops.contains(QChar(char16_t(c))))
                return false;
        }
    }
    return true;
}

void readSchedule(const QJsonObject &root, const BlockSource &source, ScheduleGrid &grid,
                  ReadWatch &watch)
{
    const QString where = u"the schedule"_s;
    const QJsonObject schedule =
        member(root, u"schedule"_s, QJsonValue::Object, u"the league"_s).toObject();
    ScheduleLeague league;
    league.teams = number(schedule, u"teams"_s, 1, ScheduleGenerator::kMaxTeams, where);
    league.added = league.teams % 2 != 0;
    league.N = league.teams + (league.added ? 1 : 0);
    readLeague(schedule, where, league.options, league.names);
    const qint64 P = league.N / 2;

    const bool dated = flag(schedule, u"dated"_s, where);
    league.dated = dated;
    if (schedule.contains(u"firstMinute"_s)) {
        league.firstMinute = number(schedule, u"firstMinute"_s, 0, 24 * 60 - 1, where);
        league.interval = number(schedule, u"interval"_s, 0, ScheduleGenerator::kMaxIntervalMinutes,
                                 where);
    }
    const qint64 columns = number(schedule, u"columns"_s, 1, P + 1, where);
    if (columns != P + (dated ? 1 : 0))
        damaged(u"the schedule's columns do not match its teams"_s);
    const QStringList headings = texts(array(schedule, u"headings"_s, where), u"the headings"_s);
    if (headings.size() != columns)
        damaged(u"the schedule's headings do not match its columns"_s);
    // The texts are outside input that writers put into HTML and CSV: only the ones a
    // generation makes are taken.
    if (headings != columnHeadings(dated, P))
        damaged(u"the schedule's headings are not the ones of its columns"_s);

    QList<QStringList> textRows;
    for (const QJsonValue &value : array(schedule, u"textRows"_s, where)) {
        if (value.isArray())
            textRows.append(texts(value.toArray(), u"a text row"_s));
        if (!value.isArray() || textRows.last().size() != columns)
            damaged(u"a text row of the schedule does not match its columns"_s);
        const QStringList &cells = textRows.last();
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (!cells.at(c).isEmpty() && ((dated && c == 0) || !isTimeText(cells.at(c))))
                damaged(u"the time row holds something other than times"_s);
        }
    }

    const UpdateBatchGuard batch(grid);
    grid.DeleteAllRows();
    grid.setLeague(league);
    grid.setColumnCount(int(columns));
    grid.setHasHeading(flag(schedule, u"hasHeading"_s, where));
    for (int c = 0; c < columns; ++c)
        grid.setHeading(c, headings.at(c));
    // The pool holds each round's orders at most once per week row, and the orders of
    // the rounds built ahead.
    const qint64 maxRounds = ScheduleGenerator::kMaxCells / P + league.N;
    watch.expectBlocks(qint64(source.orders().blocks.size() + source.rows().blocks.size()));
    readOrders(schedule, league, maxRounds, source, grid, watch);
    readRows(schedule, qint64(grid.pairingPool()->size()) / P, dated, textRows, source, grid,
             watch);
}

} // namespace

bool LeagueFile::write(QIODevice &device, const LeagueDocument &document,
                       const ScheduleGrid *schedule, QString *error, Progress *progress)
{
    QJsonObject root;
    root[u"format"_s] = kFormatName;
    root[u"version"_s] = kVersion;
    root[u"window"_s] = windowObject(document);
    root[u"league"_s] = leagueObject(document.options, document.names);
    const bool withSchedule = schedule && schedule->league().N > 0;
    const qint64 rounds = withSchedule
                              ? qint64(schedule->pairingPool()->size()) / (schedule->league().N / 2)
                              : 0;
    WriteWatch watch(progress, withSchedule ? rounds + schedule->RowCount() : 1, error);
    if (!watch.reached(0))
        return false;
    if (withSchedule)
        root[u"schedule"_s] = scheduleObject(*schedule);
    const QByteArray skeleton = QJsonDocument(root).toJson(QJsonDocument::Indented);
    if (!withSchedule)
        return FileSave::writeAll(device, skeleton, error) && watch.finished();

    // The keys are written in order, "orders" before "rows".
    const qsizetype orders = skeleton.indexOf(kOrdersPlace);
    const qsizetype rows = skeleton.indexOf(kRowsPlace, orders);
    if (orders < 0 || rows < 0) {
        if (error)
            *error = u"The league could not be laid out."_s;
        return false;
    }
    BlockArray orderBlocks(device, indentAt(skeleton, orders), error);
    BlockArray rowBlocks(device, indentAt(skeleton, rows), error);
    return FileSave::writeAll(device, QByteArrayView(skeleton).first(orders), error)
           && orderBlocks.open() && writeOrders(orderBlocks, *schedule, watch)
           && orderBlocks.close()
           && FileSave::writeAll(
               device,
               QByteArrayView(skeleton).sliced(orders + kOrdersPlace.size(),
                                               rows - orders - kOrdersPlace.size()),
               error)
           && rowBlocks.open() && writeRows(rowBlocks, *schedule, watch, rounds)
           && rowBlocks.close()
           && FileSave::writeAll(device, QByteArrayView(skeleton).sliced(rows + kRowsPlace.size()),
                                 error)
           && watch.finished();
}

QByteArray LeagueFile::toJson(const LeagueDocument &document, const ScheduleGrid *schedule)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(buffer, document, schedule);
    return bytes;
}

FileSave::Result LeagueFile::save(const QString &path, const LeagueDocument &document,
                                  const ScheduleGrid *schedule, QString *error, Progress *progress)
{
    return FileSave::save(
        path,
        [&](QIODevice &device, QString *reason) {
            return write(device, document, schedule, reason, progress);
        },
        error);
}

namespace {

using ReadResult = LeagueFile::ReadResult;
using Status = LeagueFile::Status;

const ReadResult kCancelled{Status::Cancelled, {}, {}};

ReadResult notLeague(const QString &details = {})
{
    return {Status::NotLeague, u"This file is not a Rotamond league."_s, details};
}

ReadResult damagedFile(const QString &details)
{
    return {Status::Damaged, u"This league file is damaged."_s, details};
}

// Reads the league from `device` in two passes: the scan keeps the members a league
// has and notes where its blocks lie; once those are checked, the blocks are read
// one at a time. What the read holds at any time is the grid it fills, one block and
// the few members, however large the file.
ReadResult parse(QIODevice &device, qint64 size, LeagueDocument &document, ScheduleGrid &schedule,
                 bool &hasSchedule, ReadWatch &watch)
{
    // The longest block text, twice over for one written with escapes ("\/").
    LeagueJsonScan scan(device, kMaxTextLength, kMaxListLength, 2 * blockTextBound(kBlockBytes));
    scan.onProgress([&](qint64 done) {
        if (size > 0)
            watch.readBytes(done, size);
        else if (done > LeagueFile::kMaxFileBytes)
            throw TooLarge{};
    });
    switch (scan.run(LeagueFile::kFormatName)) {
    case LeagueJsonScan::Outcome::Complete: break;
    case LeagueJsonScan::Outcome::Unreadable:
        return {Status::CannotRead, u"The league file could not be read."_s, device.errorString()};
    case LeagueJsonScan::Outcome::NotJson:
        // A league cut short is still recognisably one.
        if (scan.formatSeen()) {
            return damagedFile(QStringLiteral("It is not complete JSON: %1 at byte %2.")
                                   .arg(scan.syntaxError())
                                   .arg(scan.errorOffset()));
        }
        return notLeague();
    case LeagueJsonScan::Outcome::OtherFormat:
    case LeagueJsonScan::Outcome::NotAnObject: return notLeague();
    }
    watch.parsed();

    // The text goes as soon as it is parsed: with many long names it is most of what
    // the read holds.
    const QJsonObject root = QJsonDocument::fromJson(scan.takeKept()).object();
    if (root.value(u"format"_s).toString() != LeagueFile::kFormatName)
        return notLeague();
    const QJsonValue version = root.value(u"version"_s);
    const double v = version.toDouble();
    if (!version.isDouble() || v < 1 || v != double(qint64(v)) || v > 1e9)
        return damagedFile(u"Its format version is not a whole number."_s);
    if (v > LeagueFile::kVersion) {
        return {Status::Newer,
                u"This league was saved by a newer version of Rotamond and cannot be opened "
                "here."_s,
                QStringLiteral("It is in league format %1; this version reads format %2 and "
                               "older.")
                    .arg(qint64(v))
                    .arg(LeagueFile::kVersion)};
    }

    try {
        if (!scan.damage().isEmpty())
            damaged(scan.damage());
        LeagueDocument read = readWindow(root);
        readLeague(root, u"the file"_s, read.options, read.names);
        ScheduleGrid grid;
        const bool withSchedule = root.contains(u"schedule"_s);
        if (withSchedule)
            readSchedule(root, BlockSource(device, scan), grid, watch);
        watch.finished();
        document = std::move(read);
        schedule.swapContents(grid);
        hasSchedule = withSchedule;
        return {};
    } catch (const Damage &damage) {
        return damagedFile(damage.what.left(1).toUpper() + damage.what.mid(1) + u'.');
    }
}

// parse() with what ends it early said as a result.
ReadResult parseOrStop(QIODevice &device, qint64 size, LeagueDocument &document,
                       ScheduleGrid &schedule, bool &hasSchedule, ReadWatch &watch)
{
    try {
        return parse(device, size, document, schedule, hasSchedule, watch);
    } catch (const Cancelled &) {
        return kCancelled;
    } catch (const ReadFailure &failure) {
        return {Status::CannotRead, u"The league file could not be read."_s, failure.reason};
    } catch (const TooLarge &) {
        return notLeague(u"It is far larger than any league file."_s);
    }
}

} // namespace

LeagueFile::ReadResult LeagueFile::fromJson(QByteArray bytes, LeagueDocument &document,
                                            ScheduleGrid &schedule, bool &hasSchedule,
                                            Progress *progress)
{
    ReadWatch watch(progress);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return parseOrStop(buffer, bytes.size(), document, schedule, hasSchedule, watch);
}

LeagueFile::ReadResult LeagueFile::read(const QString &path, LeagueDocument &document,
                                        ScheduleGrid &schedule, bool &hasSchedule,
                                        Progress *progress)
{
    ReadWatch watch(progress);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {Status::CannotRead, u"The league file could not be opened."_s, file.errorString()};
    // A pipe or a device has no size: the scan stops it once it gives more than a league
    // can hold.
    const qint64 size = file.isSequential() ? 0 : file.size();
    if (size > kMaxFileBytes)
        return notLeague(u"It is far larger than any league file."_s);
    try {
        watch.readBytes(0, 1);
    } catch (const Cancelled &) {
        return kCancelled;
    }
    return parseOrStop(file, size, document, schedule, hasSchedule, watch);
}

} // namespace rotamond
