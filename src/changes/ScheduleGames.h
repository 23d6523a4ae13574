#pragma once

#include "changes/EditedSchedule.h"
#include "changes/ScheduleChange.h"
#include "requirements/LeagueRequirements.h"

#include <map>
#include <optional>
#include <utility>

namespace rotamond {

// A changed schedule read against its league's requirements: the engine's instance for
// its weeks as they stand now, and how its games compare with the instance's round
// robins (each pair once, or once at each home).
class ScheduleGames
{
public:
    // Nullopt without requirements, or when they do not fit the schedule's weeks.
    static std::optional<ScheduleGames> of(const EditedSchedule &schedule,
                                           const LeagueRules &rules);

    const LeagueInstance &instance() const { return m_instance; }
    bool twoRoundRobins() const { return m_instance.requirements.roundRobins == 2; }
    // The pairings met more often than the round robins allow ({home, away} with two
    // round robins, the lower team first with one), with how often.
    std::vector<std::pair<Pairing, int>> surplus() const;
    // Every pair meets as often as the round robins ask (once at each home or not): the
    // engine's clauses describe the schedule once its games are turned right.
    bool whole() const { return m_whole; }

private:
    LeagueInstance m_instance;
    std::map<std::pair<int, int>, int> m_counts;
    bool m_whole = false;
};

} // namespace rotamond
