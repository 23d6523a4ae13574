/*
 * Reads and writes RobinX XML files: an instance holding the scheduling requirements, and a
 * solution holding a schedule of games. Reading goes through Stream, a QXmlStreamReader wrapper
 * that refuses document types, entity references, deep nesting and content after the root. It also
 * goes through Attributes, which parses numbers, choices, id lists and pairs. The first problem is
 * thrown as a Refusal, caught in the public read functions and turned into an Error by refuse.
 * InstanceReader gathers teams, slots, groups and constraints as pending records and checks their
 * ids against the counts only in finish, because resources may follow constraints in the file;
 * SolutionReader checks each game against given Requirements. The writers emit the elements and
 * attributes that the readers take back.
 */
#include "requirements/RobinxFile.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace rotamond {
namespace {

// Deeper than any RobinX file nests (five levels); a file nested deeper is not one.
constexpr int kMaxDepth = 32;
// The longest text kept from an element (names); more is not a name.
constexpr qsizetype kMaxTextLength = 4096;

// The constraint groups of the format, by the first two letters of their constraints.
struct Category
{
    // Used only by writeInstance, which puts each constraint in the first category whose prefix
    // starts the constraint's type name.
    const char *prefix;
    const char *element;
};
// The element names are the constraint groups readConstraints accepts; writeInstance appends empty
// elements for unused groups in this array's order.
constexpr Category kCategories[] = {{"CA", "CapacityConstraints"},
                                    {"GA", "GameConstraints"},
                                    {"BR", "BreakConstraints"},
                                    {"FA", "FairnessConstraints"},
                                    {"SE", "SeparationConstraints"}};

// Raised inside a reader and caught at its top: the first problem ends the reading.
struct Refusal
{
    // Text without a line; refuse adds the line only when it is above 0.
    QString message;
    // 0 stands for a problem of the whole file (a missing element, a count), reported without a
    // line prefix.
    int line = 0;
};

// A read that failed carries a message that names its line.
bool refuse(RobinxFile::Error *error, const Refusal &refusal)
{
    // With a null error the caller learns only that the read failed.
    if (error) {
        error->line = refusal.line;
        error->message = refusal.line > 0
                             ? QStringLiteral("line %1: %2").arg(refusal.line).arg(refusal.message)
                             : refusal.message;
    }
    // Always false, so callers can end with `return refuse(...)`.
    return false;
}

// The XML stream with the checks every RobinX file gets: no document type (the door to
// entity tricks), bounded nesting, and its errors turned into refusals.
class Stream
{
public:
    // The bytes are parsed lazily, token by token, as the methods below call readNext.
    explicit Stream(const QByteArray &bytes)
        : m_xml(bytes)
    {}

    // lineNumber is 64-bit; clamping keeps a file with more lines than INT_MAX from wrapping to a
    // negative line.
    int line() const { return int(std::min<qint64>(m_xml.lineNumber(), INT_MAX)); }
    QStringView name() const { return m_xml.name(); }

    // The throw unwinds to the try in readInstance or readSolution, so the switch cases below that
    // call fail need no break.
    [[noreturn]] void fail(const QString &message) const { throw Refusal{message, line()}; }

    // The root element, which must be `expected`.
    void openRoot(QStringView expected, const QString &what)
    {
        // At document level nextChild passes over the XML declaration, comments and white space;
        // the first start element found sets the depth to 1.
        if (!nextChild())
            fail(QStringLiteral("the file holds no element"));
        if (m_xml.name() != expected)
            fail(QStringLiteral("not %1: the file starts with <%2>").arg(what, m_xml.name()));
    }

    // Reads on to the next child element of the current one: false at the current
    // element's end.
    bool nextChild()
    {
        // m_depth counts the open elements: a start tag raises it, and the end tag consumed here
        // lowers it, so callers loop `while (nextChild())` per element.
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                // Keeps skip's recursion and every nested read loop bounded at 32 levels.
                if (++m_depth > kMaxDepth)
                    fail(QStringLiteral("elements nested more than %1 deep").arg(kMaxDepth));
                return true;
            // The current element's end tag is consumed here, so after false the caller's element
            // is finished and must not be skipped again.
            case QXmlStreamReader::EndElement: --m_depth; return false;
            // Entity definitions come only from a document type, so refusing it leaves no custom
            // entities to expand.
            case QXmlStreamReader::DTD:
                fail(QStringLiteral("a document type declaration is not allowed here"));
            // The predefined entities and character references are resolved by QXmlStreamReader
            // into text; only other entity names arrive as this token.
            case QXmlStreamReader::EntityReference:
                fail(QStringLiteral("the entity '%1' is not allowed here").arg(m_xml.name()));
            default: break;
            }
        }
        // Data that runs out inside an element reports a malformed-XML error first when the reader
        // saw one; otherwise the message is the plainer "ends too early".
        checkError();
        fail(QStringLiteral("the file ends too early"));
    }

    // Passes over the rest of the current element.
    void skip()
    {
        // Each child's subtree is skipped by recursion; nextChild's depth cap limits the recursion
        // to kMaxDepth calls.
        while (nextChild())
            skip();
    }

    // The text of the current element, which must hold nothing else.
    QString text()
    {
        // Text may come in several Characters tokens (around comments or CDATA), so the pieces are
        // joined; the length check after each piece stops growth at most one piece past the limit.
        QString text;
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::Characters:
                text += m_xml.text();
                if (text.size() > kMaxTextLength)
                    fail(QStringLiteral("a text longer than %1 characters").arg(kMaxTextLength));
                break;
            case QXmlStreamReader::StartElement:
                fail(QStringLiteral("<%1> where a text was expected").arg(m_xml.name()));
            // The end tag is consumed here, so after text() the caller goes on with nextChild and
            // must not skip.
            case QXmlStreamReader::EndElement: --m_depth; return text.trimmed();
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::EntityReference:
                fail(QStringLiteral("an entity is not allowed here"));
            default: break;
            }
        }
        checkError();
        fail(QStringLiteral("the file ends too early"));
    }

    // After the root element: nothing but comments and white space may follow.
    void close()
    {
        // Comments, processing instructions and white space after the root are passed over.
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::DTD)
                fail(QStringLiteral("more after the end of the document"));
        }
        checkError();
    }

    // Both lookups read the attributes of the token the reader stands on, so they are only
    // meaningful right after nextChild returned true.
    bool has(const char *attribute) const
    {
        return m_xml.attributes().hasAttribute(QLatin1StringView(attribute));
    }
    QStringView attribute(const char *name) const
    {
        return m_xml.attributes().value(QLatin1StringView(name));
    }

private:
    void checkError() const
    {
        // A premature end is not turned into a refusal here: nextChild and text follow with "the
        // file ends too early", and close accepts the end of data. Other errors, such as a
        // mismatched tag, become a refusal.
        if (m_xml.hasError() && m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            throw Refusal{QStringLiteral("not well-formed XML (%1)").arg(m_xml.errorString()),
                          line()};
    }

    QXmlStreamReader m_xml;
    // Open elements, from 1 for the root upward; checked against kMaxDepth.
    int m_depth = 0;
};

