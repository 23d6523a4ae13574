#pragma once

#include "requirements/Requirements.h"

#include <QtGlobal>

namespace rotamond {

// Two measures of a schedule from the research literature.
//
// The carry-over effect: team i gives team j a carry-over when some team plays i and
// then j in its next game (a rest in between does not count, and a team's last game
// carries over to its first, as for a round robin played again). c(i, j) counts them;
// the value is the sum of c(i, j) squared. Its lower bound is the number of carry-overs
// itself, reached when no carry-over repeats: n(n - 1) per round robin of n teams.
struct CarryOverEffect
{
    qint64 value = 0;
    qint64 lowerBound = 0;
};
CarryOverEffect carryOverEffect(const Schedule &schedule, int teams);

// The largest difference between two teams' home games played up to and including a
// week, over every week, and the first week (0-based) where it occurs (-1 without games).
struct HomeDifference
{
    qint64 largest = 0;
    int week = -1;
};
HomeDifference largestHomeDifference(const Schedule &schedule, int teams, int weeks);

} // namespace rotamond
