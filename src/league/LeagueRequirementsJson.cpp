/*
 * Converts a league's requirements to and from a JSON array of objects, one per requirement.
 * Writing turns each enum value into a name by using the value as an index into a name table, and
 * a requirement of kind AsInFile carries its constraint as a nested object. Reading goes through
 * Fields, which looks up one key of one object and throws Bad, naming the object and the key, on
 * any value of the wrong type or out of range. requirementsFromJson catches Bad once at the top
 * and turns it into nullopt with the message.
 */
#include "league/LeagueRequirementsJson.h"

#include "requirements/RobinxFile.h"

#include <QJsonObject>

#include <algorithm>
#include <array>
#include <set>

using namespace Qt::StringLiterals;

namespace rotamond {
namespace {

// The kinds' names in the file, in the order of RequirementKind.
constexpr std::array kKindNames{
    u"cannotPlay",    u"noHomeGame",    u"noAwayGame",    u"homeGamesAtMost", u"homeGamesAtLeast",
    u"sharedGround",  u"fixedGame",     u"notOnWeeks",    u"homeInARow",      u"awayInARow",
    u"breaksPerTeam", u"breaksInTotal", u"meetingsApart", u"rankingBalance",  u"asInFile"};
// The enum's value indexes this table, so a new kind needs its name at the same position. The
// assert catches only a count mismatch, not a reordering.
static_assert(kKindNames.size() == size_t(RequirementKind::AsInFile) + 1);

constexpr std::array kTypeNames{u"CA1", u"CA2", u"CA3", u"CA4", u"GA1",
                                u"BR1", u"BR2", u"FA2", u"SE1", u"SE2"};
static_assert(kTypeNames.size() == size_t(ConstraintType::SE2) + 1);
// No assert ties these three tables to HomeAway, Scope and WindowUnit. Writing casts the enum to
// an index into them, and choice returns the matching position as the enum value, so "HA" reads
// back as 2.
constexpr std::array kModeNames{u"H", u"A", u"HA"};
constexpr std::array kScopeNames{u"GLOBAL", u"EVERY"};
constexpr std::array kUnitNames{u"SLOTS", u"GAMES"};

// There is no bound check; every caller passes an enum value cast to int.
template<size_t N>
QString nameOf(const std::array<const char16_t *, N> &names, int index)
{
    return QString::fromUtf16(names[size_t(index)]);
}

QJsonArray idArray(const std::vector<int> &ids)
{
    QJsonArray array;
    for (const int id : ids)
        array.append(id);
    return array;
}

// Writes every field whatever the type, so that constraintFromJson can require all of them.
// Meetings and slot pairs become two-element arrays: a meeting with home 3 and away 5 is written
// as [3,5].
QJsonObject constraintToJson(const Constraint &c)
{
    QJsonObject o;
    o[u"type"_s] = nameOf(kTypeNames, int(c.type));
    o[u"hard"_s] = c.hard;
    o[u"penalty"_s] = c.penalty;
    o[u"min"_s] = c.min;
    o[u"max"_s] = c.max;
    o[u"window"_s] = c.window;
    o[u"mode"_s] = nameOf(kModeNames, int(c.mode));
    o[u"scope"_s] = nameOf(kScopeNames, int(c.scope));
    o[u"unit"_s] = nameOf(kUnitNames, int(c.unit));
    o[u"teams"_s] = idArray(c.teamIds);
    o[u"teams2"_s] = idArray(c.teamIds2);
    o[u"slots"_s] = idArray(c.slotIds);
    QJsonArray meetings;
    for (const Meeting &m : c.meetings)
        meetings.append(QJsonArray{m.home, m.away});
    o[u"meetings"_s] = meetings;
    QJsonArray pairs;
    for (const SlotPair &p : c.slotPairs)
        pairs.append(QJsonArray{p.first, p.second});
    o[u"slotPairs"_s] = pairs;
    return o;
}

// What ends a read: the field at fault.
struct Bad
{
    QString what;
};

class Fields
{
public:
    // Keeps a reference to the object, so a Fields must not outlive it. `where` starts every
    // message, for example "requirement 2 has no valid \"weight\"".
    Fields(const QJsonObject &object, QString where)
        : m_object(object)
        , m_where(std::move(where))
    {}