// A whole number written with digits alone, up to RobinxFile::kMaxNumber.
std::optional<int> parseNumber(QStringView text)
{
    // At most ten digits keeps the value below 10^10, which fits in qint64, before it is compared
    // with kMaxNumber.
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar ch : text) {
        // No sign, space or separator is taken: "-1" and " 3" are refused, while "007" gives 7.
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        value = value * 10 + (ch.unicode() - u'0');
    }
    if (value > RobinxFile::kMaxNumber)
        return std::nullopt;
    return int(value);
}

// Shortens what a message quotes from the file.
QString quoted(QStringView text)
{
    // A 50-character value is shown as its first 40 characters followed by "...", so a huge
    // attribute cannot blow up a message.
    constexpr qsizetype kShown = 40;
    return text.size() <= kShown ? text.toString() : text.left(kShown).toString() + u"..."_s;
}

// An element's attributes, read with the element's name in every message.
class Attributes
{
public:
    // The element text, such as "<team>" or "CA1", starts every message; the stream is held by
    // reference and must outlive this object.
    Attributes(const Stream &stream, const QString &element)
        : m_stream(stream)
        , m_element(element)
    {}

    bool has(const char *name) const { return m_stream.has(name); }

    // An attribute that is present but empty passes and yields an empty view; only absence is
    // refused.
    QStringView required(const char *name) const
    {
        if (!m_stream.has(name))
            m_stream.fail(QStringLiteral("%1 has no %2").arg(m_element, QLatin1StringView(name)));
        return m_stream.attribute(name);
    }

    // Example: `least` 1 refuses "0" with "is below 1", while "x" is refused as not a whole
    // number.
    int number(const char *name, int least = 0) const
    {
        const QStringView text = required(name);
        const std::optional<int> value = parseNumber(text);
        if (!value) {
            m_stream.fail(QStringLiteral("%1 %2=\"%3\" is not a whole number from 0 to %4")
                              .arg(m_element, QLatin1StringView(name), quoted(text))
                              .arg(RobinxFile::kMaxNumber));
        }
        if (*value < least) {
            m_stream.fail(QStringLiteral("%1 %2=\"%3\" is below %4")
                              .arg(m_element, QLatin1StringView(name), quoted(text))
                              .arg(least));
        }
        return *value;
    }

    // One of `words` (in the file's spelling), as its index.
    int choice(const char *name, std::initializer_list<const char *> words) const
    {
        // The result is the word's position in `words`: choice("type", {"SOFT", "HARD"}) gives 1
        // for "HARD". Matching is exact and case-sensitive.
        const QStringView text = required(name);
        int index = 0;
        QStringList known;
        for (const char *word : words) {
            if (text == QLatin1StringView(word))
                return index;
            known << QString::fromLatin1(word);
            ++index;
        }
        // fail never returns, so no value is needed after the loop.
        m_stream.fail(
            QStringLiteral("%1 %2=\"%3\" is a mode this program does not know "
                           "(it knows %4)")
                .arg(m_element, QLatin1StringView(name), quoted(text), known.join(u", ")));
    }

    // The index is cast straight to HomeAway, so the enumerators must stand in the order H, A, HA
    // for homeAwayWord to write back what was read.
    HomeAway homeAway(const char *name) const { return HomeAway(choice(name, {"H", "A", "HA"})); }

    // A list of ids "3;0;7;" below `limit` (a cap: the count is checked once known),
    // sorted, each once. An absent attribute is an empty list. Repeats are dropped as
    // the list grows, so a list that names an id a million times holds a few thousand.
    std::vector<int> ids(const char *name, int limit) const
    {
        std::vector<int> ids;
        // Sorting then unique leaves each id once, in ascending order.
        const auto fold = [&ids] {
            std::sort(ids.begin(), ids.end());
            ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        };
        forEachItem(name, [&](QStringView item) {
            const std::optional<int> id = parseNumber(item);
            // Ids are checked only against the fixed cap here; finish checks them again against
            // the real number of teams, slots or groups.
            if (!id || *id >= limit) {
                m_stream.fail(QStringLiteral("%1 %2: \"%3\" is not an id from 0 to %4")
                                  .arg(m_element, QLatin1StringView(name), quoted(item))
                                  .arg(limit - 1));
            }
            ids.push_back(*id);
            // With limit 10 at most 10 distinct ids exist, so when the 21st item arrives the list
            // folds back to at most 10 and never holds more than 2 * limit + 1 entries.
            if (ids.size() > 2 * size_t(limit))
                fold();
        });
        // The final fold makes the result sorted, which finish relies on when it checks only the
        // last id.
        fold();
        return ids;
    }

    // Pairs of ids "a,b;c,d;" below `limit`, in the file's order; at most `most` of them.
    std::vector<std::pair<int, int>> pairs(const char *name, int limit, int most) const
    {
        std::vector<std::pair<int, int>> pairs;
        // Unlike ids, a pair list must be present, even if its value is empty.
        required(name);
        forEachItem(name, [&](QStringView item) {
            // For "3,5" comma is 1, giving first "3" and second "5". For "35" comma is -1, so
            // first is parsed from an empty view and refused. For "1,2,3" the second part "2,3"
            // holds a comma and is refused.
            const qsizetype comma = item.indexOf(u',');
            const std::optional<int> first = parseNumber(item.left(std::max<qsizetype>(comma, 0)));
            const std::optional<int> second = parseNumber(item.mid(comma + 1));
            if (comma < 0 || !first || !second || *first >= limit || *second >= limit) {
                m_stream.fail(QStringLiteral("%1 %2: \"%3\" is not a pair of ids from 0 to %4 "
                                             "written a,b")
                                  .arg(m_element, QLatin1StringView(name), quoted(item))
                                  .arg(limit - 1));
            }
            // Checked before adding, so exactly `most` pairs pass and the next one is refused.
            if (pairs.size() >= size_t(most)) {
                m_stream.fail(QStringLiteral("%1 %2: more than %3 pairs")
                                  .arg(m_element, QLatin1StringView(name))
                                  .arg(most));
            }
            // Order and repeats are kept here; GA1 removes its repeats after reading.
            pairs.emplace_back(*first, *second);
        });
        return pairs;
    }

private:
    // Calls `use` with each item of a list separated by ';', which may end with a ';'.
    template<typename Use>
    void forEachItem(const char *name, Use use) const
    {
        // An absent attribute yields an empty view, so `use` is never called and the list is
        // empty.
        const QStringView text = m_stream.attribute(name);
        qsizetype start = 0;
        while (start < text.size()) {
            // "3;0;" gives the items "3" and "0": after the last ';' start equals the size and the
            // loop ends.
            qsizetype end = text.indexOf(u';', start);
            if (end < 0)
                end = text.size();
            // An empty item, as in "3;;4", is passed on, and parseNumber refuses it.
            use(text.sliced(start, end - start));
            start = end + 1;
        }
    }

