/*
 * Reads a league file's JSON from a device in pieces of 1 MiB, checking its syntax byte by byte.
 * It copies into m_kept only the members that memberOf knows for each place, so what is kept is
 * bounded by the league rather than by the file. Unknown members are read past by skip(), which
 * uses no recursion. Texts, numbers and lists that are too long are kept as null or cut short; the
 * first such problem is noted in m_damage instead of stopping the read. The blocks of orders and
 * rows never enter the kept JSON: blockArray records each one's offset and size, and on a
 * sequential device its bytes, in m_orders and m_rows. run() is the one entry point. A syntax
 * fault throws SyntaxError and a foreign format throws Stop, and run() turns both into its
 * Outcome.
 */
#include "league/LeagueJsonScan.h"

#include "requirements/RobinxFile.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace rotamond {
namespace {

// Read a piece at a time: what is kept is copied out of it as it goes.
constexpr qint64 kPieceBytes = 1 << 20;
// As deep as Qt's own JSON reader goes; a league nests four deep.
constexpr int kMaxDepth = 1024;
// No key the reader knows is longer; a longer one is skipped unread.
constexpr qint64 kMaxKeyBytes = 64;
// A number's text: far longer than any number a league holds.
constexpr qint64 kMaxNumberBytes = 64;
// A JSON string spends at most 6 bytes (an escape \uXXXX) on one UTF-16 unit.
constexpr qint64 kBytesPerUnit = 6;

// These are the only four whitespace bytes JSON allows between tokens.
bool isSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

bool isHex(int c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A key or a short text as the reader compares it.
QString decoded(const QByteArray &raw, bool escaped)
{
    if (!escaped)
        return QString::fromUtf8(raw);
    return QJsonDocument::fromJson("[\"" + raw + "\"]").array().at(0).toString();
}

} // namespace

// m_sequential later decides whether blockArray copies a block's text or only records where it
// lies.
LeagueJsonScan::LeagueJsonScan(QIODevice &device, qsizetype maxText, qsizetype maxList,
                               qsizetype maxBlockText)
    : m_device(device)
    , m_sequential(device.isSequential())
    , m_maxText(maxText)
    , m_maxList(maxList)
    , m_maxBlockText(maxBlockText)
{}

// Maps a key under a place to how its value is kept: its kind, the place its members are looked up
// in, and its largest entry count. Any key not listed falls through to the default Member, which
// object() reads past without keeping. Most lists take maxList; requirements and meetings take
// RobinxFile's limits instead.
LeagueJsonScan::Member LeagueJsonScan::memberOf(Place place, const QString &key, qsizetype maxList)
{
    const auto is = [&key](const char16_t *name) { return key == QStringView(name); };
    switch (place) {
    case Place::Root:
        if (is(u"format"))
            return {Kind::Format, Place::None, 0};
        if (is(u"version"))
            return {Kind::Scalar, Place::None, 0};
        if (is(u"window"))
            return {Kind::Object, Place::Window, 0};
        if (is(u"league"))
            return {Kind::Object, Place::League, 0};
        if (is(u"schedule"))
            return {Kind::Object, Place::SavedSchedule, 0};
        // As many requirements as a RobinX file may bring in.
        if (is(u"requirements"))
            return {Kind::ObjectList, Place::RequirementItem, RobinxFile::kMaxConstraints};
        break;
    case Place::Window:
        if (is(u"offDates"))
            return {Kind::List, Place::None, maxList};
        for (const char16_t *name :
             {u"teams", u"weeks", u"shuffleColumns", u"shuffleRows", u"shuffleRepeatingWeeks",
              u"startDate", u"firstStartTime", u"interval"}) {
            if (is(name))
                return {Kind::Scalar, Place::None, 0};
        }
        break;
    case Place::League:
        if (is(u"teamNames"))
            return {Kind::List, Place::None, maxList};
        if (is(u"homeAway") || is(u"balanceSlots"))
            return {Kind::Scalar, Place::None, 0};
        break;
    case Place::SavedSchedule:
        if (is(u"league"))
            return {Kind::Object, Place::League, 0};
        if (is(u"orders"))
            return {Kind::Object, Place::Orders, 0};
        if (is(u"rows"))
            return {Kind::Object, Place::Rows, 0};
        if (is(u"headings"))
            return {Kind::List, Place::None, maxList};
        // The time row is a schedule's only row of texts.
        if (is(u"textRows"))
            return {Kind::ListOfLists, Place::None, 1};
        if (is(u"history"))
            return {Kind::Object, Place::History, 0};
        for (const char16_t *name : {u"teams", u"columns", u"hasHeading", u"dated", u"firstMinute",
                                     u"interval", u"relaxed"}) {
            if (is(name))
                return {Kind::Scalar, Place::None, 0};
        }
        break;
    case Place::History:
        if (is(u"changed") || is(u"cancelled"))
            return {Kind::ObjectList, Place::HistoryGame, maxList};
        if (is(u"lockedWeeks"))
            return {Kind::Scalar, Place::None, 0};
        break;
    case Place::HistoryGame:
        if (is(u"origin"))
            return {Kind::Object, Place::HistoryOrigin, 0};
        if (is(u"sequence"))
            return {Kind::Scalar, Place::None, 0};
        // A history game has an origin and a sequence besides the five members it shares with its
        // origin.
        [[fallthrough]];
    case Place::HistoryOrigin:
        for (const char16_t *name : {u"week", u"slot", u"date", u"home", u"away"}) {
            if (is(name))
                return {Kind::Scalar, Place::None, 0};
        }
        break;
    case Place::RequirementItem:
        if (is(u"weeks"))
            return {Kind::List, Place::None, maxList};
        if (is(u"constraint"))
            return {Kind::Object, Place::KeptConstraint, 0};
        for (const char16_t *name :
             {u"kind", u"must", u"weight", u"team", u"other", u"homeFixed", u"count"}) {
            if (is(name))
                return {Kind::Scalar, Place::None, 0};
        }
        break;
    case Place::KeptConstraint:
        if (is(u"teams") || is(u"teams2") || is(u"slots"))
            return {Kind::List, Place::None, maxList};
        // At most one inner list for each pair of teams that RobinxFile's team limit allows.
        if (is(u"meetings"))
            return {Kind::ListOfLists, Place::None,
                    qsizetype(RobinxFile::kMaxTeams) * RobinxFile::kMaxTeams};
        if (is(u"slotPairs"))
            return {Kind::ListOfLists, Place::None, maxList};
        for (const char16_t *name : {u"type", u"hard", u"penalty", u"min", u"max", u"window",
                                     u"mode", u"scope", u"unit"}) {
            if (is(name))
                return {Kind::Scalar, Place::None, 0};
        }
        break;
    case Place::Orders:
    case Place::Rows:
        if (is(u"count") || is(u"frames"))
            return {Kind::Scalar, Place::None, 0};
        // The place is passed on so that object() can tell the orders' blocks from the rows'.
        if (is(u"blocks"))
            return {Kind::BlockArray, place, 0};
        break;
    case Place::None: break;
    }
    return {};
}

LeagueJsonScan::Outcome LeagueJsonScan::run(const QString &formatName)
{
    m_formatName = formatName;
    try {
        skipSpace();
        // An end before the first byte is either a failed read or an empty file. The empty file
        // counts as a syntax error and so comes back as NotJson with its message.
        if (peek() < 0) {
            if (m_readFailed)
                return Outcome::Unreadable;
            fail(u"the file is empty"_s);
        }
        if (peek() != '{') {
            // JSON or not, it is no league: read no further.
            return Outcome::NotAnObject;
        }
        object(Place::Root, &m_kept, 0);
        skipSpace();
        // After the root object only whitespace may follow, or a single NUL after which the binary
        // part begins. m_binaryStart is the offset just past that NUL.
        if (peek() == 0) {
            // A NUL ends the JSON of a league whose blocks follow as binary.
            next();
            m_binaryStart = offset();
            return m_readFailed ? Outcome::Unreadable : Outcome::Complete;
        }
        if (peek() >= 0)
            fail(u"there is more after the league"_s);
        return m_readFailed ? Outcome::Unreadable : Outcome::Complete;
    } catch (const SyntaxError &error) {
        if (m_readFailed)
            return Outcome::Unreadable;
        m_syntaxError = error.what;
        m_errorOffset = offset();
        return Outcome::NotJson;
    } catch (const Stop &) {
        return Outcome::OtherFormat;
    }
}

// Returns the next byte as 0 to 255, or -1 at the end, without consuming it. When the piece is
// used up it reads the next one and adds the old piece's size to m_base, so offsets count from the
// start of the file. A read that returns 0 or less ends the input for good; a negative one also
// sets m_readFailed.
int LeagueJsonScan::peek()
{
    if (m_pos < m_buffer.size())
        return quint8(m_buffer[m_pos]);
    if (m_end)
        return -1;
    m_base += m_buffer.size();
    m_pos = 0;
    m_buffer.resize(kPieceBytes);
    const qint64 got = m_device.read(m_buffer.data(), kPieceBytes);
    m_buffer.resize(std::max<qint64>(0, got));
    if (got <= 0) {
        m_end = true;
        m_readFailed = got < 0;
        return -1;
    }
    // Progress is told the total bytes read so far, once for each piece.
    if (m_progress)
        m_progress(m_base + got);
    return quint8(m_buffer[0]);
}

int LeagueJsonScan::next()
{
    const int c = peek();
    if (c >= 0)
        ++m_pos;
    return c;
}

// Every syntax fault unwinds to run() as a SyntaxError; run() keeps its text and the offset where
// it happened.
void LeagueJsonScan::fail(const QString &what)
{
    throw SyntaxError{what};
}

// The message tells an early end of input apart from a wrong byte.
void LeagueJsonScan::expect(char c)
{
    const int got = next();
    if (got == c)
        return;
    if (got < 0)
        fail(u"the file ends too soon"_s);
    fail(QStringLiteral("'%1' was expected").arg(QLatin1Char(c)));
}

void LeagueJsonScan::skipSpace()
{
    for (;;) {
        while (m_pos < m_buffer.size() && isSpace(quint8(m_buffer[m_pos])))
            ++m_pos;
        // The inner loop runs over the buffered piece. Only when it runs out does peek() fetch
        // another, and the outer loop goes on if that piece starts with whitespace.
        if (m_pos < m_buffer.size() || peek() < 0 || !isSpace(peek()))
            return;
    }
}

// Damage never stops the scan; only the first note is kept and later ones are dropped.
void LeagueJsonScan::noteDamage(const QString &what)
{
    if (m_damage.isEmpty())
        m_damage = what;
}

// Copies a JSON object into out with the members in file order and their raw key bytes, so any
// escapes are carried over as written.
void LeagueJsonScan::object(Place place, QByteArray *out, int depth)
{
    if (depth >= kMaxDepth)
        fail(u"it is nested too deeply"_s);
    expect('{');
    if (out)
        out->append('{');
    skipSpace();
    if (peek() == '}') {
        next();
        if (out)
            out->append('}');
        return;
    }
    // first counts kept members only, so the commas in out stay right when skipped members sit
    // between kept ones.
    bool first = true;
    QStringList seen;
    for (;;) {
        skipSpace();
        if (peek() != '"')
            fail(u"a member's name was expected"_s);
        QByteArray rawKey;
        bool escaped = false;
        // A key longer than kMaxKeyBytes is cut and turned into an empty name. memberOf knows that
        // name under no place, so the value is skipped.
        const qint64 keyBytes = string(&rawKey, kMaxKeyBytes, &escaped);
        const QString key = keyBytes <= kMaxKeyBytes ? decoded(rawKey, escaped) : QString();
        const Member member = out ? memberOf(place, key, m_maxList) : Member{};
        skipSpace();
        expect(':');
        skipSpace();
        // A member given twice is kept once: a file of repeats would otherwise keep a
        // copy for each.
        const bool again = member.kind != Kind::Skip && seen.contains(key);
        if (member.kind != Kind::Skip)
            seen.append(key);
        if (again) {
            noteDamage(QStringLiteral("\"%1\" is given twice").arg(key));
            skip(depth + 1);
        } else if (member.kind == Kind::Skip) {
            skip(depth + 1);
        } else if (member.kind == Kind::BlockArray) {
            // The blocks are not written into out. blockArray records them in m_orders or m_rows,
            // and present records that the member appeared.
            BlockList &list = member.place == Place::Orders ? m_orders : m_rows;
            if (peek() != '[') {
                noteDamage(u"the schedule's blocks are not a list of texts"_s);
                skip(depth + 1);
            } else {
                list.present = true;
                blockArray(list, depth + 1);
            }
        } else {
            if (!first)
                out->append(',');
            first = false;
            out->append('"').append(rawKey).append("\":");
            value(member, key, *out, depth + 1);
        }
        skipSpace();
        const int c = next();
        if (c == ',')
            continue;
        if (c == '}')
            break;
        fail(c < 0 ? u"the file ends too soon"_s : u"',' or '}' was expected"_s);
    }
    if (out)
        out->append('}');
}

void LeagueJsonScan::value(const Member &member, const QString &key, QByteArray &out, int depth)
{
    switch (member.kind) {
    case Kind::Format:
        // Only a string equal to the format name lets the scan go on. A string naming anything
        // else, or one cut at kMaxKeyBytes, throws Stop. A format that is not a string is kept as
        // a scalar.
        if (peek() == '"') {
            QByteArray raw;
            bool escaped = false;
            const qint64 size = string(&raw, kMaxKeyBytes, &escaped);
            m_formatSeen = size <= kMaxKeyBytes && decoded(raw, escaped) == m_formatName;
            if (!m_formatSeen)
                throw Stop{};
            out.append('"').append(raw).append('"');
        } else {
            scalar(key, out, depth);
        }
        return;
    case Kind::Object:
        if (peek() == '{')
            object(member.place, &out, depth);
        else
            scalar(key, out, depth);
        return;
    case Kind::ObjectList: objectList(member.place, member.maxEntries, key, out, depth); return;
    case Kind::List: list(member.maxEntries, false, key, out, depth); return;
    case Kind::ListOfLists: list(member.maxEntries, true, key, out, depth); return;
    case Kind::Scalar:
    case Kind::Skip:
    case Kind::BlockArray: scalar(key, out, depth); return;
    }
}

// In a list of lists each inner list may hold up to m_maxList entries, while maxEntries limits the
// outer list, so textRows keeps just one inner list.
void LeagueJsonScan::list(qsizetype maxEntries, bool ofLists, const QString &key, QByteArray &out,
                          int depth)
{
    entries(maxEntries, key, out, depth, [&] {
        if (ofLists)
            list(m_maxList, false, key, out, depth + 1);
        else
            scalar(key, out, depth + 1);
    });
}

void LeagueJsonScan::objectList(Place place, qsizetype maxEntries, const QString &key,
                                QByteArray &out, int depth)
{
    entries(maxEntries, key, out, depth, [&] {
        if (peek() == '{')
            object(place, &out, depth + 1);
        else
            scalar(key, out, depth + 1);
    });
}

// A value that is not a list goes to scalar(), so a wrong shape is kept as a scalar or as null
// rather than refused here.
void LeagueJsonScan::entries(qsizetype maxEntries, const QString &key, QByteArray &out, int depth,
                             const std::function<void()> &entry)
{
    if (peek() != '[') {
        scalar(key, out, depth);
        return;
    }
    if (depth >= kMaxDepth)
        fail(u"it is nested too deeply"_s);
    next();
    out.append('[');
    skipSpace();
    if (peek() == ']') {
        next();
        out.append(']');
        return;
    }
    qsizetype count = 0;
    for (;;) {
        skipSpace();
        // Entries past maxEntries are read and dropped, with damage noted. With maxEntries 2,
        // [1,2,3] is kept as [1,2].
        if (++count > maxEntries) {
            noteDamage(QStringLiteral("\"%1\" has too many entries").arg(key));
            skip(depth + 1);
        } else {
            if (count > 1)
                out.append(',');
            entry();
        }
        skipSpace();
        const int c = next();
        if (c == ',')
            continue;
        if (c == ']')
            break;
        fail(c < 0 ? u"the file ends too soon"_s : u"',' or ']' was expected"_s);
    }
    out.append(']');
}

void LeagueJsonScan::scalar(const QString &key, QByteArray &out, int depth)
{
    const int c = peek();
    if (c == '"') {
        QByteArray raw;
        // m_maxText counts UTF-16 units and one unit takes at most six raw bytes, so this is the
        // most raw bytes a text within the limit can take: 100 units allow 600 bytes. A longer
        // text is kept as null.
        const qint64 maxRaw = m_maxText * kBytesPerUnit;
        if (string(&raw, maxRaw) > maxRaw) {
            noteDamage(QStringLiteral("\"%1\" is too long").arg(key));
            out.append("null");
        } else {
            out.append('"').append(raw).append('"');
        }
    } else if (c == '-' || isDigit(c)) {
        QByteArray raw;
        // A number longer than 64 characters is kept as null, though its digits are still read
        // past.
        if (number(&raw) > kMaxNumberBytes) {
            noteDamage(QStringLiteral("\"%1\" is out of range").arg(key));
            out.append("null");
        } else {
            out.append(raw);
        }
    } else if (c == 't' || c == 'f' || c == 'n') {
        QByteArray raw;
        literal(&raw);
        out.append(raw);
    } else {
        // A list or an object where a text, a number or a flag belongs: the reader
        // refuses null there with the member's name.
        skip(depth);
        out.append("null");
    }
}

void LeagueJsonScan::blockArray(BlockList &list, int depth)
{
    expect('[');
    skipSpace();
    if (peek() == ']') {
        next();
        return;
    }
    for (;;) {
        skipSpace();
        if (peek() != '"') {
            noteDamage(u"the schedule's blocks are not a list of texts"_s);
            skip(depth + 1);
        } else {
            Block block;
            // The +1 steps past the opening quote that peek() has just seen, so the recorded
            // offset is that of the text's first byte.
            block.offset = offset() + 1;
            // A sequential device cannot seek back to the text, so its bytes are copied now;
            // otherwise only its offset and size are recorded. The size is always the full raw
            // length, even where the copy stops at m_maxBlockText.
            block.size = string(m_sequential ? &block.bytes : nullptr, m_maxBlockText,
                                &block.escaped);
            if (block.size > m_maxBlockText) {
                block.tooLong = true;
                block.bytes = QByteArray();
            }
            // At most m_maxList blocks are recorded. Any further text has still been read through,
            // so the scan stays in step.
            if (qsizetype(list.blocks.size()) < m_maxList)
                list.blocks.push_back(std::move(block));
            else
                noteDamage(u"the schedule has too many blocks"_s);
        }
        skipSpace();
        const int c = next();
        if (c == ',')
            continue;
        if (c == ']')
            break;
        fail(c < 0 ? u"the file ends too soon"_s : u"',' or ']' was expected"_s);
    }
}

qint64 LeagueJsonScan::string(QByteArray *raw, qint64 maxRaw, bool *escaped)
{
    expect('"');
    qint64 length = 0;
    // keep adds at most maxRaw bytes to raw but counts every byte, so the return value tells the
    // caller how long the text really was. With maxRaw 64, 60 bytes already kept and a run of 10,
    // it appends 4 and the length becomes 70. Escapes are counted and kept as written, not
    // decoded.
    const auto keep = [&](const char *from, qint64 count) {
        if (raw && length < maxRaw)
            raw->append(from, std::min(count, maxRaw - length));
        length += count;
    };
    for (;;) {
        // Each round starts by refilling a used-up piece; an end of input inside the quotes is an
        // error.
        if (m_pos >= m_buffer.size() && peek() < 0)
            fail(u"a text is cut short"_s);
        // The plain run: printable ASCII other than the quote and the backslash.
        const char *data = m_buffer.constData();
        const qsizetype start = m_pos;
        qsizetype at = start;
        while (at < m_buffer.size()) {
            const quint8 c = quint8(data[at]);
            if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\')
                break;
            ++at;
        }
        keep(data + start, at - start);
        m_pos = at;
        // The run reached the end of the piece, so go round and refill before looking at the byte
        // that stops it.
        if (at == m_buffer.size())
            continue;
        const int c = next();
        if (c == '"')
            return length;
        if (c < 0x20)
            fail(u"a text holds a control character"_s);
        if (c == '\\') {
            const int e = next();
            char bytes[6] = {'\\', char(e), 0, 0, 0, 0};
            qint64 count = 2;
            if (e == 'u') {
                for (int i = 0; i < 4; ++i) {
                    const int h = next();
                    if (!isHex(h))
                        fail(u"a text holds a broken escape"_s);
                    bytes[2 + i] = char(h);
                }
                count = 6;
            } else if (e < 0 || !QByteArrayView("\"\\/bfnrt").contains(char(e))) {
                fail(u"a text holds a broken escape"_s);
            }
            if (escaped)
                *escaped = true;
            keep(bytes, count);
            continue;
        }
        // A character of several bytes, checked as RFC 3629 allows them.
        char bytes[4] = {char(c), 0, 0, 0};
        int count = 0;
        int low = 0x80;
        int high = 0xBF;
        // An E0 lead needs a second byte from A0, which refuses overlong forms, and ED one up to
        // 9F, which refuses surrogates. An F0 lead needs a second byte from 90 and F4 one up to
        // 8F, keeping four-byte forms within U+10000 to U+10FFFF. Leads 80 to C1 and F5 to FF fit
        // no case and are refused.
        if (c >= 0xC2 && c <= 0xDF) {
            count = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            count = 3;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            count = 4;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            fail(u"a text is not UTF-8"_s);
        }
        for (int i = 1; i < count; ++i) {
            const int b = next();
            // The end of input, -1, fails here as a byte below the range.
            if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF))
                fail(u"a text is not UTF-8"_s);
            bytes[i] = char(b);
        }
        keep(bytes, count);
    }
}

