/*
 * Measures each league requirement against a schedule read back from its rows. The constructor
 * turns the requirements into an evaluator instance with toInstance, runs ScheduleEvaluator over
 * the games, and maps each violation back to the requirement it came from through the instance's
 * origin list. It then uses the Games table to collect, for each requirement, the games that make
 * it miss (findOffending) and the other games of the weeks and teams it names (findNamed);
 * GameList keeps each game once. verdict, measures and lines turn the stored outcomes, the
 * carry-over effect and the home-game difference into text. When toInstance fails, m_problem is
 * set and no outcomes are kept, so verdict reports "not measured" and lines is empty.
 */
#include "report/RequirementsReport.h"

#include "generator/TeamNames.h"
#include "requirements/ScheduleEvaluator.h"
#include "requirements/ScheduleTable.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace rotamond {
namespace {

// The games of a schedule by team and week, to find the ones a requirement names.
class Games
{
public:
    // Sizes the table to teams by weeks before filling it, so every later lookup is bounded by
    // these two counts.
    Games(const Schedule &schedule, int teams, int weeks)
        : m_table(teams, weeks)
    {
        m_table.assign(schedule);
    }

    int teams() const { return m_table.teamCount(); }
    int weeks() const { return m_table.slotCount(); }
    // A team or week outside the table counts as not playing, so callers may pass a requirement's
    // team, other team or week without checking them first.
    bool plays(int team, int week) const
    {
        return inRange(team, week) && m_table.plays(team, week);
    }
    bool home(int team, int week) const { return plays(team, week) && m_table.home(team, week); }
    // Has no range check and reads the opponent unchecked: callers must have seen plays(team,
    // week) return true. The home team comes first: team 2 away at team 5 in week 3 gives Game{5,
    // 2, 3}.
    Game game(int team, int week) const
    {
        const int other = m_table.opponent(team, week);
        return m_table.home(team, week) ? Game{team, other, week} : Game{other, team, week};
    }
    // The weeks a team plays, in order: "in a row" skips its rests.
    std::vector<int> ownWeeks(int team) const
    {
        std::vector<int> weeks;
        for (int week = 0; week < this->weeks(); ++week) {
            if (plays(team, week))
                weeks.push_back(week);
        }
        return weeks;
    }

private:
    bool inRange(int team, int week) const
    {
        return team >= 0 && team < teams() && week >= 0 && week < weeks();
    }