    // A reference to the reader's stream; Attributes objects live only within one element's read.
    const Stream &m_stream;
    QString m_element;
};

// A constraint as read, before its ids are checked against the counts and its groups
// are folded in (the resources may follow the constraints in the file).
struct PendingConstraint
{
    // Its ids are sorted and unique but not yet checked against the counts, and groups are not yet
    // expanded to members.
    Constraint constraint;
    // Group ids of the first team list, expanded into constraint.teamIds in finish.
    std::vector<int> teamGroups;  // of teams (T, or T1)
    std::vector<int> teamGroups2; // of teams2
    // Slot group ids, expanded into constraint.slotIds in finish.
    std::vector<int> slotGroups;
};

// A team or slot as read.
struct PendingResource
{
    // The id as written; numbered checks that ids run 0, 1, 2, ... before it is used as an index.
    int id = 0;
    QString name;
    // The groups this item names itself in; empty for the group lists themselves.
    std::vector<int> groups;
    // The start element's line, kept for refusals raised in finish after the stream has moved on.
    int line = 0;
};

// Reads one instance: read() walks the top-level sections in file order into pending records, and
// finish() checks them and builds the Requirements. Each reader is used once, since read() moves
// its result out.
class InstanceReader
{
public:
    explicit InstanceReader(const QByteArray &bytes)
        : m_stream(bytes)
    {}

    // Sections may come in any order and may repeat; unknown sections are skipped without a
    // refusal.
    Requirements read()
    {
        m_stream.openRoot(u"Instance", QStringLiteral("a RobinX instance"));
        bool sawFormat = false;
        while (m_stream.nextChild()) {
            const QStringView name = m_stream.name();
            if (name == u"MetaData")
                readMetaData();
            else if (name == u"Structure")
                sawFormat |= readStructure();
            else if (name == u"ObjectiveFunction")
                readObjective();
            else if (name == u"Resources")
                readResources();
            else if (name == u"Constraints")
                readConstraints();
            else
                m_stream.skip();
        }
        // Content after the root is refused before any count or id is checked, so such a file gets
        // that message first.
        m_stream.close();
        if (!sawFormat)
            throw Refusal{QStringLiteral("the file has no <Structure><Format>"), 0};
        // Ids are checked only now that every section has been read.
        finish();
        return std::move(m_requirements);
    }

private:
    void readMetaData()
    {
        while (m_stream.nextChild()) {
            if (m_stream.name() == u"InstanceName")
                m_requirements.name = m_stream.text();
            else
                m_stream.skip();
        }
    }

    // Returns whether any <Format> was seen. Several Format elements are allowed; each must hold
    // both required fields, and the values of a later one replace an earlier one's.
    bool readStructure()
    {
        bool sawFormat = false;
        while (m_stream.nextChild()) {
            if (m_stream.name() != u"Format") {
                m_stream.skip();
                continue;
            }
            sawFormat = true;
            bool sawRoundRobins = false;
            bool sawCompactness = false;
            while (m_stream.nextChild()) {
                const QString name = m_stream.name().toString();
                if (name == u"numberRoundRobin") {
                    const QString text = m_stream.text();
                    // Exact comparison after trimming: "01" and "3" are refused, and only 1 or 2
                    // reaches toInt.
                    if (text != u"1" && text != u"2") {
                        m_stream.fail(QStringLiteral("numberRoundRobin \"%1\": this program "
                                                     "schedules 1 or 2 round robins")
                                          .arg(quoted(text)));
                    }
                    m_requirements.roundRobins = text.toInt();
                    sawRoundRobins = true;
                } else if (name == u"compactness") {
                    const QString text = m_stream.text();
                    if (text != u"C" && text != u"R") {
                        m_stream.fail(
                            QStringLiteral("compactness \"%1\" is not C or R").arg(quoted(text)));
                    }
                    m_requirements.compact = text == u"C";
                    sawCompactness = true;
                } else if (name == u"gameMode") {
                    const QString text = m_stream.text();
                    // An empty gameMode is taken like NULL; without a gameMode element, phased
                    // keeps the value it had in Requirements.
                    if (text != u"P" && text != u"NULL" && !text.isEmpty()) {
                        m_stream.fail(QStringLiteral("gameMode \"%1\" is a mode this program "
                                                     "does not know (it knows P and NULL)")
                                          .arg(quoted(text)));
                    }
                    m_requirements.phased = text == u"P";
                } else {
                    m_stream.skip();
                }
            }
            // Checked per Format, at its end tag, so the refusal carries that line.
            if (!sawRoundRobins || !sawCompactness) {
                m_stream.fail(QStringLiteral("<Format> needs numberRoundRobin and compactness"));
            }
        }
        return sawFormat;
    }

    // The objective is the soft constraints' penalties; other objectives (travel
    // distance, carry-over effects) are not known here.
    void readObjective()
    {
        while (m_stream.nextChild()) {
            if (m_stream.name() != u"Objective") {
                m_stream.skip();
                continue;
            }
            const QString text = m_stream.text();
            // Only the kind of objective is checked; nothing from it is stored.
            if (text != u"SC" && !text.isEmpty()) {
                m_stream.fail(QStringLiteral("the objective \"%1\" is one this program does not "
                                             "know (it knows SC, the soft constraints)")
                                  .arg(quoted(text)));
            }
        }
    }

    void readResources()
    {
        while (m_stream.nextChild()) {
            const QStringView name = m_stream.name();
            if (name == u"Leagues")
                readLeagues();
            else if (name == u"Teams")
                readItems(u"team", "teamGroups", RobinxFile::kMaxTeams, m_teams);
            else if (name == u"Slots")
                readItems(u"slot", "slotGroup", RobinxFile::kMaxSlots, m_slots);
            else if (name == u"TeamGroups")
                readItems(u"teamGroup", nullptr, RobinxFile::kMaxGroups, m_teamGroups);
            else if (name == u"SlotGroups")
                readItems(u"slotGroup", nullptr, RobinxFile::kMaxGroups, m_slotGroups);
            else
                m_stream.skip();
        }
    }

    void readLeagues()
    {
        while (m_stream.nextChild()) {
            // Counts across every <Leagues> element; other children are skipped uncounted, and the
            // && keeps the counter from rising for them.
            if (m_stream.name() == u"league" && ++m_leagues > 1) {
                m_stream.fail(QStringLiteral("a second league: this program schedules one "
                                             "league at a time"));
            }
            m_stream.skip();
        }
    }

