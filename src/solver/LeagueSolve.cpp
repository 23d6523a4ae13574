/*
 * Runs a league's requirements through the engine and gives its answer back in the organiser's
 * terms. solveLeague first converts the league into an instance. If that fails, it returns with
 * only problem set and ran left false. Otherwise it solves the instance and then, by outcome, does
 * one of three things: copies the Impossible message, maps a conflict's constraint indexes to
 * requirement indexes through the instance's origin table, or measures each requirement's
 * deviation on the schedule and lists those above zero.
 */
#include "solver/LeagueSolve.h"

#include <algorithm>

namespace rotamond {

std::vector<int> conflictingRequirements(const LeagueInstance &instance, const SolverResult &result)
{
    std::vector<int> owners;
    for (const int index : result.conflict) {
        // Indexes outside the origin table are skipped silently.
        if (index >= 0 && size_t(index) < instance.origin.size())
            owners.push_back(instance.origin[size_t(index)]);
    }
    // One requirement can own several conflicting constraints. Sorting and then dropping repeated
    // neighbours lists each requirement once, so origins 3, 1, 3 become 1, 3.
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    return owners;
}

LeagueSolution solveLeague(const LeagueRequirements &requirements,
                           const std::vector<QString> &teamNames,
                           const std::vector<QString> &weekNames, const SolverOptions &options)
{
    LeagueSolution solution;
    // The reason for a failure is written into solution.problem through the pointer.
    std::optional<LeagueInstance> instance = toInstance(requirements, teamNames, weekNames,
                                                        &solution.problem);
    if (!instance)
        return solution;
    solution.instance = std::move(*instance);
    solution.ran = true;
    solution.result = RequirementsSolver::solve(solution.instance.requirements, options);
    switch (solution.result.outcome) {
    case SolverResult::Outcome::Impossible: solution.problem = solution.result.problem; break;
    case SolverResult::Outcome::Conflict:
        solution.conflict = conflictingRequirements(solution.instance, solution.result);
        break;
    case SolverResult::Outcome::Feasible:
    // NotFound still carries a schedule, so its misses are measured in the same way as a feasible
    // one's.
    case SolverResult::Outcome::NotFound:
        solution.deviations = requirementDeviations(solution.instance, int(requirements.size()),
                                                    solution.result.schedule);
        for (size_t i = 0; i < solution.deviations.size(); ++i) {
            if (solution.deviations[i] > 0)
                solution.missed.push_back(int(i));
        }
        break;
    }
    return solution;
}

} // namespace rotamond
