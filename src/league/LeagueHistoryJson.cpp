/*
 * Turns a changed schedule's history into JSON and back. historyToJson writes the locked weeks and
 * two arrays, changed and cancelled; putPlace writes each game's place once for the game and
 * again, nested, for its origin. historyFromJson reads both arrays with one Reader, whose checks
 * throw Bad at the first value that is out of shape or out of range. That throw is caught once at
 * the top, so a failed read yields null and a message, never a partly filled history. The Reader's
 * set of origins spans both arrays, so an origin used in changed cannot appear again in cancelled.
 */
#include "league/LeagueHistoryJson.h"

#include "platform/Date.h"

#include <QDate>
#include <QJsonArray>

#include <algorithm>
#include <limits>
#include <set>
#include <tuple>

using namespace Qt::StringLiterals;

namespace rotamond {
namespace {

// More changes than a season sees; a file with more is refused before it is kept.
constexpr qsizetype kMaxGames = 100000;

// Turns a day number back into its calendar date as ISO text, the form place() parses with
// Qt::ISODate.
QString isoDate(qint64 day)
{
    return Date::fromDayNumber(day).toQDate().toString(Qt::ISODate);
}

// In an undated schedule the date member is left out entirely, as place() requires: it refuses any
// date there.
void putPlace(QJsonObject &o, qint64 week, qint64 slot, qint64 weekDay, const Pairing &game,
              bool dated)
{
    o[u"week"_s] = week;
    o[u"slot"_s] = slot;
    if (dated)
        o[u"date"_s] = isoDate(weekDay);
    o[u"home"_s] = game.a;
    o[u"away"_s] = game.b;
}

// Each game's object holds its current place, its sequence and, under origin, the place it first
// stood in, written the same way.
QJsonArray gamesToJson(const std::vector<ChangedGame> &games, bool dated)
{
    QJsonArray array;
    for (const ChangedGame &game : games) {
        QJsonObject o;
        putPlace(o, game.week, game.slot, game.weekDay, game.game, dated);
        o[u"sequence"_s] = game.sequence;
        QJsonObject origin;
        putPlace(origin, game.origin.week, game.origin.slot, game.origin.weekDay, game.origin.game,
                 dated);
        o[u"origin"_s] = origin;
        array.append(o);
    }
    return array;
}

// Thrown by the Reader's checks with the text meant for `why`; only historyFromJson catches it.
struct Bad
{
    QString what;
};

class Reader
{
public:
    explicit Reader(const HistoryBounds &bounds)
        : m_bounds(bounds)
    {}

    // Accepts only a JSON number that is whole and within [low, high]. A missing member, a string,
    // a fraction such as 2.5, or a NaN (every comparison with it is false) throws. The range is
    // checked before the cast to qint64, so the cast only sees values inside the bounds.
    qint64 number(const QJsonObject &o, const QString &key, qint64 low, qint64 high,
                  const QString &where) const
    {
        const QJsonValue value = o.value(key);
        const double d = value.toDouble();
        if (!value.isDouble() || !(d >= double(low) && d <= double(high)) || d != double(qint64(d)))
            throw Bad{QStringLiteral("%1 has no valid \"%2\"").arg(where, key)};
        return qint64(d);
    }

    // Where a game stands (or stood) and its teams. A cell that a game stood in may lie
    // beyond the cells a week holds now, which narrow when changes empty the widest week.
    void place(const QJsonObject &o, qint64 maxSlot, const QString &where, qint64 &week,
               qint64 &slot, qint64 &weekDay, Pairing &game) const
    {
        week = number(o, u"week"_s, 1, m_bounds.weeks, where);
        slot = number(o, u"slot"_s, 1, maxSlot, where);
        weekDay = 0;
        const QJsonValue date = o.value(u"date"_s);
        // A dated schedule needs a valid ISO date with a year from 1 to 9999 in every place, kept
        // as its day number; an undated one must have no date member at all.
        if (m_bounds.dated) {
            const QDate d = QDate::fromString(date.toString(), Qt::ISODate);
            if (!date.isString() || !d.isValid() || d.year() < 1 || d.year() > 9999)
                throw Bad{QStringLiteral("%1 has no valid \"date\"").arg(where)};
            weekDay = Date(d.year(), d.month(), d.day()).dayNumber();
        } else if (!date.isUndefined()) {
            throw Bad{QStringLiteral("%1 has a date in a schedule without dates").arg(where)};
        }
        // Teams run from 1 to the league's team count, and a game of 3 against 3 is refused.
        game.a = quint16(number(o, u"home"_s, 1, m_bounds.teams, where));
        game.b = quint16(number(o, u"away"_s, 1, m_bounds.teams, where));
        if (game.a == game.b)
            throw Bad{QStringLiteral("%1 has a team play itself").arg(where)};
    }