    // Teams, slots or groups: `element` children with an id, a name, and the groups they
    // belong to in `groupsAttribute`.
    void readItems(QStringView element, const char *groupsAttribute, int cap,
                   std::vector<PendingResource> &items)
    {
        while (m_stream.nextChild()) {
            // Children with other names are skipped, so foreign elements inside a resource list do
            // not count toward the cap.
            if (m_stream.name() != element) {
                m_stream.skip();
                continue;
            }
            // Checked before adding, so exactly `cap` items pass.
            if (items.size() >= size_t(cap)) {
                m_stream.fail(QStringLiteral("more than %1 of <%2>: more than this program "
                                             "takes")
                                  .arg(cap)
                                  .arg(element));
            }
            const QString elementName = element.toString();
            const Attributes attributes(m_stream, QStringLiteral("<%1>").arg(elementName));
            PendingResource item;
            // Taken at the start tag, before skip moves the stream on.
            item.line = m_stream.line();
            item.id = attributes.number("id");
            // The name is optional (an empty view when absent) and is silently cut to
            // kMaxTextLength characters, not refused.
            item.name = m_stream.attribute("name").left(kMaxTextLength).toString();
            if (groupsAttribute)
                item.groups = attributes.ids(groupsAttribute, RobinxFile::kMaxGroups);
            items.push_back(std::move(item));
            // All attributes are read before this skip, since skip moves the stream off the
            // element whose attributes Attributes reads.
            m_stream.skip();
        }
    }

    void readConstraints()
    {
        while (m_stream.nextChild()) {
            const QString group = m_stream.name().toString();
            // Children of BasicConstraints are read as constraints too.
            if (group == u"BasicConstraints") {
                while (m_stream.nextChild())
                    readConstraint();
                continue;
            }
            // Only the group's name is checked; each child is read by its own element name,
            // whichever group it stands in.
            const Category *category = std::find_if(
                std::begin(kCategories), std::end(kCategories),
                [&group](const Category &c) { return group == QLatin1StringView(c.element); });
            if (category == std::end(kCategories)) {
                m_stream.fail(QStringLiteral("<%1> is not a group of constraints this program "
                                             "knows (constraints stand in groups such as "
                                             "<CapacityConstraints>)")
                                  .arg(quoted(group)));
            }
            while (m_stream.nextChild())
                readConstraint();
        }
    }

