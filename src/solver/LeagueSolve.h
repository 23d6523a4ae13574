#pragma once

#include "generator/SchedulePlan.h"
#include "requirements/LeagueRequirements.h"
#include "solver/RequirementsSolver.h"
#include "solver/SolvedRows.h"

#include <QString>

#include <vector>

namespace rotamond {

// A league's requirements scheduled: what the Requirements window and the command line
// both run, so that they ask the engine the same question and say the same things about
// its answer. Everything is told in the organiser's terms: a conflict and a miss are
// indexes into the league's list of requirements.
struct LeagueSolution
{
    // False when the requirements do not fit the league (problem says why) and the
    // engine was not run.
    bool ran = false;
    QString problem; // why it did not run, or the engine's Impossible answer
    LeagueInstance instance;
    SolverResult result;
    // Conflict: the requirements that cannot all hold, sorted, each once.
    std::vector<int> conflict;
    // Per requirement, how far the schedule found misses it (the deviation of its
    // constraints, unweighted; 0: met). Empty when there is no schedule.
    std::vector<qint64> deviations;
    // The requirements the schedule misses, in order.
    std::vector<int> missed;

    bool hasSchedule() const
    {
        return ran
               && (result.outcome == SolverResult::Outcome::Feasible
                   || result.outcome == SolverResult::Outcome::NotFound);
    }
    // The schedule as the rows of a grid, dated and named as `plan` says.
    SolvedRows rows(const SchedulePlan &plan) const
    {
        return SolvedRows(plan, instance.requirements, result.schedule);
    }
};

// Schedules `requirements` for a league of teams named `teamNames` over weeks named
// `weekNames` (a date, or empty in an undated league).
LeagueSolution solveLeague(const LeagueRequirements &requirements,
                           const std::vector<QString> &teamNames,
                           const std::vector<QString> &weekNames, const SolverOptions &options);

// The requirements that `result`'s conflict names, through `instance`'s origins.
std::vector<int> conflictingRequirements(const LeagueInstance &instance,
                                         const SolverResult &result);

} // namespace rotamond