// Checks the JSON number grammar and returns the full length, so -1.5e+3 gives 7. At most
// kMaxNumberBytes + 1 characters are kept, enough for the caller to see that it was too long. A
// leading 0 takes no more digits, so in 01 the 1 later fails where a comma or closer was expected.
qint64 LeagueJsonScan::number(QByteArray *raw)
{
    qint64 length = 0;
    const auto take = [&] {
        const int c = next();
        if (raw && length < kMaxNumberBytes + 1)
            raw->append(char(c));
        ++length;
        return c;
    };
    const auto digits = [&] {
        if (!isDigit(peek()))
            fail(u"a number is broken"_s);
        while (isDigit(peek()))
            take();
    };
    if (peek() == '-')
        take();
    if (peek() == '0')
        take();
    else
        digits();
    if (peek() == '.') {
        take();
        digits();
    }
    if (peek() == 'e' || peek() == 'E') {
        take();
        if (peek() == '+' || peek() == '-')
            take();
        digits();
    }
    return length;
}

void LeagueJsonScan::literal(QByteArray *raw)
{
    const int c = peek();
    // The word is chosen by the first letter only and then checked letter by letter, so nul or tru
    // fails.
    const QByteArrayView word = c == 't' ? "true" : c == 'f' ? "false" : "null";
    for (const char expected : word) {
        if (next() != quint8(expected))
            fail(u"a value is broken"_s);
    }
    if (raw)
        raw->append(word);
}

