#pragma once

// A league's requirements as its organiser states them: in the teams and weeks of a
// Rotamond league, each a Must (hard) or a Prefer (soft, with a weight). toInstance turns
// them into the engine's Requirements (one or more constraints each); fromInstance reads
// an instance back, each constraint that states one of the kinds as that kind and any
// other kept as it stands.
//
// Teams and weeks are 0-based indexes: team 1 of the window is 0, the first week is 0.
// A week's name is its date as the league shows it, or empty in an undated league (the
// week is then named by its number, "week 3", "weeks 3-6"); an empty team name is
// "Team N".
//
// In the instance a Must weighs 1 (a Must's weight is not kept) and a Prefer its weight.

#include "requirements/Requirements.h"

#include <QString>

#include <optional>
#include <vector>

namespace rotamond {

enum class RequirementKind {
    CannotPlay,       // `team` cannot play on `weeks`: it rests then (CA1, all games, max 0)
    NoHomeGame,       // `team` cannot play at home on `weeks` (CA1, home, max 0)
    NoAwayGame,       // `team` cannot play away on `weeks` (CA1, away, max 0)
    HomeGamesAtMost,  // `team` plays at most `count` home games in `weeks` (CA1, home)
    HomeGamesAtLeast, // `team` plays at least `count` home games in `weeks` (CA1, home)
    SharedGround,     // `team` and `other` are never both at home in one week (CA4, at
                      // most 1 home game of the two a week), in `weeks` or, when it is
                      // empty, every week
    FixedGame,        // `team` plays `other` in the week `weeks` holds; with `homeFixed`,
                      // `team` at home (GA1, min 1)
    NotOnWeeks,       // `team` does not play `other` on `weeks` (GA1, max 0)
    HomeInARow,       // no team plays more than `count` home games in a row (CA3: at most
                      // `count` in any `count` + 1 of a team's own games; of the weeks,
                      // SLOTS, in a compact league)
    AwayInARow,       // no team plays more than `count` away games in a row (CA3)
    BreaksPerTeam,    // at most `count` breaks per team (BR1)
    BreaksInTotal,    // at most `count` breaks in total (BR2)
    MeetingsApart,    // the two meetings of a pair are at least `count` weeks apart (SE1,
                      // min `count` - 1: weeks 3 and 8 are 5 apart, 4 between them)
    RankingBalance,   // every team within `count` home games of every other at every
                      // week (FA2)
    AsInFile,         // a constraint read from a RobinX file that no kind states
};

// The weights a Prefer offers by name; any other positive number may be typed.
constexpr int kWeightLow = 1;
constexpr int kWeightNormal = 5;
constexpr int kWeightHigh = 25;

struct LeagueRequirement
{
    RequirementKind kind = RequirementKind::CannotPlay;
    bool must = true;           // Must (hard) or Prefer (soft)
    int weight = kWeightNormal; // a Prefer's weight per unit missed; >= 1
    int team = -1;              // the team it names, -1 for the kinds about every team
    int other = -1;             // the second team (SharedGround, FixedGame, NotOnWeeks)
    bool homeFixed = false;     // FixedGame: `team` plays at home
    int count = 0;              // the N of the kinds that have one
    std::vector<int> weeks;     // sorted, each once; empty for the kinds about all weeks
    Constraint constraint;      // AsInFile: the constraint as read, in the league's ids

    friend bool operator==(const LeagueRequirement &, const LeagueRequirement &) = default;
};

using LeagueRequirements = std::vector<LeagueRequirement>;

// What a league's team and week counts give the engine: as many round robins (1 or 2)
// as the weeks hold, every week past their rounds spare (a team may rest in any week).
struct RequirementShape
{
    int teams = 0;
    int weeks = 0;
    int roundRobins = 0; // 0: the weeks do not hold one round robin
    int rounds = 0;      // weeks the round robins need
    int spareWeeks = 0;  // weeks - rounds
    bool compact = true; // no team ever rests: no spare week and an even team count
};
RequirementShape requirementShape(int teams, int weeks);

// The engine's instance of a league's requirements, and for each of its constraints the
// requirement it came from (so a conflict or a missed constraint is named in the
// organiser's words).
struct LeagueInstance
{
    Requirements requirements;
    std::vector<int> origin; // origin[k]: the index in the list of constraint k's requirement
};

// The instance for a league of `teamNames.size()` teams over `weekNames.size()` weeks
// (the names become the instance's team and slot names), or nullopt with *why set when
// the requirements do not fit the league (a team or week out of range, no round robin
// fits the weeks, a count out of range).
std::optional<LeagueInstance> toInstance(const LeagueRequirements &requirements,
                                         const std::vector<QString> &teamNames,
                                         const std::vector<QString> &weekNames, QString *why);

// How far `schedule` (a schedule of `instance`) misses each requirement of the league's
// list of `count`: the deviations of the constraints it became, unweighted, summed (0:
// met).
std::vector<qint64> requirementDeviations(const LeagueInstance &instance, int count,
                                          const Schedule &schedule);

// An instance's constraints as a league's requirements, in the same order.
LeagueRequirements fromInstance(const Requirements &requirements);

// One requirement in the organiser's words ("Lions cannot play on 12 Oct 2026"), its teams
// and weeks named by `teamNames` and `weekNames`. Without "Must"/"Prefer": the window shows
// that beside it.
QString describeRequirement(const LeagueRequirement &requirement,
                            const std::vector<QString> &teamNames,
                            const std::vector<QString> &weekNames);

// Plain warnings about requirements that cannot all fit a league of this shape (a team
// that cannot play on more weeks than are spare, a game fixed to a week one of its teams
// cannot play), one sentence each. Only Musts are weighed: a Prefer may be missed.
std::vector<QString> requirementWarnings(const LeagueRequirements &requirements,
                                         const RequirementShape &shape,
                                         const std::vector<QString> &teamNames,
                                         const std::vector<QString> &weekNames = {});

} // namespace rotamond