    void readConstraint()
    {
        // Checked before each constraint, so at most kMaxConstraints are read.
        if (m_pending.size() >= size_t(RobinxFile::kMaxConstraints)) {
            m_stream.fail(QStringLiteral("more than %1 constraints: more than this program takes")
                              .arg(RobinxFile::kMaxConstraints));
        }
        const QString element = m_stream.name().toString();
        // A type's position in this list is cast to ConstraintType, so the list must keep the
        // enumerators' order.
        static const QStringList kKnown{u"CA1"_s, u"CA2"_s, u"CA3"_s, u"CA4"_s, u"GA1"_s,
                                        u"BR1"_s, u"BR2"_s, u"FA2"_s, u"SE1"_s, u"SE2"_s};
        const qsizetype known = kKnown.indexOf(element);
        if (known < 0) {
            m_stream.fail(QStringLiteral("the constraint type %1 is one this program does not "
                                         "know (it knows %2)")
                              .arg(quoted(element), kKnown.join(u", ")));
        }
        PendingConstraint pending;
        Constraint &c = pending.constraint;
        c.type = ConstraintType(known);
        c.line = m_stream.line();
        // Numbers run 1, 2, 3, ... in file order across all groups; writeInstance keeps this
        // order.
        c.number = int(m_pending.size()) + 1;
        const Attributes a(m_stream, element);

        c.hard = a.choice("type", {"SOFT", "HARD"}) == 1;
        c.penalty = a.number("penalty");

        // Reads one team list and its group list. Both may be absent, and then both are empty.
        const auto teams = [&](const char *ids, const char *groups, std::vector<int> &into,
                               std::vector<int> &intoGroups) {
            into = a.ids(ids, RobinxFile::kMaxTeams);
            intoGroups = a.ids(groups, RobinxFile::kMaxGroups);
        };
        const auto slotSet = [&] {
            c.slotIds = a.ids("slots", RobinxFile::kMaxSlots);
            pending.slotGroups = a.ids("slotGroups", RobinxFile::kMaxGroups);
        };
        const auto bounds = [&] {
            c.min = a.number("min");
            c.max = a.number("max");
            // Equal bounds pass: min=2 max=2 is taken, while min=3 max=2 is refused.
            if (c.min > c.max)
                m_stream.fail(QStringLiteral("%1 min=\"%2\" is above max=\"%3\"")
                                  .arg(element)
                                  .arg(c.min)
                                  .arg(c.max));
        };
        // GLOBAL gives index 0 and EVERY gives 1, cast to Scope in that order.
        const auto scope = [&] { c.scope = Scope(a.choice("mode2", {"GLOBAL", "EVERY"})); };

        switch (c.type) {
        case ConstraintType::CA1:
            bounds();
            c.mode = a.homeAway("mode");
            teams("teams", "teamGroups", c.teamIds, pending.teamGroups);
            slotSet();
            break;
        case ConstraintType::CA2:
        case ConstraintType::CA4:
            bounds();
            c.mode = a.homeAway("mode1");
            scope();
            teams("teams1", "teamGroups1", c.teamIds, pending.teamGroups);
            teams("teams2", "teamGroups2", c.teamIds2, pending.teamGroups2);
            slotSet();
            break;
        case ConstraintType::CA3:
            bounds();
            // A window needs at least one unit, so intp="0" is refused; finish later refuses a
            // window longer than the slot count.
            c.window = a.number("intp", 1);
            c.mode = a.homeAway("mode1");
            c.unit = WindowUnit(a.choice("mode2", {"SLOTS", "GAMES"}));
            teams("teams1", "teamGroups1", c.teamIds, pending.teamGroups);
            teams("teams2", "teamGroups2", c.teamIds2, pending.teamGroups2);
            break;
        case ConstraintType::GA1: {
            bounds();
            // Each listed game counts once, however often it is listed: the first listing
            // of each is kept, in the file's order.
            const std::vector<std::pair<int, int>> listed = a.pairs(
                "meetings", RobinxFile::kMaxTeams, RobinxFile::kMaxTeams * RobinxFile::kMaxTeams);
            std::vector<size_t> order(listed.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::stable_sort(order.begin(), order.end(),
                             [&listed](size_t x, size_t y) { return listed[x] < listed[y]; });
            std::vector<bool> keep(listed.size(), false);
            for (size_t i = 0; i < order.size(); ++i)
                keep[order[i]] = i == 0 || listed[order[i]] != listed[order[i - 1]];
            for (size_t i = 0; i < listed.size(); ++i) {
                const auto &[home, away] = listed[i];
                // Checked on every listing, repeats included, before the repeats are dropped.
                if (home == away)
                    m_stream.fail(QStringLiteral("GA1 meetings: a team cannot meet itself (%1,%1)")
                                      .arg(home));
                if (keep[i])
                    c.meetings.push_back({home, away});
            }
            slotSet();
            break;
        }
        case ConstraintType::BR1:
            // Optional attributes: when present they must hold the one mode supported; their value
            // is not stored.
            if (a.has("mode1"))
                a.choice("mode1", {"LEQ"});
            c.mode = a.homeAway("mode2");
            c.max = a.number("intp");
            teams("teams", "teamGroups", c.teamIds, pending.teamGroups);
            slotSet();
            break;
        case ConstraintType::BR2:
            if (a.has("homeMode"))
                a.choice("homeMode", {"HA"});
            if (a.has("mode2"))
                a.choice("mode2", {"LEQ"});
            c.max = a.number("intp");
            teams("teams", "teamGroups", c.teamIds, pending.teamGroups);
            slotSet();
            break;
        case ConstraintType::FA2:
            if (a.has("mode"))
                a.choice("mode", {"H"});
            // FA2 stores no mode from the file; the writer writes "H" back.
            c.mode = HomeAway::Home;
            c.max = a.number("intp");
            teams("teams", "teamGroups", c.teamIds, pending.teamGroups);
            slotSet();
            break;
        case ConstraintType::SE1:
            if (a.has("mode1"))
                a.choice("mode1", {"SLOTS"});
            c.min = a.number("min");
            teams("teams", "teamGroups", c.teamIds, pending.teamGroups);
            break;
        case ConstraintType::SE2:
            // Each slot pair must be a,b below kMaxSlots, with at most kMaxSlots pairs; finish
            // checks them against the real slot count.
            for (const auto &[first, second] :
                 a.pairs("slotPairs", RobinxFile::kMaxSlots, RobinxFile::kMaxSlots))
                c.slotPairs.push_back({first, second});
            teams("teams", "teamGroups", c.teamIds, pending.teamGroups);
            break;
        }
        m_pending.push_back(std::move(pending));
        // Passes over any children; the constraint's attributes were all read above, before the
        // stream moved.
        m_stream.skip();
    }

    // Ids numbered 0, 1, 2, ... without a gap or a repeat; the names in id order.
    static std::vector<PendingResource> numbered(std::vector<PendingResource> items,
                                                 const char *what)
    {
        // Stable sort keeps equal ids in file order, so the message about a repeat can name the
        // later item's line.
        std::stable_sort(
            items.begin(), items.end(),
            [](const PendingResource &a, const PendingResource &b) { return a.id < b.id; });
        for (size_t i = 0; i < items.size(); ++i) {
            // Ids 0,2,3 fail at position 1 with "skip 1"; ids 0,1,1 fail at position 2 with "used
            // twice", because the item before holds the same id.
            if (items[i].id != int(i)) {
                const bool repeated = i > 0 && items[i - 1].id == items[i].id;
                throw Refusal{repeated ? QStringLiteral("the %1 id %2 is used twice")
                                             .arg(QLatin1StringView(what))
                                             .arg(items[i].id)
                                       : QStringLiteral("the %1 ids skip %2: they must be "
                                                        "numbered 0, 1, 2, ...")
                                             .arg(QLatin1StringView(what))
                                             .arg(i),
                              items[i].line};
            }
        }
        return items;
    }

    // Groups with their members, from the members' own lists of groups.
    static std::vector<Group> groupsOf(const std::vector<PendingResource> &groups,
                                       const std::vector<PendingResource> &members,
                                       const char *what)
    {
        // Members come from each member's own group list. Since members are visited in id order
        // and each member's groups are unique, every group's members come out ascending and each
        // once.
        std::vector<Group> result(groups.size());
        for (size_t i = 0; i < groups.size(); ++i)
            result[i].name = groups[i].name;
        for (size_t member = 0; member < members.size(); ++member) {
            for (const int group : members[member].groups) {
                // The group id is the group's position, valid after numbered; a member that names
                // group 5 when 3 groups are declared is refused at the member's line.
                if (size_t(group) >= groups.size()) {
                    throw Refusal{QStringLiteral("the %1 group %2 is not declared")
                                      .arg(QLatin1StringView(what))
                                      .arg(group),
                                  members[member].line};
                }
                result[size_t(group)].members.push_back(int(member));
            }
        }
        return result;
    }

    // The structure checked, every id checked against the counts, groups folded in.
    void finish()
    {
        // Renumbering comes first, so a position in each list equals its id from here on: names
        // and groups can be indexed by id.
        m_teams = numbered(std::move(m_teams), "team");
        m_slots = numbered(std::move(m_slots), "slot");
        m_teamGroups = numbered(std::move(m_teamGroups), "team group");
        m_slotGroups = numbered(std::move(m_slotGroups), "slot group");
        Requirements &r = m_requirements;
        for (PendingResource &team : m_teams)
            r.teamNames.push_back(std::move(team.name));
        for (PendingResource &slot : m_slots)
            r.slotNames.push_back(std::move(slot.name));
        // Built before the constraints below, which expand their group ids from these member
        // lists.
        r.teamGroups = groupsOf(m_teamGroups, m_teams, "team");
        r.slotGroups = groupsOf(m_slotGroups, m_slots, "slot");

        const int teams = r.teamCount();
        const int slotTotal = r.slotCount();
        if (teams < 2)
            throw Refusal{QStringLiteral("a league needs at least 2 teams"), 0};
        // The total number of rounds a schedule needs, from the number of round robins and
        // Requirements' count per round robin.
        const int rounds = r.roundRobins * r.roundsPerRoundRobin();
        // A compact schedule needs an even team count and exactly as many slots as rounds; any
        // schedule needs at least that many slots.
        if (r.compact && teams % 2 != 0) {
            throw Refusal{QStringLiteral("a compact schedule (C) needs an even number of teams, "
                                         "not %1")
                              .arg(teams),
                          0};
        }
        if (r.compact && slotTotal != rounds) {
            throw Refusal{QStringLiteral("a compact schedule (C) of %1 teams has %2 slots, not %3")
                              .arg(teams)
                              .arg(rounds)
                              .arg(slotTotal),
                          0};
        }
        if (slotTotal < rounds) {
            throw Refusal{QStringLiteral("%1 slots cannot hold the %2 rounds of %3 teams")
                              .arg(slotTotal)
                              .arg(rounds)
                              .arg(teams),
                          0};
        }

        r.constraints.reserve(m_pending.size());
        for (PendingConstraint &pending : m_pending) {
            Constraint &c = pending.constraint;
            const QString name = constraintTypeName(c.type);
            const auto check = [&](const std::vector<int> &ids, int count, const char *what) {
                // The ids lists are sorted by Attributes::ids, so the last id is the largest and
                // is the only one that needs checking.
                if (!ids.empty() && ids.back() >= count) {
                    throw Refusal{QStringLiteral("%1: there is no %2 %3")
                                      .arg(name, QLatin1StringView(what))
                                      .arg(ids.back()),
                                  c.line};
                }
            };
            // The group ids are checked against the declared groups, each group's members are
            // appended, and the result is sorted and made unique again. Example: teams "1" with a
            // group of members 0,1 gives 0,1.
            const auto fold = [&](std::vector<int> &ids, const std::vector<int> &groups,
                                  const std::vector<Group> &declared, const char *what) {
                check(groups, int(declared.size()), what);
                for (const int group : groups) {
                    const std::vector<int> &members = declared[size_t(group)].members;
                    ids.insert(ids.end(), members.begin(), members.end());
                }
                std::sort(ids.begin(), ids.end());
                ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
            };
            // Direct ids are checked before the group members are added; members are in range
            // already, since they come from numbered resources.
            check(c.teamIds, teams, "team");
            check(c.teamIds2, teams, "team");
            check(c.slotIds, slotTotal, "slot");
            fold(c.teamIds, pending.teamGroups, r.teamGroups, "team group");
            fold(c.teamIds2, pending.teamGroups2, r.teamGroups, "team group");
            fold(c.slotIds, pending.slotGroups, r.slotGroups, "slot group");
            // Meetings and slot pairs were checked only against the fixed caps while reading, so
            // the real counts are checked here.
            for (const Meeting &meeting : c.meetings) {
                if (meeting.home >= teams || meeting.away >= teams) {
                    throw Refusal{QStringLiteral("GA1: there is no team %1")
                                      .arg(std::max(meeting.home, meeting.away)),
                                  c.line};
                }
            }
            for (const SlotPair &pair : c.slotPairs) {
                if (pair.first >= slotTotal || pair.second >= slotTotal) {
                    throw Refusal{QStringLiteral("SE2: there is no slot %1")
                                      .arg(std::max(pair.first, pair.second)),
                                  c.line};
                }
            }
            if (c.type == ConstraintType::CA3 && c.window > slotTotal) {
                throw Refusal{QStringLiteral("CA3 intp=\"%1\": a window longer than the %2 slots")
                                  .arg(c.window)
                                  .arg(slotTotal),
                              c.line};
            }
            // Constraints are kept in their pending order, so each one's number matches its place.
            r.constraints.push_back(std::move(c));
        }
    }

    Stream m_stream;
    Requirements m_requirements;
    int m_leagues = 0;
    std::vector<PendingResource> m_teams;
    std::vector<PendingResource> m_slots;
    std::vector<PendingResource> m_teamGroups;
    std::vector<PendingResource> m_slotGroups;
    std::vector<PendingConstraint> m_pending;
};

// Checks one solution against given Requirements while reading it: each game's teams and slot must
// be in range, a team may play at most once per slot, and each meeting may appear at most once.
class SolutionReader
{
public:
    // m_busy holds a flag per team and slot, m_played a flag per meetingKey; both start at 0. The
    // Requirements are held by reference and must outlive the reader.
    SolutionReader(const QByteArray &bytes, const Requirements &requirements)
        : m_stream(bytes)
        , m_requirements(requirements)
        , m_teams(requirements.teamCount())
        , m_slots(requirements.slotCount())
        , m_busy(size_t(m_teams) * size_t(m_slots), 0)
        , m_played(size_t(m_teams) * size_t(m_teams), 0)
    {}