void LeagueJsonScan::skip(int depth)
{
    // Without recursion: a deep nest of lists costs a byte of this stack a level.
    QByteArray closers;
    // For [1,{"a":[]}]: the [ pushes ] and 1 is read, then the comma moves on. The { pushes } and
    // its key and colon are read, and the [] opens and closes at once. The } and the ] then pop
    // the stack, and skip() returns.
    for (;;) {
        skipSpace();
        const int c = peek();
        bool opened = false;
        // An opened list or object pushes its closer, and an empty one is closed at once. A
        // non-empty object also reads its first key and colon, so that the loop next reads a
        // value.
        if (c == '{' || c == '[') {
            // The caller's depth counts as well, so nothing skipped here nests deeper than
            // object() allows.
            if (depth + closers.size() >= kMaxDepth)
                fail(u"it is nested too deeply"_s);
            next();
            closers.append(c == '{' ? '}' : ']');
            skipSpace();
            if (peek() == quint8(closers.back())) {
                next();
                closers.chop(1);
            } else {
                opened = true;
                if (c == '{') {
                    if (peek() != '"')
                        fail(u"a member's name was expected"_s);
                    string(nullptr, 0);
                    skipSpace();
                    expect(':');
                }
            }
        } else if (c == '"') {
            string(nullptr, 0);
        } else if (c == '-' || isDigit(c)) {
            number(nullptr);
        } else if (c == 't' || c == 'f' || c == 'n') {
            literal(nullptr);
        } else {
            fail(c < 0 ? u"the file ends too soon"_s : u"a value was expected"_s);
        }
        if (opened)
            continue; // the first value inside
        // After a value: a comma and the next, or the end of what holds it.
        for (;;) {
            // With the stack empty, the skipped value is complete, and the comma or bracket after
            // it is left for the caller.
            if (closers.isEmpty())
                return;
            skipSpace();
            const int after = next();
            if (after == ',') {
                // Inside an object each comma must be followed by a key and a colon before the
                // next value.
                if (closers.back() == '}') {
                    skipSpace();
                    if (peek() != '"')
                        fail(u"a member's name was expected"_s);
                    string(nullptr, 0);
                    skipSpace();
                    expect(':');
                }
                break;
            }
            // A closer ends its container, which is itself a value, so the loop looks again for
            // what follows it.
            if (after == quint8(closers.back())) {
                closers.chop(1);
                continue;
            }
            fail(after < 0 ? u"the file ends too soon"_s
                           : u"',' or a closing bracket was expected"_s);
        }
    }
}

} // namespace rotamond