    [[noreturn]] void bad(const QString &key) const
    {
        throw Bad{QStringLiteral("%1 has no valid \"%2\"").arg(m_where, key)};
    }
    bool flag(const QString &key) const
    {
        const QJsonValue value = m_object.value(key);
        if (!value.isBool())
            bad(key);
        return value.toBool();
    }
    int number(const QString &key, int low, int high) const
    {
        return numberOf(m_object.value(key), low, high, key);
    }
    int numberOf(const QJsonValue &value, int low, int high, const QString &key) const
    {
        const double d = value.toDouble();
        if (!value.isDouble() || !(d >= low && d <= high) || d != double(int(d)))
            bad(key);
        return int(d);
    }
    // Returns the position of the matching name. An absent key, a non-string or an unknown name is
    // bad, and since bad throws, control never falls off the end.
    template<size_t N>
    int choice(const QString &key, const std::array<const char16_t *, N> &names) const
    {
        const QJsonValue value = m_object.value(key);
        for (size_t i = 0; i < N; ++i) {
            if (value.isString() && value.toString() == QStringView(names[i]))
                return int(i);
        }
        bad(key);
    }
    QJsonArray array(const QString &key) const
    {
        const QJsonValue value = m_object.value(key);
        if (!value.isArray())
            bad(key);
        return value.toArray();
    }
    // Each id must lie in [0, limit); the list is then sorted with repeats dropped, so [4, 1, 4]
    // reads back as [1, 4]. An empty array gives an empty list.
    std::vector<int> ids(const QString &key, int limit) const
    {
        std::vector<int> ids;
        for (const QJsonValue &value : array(key))
            ids.push_back(numberOf(value, 0, limit - 1, key));
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return ids;
    }
    // Each entry must be a two-element array of ids in [0, limit). Order and repeats are kept as
    // listed; callers filter them if they need to.
    std::vector<std::pair<int, int>> pairs(const QString &key, int limit) const
    {
        std::vector<std::pair<int, int>> pairs;
        for (const QJsonValue &value : array(key)) {
            const QJsonArray pair = value.toArray();
            if (!value.isArray() || pair.size() != 2)
                bad(key);
            pairs.emplace_back(numberOf(pair[0], 0, limit - 1, key),
                               numberOf(pair[1], 0, limit - 1, key));
        }
        return pairs;
    }
    QJsonObject object(const QString &key) const
    {
        const QJsonValue value = m_object.value(key);
        if (!value.isObject())
            bad(key);
        return value.toObject();
    }

private:
    const QJsonObject &m_object;
    QString m_where;
};

// Requires every field constraintToJson writes, with the same bounds as the requirement's own
// fields. Errors carry the requirement's `where`, so a bad constraint field is reported against
// its requirement.
Constraint constraintFromJson(const QJsonObject &object, const QString &where)
{
    const Fields f(object, where);
    const int most = RobinxFile::kMaxNumber;
    Constraint c;
    c.type = ConstraintType(f.choice(u"type"_s, kTypeNames));
    c.hard = f.flag(u"hard"_s);
    c.penalty = f.number(u"penalty"_s, 0, most);
    c.min = f.number(u"min"_s, 0, most);
    c.max = f.number(u"max"_s, 0, most);
    c.window = f.number(u"window"_s, 0, RobinxFile::kMaxSlots);
    c.mode = HomeAway(f.choice(u"mode"_s, kModeNames));
    c.scope = Scope(f.choice(u"scope"_s, kScopeNames));
    c.unit = WindowUnit(f.choice(u"unit"_s, kUnitNames));
    c.teamIds = f.ids(u"teams"_s, RobinxFile::kMaxTeams);
    c.teamIds2 = f.ids(u"teams2"_s, RobinxFile::kMaxTeams);
    c.slotIds = f.ids(u"slots"_s, RobinxFile::kMaxSlots);
    // Each game once, in the order first listed, as the RobinX reader keeps them.
    std::set<std::pair<int, int>> listed;
    // A team listed against itself is refused. A repeated [home, away] is dropped, but [away,
    // home] counts as a different game and is kept.
    for (const auto &[home, away] : f.pairs(u"meetings"_s, RobinxFile::kMaxTeams)) {
        if (home == away)
            f.bad(u"meetings"_s);
        if (listed.insert({home, away}).second)
            c.meetings.push_back({home, away});
    }
    // Slot pairs are kept exactly as given, repeats included.
    for (const auto &[first, second] : f.pairs(u"slotPairs"_s, RobinxFile::kMaxSlots))
        c.slotPairs.push_back({first, second});
    // What the evaluator and the engine take for granted of a constraint.
    const bool counted = c.type != ConstraintType::BR1 && c.type != ConstraintType::BR2
                         && c.type != ConstraintType::FA2 && c.type != ConstraintType::SE1
                         && c.type != ConstraintType::SE2;
    // For the types outside the excluded five, min must not exceed max: a CA1 with min 3 and max 2
    // fails on "min".
    if (counted && c.min > c.max)
        f.bad(u"min"_s);
    // A window of 0 passes for every other type; CA3 needs at least 1.
    if (c.type == ConstraintType::CA3 && c.window < 1)
        f.bad(u"window"_s);
    return c;
}

} // namespace

// Writes every field of each requirement whatever its kind, since reading requires them all. The
// constraint object appears only for AsInFile, the only kind whose reading asks for it.
QJsonArray requirementsToJson(const LeagueRequirements &requirements)
{
    QJsonArray array;
    for (const LeagueRequirement &r : requirements) {
        QJsonObject o;
        o[u"kind"_s] = nameOf(kKindNames, int(r.kind));
        o[u"must"_s] = r.must;
        o[u"weight"_s] = r.weight;
        o[u"team"_s] = r.team;
        o[u"other"_s] = r.other;
        o[u"homeFixed"_s] = r.homeFixed;
        o[u"count"_s] = r.count;
        o[u"weeks"_s] = idArray(r.weeks);
        if (r.kind == RequirementKind::AsInFile)
            o[u"constraint"_s] = constraintToJson(r.constraint);
        array.append(o);
    }
    return array;
}

std::optional<LeagueRequirements> requirementsFromJson(const QJsonArray &array, QString *why)
{
    // The count is checked before any element is read, so an oversized array fails at once with a
    // message that names no requirement.
    if (array.size() > RobinxFile::kMaxConstraints) {
        if (why)
            *why = QStringLiteral("there are more requirements than a league can have");
        return std::nullopt;
    }
    LeagueRequirements list;
    try {
        for (qsizetype i = 0; i < array.size(); ++i) {
            // Numbering is one-based: the first element is "requirement 1".
            const QString where = QStringLiteral("requirement %1").arg(i + 1);
            if (!array[i].isObject())
                throw Bad{QStringLiteral("%1 is not a requirement").arg(where)};
            const QJsonObject object = array[i].toObject();
            const Fields f(object, where);
            LeagueRequirement r;
            r.kind = RequirementKind(f.choice(u"kind"_s, kKindNames));
            r.must = f.flag(u"must"_s);
            r.weight = f.number(u"weight"_s, 0, RobinxFile::kMaxNumber);
            // Besides team ids below kMaxTeams, team and other also accept -1.
            r.team = f.number(u"team"_s, -1, RobinxFile::kMaxTeams - 1);
            r.other = f.number(u"other"_s, -1, RobinxFile::kMaxTeams - 1);
            r.homeFixed = f.flag(u"homeFixed"_s);
            r.count = f.number(u"count"_s, 0, RobinxFile::kMaxNumber);
            r.weeks = f.ids(u"weeks"_s, RobinxFile::kMaxSlots);
            if (r.kind == RequirementKind::AsInFile)
                r.constraint = constraintFromJson(f.object(u"constraint"_s), where);
            list.push_back(std::move(r));
        }
    } catch (const Bad &bad) {
        if (why)
            *why = bad.what;
        return std::nullopt;
    }
    return list;
}

} // namespace rotamond
