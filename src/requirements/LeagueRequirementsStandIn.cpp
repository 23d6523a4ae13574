// A plain stand-in for the organiser's requirements until their own implementation is
// merged: the window is built and tested against it. Drop this file then.

#include "requirements/LeagueRequirements.h"

#include <QStringList>

#include <algorithm>
#include <numeric>

namespace rotamond {
namespace {

// Returns 0..count-1, the full team or week list for the kinds about every team or week. A
// negative count is clamped to 0, giving an empty list. E.g. count 4 gives {0, 1, 2, 3}.
std::vector<int> allIds(int count)
{
    std::vector<int> ids(size_t(std::max(0, count)));
    std::iota(ids.begin(), ids.end(), 0);
    return ids;
}

// Falls back to the 1-based number when the index is out of range or its name is empty. So an
// unnamed team 0 reads "1", and index -1 (no second team) reads "0".
QString nameOf(const std::vector<QString> &names, int index)
{
    if (index >= 0 && size_t(index) < names.size() && !names[size_t(index)].isEmpty())
        return names[size_t(index)];
    return QString::number(index + 1);
}

// Folds each run of three or more consecutive weeks into "A to B" and lists shorter runs one by
// one. Weeks {2, 3, 4, 7, 8} in an undated league read "3 to 5, 7, 8". An empty list gives an
// empty string. Runs are only found in sorted input.
QString weeksText(const std::vector<int> &weeks, const std::vector<QString> &names)
{
    QStringList parts;
    for (size_t i = 0; i < weeks.size();) {
        size_t j = i;
        // Moves j to the last week of the run that starts at i.
        while (j + 1 < weeks.size() && weeks[j + 1] == weeks[j] + 1)
            ++j;
        // A run needs at least three weeks (j - i >= 2) to become a range; two neighbours stay as
        // two names.
        if (j >= i + 2)
            parts
                << QStringLiteral("%1 to %2").arg(nameOf(names, weeks[i]), nameOf(names, weeks[j]));
        else
            for (size_t k = i; k <= j; ++k)
                parts << nameOf(names, weeks[k]);
        // Continues after the whole run, so each week is written once.
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

// One round robin takes n - 1 rounds for an even n and n rounds for an odd n, where one team rests
// each round. It fits two round robins when the weeks hold them, else one, else none. E.g. 6 teams
// over 12 weeks: perRound 5, two need 10, so roundRobins 2, rounds 10, spareWeeks 2, not compact.
// Fewer than 2 teams leave every count 0.
RequirementShape requirementShape(int teams, int weeks)
{
    RequirementShape shape;
    shape.teams = teams;
    shape.weeks = weeks;
    if (teams < 2)
        return shape;
    const int perRound = teams % 2 == 0 ? teams - 1 : teams;
    shape.roundRobins = weeks >= 2 * perRound ? 2 : weeks >= perRound ? 1 : 0;
    shape.rounds = shape.roundRobins * perRound;
    // Spare weeks are counted only when a round robin fits; otherwise they stay 0.
    shape.spareWeeks = shape.roundRobins ? weeks - shape.rounds : 0;
    // Compact only when no team ever rests: an even team count and no spare week, e.g. 6 teams
    // over exactly 10 weeks.
    shape.compact = shape.roundRobins && shape.spareWeeks == 0 && teams % 2 == 0;
    return shape;
}

// Turns each requirement into exactly one constraint, in list order, so origin[k] is k. The first
// requirement that does not fit aborts the whole conversion with its 1-based number in the
// message, and no partial instance is returned. `why` may be null.
std::optional<LeagueInstance> toInstance(const LeagueRequirements &requirements,
                                         const std::vector<QString> &teamNames,
                                         const std::vector<QString> &weekNames, QString *why)
{
    const int teams = int(teamNames.size());
    const int weeks = int(weekNames.size());
    const RequirementShape shape = requirementShape(teams, weeks);
    const auto fail = [&](const QString &text) {
        if (why)
            *why = text;
        return std::nullopt;
    };
    // Checked before any requirement: without a round robin there is no instance to build.
    if (shape.roundRobins == 0)
        return fail(QStringLiteral("%1 weeks do not hold a round robin of %2 teams.")
                        .arg(weeks)
                        .arg(teams));
    LeagueInstance instance;
    Requirements &r = instance.requirements;
    r.teamNames = teamNames;
    r.slotNames = weekNames;
    r.roundRobins = shape.roundRobins;
    r.compact = shape.compact;
    const std::vector<int> everyTeam = allIds(teams);
    const std::vector<int> everyWeek = allIds(weeks);
    for (size_t i = 0; i < requirements.size(); ++i) {
        const LeagueRequirement &q = requirements[i];
        const auto teamOk = [&](int t) { return t >= 0 && t < teams; };
        for (int w : q.weeks)
            if (w < 0 || w >= weeks)
                return fail(QStringLiteral("Requirement %1 names a week the league does not have.")
                                .arg(i + 1));
        Constraint c;
        c.hard = q.must;
        // A Must always weighs 1. A Prefer's weight is raised to at least 1, so a zero or negative
        // weight still counts.
        c.penalty = q.must ? 1 : std::max(1, q.weight);
        // The listed weeks are the default slot set; the kinds about every week replace it below.
        c.slotIds = q.weeks;
        // Relies on the declaration order of RequirementKind: every kind up to NotOnWeeks names a
        // team, and none after it does. Reordering the enum changes this test.
        const bool needsTeam = q.kind <= RequirementKind::NotOnWeeks;
        const bool needsOther = q.kind == RequirementKind::SharedGround
                                || q.kind == RequirementKind::FixedGame
                                || q.kind == RequirementKind::NotOnWeeks;
        if (needsTeam && !teamOk(q.team))
            return fail(
                QStringLiteral("Requirement %1 names a team the league does not have.").arg(i + 1));
        // The two-team kinds also reject a second team equal to the first.
        if (needsOther && (!teamOk(q.other) || q.other == q.team))
            return fail(QStringLiteral("Requirement %1 needs two different teams.").arg(i + 1));
        if (q.count < 0)
            return fail(QStringLiteral("Requirement %1 has a negative number.").arg(i + 1));
        switch (q.kind) {
        case RequirementKind::CannotPlay:
        case RequirementKind::NoHomeGame:
        case RequirementKind::NoAwayGame:
            c.type = ConstraintType::CA1;
            c.mode = q.kind == RequirementKind::CannotPlay   ? HomeAway::Both
                     : q.kind == RequirementKind::NoHomeGame ? HomeAway::Home
                                                             : HomeAway::Away;
            c.teamIds = {q.team};
            break;
        case RequirementKind::HomeGamesAtMost:
        case RequirementKind::HomeGamesAtLeast:
            c.type = ConstraintType::CA1;
            c.mode = HomeAway::Home;
            c.teamIds = {q.team};
            // At most gives 0..count. At least gives count up to the number of listed weeks, the
            // most home games those weeks can hold. E.g. at least 2 in weeks {3, 4, 5} gives min
            // 2, max 3.
            c.min = q.kind == RequirementKind::HomeGamesAtLeast ? q.count : 0;
            c.max = q.kind == RequirementKind::HomeGamesAtLeast ? int(q.weeks.size()) : q.count;
            break;
        case RequirementKind::SharedGround:
            c.type = ConstraintType::CA4;
            c.mode = HomeAway::Home;
            c.scope = Scope::Every;
            // The pair is sorted because id lists must be sorted. It is counted per slot (Every)
            // with at most 1 home game of the two. The slot set is every week, replacing the
            // listed weeks.
            c.teamIds = {std::min(q.team, q.other), std::max(q.team, q.other)};
            c.teamIds2 = everyTeam;
            c.slotIds = everyWeek;
            c.max = 1;
            break;
        case RequirementKind::FixedGame:
        case RequirementKind::NotOnWeeks:
            c.type = ConstraintType::GA1;
            // With homeFixed only the game with `team` at home counts; otherwise either way round
            // counts. FixedGame asks for at least 1 of these meetings in the weeks, NotOnWeeks for
            // none.
            c.meetings = {{q.team, q.other}};
            if (!(q.kind == RequirementKind::FixedGame && q.homeFixed))
                c.meetings.push_back({q.other, q.team});
            c.min = q.kind == RequirementKind::FixedGame ? 1 : 0;
            c.max = q.kind == RequirementKind::FixedGame ? int(c.meetings.size()) : 0;
            break;
        case RequirementKind::HomeInARow:
        case RequirementKind::AwayInARow:
            c.type = ConstraintType::CA3;
            c.mode = q.kind == RequirementKind::HomeInARow ? HomeAway::Home : HomeAway::Away;
            c.teamIds = everyTeam;
            c.teamIds2 = everyTeam;
            // A window of count + 1 games with at most count home (or away) games forbids count +
            // 1 in a row: count 2 gives windows of 3 with at most 2. A compact league counts
            // slots, since every team plays every slot; otherwise each team's own games.
            c.window = q.count + 1;
            c.unit = shape.compact ? WindowUnit::Slots : WindowUnit::Games;
            c.max = q.count;
            break;
        case RequirementKind::BreaksPerTeam:
            c.type = ConstraintType::BR1;
            c.teamIds = everyTeam;
            c.slotIds = everyWeek;
            c.max = q.count;
            break;
        case RequirementKind::BreaksInTotal:
            c.type = ConstraintType::BR2;
            c.teamIds = everyTeam;
            c.slotIds = everyWeek;
            c.max = q.count;
            break;
        case RequirementKind::MeetingsApart:
            c.type = ConstraintType::SE1;
            c.teamIds = everyTeam;
            c.min = q.count;
            break;
        case RequirementKind::RankingBalance:
            c.type = ConstraintType::FA2;
            c.mode = HomeAway::Home;
            c.teamIds = everyTeam;
            c.slotIds = everyWeek;
            c.max = q.count;
            break;
        case RequirementKind::AsInFile:
            // The file's constraint is copied whole, and only hard and penalty follow the
            // requirement. A Must keeps the file's penalty (at least 1) instead of 1.
            c = q.constraint;
            c.hard = q.must;
            c.penalty = q.must ? std::max(1, q.constraint.penalty) : std::max(1, q.weight);
            break;
        }
        // Numbered 1-based in push order, so constraint K is constraints[K - 1].
        c.number = int(r.constraints.size()) + 1;
        r.constraints.push_back(c);
        instance.origin.push_back(int(i));
    }
    return instance;
}

// No constraint is recognised as a kind: each one becomes AsInFile. Its penalty becomes the
// weight, raised to 1 when it is 0.
LeagueRequirements fromInstance(const Requirements &requirements)
{
    LeagueRequirements list;
    for (const Constraint &c : requirements.constraints) {
        LeagueRequirement q;
        q.kind = RequirementKind::AsInFile;
        q.must = c.hard;
        q.weight = std::max(1, c.penalty);
        q.constraint = c;
        list.push_back(q);
    }
    return list;
}

// Team and week texts are built for every kind, even the kinds about every team, whose strings do
// not use them. The SharedGround text names no weeks.
QString describeRequirement(const LeagueRequirement &q, const std::vector<QString> &teamNames,
                            const std::vector<QString> &weekNames)
{
    const QString team = nameOf(teamNames, q.team);
    const QString other = nameOf(teamNames, q.other);
    const QString weeks = weeksText(q.weeks, weekNames);
    switch (q.kind) {
    case RequirementKind::CannotPlay:
        return QStringLiteral("%1 cannot play on %2").arg(team, weeks);
    case RequirementKind::NoHomeGame:
        return QStringLiteral("%1 cannot play at home on %2").arg(team, weeks);
    case RequirementKind::NoAwayGame:
        return QStringLiteral("%1 cannot play away on %2").arg(team, weeks);
    case RequirementKind::HomeGamesAtMost:
        return QStringLiteral("%1 plays at most %2 home games in %3")
            .arg(team)
            .arg(q.count)
            .arg(weeks);
    case RequirementKind::HomeGamesAtLeast:
        return QStringLiteral("%1 plays at least %2 home games in %3")
            .arg(team)
            .arg(q.count)
            .arg(weeks);
    case RequirementKind::SharedGround:
        return QStringLiteral("%1 and %2 share a ground").arg(team, other);
    case RequirementKind::FixedGame:
        return q.homeFixed ? QStringLiteral("%1 plays %2 at home on %3").arg(team, other, weeks)
                           : QStringLiteral("%1 plays %2 on %3").arg(team, other, weeks);
    case RequirementKind::NotOnWeeks:
        return QStringLiteral("%1 does not play %2 on %3").arg(team, other, weeks);
    case RequirementKind::HomeInARow:
        return QStringLiteral("No team plays more than %1 home games in a row").arg(q.count);
    case RequirementKind::AwayInARow:
        return QStringLiteral("No team plays more than %1 away games in a row").arg(q.count);
    case RequirementKind::BreaksPerTeam:
        return QStringLiteral("At most %1 breaks per team").arg(q.count);
    case RequirementKind::BreaksInTotal:
        return QStringLiteral("At most %1 breaks in total").arg(q.count);
    case RequirementKind::MeetingsApart:
        return QStringLiteral("The two meetings of a pair at least %1 weeks apart").arg(q.count);
    case RequirementKind::RankingBalance:
        return QStringLiteral("Every team within %1 home games of every other at every week")
            .arg(q.count);
    // A constraint read from a file is described only by its type, e.g. "CA3 constraint from a
    // file".
    case RequirementKind::AsInFile:
        return QStringLiteral("%1 constraint from a file")
            .arg(constraintTypeName(q.constraint.type));
    }
    // Reached only by a value outside the enum.
    return {};
}

// Counts only Must CannotPlay requirements whose team is in range. Each team's weeks are merged
// across its requirements and deduplicated, then compared with the spare weeks. E.g. Musts resting
// team 0 on {1, 2} and {2, 5} give 3 distinct weeks; with 2 spare, that team gets a warning.
std::vector<QString> requirementWarnings(const LeagueRequirements &requirements,
                                         const RequirementShape &shape,
                                         const std::vector<QString> &teamNames)
{
    std::vector<QString> warnings;
    // With no round robin, this single warning replaces all the others.
    if (shape.roundRobins == 0) {
        warnings.push_back(QStringLiteral("The weeks do not hold a round robin."));
        return warnings;
    }
    std::vector<std::vector<int>> resting(size_t(std::max(0, shape.teams)));
    for (const LeagueRequirement &q : requirements) {
        if (q.kind != RequirementKind::CannotPlay || !q.must || q.team < 0 || q.team >= shape.teams)
            continue;
        auto &weeks = resting[size_t(q.team)];
        weeks.insert(weeks.end(), q.weeks.begin(), q.weeks.end());
    }
    for (size_t t = 0; t < resting.size(); ++t) {
        auto &weeks = resting[t];
        std::sort(weeks.begin(), weeks.end());
        weeks.erase(std::unique(weeks.begin(), weeks.end()), weeks.end());
        if (int(weeks.size()) > shape.spareWeeks)
            warnings.push_back(
                QStringLiteral("%1 cannot play on %2 weeks, but only %3 weeks are spare.")
                    .arg(nameOf(teamNames, int(t)))
                    .arg(weeks.size())
                    .arg(shape.spareWeeks));
    }
    return warnings;
}

} // namespace rotamond