    ScheduleTable m_table;
};

// Games kept once each, in the order first added.
class GameList
{
public:
    // The key is (slot, home, away); insert reports whether the key was new, so a repeat is
    // dropped and the vector keeps first-added order.
    void add(const Game &game)
    {
        if (m_seen.insert(std::tuple(game.slot, game.home, game.away)).second)
            m_games.push_back(game);
    }
    bool has(const Game &game) const
    {
        return m_seen.count(std::tuple(game.slot, game.home, game.away)) != 0;
    }
    // Moves the list out but keeps the seen set, so has() still answers after take(); the
    // constructor relies on this to drop offending games from the named ones.
    std::vector<Game> take() { return std::move(m_games); }

private:
    std::vector<Game> m_games;
    std::set<std::tuple<int, int, int>> m_seen;
};

// Yields 0 to weeks - 1, the week list used when a requirement names no weeks.
std::vector<int> allWeeks(const Games &games)
{
    std::vector<int> weeks(size_t(games.weeks()));
    for (int week = 0; week < games.weeks(); ++week)
        weeks[size_t(week)] = week;
    return weeks;
}

// The weeks a requirement names, or every week for the kinds about all of them.
std::vector<int> weeksOf(const LeagueRequirement &r, const Games &games)
{
    // A requirement with an empty week list is about the whole season.
    return r.weeks.empty() ? allWeeks(games) : r.weeks;
}

// The games that make a missed requirement miss.
void findOffending(const LeagueRequirement &r, const Games &games, GameList &out)
{
    // Walks only the requirement's weeks and skips the weeks the team rests, so game() is called
    // only where the team plays.
    const auto eachGameOf = [&](int team, const auto &take) {
        for (const int week : weeksOf(r, games)) {
            if (games.plays(team, week))
                take(games.game(team, week));
        }
    };
    // The games of `team` against `other`, wherever they are played.
    const auto meetings = [&](const auto &take) {
        // Unlike eachGameOf, scans every week whatever the requirement names, because a fixed or
        // forbidden meeting counts as missed wherever it lands.
        for (int week = 0; week < games.weeks(); ++week) {
            if (!games.plays(r.team, week))
                continue;
            const Game g = games.game(r.team, week);
            if (g.home == r.other || g.away == r.other)
                take(g);
        }
    };
    switch (r.kind) {
    // Every game the team plays in the named weeks breaks the requirement.
    case RequirementKind::CannotPlay: eachGameOf(r.team, [&](const Game &g) { out.add(g); }); break;
    // Marks all of the team's home games in the weeks, not only the ones over the limit, since any
    // of them could be moved.
    case RequirementKind::NoHomeGame:
    case RequirementKind::HomeGamesAtMost:
        eachGameOf(r.team, [&](const Game &g) {
            if (g.home == r.team)
                out.add(g);
        });
        break;
    // Too few home games: the away games in the weeks are the ones that could have been home
    // games.
    case RequirementKind::NoAwayGame:
    case RequirementKind::HomeGamesAtLeast:
        eachGameOf(r.team, [&](const Game &g) {
            if (g.away == r.team)
                out.add(g);
        });
        break;
    case RequirementKind::SharedGround:
        for (const int week : weeksOf(r, games)) {
            // home() is false for a resting team, so only weeks where both teams are at home mark
            // both games.
            if (games.home(r.team, week) && games.home(r.other, week)) {
                out.add(games.game(r.team, week));
                out.add(games.game(r.other, week));
            }
        }
        break;
    case RequirementKind::FixedGame: {
        // The meetings played elsewhere, or the wrong way round.
        const std::vector<int> &fixed = r.weeks;
        meetings([&](const Game &g) {
            // Example: fixed to week 4 with the team at home; the meeting in week 6 is marked, and
            // so is a meeting in week 4 with the team away when homeFixed is set.
            const bool inWeek = std::find(fixed.begin(), fixed.end(), g.slot) != fixed.end();
            if (!inWeek || (r.homeFixed && g.home != r.team))
                out.add(g);
        });
        break;
    }
    case RequirementKind::NotOnWeeks:
        meetings([&](const Game &g) {
            if (std::find(r.weeks.begin(), r.weeks.end(), g.slot) != r.weeks.end())
                out.add(g);
        });
        break;
    // Checks every team, not only the named one. ownWeeks drops rests, so a rest does not break a
    // run. A run longer than count is marked whole: with count 2 and home games in weeks 0, 1 and
    // 3 around a rest in week 2, all three games are marked.
    case RequirementKind::HomeInARow:
    case RequirementKind::AwayInARow: {
        const bool atHome = r.kind == RequirementKind::HomeInARow;
        for (int team = 0; team < games.teams(); ++team) {
            std::vector<int> run;
            const auto endRun = [&] {
                if (qint64(run.size()) > r.count) {
                    for (const int week : run)
                        out.add(games.game(team, week));
                }
                run.clear();
            };
            for (const int week : games.ownWeeks(team)) {
                if (games.home(team, week) != atHome)
                    endRun();
                else
                    run.push_back(week);
            }
            endRun();
        }
        break;
    }
    // A break is a game with the same home or away side as the team's previous game of its own;
    // the later game is marked. For H, H, A, A, the second and fourth games are breaks.
    case RequirementKind::BreaksPerTeam:
    case RequirementKind::BreaksInTotal: {
        std::vector<std::vector<Game>> breaks(static_cast<size_t>(games.teams()));
        for (int team = 0; team < games.teams(); ++team) {
            const std::vector<int> own = games.ownWeeks(team);
            for (size_t k = 1; k < own.size(); ++k) {
                if (games.home(team, own[k]) == games.home(team, own[k - 1]))
                    breaks[size_t(team)].push_back(games.game(team, own[k]));
            }
        }
        for (const std::vector<Game> &list : breaks) {
            // BreaksInTotal marks every break of every team; BreaksPerTeam only the breaks of
            // teams with more than count.
            if (r.kind == RequirementKind::BreaksInTotal || qint64(list.size()) > r.count) {
                for (const Game &g : list)
                    out.add(g);
            }
        }
        break;
    }
    case RequirementKind::MeetingsApart:
        for (int team = 0; team < games.teams(); ++team) {
            // Last week this team met each opponent, -1 before any meeting. The reset per team
            // means each pair is seen from both sides, and GameList drops the repeats.
            std::vector<int> last(size_t(games.teams()), -1);
            for (const int week : games.ownWeeks(team)) {
                const Game g = games.game(team, week);
                const int other = g.home == team ? g.away : g.home;
                const int previous = last[size_t(other)];
                // N weeks apart: weeks 3 and 8 are 5 apart.
                if (previous >= 0 && week - previous < r.count) {
                    out.add(games.game(team, previous));
                    out.add(g);
                }
                last[size_t(other)] = week;
            }
        }
        break;
    case RequirementKind::RankingBalance: {
        // The weeks where two teams' home games drift too far apart: the games there of
        // the teams furthest apart.
        std::vector<qint64> home(static_cast<size_t>(games.teams()), 0);
        // Home counts add up week by week. Example: with count 1 and totals {3, 1, 2} after week
        // 4, the spread is 2, so the week-4 games of the teams on 3 and on 1 are marked.
        for (int week = 0; week < games.weeks(); ++week) {
            for (int team = 0; team < games.teams(); ++team)
                home[size_t(team)] += games.home(team, week) ? 1 : 0;
            const auto [low, high] = std::minmax_element(home.begin(), home.end());
            if (*high - *low <= r.count)
                continue;
            for (int team = 0; team < games.teams(); ++team) {
                const qint64 h = home[size_t(team)];
                if ((h == *low || h == *high) && games.plays(team, week))
                    out.add(games.game(team, week));
            }
        }
        break;
    }
    // Nothing is searched for this kind.
    case RequirementKind::AsInFile: break;
    }
}

// The games of the weeks and teams a requirement names (none for one about every team
// and every week).
void findNamed(const LeagueRequirement &r, const Games &games, GameList &out)
{
    // A team outside the table, such as a missing other team, is left out.
    std::vector<int> teams;
    for (const int team : {r.team, r.other}) {
        if (team >= 0 && team < games.teams())
            teams.push_back(team);
    }
    // A requirement about every team and every week names no particular games.
    if (teams.empty() && r.weeks.empty())
        return;
    for (const int week : weeksOf(r, games)) {
        // With weeks but no team, every game of those weeks is named. A game between two named
        // teams is reached twice, and GameList keeps it once.
        if (teams.empty()) {
            for (int team = 0; team < games.teams(); ++team) {
                if (games.plays(team, week))
                    out.add(games.game(team, week));
            }
            continue;
        }
        for (const int team : teams) {
            if (games.plays(team, week))
                out.add(games.game(team, week));
        }
    }
}

} // namespace