    Schedule read()
    {
        m_stream.openRoot(u"Solution", QStringLiteral("a RobinX solution"));
        bool sawGames = false;
        while (m_stream.nextChild()) {
            if (m_stream.name() == u"Games") {
                sawGames = true;
                readGames();
            } else {
                m_stream.skip();
            }
        }
        m_stream.close();
        if (!sawGames)
            throw Refusal{QStringLiteral("the file has no <Games>"), 0};
        // Duplicates and clashes were already refused, so a short schedule is the remaining
        // failure; the message names one missing game.
        if (int(m_schedule.size()) < m_requirements.gameCount())
            throw Refusal{missing(), 0};
        return std::move(m_schedule);
    }

private:
    QString team(int id) const
    {
        // The id was range-checked before any message that calls this.
        const QString &name = m_requirements.teamNames[size_t(id)];
        return name.isEmpty() ? QStringLiteral("team %1").arg(id)
                              : QStringLiteral("%1 (team %2)").arg(name).arg(id);
    }

    // The key of a pair's meeting: each way round for two round robins, once for one.
    size_t meetingKey(int home, int away) const
    {
        // With one round robin, (3,1) and (1,3) are the same meeting: on 4 teams both map to 1 * 4
        // + 3 = 7. With two, home and away are kept apart, so (3,1) gives 13 and (1,3) gives 7.
        if (m_requirements.roundRobins == 1 && home > away)
            std::swap(home, away);
        return size_t(home) * size_t(m_teams) + size_t(away);
    }

    void readGames()
    {
        while (m_stream.nextChild()) {
            if (m_stream.name() != u"ScheduledMatch") {
                m_stream.fail(QStringLiteral("<%1> among the games, where only <ScheduledMatch> "
                                             "belongs")
                                  .arg(quoted(m_stream.name())));
            }
            const Attributes a(m_stream, QStringLiteral("<ScheduledMatch>"));
            // Each attribute must be a whole number of at least 0 before the range checks below.
            const Game game{a.number("home"), a.number("away"), a.number("slot")};
            // The range checks come before any index into m_busy, m_played or teamNames.
            if (game.home >= m_teams || game.away >= m_teams) {
                m_stream.fail(QStringLiteral("there is no team %1 (the teams are 0 to %2)")
                                  .arg(std::max(game.home, game.away))
                                  .arg(m_teams - 1));
            }
            if (game.slot >= m_slots) {
                m_stream.fail(QStringLiteral("there is no slot %1 (the slots are 0 to %2)")
                                  .arg(game.slot)
                                  .arg(m_slots - 1));
            }
            if (game.home == game.away)
                m_stream.fail(QStringLiteral("%1 cannot play itself").arg(team(game.home)));
            for (const int id : {game.home, game.away}) {
                // Example on 10 slots: team 2 in slot 4 uses flag 2 * 10 + 4 = 24.
                unsigned char &busy = m_busy[size_t(id) * size_t(m_slots) + size_t(game.slot)];
                if (busy) {
                    m_stream.fail(
                        QStringLiteral("%1 plays twice in slot %2").arg(team(id)).arg(game.slot));
                }
                busy = 1;
            }
            // The message follows the meeting rule: with one round robin a pair meets once either
            // way round, otherwise each team hosts the other once.
            unsigned char &played = m_played[meetingKey(game.home, game.away)];
            if (played) {
                m_stream.fail(m_requirements.roundRobins == 1
                                  ? QStringLiteral("%1 and %2 meet a second time: they meet once")
                                        .arg(team(game.home), team(game.away))
                                  : QStringLiteral("%1 plays at home against %2 a second time")
                                        .arg(team(game.home), team(game.away)));
            }
            played = 1;
            m_schedule.push_back(game);
            m_stream.skip();
        }
    }

    QString missing() const
    {
        // Returns the first unplayed meeting in home-then-away order, together with how many games
        // are short; with one round robin the pair is reported with the lower id first.
        for (int home = 0; home < m_teams; ++home) {
            for (int away = 0; away < m_teams; ++away) {
                if (home == away || m_played[meetingKey(home, away)])
                    continue;
                return QStringLiteral("%1 of the %2 games are missing, among them %3")
                    .arg(m_requirements.gameCount() - qsizetype(m_schedule.size()))
                    .arg(m_requirements.gameCount())
                    .arg(m_requirements.roundRobins == 1
                             ? QStringLiteral("%1 against %2").arg(team(home), team(away))
                             : QStringLiteral("%1 at home against %2").arg(team(home), team(away)));
            }
        }
        // Reached only when every meeting has been played.
        return {};
    }

