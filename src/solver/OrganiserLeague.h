#pragma once

#include "requirements/Requirements.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace rotamond {

// Leagues shaped like those an organiser brings, for tests and benchmarks: a double
// round robin of 12 to 24 teams, compact or relaxed with a quarter more weeks than
// rounds, whose hard requirements are those heard most often:
//   - each team's ground is taken on 3 weeks (no home game then),
//   - 4 pairs of teams share a ground (never both at home in the same week),
//   - 10 games are fixed to a week,
//   - no team has more breaks than a cap (two above the hidden schedule's most),
//   - in a relaxed league, some teams cannot play on some weeks,
// and a few soft wishes (the two meetings of a pair far apart, no three home or three
// away games in a row). Every requirement is read off a schedule drawn first and kept
// hidden, so a schedule meeting all the hard ones exists.
struct OrganiserLeague
{
    Requirements requirements;
    Schedule hidden; // a schedule that meets every hard requirement
};

// `teams` from 4 up; an odd count is always relaxed. The same arguments give the same
// league.
OrganiserLeague organiserLeague(int teams, bool compact, std::uint64_t seed);

// An organiser league with two or three requirements added that cannot hold together.
struct ConflictCase
{
    QString name; // what the conflict is, in a few words
    Requirements requirements;
    std::vector<int> conflicting; // the indexes of the constraints that conflict, sorted
};

// The kinds of conflict kConflictKinds can plant:
//   0  a game fixed to a week in which its home team's ground is taken
//   1  both teams of a shared ground fixed at home in the same week (3 requirements)
//   2  a team asked for at least 2 home games in 3 weeks, its ground taken on 2 of them
//   3  a game fixed to a week in which one of its teams cannot play
constexpr int kConflictKinds = 4;
ConflictCase organiserConflict(int teams, int kind, std::uint64_t seed);

} // namespace rotamond