QString RequirementOutcome::strength() const
{
    // The weight is shown only for a Prefer.
    return must ? QStringLiteral("Must") : QStringLiteral("Prefer (weight %1)").arg(weight);
}

QString RequirementOutcome::resultText() const
{
    return met ? QStringLiteral("met") : QStringLiteral("missed by %1").arg(missedBy);
}

RequirementsReport::RequirementsReport(const LeagueRequirements &requirements,
                                       const RowsSchedule &schedule,
                                       const std::vector<QString> &teamNames,
                                       const std::vector<QString> &weekNames)
    : m_schedule(schedule)
    , m_carryOver(carryOverEffect(schedule.games, schedule.teams))
    , m_homeDifference(largestHomeDifference(schedule.games, schedule.teams, schedule.weeks))
    , m_weekNames(weekNames)
{
    QString why;
    const std::optional<LeagueInstance> instance = toInstance(requirements, teamNames, weekNames,
                                                              &why);
    // An empty reason from toInstance gets a general message instead.
    if (!instance) {
        m_problem = why.isEmpty() ? QStringLiteral("The requirements do not fit this schedule.")
                                  : why;
        return;
    }
    ScheduleEvaluator evaluator(instance->requirements);
    const Evaluation evaluation = evaluator.evaluate(schedule.games);
    // Outcomes are indexed like the requirements and start as met with nothing missed.
    m_outcomes.resize(requirements.size());
    for (size_t k = 0; k < requirements.size(); ++k) {
        RequirementOutcome &outcome = m_outcomes[k];
        outcome.text = describeRequirement(requirements[k], teamNames, weekNames);
        outcome.must = requirements[k].must;
        outcome.weight = requirements[k].weight;
    }
    for (const Violation &violation : evaluation.violations) {
        // Violation numbers count from 1. origin maps the instance's constraint index to the
        // requirement index, and one requirement can become several constraints.
        const int index = violation.number - 1;
        if (index < 0 || size_t(index) >= instance->origin.size())
            continue; // the phase rule belongs to no requirement
        const int origin = instance->origin[size_t(index)];
        if (origin < 0 || size_t(origin) >= m_outcomes.size())
            continue;
        RequirementOutcome &outcome = m_outcomes[size_t(origin)];
        outcome.met = false;
        // Deviations add up: a requirement whose two constraints miss by 1 and 2 shows "missed by
        // 3".
        outcome.missedBy += violation.deviation;
        outcome.why.append(violation.why);
    }
    // Built once and shared by the searches of all requirements.
    const Games games(schedule.games, schedule.teams, schedule.weeks);
    for (size_t k = 0; k < requirements.size(); ++k) {
        RequirementOutcome &outcome = m_outcomes[k];
        GameList offending;
        // A requirement that is met has no offending games, so its games all go to named.
        if (!outcome.met)
            findOffending(requirements[k], games, offending);
        GameList named;
        findNamed(requirements[k], games, named);
        outcome.offending = offending.take();
        // A game is kept in at most one of the two lists, with offending taking priority.
        for (const Game &game : named.take()) {
            if (!offending.has(game))
                outcome.named.push_back(game);
        }
    }
}