    Stream m_stream;
    const Requirements &m_requirements;
    int m_teams;
    int m_slots;
    std::vector<unsigned char> m_busy;   // teams by slots
    std::vector<unsigned char> m_played; // teams by teams
    Schedule m_schedule;
};

// The file's bytes, or why they cannot be had; a file beyond the cap is refused unread.
std::optional<QByteArray> readBytes(const QString &path, RobinxFile::Error *error)
{
    // A file that cannot be opened is refused without a line number.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(error, {QStringLiteral("cannot read '%1': %2").arg(path, file.errorString()), 0});
        return std::nullopt;
    }
    // A device (a pipe, /dev/zero) has no size: read one byte past the cap to tell.
    const QByteArray bytes = file.read(RobinxFile::kMaxFileBytes + 1);
    if (bytes.size() > RobinxFile::kMaxFileBytes) {
        refuse(error, {QStringLiteral("'%1' is larger than %2 MB: not a requirements file")
                           .arg(path)
                           .arg(RobinxFile::kMaxFileBytes >> 20),
                       0});
        return std::nullopt;
    }
    // A read error that stopped the read early is reported here instead of parsing the partial
    // bytes.
    if (file.error() != QFileDevice::NoError) {
        refuse(error, {QStringLiteral("cannot read '%1': %2").arg(path, file.errorString()), 0});
        return std::nullopt;
    }
    return bytes;
}

// Writes "3;0;7" without a trailing ';'; an empty list gives an empty attribute, which
// Attributes::ids reads back as an empty list.
QString joined(const std::vector<int> &ids)
{
    QString text;
    for (const int id : ids) {
        if (!text.isEmpty())
            text += u';';
        text += QString::number(id);
    }
    return text;
}

// Any value other than Home and Away is written as "HA".
const char *homeAwayWord(HomeAway mode)
{
    return mode == HomeAway::Home ? "H" : mode == HomeAway::Away ? "A" : "HA";
}

// Writes one constraint as an empty element whose attributes are the ones
// InstanceReader::readConstraint requires for its type; the lists are written in their stored
// order, sorted for ids.
void writeConstraint(QXmlStreamWriter &xml, const Constraint &c)
{
    const auto attribute = [&xml](const char *name, const QString &value) {
        xml.writeAttribute(QLatin1StringView(name), value);
    };
    const auto number = [&](const char *name, int value) {
        attribute(name, QString::number(value));
    };
    const auto word = [&](const char *name, const char *value) {
        attribute(name, QString::fromLatin1(value));
    };
    const auto bounds = [&] {
        number("min", c.min);
        number("max", c.max);
    };
    const char *scope = c.scope == Scope::Global ? "GLOBAL" : "EVERY";

    // An empty element takes the attributes written after it until the next element starts.
    xml.writeEmptyElement(constraintTypeName(c.type));
    switch (c.type) {
    case ConstraintType::CA1:
        bounds();
        word("mode", homeAwayWord(c.mode));
        attribute("teams", joined(c.teamIds));
        attribute("slots", joined(c.slotIds));
        break;
    case ConstraintType::CA2:
    case ConstraintType::CA4:
        bounds();
        word("mode1", homeAwayWord(c.mode));
        word("mode2", scope);
        attribute("teams1", joined(c.teamIds));
        attribute("teams2", joined(c.teamIds2));
        attribute("slots", joined(c.slotIds));
        break;
    case ConstraintType::CA3:
        bounds();
        number("intp", c.window);
        word("mode1", homeAwayWord(c.mode));
        word("mode2", c.unit == WindowUnit::Slots ? "SLOTS" : "GAMES");
        attribute("teams1", joined(c.teamIds));
        attribute("teams2", joined(c.teamIds2));
        break;
    // Meetings are written "a,b;" with a trailing ';', which forEachItem accepts.
    case ConstraintType::GA1: {
        bounds();
        QString meetings;
        for (const Meeting &meeting : c.meetings)
            meetings += QStringLiteral("%1,%2;").arg(meeting.home).arg(meeting.away);
        attribute("meetings", meetings);
        attribute("slots", joined(c.slotIds));
        break;
    }
    case ConstraintType::BR1:
        number("intp", c.max);
        word("mode1", "LEQ");
        word("mode2", homeAwayWord(c.mode));
        attribute("teams", joined(c.teamIds));
        attribute("slots", joined(c.slotIds));
        break;
    case ConstraintType::BR2:
        number("intp", c.max);
        word("homeMode", "HA");
        word("mode2", "LEQ");
        attribute("teams", joined(c.teamIds));
        attribute("slots", joined(c.slotIds));
        break;
    case ConstraintType::FA2:
        number("intp", c.max);
        word("mode", "H");
        attribute("teams", joined(c.teamIds));
        attribute("slots", joined(c.slotIds));
        break;
    case ConstraintType::SE1:
        number("min", c.min);
        word("mode1", "SLOTS");
        attribute("teams", joined(c.teamIds));
        break;
    case ConstraintType::SE2: {
        QString pairs;
        for (const SlotPair &pair : c.slotPairs)
            pairs += QStringLiteral("%1,%2;").arg(pair.first).arg(pair.second);
        attribute("slotPairs", pairs);
        attribute("teams", joined(c.teamIds));
        break;
    }
    }
    // Every type ends with penalty and type, both required by the reader.
    number("penalty", c.penalty);
    word("type", c.hard ? "HARD" : "SOFT");
}

// Each group's members as the members' own attribute: "0;3" for each member id.
std::vector<std::vector<int>> membership(const std::vector<Group> &groups, int members)
{
    // The reverse of groupsOf: each member's list of group ids, in group order. Members out of
    // range are left out, and a negative count gives no lists.
    std::vector<std::vector<int>> of(size_t(std::max(members, 0)));
    for (size_t group = 0; group < groups.size(); ++group) {
        for (const int member : groups[group].members) {
            if (member >= 0 && member < members)
                of[size_t(member)].push_back(int(group));
        }
    }
    return of;
}

} // namespace

// Checks size and emptiness before parsing; requirements is assigned only on success and is left
// untouched when the read fails.
bool RobinxFile::readInstance(const QByteArray &bytes, Requirements &requirements, Error *error)
{
    if (bytes.size() > kMaxFileBytes) {
        return refuse(
            error,
            {QStringLiteral("more than %1 MB: not a requirements file").arg(kMaxFileBytes >> 20),
             0});
    }
    // A file of only white space is refused with a plainer message than the XML reader's.
    if (bytes.trimmed().isEmpty())
        return refuse(error, {QStringLiteral("the file is empty"), 0});
    try {
        requirements = InstanceReader(bytes).read();
        return true;
    } catch (const Refusal &refusal) {
        return refuse(error, refusal);
    }
}

bool RobinxFile::readInstanceFile(const QString &path, Requirements &requirements, Error *error)
{
    const std::optional<QByteArray> bytes = readBytes(path, error);
    // The && skips parsing when the bytes could not be had; readBytes has already filled error
    // then.
    return bytes && readInstance(*bytes, requirements, error);
}