    std::vector<ChangedGame> games(const QJsonObject &history, const QString &key, bool cancelled)
    {
        const QJsonValue value = history.value(key);
        // A history without this member simply has no such games.
        if (value.isUndefined())
            return {};
        // An array longer than kMaxGames is refused before any entry is read, which also bounds
        // the reserve below.
        if (!value.isArray() || value.toArray().size() > kMaxGames)
            throw Bad{QStringLiteral("the history has no valid \"%1\"").arg(key)};
        // Origins and cancelled games are bounded by the larger of the cell count and the team
        // count. With 6 cells and 8 teams, slot 8 passes there but not for a changed game.
        const qint64 anyCell = std::max(m_bounds.cells, m_bounds.teams);
        std::vector<ChangedGame> out;
        const QJsonArray array = value.toArray();
        out.reserve(size_t(array.size()));
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QString where = QStringLiteral("%1 game %2 of the history")
                                      .arg(cancelled ? u"cancelled"_s : u"changed"_s)
                                      .arg(i + 1);
            if (!array.at(i).isObject())
                throw Bad{where + u" is not a game"_s};
            const QJsonObject o = array.at(i).toObject();
            ChangedGame game;
            // A game in the schedule stands in one of its week's cells.
            place(o, cancelled ? anyCell : m_bounds.cells, where, game.week, game.slot,
                  game.weekDay, game.game);
            game.sequence = int(
                number(o, u"sequence"_s, 1, std::numeric_limits<int>::max(), where));
            const QJsonValue origin = o.value(u"origin"_s);
            if (!origin.isObject())
                throw Bad{QStringLiteral("%1 has no valid \"origin\"").arg(where)};
            GameOrigin &from = game.origin;
            place(origin.toObject(), anyCell, where + u"'s origin"_s, from.week, from.slot,
                  from.weekDay, from.game);
            // The key is the origin's week, slot and teams. m_origins outlives one call to
            // games(), so a repeat across the changed and cancelled arrays is refused too.
            if (!m_origins.insert({from.week, from.slot, from.game.a, from.game.b}).second)
                throw Bad{QStringLiteral("%1 has the origin of another game").arg(where)};
            // Changed games must rise strictly in (week, slot), which also rules out two games in
            // one cell. Week 2 slot 3 after week 2 slot 3 fails, while week 3 slot 1 after week 2
            // slot 5 passes. Cancelled games may come in any order.
            if (!cancelled && !out.empty()) {
                const ChangedGame &last = out.back();
                if (std::tie(last.week, last.slot) >= std::tie(game.week, game.slot))
                    throw Bad{QStringLiteral("%1 is not after the one before it").arg(where)};
            }
            out.push_back(game);
        }
        return out;
    }

private:
    HistoryBounds m_bounds;
    // Every origin this Reader has accepted so far, across both calls to games().
    std::set<std::tuple<qint64, qint64, quint16, quint16>> m_origins;
};

} // namespace

QJsonObject historyToJson(const ScheduleHistory &history, bool dated)
{
    QJsonObject o;
    o[u"lockedWeeks"_s] = history.lockedWeeks;
    o[u"changed"_s] = gamesToJson(history.changed, dated);
    o[u"cancelled"_s] = gamesToJson(history.cancelled, dated);
    return o;
}

std::shared_ptr<const ScheduleHistory> historyFromJson(const QJsonObject &object,
                                                       const HistoryBounds &bounds, QString *why)
{
    try {
        Reader reader(bounds);
        auto history = std::make_shared<ScheduleHistory>();
        // Anywhere from zero locked weeks up to every week of the schedule.
        history->lockedWeeks = reader.number(object, u"lockedWeeks"_s, 0, bounds.weeks,
                                             u"the history"_s);
        // changed is read before cancelled, through the same Reader, so the two share its origin
        // set.
        history->changed = reader.games(object, u"changed"_s, false);
        history->cancelled = reader.games(object, u"cancelled"_s, true);
        return history;
    } catch (const Bad &bad) {
        if (why)
            *why = bad.what;
        return nullptr;
    }
}

} // namespace rotamond
