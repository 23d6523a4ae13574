/*
 * Turns an organiser's league requirements into an engine constraint instance, reads such an
 * instance back as requirements, describes requirements in words, and warns about clashes between
 * Musts. toInstance checks the league's size and shape, tests each requirement with problemOf,
 * converts it with constraintOf and records its index in origin; groupByClass then reorders the
 * constraints by category and keeps origin in step. fromInstance goes the other way: kindOf finds
 * the requirement kind that constraintOf would have written, and anything else is kept whole as
 * AsInFile. requirementDeviations relies on origin matching the constraints one for one to add
 * each constraint's deviation to the requirement it came from.
 */
#include "requirements/LeagueRequirements.h"

#include "requirements/ConstraintText.h"
#include "requirements/RobinxFile.h"
#include "requirements/ScheduleEvaluator.h"
#include "requirements/ScheduleTable.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace rotamond {
namespace {

// True for the six kinds that apply to all teams at once, so problemOf does not range-check their
// r.team, which they leave unused.
bool aboutEveryTeam(RequirementKind kind)
{
    switch (kind) {
    case RequirementKind::HomeInARow:
    case RequirementKind::AwayInARow:
    case RequirementKind::BreaksPerTeam:
    case RequirementKind::BreaksInTotal:
    case RequirementKind::MeetingsApart:
    case RequirementKind::RankingBalance: return true;
    default: return false;
    }
}

// Kinds whose second team is in r.other; problemOf range-checks it and refuses it when it equals
// r.team.
bool namesTwoTeams(RequirementKind kind)
{
    return kind == RequirementKind::SharedGround || kind == RequirementKind::FixedGame
           || kind == RequirementKind::NotOnWeeks;
}

// Kinds that problemOf refuses with an empty week list. SharedGround is absent because
// constraintOf reads its empty list as every week.
bool needsWeeks(RequirementKind kind)
{
    switch (kind) {
    case RequirementKind::CannotPlay:
    case RequirementKind::NoHomeGame:
    case RequirementKind::NoAwayGame:
    case RequirementKind::HomeGamesAtMost:
    case RequirementKind::HomeGamesAtLeast:
    case RequirementKind::FixedGame:
    case RequirementKind::NotOnWeeks: return true;
    default: return false;
    }
}

// The ids 0 to count - 1 in order; a zero or negative count gives an empty list.
std::vector<int> everyId(int count)
{
    std::vector<int> ids(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        ids[size_t(i)] = i;
    return ids;
}

// A sorted id list of ids below `count` that holds all of them.
bool holdsAll(const std::vector<int> &ids, int count)
{
    // Only the size is compared, so the answer depends on the ids being distinct and below count,
    // as the comment above requires: with count 4, {0, 1, 2, 3} gives true and {0, 2} gives false.
    return int(ids.size()) == count;
}

// Sorted and with duplicates removed, e.g. {5, 3, 5} becomes {3, 5}, so week counts and slot lists
// are the same however the organiser entered them.
std::vector<int> sortedOnce(std::vector<int> ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Teams and weeks in the organiser's words: a team by its name, else by its number as
// the window counts (team 1 is id 0); a week by its name (its date), else by its number.
class Words
{
public:
    // Keeps references rather than copies, so both name vectors must outlive the Words object.
    Words(const std::vector<QString> &teamNames, const std::vector<QString> &weekNames)
        : m_teams(teamNames)
        , m_weeks(weekNames)
    {}

    // An id that is out of range or has an empty name is shown by number, one higher than the id:
    // id 0 gives "Team 1".
    QString team(int id) const
    {
        if (id >= 0 && size_t(id) < m_teams.size() && !m_teams[size_t(id)].isEmpty())
            return m_teams[size_t(id)];
        return QStringLiteral("Team %1").arg(id + 1);
    }
    // A week counts as named only when it is in range and its name is non-empty.
    bool weekNamed(int id) const
    {
        return id >= 0 && size_t(id) < m_weeks.size() && !m_weeks[size_t(id)].isEmpty();
    }
    QString week(int id) const
    {
        return weekNamed(id) ? m_weeks[size_t(id)] : QStringLiteral("week %1").arg(id + 1);
    }
    // "12 Oct 2026, 19 Oct 2026", "12 Oct 2026 to 2 Nov 2026", "week 5", "weeks 3-6, 9":
    // a run of three or more consecutive weeks as a range.
    QString weeks(const std::vector<int> &ids) const
    {
        if (ids.empty())
            return QStringLiteral("no week");
        // Dates are used only when every week in the list has one; a single unnamed week switches
        // the whole list to the numbered form.
        const bool named = std::all_of(ids.begin(), ids.end(),
                                       [this](int id) { return weekNamed(id); });
        QStringList parts;
        // Walks maximal runs of ids that each exceed the one before by 1, so the ids must be
        // ascending: {2, 3, 4, 8} gives the run 2..4 and then 8, shown as "weeks 3-5, 9".
        for (size_t i = 0; i < ids.size();) {
            size_t end = i + 1;
            while (end < ids.size() && ids[end] == ids[end - 1] + 1)
                ++end;
            const int first = ids[i];
            const int last = ids[end - 1];
            // A run of two is listed week by week, not as a range.
            const bool range = end - i >= 3;
            if (named) {
                if (range)
                    parts << QStringLiteral("%1 to %2").arg(week(first), week(last));
                else
                    for (size_t k = i; k < end; ++k)
                        parts << week(ids[k]);
            } else if (range) {
                // In the numbered form a range shows numbers even when some weeks in it have
                // names.
                parts << QStringLiteral("%1-%2").arg(first + 1).arg(last + 1);
            } else {
                // Outside ranges a mixed list shows named weeks by name and the rest by number.
                for (size_t k = i; k < end; ++k)
                    parts << (weekNamed(ids[k]) ? week(ids[k]) : QString::number(ids[k] + 1));
            }
            i = end;
        }
        const QString list = parts.join(QStringLiteral(", "));
        // Named lists get no "week" prefix, as the dates stand alone.
        if (named)
            return list;
        // Singular or plural follows the number of ids, not of parts: {4} gives "week 5".
        const bool one = ids.size() == 1;
        return (one ? QStringLiteral("week ") : QStringLiteral("weeks ")) + list;
    }

private:
    const std::vector<QString> &m_teams;
    const std::vector<QString> &m_weeks;
};

// Count first, then the word chosen by it: 1 gives "1 home game", 0 and 2 take the plural.
QString plural(int count, const QString &one, const QString &many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

QString homeGames(int count)
{
    return plural(count, QStringLiteral("home game"), QStringLiteral("home games"));
}

// The first problem of one requirement in a league of `teams` and `weeks`, or an
// empty text when it fits.
QString problemOf(const LeagueRequirement &r, int teams, int weeks)
{
    // Message for a team id outside 0 to teams - 1, empty when the id is in the league.
    const auto teamProblem = [teams](int id) {
        return id < 0 || id >= teams
                   ? QStringLiteral("it names a team the league does not have (the league "
                                    "has %1 teams)")
                         .arg(teams)
                   : QString();
    };
    // A Prefer needs weight 1 or more, but an AsInFile Prefer may have weight 0; a Must's weight
    // is not checked here.
    if (!r.must && r.weight < (r.kind == RequirementKind::AsInFile ? 0 : 1))
        return QStringLiteral("a Prefer needs a weight of at least 1");
    // Weight and count are capped by RobinxFile::kMaxNumber, the largest number the file form
    // takes.
    if (r.weight > RobinxFile::kMaxNumber)
        return QStringLiteral("its weight is above %1").arg(RobinxFile::kMaxNumber);
    // Checked for every kind, including kinds that never read count.
    if (r.count < 0 || r.count > RobinxFile::kMaxNumber)
        return QStringLiteral("its number %1 is out of range").arg(r.count);

    // A constraint kept as read is checked only for ids in range and a few structural rules, not
    // by the per-kind rules below.
    if (r.kind == RequirementKind::AsInFile) {
        const Constraint &c = r.constraint;
        const auto outside = [](const std::vector<int> &ids, int count) {
            return std::any_of(ids.begin(), ids.end(),
                               [count](int id) { return id < 0 || id >= count; });
        };
        bool bad = outside(c.teamIds, teams) || outside(c.teamIds2, teams)
                   || outside(c.slotIds, weeks);
        for (const Meeting &m : c.meetings)
            bad = bad || m.home < 0 || m.home >= teams || m.away < 0 || m.away >= teams;
        for (const SlotPair &p : c.slotPairs)
            bad = bad || p.first < 0 || p.first >= weeks || p.second < 0 || p.second >= weeks;
        if (bad)
            return QStringLiteral("it names a team or week the league does not have");
        // A CA3 window must hold at least one week and no more weeks than the league has.
        if (c.type == ConstraintType::CA3 && (c.window < 1 || c.window > weeks))
            return QStringLiteral("its window of %1 is longer than the %2 weeks")
                .arg(c.window)
                .arg(weeks);
        // constraintOf sets only one of min and max for SE1, BR1, BR2 and FA2, so the order test
        // is skipped for those types.
        if (c.min > c.max && c.type != ConstraintType::SE1 && c.type != ConstraintType::BR1
            && c.type != ConstraintType::BR2 && c.type != ConstraintType::FA2)
            return QStringLiteral("its least count is above its most");
        return {};
    }

    // Team checks come before week checks, so a requirement with several faults reports the team
    // problem.
    if (!aboutEveryTeam(r.kind)) {
        if (const QString why = teamProblem(r.team); !why.isEmpty())
            return why;
    }
    if (namesTwoTeams(r.kind)) {
        if (const QString why = teamProblem(r.other); !why.isEmpty())
            return why;
        if (r.other == r.team)
            return QStringLiteral("it names the same team twice");
    }
    // Checked before the week ranges, so an empty list gets its own message.
    if (needsWeeks(r.kind) && r.weeks.empty())
        return QStringLiteral("it names no week");
    // Reported one-based, as the organiser numbers weeks: id 9 in a 9-week league is "week 10".
    for (const int week : r.weeks) {
        if (week < 0 || week >= weeks)
            return QStringLiteral("it names week %1, but the league has %2 weeks")
                .arg(week + 1)
                .arg(weeks);
    }
    // Distinct weeks only: {2, 2, 5} counts as 2, so repeats cannot make room for more home games.
    const int chosen = int(sortedOnce(r.weeks).size());
    switch (r.kind) {
    case RequirementKind::HomeGamesAtMost:
        // At most 0 is refused so that a single form exists for it, the NoHomeGame kind.
        if (r.count < 1)
            return QStringLiteral("at most 0 home games is \"cannot play at home\": choose that");
        break;
    case RequirementKind::HomeGamesAtLeast:
        if (r.count < 1)
            return QStringLiteral("at least 0 home games asks nothing");
        // E.g. count 3 over weeks {1, 4}: "3 home games cannot fit in 2 weeks".
        if (r.count > chosen)
            return QStringLiteral("%1 cannot fit in %2")
                .arg(homeGames(r.count),
                     plural(chosen, QStringLiteral("week"), QStringLiteral("weeks")));
        break;
    case RequirementKind::FixedGame:
        // Exactly one distinct week; listing the same week twice still passes.
        if (chosen != 1)
            return QStringLiteral("a fixed game is on one week");
        break;
    case RequirementKind::HomeInARow:
    case RequirementKind::AwayInARow:
        if (r.count < 1)
            return QStringLiteral("a team must be allowed at least 1 game in a row");
        // constraintOf makes a window of count + 1 weeks, which must fit in the season: in 10
        // weeks a count of 10 would need a window of 11.
        if (r.count >= weeks)
            return QStringLiteral("no team can play %1 games in a row in %2 weeks")
                .arg(r.count + 1)
                .arg(weeks);
        break;
    case RequirementKind::MeetingsApart:
        if (r.count < 1)
            return QStringLiteral("meetings are at least 1 week apart");
        // Refused when the gap is as long as the season or longer.
        if (r.count >= weeks)
            return QStringLiteral("two meetings cannot be %1 weeks apart in %2 weeks")
                .arg(r.count)
                .arg(weeks);
        break;
    case RequirementKind::RankingBalance:
        // A balance of 0 is refused, with the message saying why no schedule could keep it.
        if (r.count < 1)
            return QStringLiteral("no schedule keeps every team level in home games after "
                                  "every week: allow at least 1");
        break;
    default: break;
    }
    return {};
}

// Maps one requirement onto one engine constraint; the result is meant to be read back to the same
// kind by kindOf.
Constraint constraintOf(const LeagueRequirement &r, int teams, int weeks, bool compact)
{
    Constraint c;
    c.hard = r.must;
    // A Must always gets penalty 1; a Prefer carries its weight as the penalty.
    c.penalty = r.must ? 1 : r.weight;
    const std::vector<int> chosen = sortedOnce(r.weeks);
    const std::vector<int> one{r.team};
    switch (r.kind) {
    // min and max keep the values the Constraint starts with; kindOf recognises these three kinds
    // again only when both are 0.
    case RequirementKind::CannotPlay:
    case RequirementKind::NoHomeGame:
    case RequirementKind::NoAwayGame:
        c.type = ConstraintType::CA1;
        c.mode = r.kind == RequirementKind::CannotPlay   ? HomeAway::Both
                 : r.kind == RequirementKind::NoHomeGame ? HomeAway::Home
                                                         : HomeAway::Away;
        c.teamIds = one;
        c.slotIds = chosen;
        break;
    case RequirementKind::HomeGamesAtMost:
        c.type = ConstraintType::CA1;
        c.mode = HomeAway::Home;
        c.max = r.count;
        c.teamIds = one;
        c.slotIds = chosen;
        break;
    case RequirementKind::HomeGamesAtLeast:
        c.type = ConstraintType::CA1;
        c.mode = HomeAway::Home;
        c.min = r.count;
        // max is the number of chosen weeks, so only the lower bound binds; kindOf recognises
        // AtLeast by max equal to the slot count.
        c.max = int(chosen.size());
        c.teamIds = one;
        c.slotIds = chosen;
        break;
    case RequirementKind::SharedGround:
        // At most one home game of the two in each week: against anyone, each other
        // included.
        c.type = ConstraintType::CA4;
        c.mode = HomeAway::Home;
        c.scope = Scope::Every;
        c.max = 1;
        // Sorted, so reading it back puts the lower id in r.team whichever team the organiser
        // named first.
        c.teamIds = sortedOnce({r.team, r.other});
        c.teamIds2 = everyId(teams);
        // No weeks named means the two share the ground every week.
        c.slotIds = chosen.empty() ? everyId(weeks) : chosen;
        break;
    case RequirementKind::FixedGame:
        c.type = ConstraintType::GA1;
        // Team plays other at home. Without homeFixed the reversed meeting also counts, and min 1
        // with max 2 asks for at least one of the two in the chosen week.
        c.meetings.push_back({r.team, r.other});
        if (!r.homeFixed)
            c.meetings.push_back({r.other, r.team});
        c.min = 1;
        c.max = int(c.meetings.size());
        c.slotIds = chosen;
        break;
    case RequirementKind::NotOnWeeks:
        c.type = ConstraintType::GA1;
        // Both orientations with min and max left as constructed; kindOf reads this form back as
        // NotOnWeeks only when both are 0.
        c.meetings = {{r.team, r.other}, {r.other, r.team}};
        c.slotIds = chosen;
        break;
    case RequirementKind::HomeInARow:
    case RequirementKind::AwayInARow:
        // A window of N + 1 of a team's own games holds at most N home (away) games. In a
        // compact schedule a team's games are the weeks themselves, and the file says
        // SLOTS as the research instances do.
        c.type = ConstraintType::CA3;
        c.mode = r.kind == RequirementKind::HomeInARow ? HomeAway::Home : HomeAway::Away;
        c.unit = compact ? WindowUnit::Slots : WindowUnit::Games;
        // E.g. count 3 gives window 4 and max 3: no four games in a row may all be home, so a run
        // stops at 3.
        c.window = r.count + 1;
        c.max = r.count;
        c.teamIds = everyId(teams);
        c.teamIds2 = everyId(teams);
        break;
    case RequirementKind::BreaksPerTeam:
    case RequirementKind::BreaksInTotal:
        // BR1 limits each team's breaks and BR2 the sum over all teams, both taken over all teams
        // and weeks.
        c.type = r.kind == RequirementKind::BreaksPerTeam ? ConstraintType::BR1
                                                          : ConstraintType::BR2;
        c.mode = HomeAway::Both;
        c.max = r.count;
        c.teamIds = everyId(teams);
        c.slotIds = everyId(weeks);
        break;
    case RequirementKind::MeetingsApart:
        // Weeks 3 and 8 are 5 weeks apart, with 4 weeks between them: SE1 counts those.
        c.type = ConstraintType::SE1;
        // kindOf adds 1 back to min to recover count.
        c.min = r.count - 1;
        c.teamIds = everyId(teams);
        break;
    case RequirementKind::RankingBalance:
        c.type = ConstraintType::FA2;
        c.mode = HomeAway::Home;
        c.max = r.count;
        c.teamIds = everyId(teams);
        c.slotIds = everyId(weeks);
        break;
    case RequirementKind::AsInFile:
        // The file's constraint as it stands, except that hard follows Must. A Must keeps the
        // file's penalty only if the file already made it hard, else 1; a Prefer takes the
        // organiser's weight.
        c = r.constraint;
        c.hard = r.must;
        c.penalty = r.must ? (r.constraint.hard ? r.constraint.penalty : 1) : r.weight;
        break;
    }
    return c;
}

// The kind a constraint states exactly as constraintOf writes it, its fields filled in
// `into`; false when it states none.
bool kindOf(const Constraint &c, const Requirements &instance, LeagueRequirement &into)
{
    // into is left untouched on any false return; it is written only at the end.
    const int teams = instance.teamCount();
    const int weeks = instance.slotCount();
    LeagueRequirement r;
    switch (c.type) {
    case ConstraintType::CA1:
        // Only one team and at least one week fit the CA1 kinds that constraintOf writes.
        if (c.teamIds.size() != 1 || c.slotIds.empty())
            return false;
        r.team = c.teamIds.front();
        r.weeks = c.slotIds;
        // Bounds of 0 and 0 mean no game of the given mode, which picks one of the three exclusion
        // kinds.
        if (c.min == 0 && c.max == 0) {
            r.kind = c.mode == HomeAway::Both   ? RequirementKind::CannotPlay
                     : c.mode == HomeAway::Home ? RequirementKind::NoHomeGame
                                                : RequirementKind::NoAwayGame;
        } else if (c.mode != HomeAway::Home) {
            // Non-zero bounds are written by constraintOf only for home games.
            return false;
        } else if (c.min == 0) {
            r.kind = RequirementKind::HomeGamesAtMost;
            r.count = c.max;
        } else if (c.max == int(c.slotIds.size())) {
            r.kind = RequirementKind::HomeGamesAtLeast;
            r.count = c.min;
        } else {
            return false;
        }
        break;
    case ConstraintType::CA4:
        // Every field must match constraintOf's SharedGround form: two teams, all teams as
        // opponents, home mode, Every scope, bounds 0 and 1.
        if (c.teamIds.size() != 2 || !holdsAll(c.teamIds2, teams) || c.mode != HomeAway::Home
            || c.scope != Scope::Every || c.min != 0 || c.max != 1 || c.slotIds.empty())
            return false;
        r.kind = RequirementKind::SharedGround;
        r.team = c.teamIds[0];
        r.other = c.teamIds[1];
        // A list of every week is stored as an empty list, which constraintOf expands back to
        // every week.
        if (!holdsAll(c.slotIds, weeks))
            r.weeks = c.slotIds;
        break;
    case ConstraintType::GA1: {
        if (c.slotIds.empty() || c.meetings.empty())
            return false;
        const Meeting &first = c.meetings.front();
        // True only for exactly two meetings, the second the first reversed.
        const bool eitherHome = c.meetings.size() == 2 && c.meetings[1].home == first.away
                                && c.meetings[1].away == first.home;
        r.team = first.home;
        r.other = first.away;
        r.weeks = c.slotIds;
        // Bounds 0 and 0 over both orientations are NotOnWeeks, with any number of weeks.
        if (c.min == 0 && c.max == 0 && eitherHome) {
            r.kind = RequirementKind::NotOnWeeks;
        } else if (c.min == 1 && c.max == int(c.meetings.size()) && c.slotIds.size() == 1
                   && (c.meetings.size() == 1 || eitherHome)) {
            // A single meeting means the home side was fixed, as constraintOf writes only then.
            r.kind = RequirementKind::FixedGame;
            r.homeFixed = c.meetings.size() == 1;
        } else {
            return false;
        }
        break;
    }
    case ConstraintType::CA3:
        // A Slots window is accepted only for a compact instance, the only case where constraintOf
        // writes Slots; a window not equal to max + 1 is no kind.
        if (!holdsAll(c.teamIds, teams) || !holdsAll(c.teamIds2, teams) || c.min != 0 || c.max < 1
            || c.window != c.max + 1 || c.mode == HomeAway::Both
            || (c.unit == WindowUnit::Slots && !instance.compact))
            return false;
        r.kind = c.mode == HomeAway::Home ? RequirementKind::HomeInARow
                                          : RequirementKind::AwayInARow;
        r.count = c.max;
        break;
    case ConstraintType::BR1:
    case ConstraintType::BR2:
        // Mode is checked only for BR1, since constraintOf writes Both for both types.
        if (!holdsAll(c.teamIds, teams) || !holdsAll(c.slotIds, weeks)
            || (c.type == ConstraintType::BR1 && c.mode != HomeAway::Both))
            return false;
        r.kind = c.type == ConstraintType::BR1 ? RequirementKind::BreaksPerTeam
                                               : RequirementKind::BreaksInTotal;
        r.count = c.max;
        break;
    case ConstraintType::SE1:
        if (!holdsAll(c.teamIds, teams))
            return false;
        r.kind = RequirementKind::MeetingsApart;
        // Inverse of constraintOf's count - 1: min 4 reads back as count 5.
        r.count = c.min + 1;
        break;
    case ConstraintType::FA2:
        if (!holdsAll(c.teamIds, teams) || !holdsAll(c.slotIds, weeks) || c.max < 1)
            return false;
        r.kind = RequirementKind::RankingBalance;
        r.count = c.max;
        break;
    default: return false;
    }
    into = r;
    return true;
}

// Each category's constraints together, in the list's order within it: a file holds one
// element per category, and readers (the official validator among them) read only the
// first, so the constraints' numbers are their places in that order.
void groupByClass(LeagueInstance &instance)
{
    // Each index in order moves its constraint and its origin entry together, so origin stays
    // parallel with constraints after the reorder.
    const std::vector<int> order = constraintClassOrder(instance.requirements);
    std::vector<Constraint> &constraints = instance.requirements.constraints;
    std::vector<Constraint> sorted;
    std::vector<int> origin;
    sorted.reserve(order.size());
    origin.reserve(order.size());
    for (const int k : order) {
        sorted.push_back(std::move(constraints[size_t(k)]));
        // Numbers are one-based positions in the new order.
        sorted.back().number = int(sorted.size());
        origin.push_back(instance.origin[size_t(k)]);
    }
    // The moved-from originals are dropped by replacing the whole vector.
    constraints = std::move(sorted);
    instance.origin = std::move(origin);
}

} // namespace

// How a season of these sizes holds round robins; compact is false whenever it cannot hold one.
RequirementShape requirementShape(int teams, int weeks)
{
    RequirementShape shape;
    shape.teams = teams;
    shape.weeks = weeks;
    if (teams < 2 || weeks < 1) {
        shape.compact = false;
        return shape;
    }
    // An even league needs teams - 1 rounds per round robin, an odd one teams rounds since one
    // team sits out each round: 6 teams need 5 and 5 teams need 5.
    const int perRoundRobin = teams % 2 == 0 ? teams - 1 : teams;
    // At most two round robins: 6 teams in 12 weeks gives min(2, 12 / 5) = 2, 10 rounds and 2
    // spare weeks.
    shape.roundRobins = std::min(2, weeks / perRoundRobin);
    if (shape.roundRobins == 0) {
        shape.compact = false;
        return shape;
    }
    shape.rounds = shape.roundRobins * perRoundRobin;
    shape.spareWeeks = weeks - shape.rounds;
    // Compact only when every week is a round and the team count is even, so every team plays
    // every week.
    shape.compact = shape.spareWeeks == 0 && teams % 2 == 0;
    return shape;
}

std::optional<LeagueInstance> toInstance(const LeagueRequirements &requirements,
                                         const std::vector<QString> &teamNames,
                                         const std::vector<QString> &weekNames, QString *why)
{
    // Writes the reason only when the caller asked for it, and always returns no instance.
    const auto refuse = [why](const QString &text) -> std::optional<LeagueInstance> {
        if (why)
            *why = text;
        return std::nullopt;
    };
    const int teams = int(teamNames.size());
    const int weeks = int(weekNames.size());
    // The limits come from RobinxFile, the largest league the file form takes.
    if (teams < 2)
        return refuse(QStringLiteral("A league needs at least 2 teams."));
    if (teams > RobinxFile::kMaxTeams)
        return refuse(QStringLiteral("A league of more than %1 teams is more than the engine "
                                     "takes.")
                          .arg(RobinxFile::kMaxTeams));
    if (weeks > RobinxFile::kMaxSlots)
        return refuse(QStringLiteral("A league of more than %1 weeks is more than the engine "
                                     "takes.")
                          .arg(RobinxFile::kMaxSlots));
    const RequirementShape shape = requirementShape(teams, weeks);
    // E.g. 8 teams in 6 weeks: a round robin needs 7 weeks, so none fits.
    if (shape.roundRobins == 0) {
        const int needed = teams % 2 == 0 ? teams - 1 : teams;
        return refuse(QStringLiteral("%1 cannot hold a round robin of %2 teams: it needs %3 "
                                     "weeks.")
                          .arg(plural(weeks, QStringLiteral("week"), QStringLiteral("weeks")))
                          .arg(teams)
                          .arg(needed));
    }

    LeagueInstance result;
    Requirements &instance = result.requirements;
    instance.teamNames = teamNames;
    instance.slotNames = weekNames;
    instance.roundRobins = shape.roundRobins;
    instance.compact = shape.compact;
    instance.phased = false;
    for (size_t i = 0; i < requirements.size(); ++i) {
        const LeagueRequirement &r = requirements[i];
        // The first requirement with a problem stops the conversion; its number is one-based and
        // its description is quoted.
        if (const QString problem = problemOf(r, teams, weeks); !problem.isEmpty()) {
            return refuse(QStringLiteral("Requirement %1 (\"%2\"): %3.")
                              .arg(i + 1)
                              .arg(describeRequirement(r, teamNames, weekNames), problem));
        }
        Constraint c = constraintOf(r, teams, weeks, shape.compact);
        // Constraints made here have no place in any file.
        c.line = 0;
        instance.constraints.push_back(std::move(c));
        // origin[k] is the requirement that constraint k came from, before and after the reorder.
        result.origin.push_back(int(i));
    }
    // Must come last: it reorders constraints and origin together and sets their numbers.
    groupByClass(result);
    return result;
}

// Yields one requirement per constraint, in the constraints' order.
LeagueRequirements fromInstance(const Requirements &requirements)
{
    LeagueRequirements result;
    result.reserve(requirements.constraints.size());
    for (const Constraint &c : requirements.constraints) {
        // A kind carries Must as weight 1 and Prefer as its weight: any other weight is
        // kept only by the constraint as it stands.
        const bool plainWeight = c.hard ? c.penalty == 1 : c.penalty >= 1;
        LeagueRequirement r;
        // A kind that the league would refuse (two meetings further apart than the
        // season is long, as research instances ask for) stays a constraint as read.
        if (plainWeight && kindOf(c, requirements, r)
            && problemOf(r, requirements.teamCount(), requirements.slotCount()).isEmpty()) {
            r.must = c.hard;
            // A Must gets the normal weight; a Prefer takes its penalty as weight.
            r.weight = c.hard ? kWeightNormal : c.penalty;
        } else {
            r = {};
            r.kind = RequirementKind::AsInFile;
            r.must = c.hard;
            r.weight = c.hard ? kWeightNormal : c.penalty;
            r.constraint = c;
            // Where it stood in its file says nothing about the league.
            r.constraint.line = 0;
            r.constraint.number = 0;
        }
        result.push_back(std::move(r));
    }
    return result;
}

QString describeRequirement(const LeagueRequirement &r, const std::vector<QString> &teamNames,
                            const std::vector<QString> &weekNames)
{
    // words refers to teamNames and weekNames, which stay alive for the whole call.
    const Words words(teamNames, weekNames);
    const QString team = words.team(r.team);
    const QString other = words.team(r.other);
    const QString weeks = words.weeks(r.weeks);
    switch (r.kind) {
    case RequirementKind::CannotPlay:
        return QStringLiteral("%1 cannot play on %2").arg(team, weeks);
    case RequirementKind::NoHomeGame:
        return QStringLiteral("%1 cannot play at home on %2").arg(team, weeks);
    case RequirementKind::NoAwayGame:
        return QStringLiteral("%1 cannot play away on %2").arg(team, weeks);
    case RequirementKind::HomeGamesAtMost:
        return QStringLiteral("%1 plays at most %2 in %3").arg(team, homeGames(r.count), weeks);
    case RequirementKind::HomeGamesAtLeast:
        return QStringLiteral("%1 plays at least %2 in %3").arg(team, homeGames(r.count), weeks);
    case RequirementKind::SharedGround:
        return r.weeks.empty()
                   ? QStringLiteral("%1 and %2 share a ground").arg(team, other)
                   : QStringLiteral("%1 and %2 share a ground on %3").arg(team, other, weeks);
    case RequirementKind::FixedGame:
        return QStringLiteral("%1 plays %2%3 on %4")
            .arg(team, other, r.homeFixed ? QStringLiteral(" at home") : QString(), weeks);
    case RequirementKind::NotOnWeeks:
        return QStringLiteral("%1 does not play %2 on %3").arg(team, other, weeks);
    case RequirementKind::HomeInARow:
        return QStringLiteral("No team plays more than %1 in a row").arg(homeGames(r.count));
    case RequirementKind::AwayInARow:
        return QStringLiteral("No team plays more than %1 in a row")
            .arg(plural(r.count, QStringLiteral("away game"), QStringLiteral("away games")));
    case RequirementKind::BreaksPerTeam:
        return QStringLiteral("At most %1 per team")
            .arg(plural(r.count, QStringLiteral("break"), QStringLiteral("breaks")));
    case RequirementKind::BreaksInTotal:
        return QStringLiteral("At most %1 in total")
            .arg(plural(r.count, QStringLiteral("break"), QStringLiteral("breaks")));
    case RequirementKind::MeetingsApart:
        return QStringLiteral("The two meetings of a pair at least %1 apart")
            .arg(plural(r.count, QStringLiteral("week"), QStringLiteral("weeks")));
    case RequirementKind::RankingBalance:
        return QStringLiteral("Every team within %1 of every other at every week")
            .arg(homeGames(r.count));
    case RequirementKind::AsInFile: {
        // The constraint's own text, with every id it names given a name.
        const Constraint &c = r.constraint;
        // The name lists are extended to cover the highest id named, so every id gets a name,
        // falling back to "Team N" or "week N".
        int teamsNamed = int(teamNames.size());
        int weeksNamed = int(weekNames.size());
        for (const std::vector<int> *ids : {&c.teamIds, &c.teamIds2})
            for (const int id : *ids)
                teamsNamed = std::max(teamsNamed, id + 1);
        for (const Meeting &m : c.meetings)
            teamsNamed = std::max({teamsNamed, m.home + 1, m.away + 1});
        for (const int id : c.slotIds)
            weeksNamed = std::max(weeksNamed, id + 1);
        for (const SlotPair &p : c.slotPairs)
            weeksNamed = std::max({weeksNamed, p.first + 1, p.second + 1});
        const auto negative = [](const std::vector<int> &ids) {
            return std::any_of(ids.begin(), ids.end(), [](int id) { return id < 0; });
        };
        // A negative id has no name to give, so such a constraint gets the fixed text.
        bool valid = !negative(c.teamIds) && !negative(c.teamIds2) && !negative(c.slotIds);
        for (const Meeting &m : c.meetings)
            valid = valid && m.home >= 0 && m.away >= 0;
        for (const SlotPair &p : c.slotPairs)
            valid = valid && p.first >= 0 && p.second >= 0;
        if (!valid)
            return QStringLiteral("A requirement that names a team or week the league does not "
                                  "have");
        // A one-constraint instance, so the constraint is index 0 for describeConstraint.
        Requirements named;
        for (int id = 0; id < teamsNamed; ++id)
            named.teamNames.push_back(words.team(id));
        for (int id = 0; id < weeksNamed; ++id)
            named.slotNames.push_back(words.week(id));
        named.constraints.push_back(c);
        return describeConstraint(named, 0);
    }
    }
    // Reached only for a kind value no case handles.
    return {};
}

std::vector<qint64> requirementDeviations(const LeagueInstance &instance, int count,
                                          const Schedule &schedule)
{
    // One total per requirement, zero for requirements with no constraint or no deviation.
    std::vector<qint64> deviations(size_t(std::max(count, 0)), 0);
    const Requirements &r = instance.requirements;
    const ScheduleEvaluator evaluator(r);
    ScheduleTable table(r.teamCount(), r.slotCount());
    table.assign(schedule);
    // Bounded by both sizes, so constraints without an origin entry are skipped.
    for (size_t k = 0; k < r.constraints.size() && k < instance.origin.size(); ++k) {
        const int owner = instance.origin[k];
        // Owners outside the requirement count are skipped; each owner's deviations are summed.
        if (owner >= 0 && owner < count)
            deviations[size_t(owner)] += evaluator.deviation(int(k), table);
    }
    return deviations;
}

std::vector<QString> requirementWarnings(const LeagueRequirements &requirements,
                                         const RequirementShape &shape,
                                         const std::vector<QString> &teamNames,
                                         const std::vector<QString> &weekNames)
{
    std::vector<QString> warnings;
    const Words words(teamNames, weekNames);
    // Without a round robin no other check means anything, so only this warning is returned.
    if (shape.teams >= 2 && shape.roundRobins == 0) {
        const int needed = shape.teams % 2 == 0 ? shape.teams - 1 : shape.teams;
        warnings.push_back(
            QStringLiteral("%1 cannot hold a round robin of %2 teams: it needs %3 weeks.")
                .arg(plural(shape.weeks, QStringLiteral("week"), QStringLiteral("weeks")))
                .arg(shape.teams)
                .arg(needed));
        return warnings;
    }
    const auto inLeague = [&shape](int team) { return team >= 0 && team < shape.teams; };

    // The Musts on single teams and weeks, gathered: (team, week) sets.
    std::set<std::pair<int, int>> cannotPlay;
    std::set<std::pair<int, int>> noHome;
    std::set<std::pair<int, int>> noAway;
    std::map<int, std::set<int>> restWeeks;
    // The lower team first, so a pair is the same entry whichever order the requirement names them
    // in.
    std::set<std::tuple<int, int, int>> notOn; // (lower team, higher team, week)
    for (const LeagueRequirement &r : requirements) {
        // Only Musts on teams in the league are gathered; r.other of NotOnWeeks is not
        // range-checked here.
        if (!r.must || !inLeague(r.team))
            continue;
        for (const int week : r.weeks) {
            if (r.kind == RequirementKind::CannotPlay) {
                cannotPlay.insert({r.team, week});
                restWeeks[r.team].insert(week);
            } else if (r.kind == RequirementKind::NoHomeGame) {
                noHome.insert({r.team, week});
            } else if (r.kind == RequirementKind::NoAwayGame) {
                noAway.insert({r.team, week});
            } else if (r.kind == RequirementKind::NotOnWeeks) {
                notOn.insert({std::min(r.team, r.other), std::max(r.team, r.other), week});
            }
        }
    }

    // A team rests as many weeks as the season has beyond its own games.
    const int free = shape.weeks - shape.roundRobins * (shape.teams - 1);
    for (const auto &[team, weeks] : restWeeks) {
        // Warns only when a team is barred from more weeks than it has free.
        if (int(weeks.size()) <= free)
            continue;
        const QString asked = plural(int(weeks.size()), QStringLiteral("week"),
                                     QStringLiteral("weeks"));
        warnings.push_back(
            free == 0 ? QStringLiteral("%1 cannot play on %2, but every team plays every week: "
                                       "add spare weeks.")
                            .arg(words.team(team), asked)
                      : QStringLiteral("%1 cannot play on %2, but each team has only %3 "
                                       "without a game.")
                            .arg(words.team(team), asked,
                                 plural(free, QStringLiteral("week"), QStringLiteral("weeks"))));
    }

    std::map<std::pair<int, int>, int> fixedPerPair;
    std::map<std::pair<int, int>, int> gamesPerTeamWeek;
    for (const LeagueRequirement &r : requirements) {
        if (!r.must)
            continue;
        // With one round robin a pair never meets twice, so a gap between meetings cannot apply.
        if (r.kind == RequirementKind::MeetingsApart && shape.roundRobins == 1) {
            warnings.push_back(QStringLiteral("Each pair meets once, so \"%1\" asks nothing.")
                                   .arg(describeRequirement(r, teamNames, weekNames)));
        }
        // Only single-week fixed games between two distinct teams in the league are checked for
        // clashes.
        if (r.kind != RequirementKind::FixedGame || r.weeks.size() != 1 || !inLeague(r.team)
            || !inLeague(r.other) || r.team == r.other)
            continue;
        const int week = r.weeks.front();
        const QString game = describeRequirement(r, teamNames, weekNames);
        for (const int team : {r.team, r.other}) {
            if (cannotPlay.count({team, week}))
                warnings.push_back(
                    QStringLiteral("%1, but %2 cannot play then.").arg(game, words.team(team)));
            // Warns once when a team reaches two fixed games in a week; a third adds no warning.
            if (++gamesPerTeamWeek[{team, week}] == 2)
                warnings.push_back(QStringLiteral("%1 is fixed to two games on %2.")
                                       .arg(words.team(team), words.weeks({week})));
        }
        // Home and away clashes are checked only when home is fixed, since otherwise either side
        // may host.
        if (r.homeFixed && noHome.count({r.team, week}))
            warnings.push_back(QStringLiteral("%1, but %2 cannot play at home then.")
                                   .arg(game, words.team(r.team)));
        if (r.homeFixed && noAway.count({r.other, week}))
            warnings.push_back(
                QStringLiteral("%1, but %2 cannot play away then.").arg(game, words.team(r.other)));
        const std::pair pair{std::min(r.team, r.other), std::max(r.team, r.other)};
        if (notOn.count({pair.first, pair.second, week}))
            warnings.push_back(QStringLiteral("%1, but another requirement says they do not "
                                              "meet then.")
                                   .arg(game));
        // Counts fixed weeks per pair and warns once, on the first beyond the pair's meetings:
        // with one round robin, the second fixed week for a pair.
        if (++fixedPerPair[pair] == shape.roundRobins + 1)
            warnings.push_back(QStringLiteral("%1 and %2 meet %3 but are fixed to more weeks.")
                                   .arg(words.team(r.team), words.team(r.other),
                                        shape.roundRobins == 1 ? QStringLiteral("once")
                                                               : QStringLiteral("twice")));
    }
    return warnings;
}

} // namespace rotamond