QString RequirementsReport::verdict() const
{
    if (!m_problem.isEmpty())
        return QStringLiteral("not measured: %1").arg(m_problem);
    qint64 musts = 0;
    qint64 prefers = 0;
    for (const RequirementOutcome &outcome : m_outcomes) {
        if (!outcome.met)
            ++(outcome.must ? musts : prefers);
    }
    const qint64 total = qint64(m_outcomes.size());
    // With no outcomes the total is 0, which gives "all 0 met".
    if (musts + prefers == 0)
        return total == 1 ? QStringLiteral("the one requirement met")
                          : QStringLiteral("all %1 met").arg(total);
    const auto count = [](qint64 n, const QString &one, const QString &many) {
        return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
    };
    QStringList parts;
    if (musts > 0)
        parts.append(count(musts, QStringLiteral("Must"), QStringLiteral("Musts")));
    if (prefers > 0)
        parts.append(count(prefers, QStringLiteral("Prefer"), QStringLiteral("Prefers")));
    // Example: 12 outcomes with 1 Must and 2 Prefers missed give "3 of 12 missed (1 Must, 2
    // Prefers)".
    return QStringLiteral("%1 of %2 missed (%3)")
        .arg(musts + prefers)
        .arg(total)
        .arg(parts.join(QStringLiteral(", ")));
}

QList<FairnessMeasure> RequirementsReport::measures() const
{
    QList<FairnessMeasure> out{{QStringLiteral("Requirements"), verdict()}};
    out.append({QStringLiteral("Carry-over effect"), QStringLiteral("%1 (lower bound: %2)")
                                                         .arg(m_carryOver.value)
                                                         .arg(m_carryOver.lowerBound)});
    const HomeDifference &home = m_homeDifference;
    QString homeText;
    // A negative week means largestHomeDifference found no games to count.
    if (home.week < 0)
        homeText = QStringLiteral("no games");
    else if (home.largest == 0)
        homeText = QStringLiteral("every team as often at home as every other at every week");
    else
        homeText = QStringLiteral("at most %1 between two teams at any week (first in %2)")
                       .arg(home.largest)
                       .arg(m_weekNames.size() > size_t(home.week)
                                    && !m_weekNames[size_t(home.week)].isEmpty()
                                ? m_weekNames[size_t(home.week)]
                                : QStringLiteral("week %1").arg(home.week + 1));
    out.append({QStringLiteral("Home-game difference"), homeText});
    return out;
}

QStringList RequirementsReport::lines() const
{
    QStringList out;
    for (const RequirementOutcome &outcome : m_outcomes)
        out.append(QStringLiteral("%1: %2: %3")
                       .arg(outcome.strength(), outcome.text, outcome.resultText()));
    return out;
}

std::vector<QString> RequirementsReport::teamNamesOf(const TeamNames &names, int teams)
{
    std::vector<QString> out;
    // A negative team count reserves nothing and adds no names.
    out.reserve(size_t(std::max(teams, 0)));
    // names.name takes team numbers from 1, so entry k holds team k + 1, the team with id k.
    for (int team = 1; team <= teams; ++team)
        out.push_back(names.name(team));
    return out;
}

std::vector<QString> RequirementsReport::weekNamesOf(const RowsSchedule &schedule)
{
    std::vector<QString> out;
    out.reserve(size_t(schedule.weeks));
    for (int week = 0; week < schedule.weeks; ++week)
        out.push_back(size_t(week) < schedule.weekDates.size() ? schedule.weekDates[size_t(week)]
                                                               : QString());
    return out;
}

} // namespace rotamond