bool RobinxFile::readSolution(const QByteArray &bytes, const Requirements &requirements,
                              Schedule &schedule, Error *error)
{
    if (bytes.size() > kMaxFileBytes) {
        return refuse(error, {QStringLiteral("more than %1 MB: not a schedule of these "
                                             "requirements")
                                  .arg(kMaxFileBytes >> 20),
                              0});
    }
    if (bytes.trimmed().isEmpty())
        return refuse(error, {QStringLiteral("the file is empty"), 0});
    try {
        // The reader holds requirements by reference; it lives only for this statement, within the
        // caller's lifetime of requirements.
        schedule = SolutionReader(bytes, requirements).read();
        return true;
    } catch (const Refusal &refusal) {
        return refuse(error, refusal);
    }
}

bool RobinxFile::readSolutionFile(const QString &path, const Requirements &requirements,
                                  Schedule &schedule, Error *error)
{
    const std::optional<QByteArray> bytes = readBytes(path, error);
    return bytes && readSolution(*bytes, requirements, schedule, error);
}

// Writes the requirements as an instance that readInstance takes back: a single league 0, the
// group lists before their members, and the constraints in their stored order.
QByteArray RobinxFile::writeInstance(const Requirements &r)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(u"Instance"_s);

    xml.writeStartElement(u"MetaData"_s);
    xml.writeTextElement(u"InstanceName"_s, r.name);
    xml.writeEndElement();

    xml.writeStartElement(u"Structure"_s);
    xml.writeStartElement(u"Format"_s);
    // One league, with id 0, which each team names through its league attribute.
    xml.writeAttribute(u"leagueIds"_s, u"0"_s);
    xml.writeTextElement(u"numberRoundRobin"_s, QString::number(r.roundRobins));
    xml.writeTextElement(u"compactness"_s, r.compact ? u"C"_s : u"R"_s);
    xml.writeTextElement(u"gameMode"_s, r.phased ? u"P"_s : u"NULL"_s);
    xml.writeEndElement();
    xml.writeEndElement();

    xml.writeStartElement(u"ObjectiveFunction"_s);
    xml.writeTextElement(u"Objective"_s, u"SC"_s);
    xml.writeEndElement();

    xml.writeStartElement(u"Resources"_s);
    xml.writeStartElement(u"Leagues"_s);
    xml.writeEmptyElement(u"league"_s);
    xml.writeAttribute(u"id"_s, u"0"_s);
    xml.writeAttribute(u"name"_s, u"League 0"_s);
    xml.writeEndElement();

    // Writes one resource list with ids 0, 1, 2, ... in position order. When groupsAttribute is
    // given, `groups` must have an entry for every name.
    const auto writeItems = [&xml](const QString &listName, const QString &itemName,
                                   const std::vector<QString> &names, const char *groupsAttribute,
                                   const std::vector<std::vector<int>> &groups, bool league) {
        xml.writeStartElement(listName);
        for (size_t id = 0; id < names.size(); ++id) {
            xml.writeEmptyElement(itemName);
            xml.writeAttribute(u"id"_s, QString::number(id));
            if (league)
                xml.writeAttribute(u"league"_s, u"0"_s);
            xml.writeAttribute(u"name"_s, names[id]);
            if (groupsAttribute)
                xml.writeAttribute(QLatin1StringView(groupsAttribute), joined(groups[id]));
        }
        xml.writeEndElement();
    };
    const auto groupNames = [](const std::vector<Group> &groups) {
        std::vector<QString> names;
        for (const Group &group : groups)
            names.push_back(group.name);
        return names;
    };
    // Group lists are written with their names only; their members appear in the members' own
    // groupsAttribute, as the reader expects.
    writeItems(u"TeamGroups"_s, u"teamGroup"_s, groupNames(r.teamGroups), nullptr, {}, false);
    writeItems(u"Teams"_s, u"team"_s, r.teamNames, "teamGroups",
               membership(r.teamGroups, r.teamCount()), true);
    writeItems(u"SlotGroups"_s, u"slotGroup"_s, groupNames(r.slotGroups), nullptr, {}, false);
    // Slots carry their groups in "slotGroup" (singular), the spelling readItems reads.
    writeItems(u"Slots"_s, u"slot"_s, r.slotNames, "slotGroup",
               membership(r.slotGroups, r.slotCount()), false);
    xml.writeEndElement();

    // Constraints keep their order (their numbers): each run of one group's constraints
    // goes in an element of that group, and every group appears at least once, as
    // readers expect.
    xml.writeStartElement(u"Constraints"_s);
    // An empty BasicConstraints element is written first; the reader would also take constraints
    // placed inside it.
    xml.writeEmptyElement(u"BasicConstraints"_s);
    bool written[std::size(kCategories)] = {};
    const Category *open = nullptr;
    for (const Constraint &c : r.constraints) {
        const QString name = constraintTypeName(c.type);
        const Category *category = std::find_if(
            std::begin(kCategories), std::end(kCategories),
            [&name](const Category &k) { return name.startsWith(QLatin1StringView(k.prefix)); });
        // A new group element starts whenever the type's group changes, so interleaved types open
        // the same group more than once. Example: CA1, GA1, CA2 give CapacityConstraints,
        // GameConstraints, CapacityConstraints.
        if (category != open) {
            if (open)
                xml.writeEndElement();
            xml.writeStartElement(QString::fromLatin1(category->element));
            written[category - std::begin(kCategories)] = true;
            open = category;
        }
        writeConstraint(xml, c);
    }
    if (open)
        xml.writeEndElement();
    // Groups with no constraint are appended as empty elements, in kCategories order.
    for (size_t i = 0; i < std::size(kCategories); ++i) {
        if (!written[i])
            xml.writeEmptyElement(QString::fromLatin1(kCategories[i].element));
    }
    xml.writeEndElement();

    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// Writes the schedule with its score as a solution; readSolution reads only the Games part back.
QByteArray RobinxFile::writeSolution(const Requirements &requirements, const Schedule &schedule,
                                     const Score &score)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(u"Solution"_s);
    xml.writeStartElement(u"MetaData"_s);
    // An empty InstanceName element stops the official validator reading the solution.
    if (!requirements.name.isEmpty())
        xml.writeTextElement(u"InstanceName"_s, requirements.name);
    // The score is written as the two attributes of one empty element.
    xml.writeEmptyElement(u"ObjectiveValue"_s);
    xml.writeAttribute(u"infeasibility"_s, QString::number(score.infeasibility));
    xml.writeAttribute(u"objective"_s, QString::number(score.objective));
    xml.writeEndElement();
    xml.writeStartElement(u"Games"_s);
    // Games are written in schedule order, each as home, away and slot ids.
    for (const Game &game : schedule) {
        xml.writeEmptyElement(u"ScheduledMatch"_s);
        xml.writeAttribute(u"home"_s, QString::number(game.home));
        xml.writeAttribute(u"away"_s, QString::number(game.away));
        xml.writeAttribute(u"slot"_s, QString::number(game.slot));
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

} // namespace rotamond
