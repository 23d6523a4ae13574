#pragma once

#include "requirements/ConstraintText.h"
#include "requirements/Requirements.h"
#include "requirements/ScheduleEvaluator.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace rotamond {

// How far a run has come, for whoever watches it.
struct SolverStatus
{
    qint64 elapsedMs = 0;
    qint64 timeLimitMs = 0;    // 0: no time limit
    qint64 iterationsDone = 0; // local-search moves made so far (per thread)
    qint64 iterations = 0;     // the budget of moves, 0 when the time limits the run
    bool hasSchedule = false;  // a schedule is known (best holds its figures)
    Score best;                // of the best schedule known
};

struct SolverOptions
{
    std::uint64_t seed = 1;
    // Milliseconds the run may take (0: no limit). A run with a time limit and no
    // iteration budget gives the same answer for the same seed while the machine runs
    // at the same speed: its work is cut into fixed steps, and the answer is the best
    // at the end of the last step that finished in time.
    qint64 timeLimitMs = 60000;
    // Local-search moves per thread (0: as many as the time allows). With a budget and
    // no time limit the answer depends on the seed alone, on any machine.
    qint64 iterations = 0;
    int threads = 2;
    const std::atomic<bool> *stop = nullptr; // set to end the run early (best kept)
    // Called now and then from the thread that called solve(); false ends the run
    // early, as the stop flag does.
    std::function<bool(const SolverStatus &)> progress;
};

struct SolverResult
{
    enum class Outcome {
        Feasible,  // a schedule meeting every hard constraint
        NotFound,  // none found within the limits: schedule is the least infeasible met
        Conflict,  // the hard constraints were proven to conflict: see conflict
        Impossible // the league's shape admits no schedule at all: see problem
    };
    Outcome outcome = Outcome::NotFound;
    Schedule schedule;
    Score score;
    // Conflict: indexes of constraints (number - 1) that cannot hold together, in order.
    std::vector<int> conflict;
    // Whether dropping any one of them was shown to leave the others satisfiable (false
    // when a check ran out of time and the constraint was kept to be safe).
    bool conflictMinimal = true;
    QString problem; // Impossible: why, in words

    // Figures of the run.
    qint64 elapsedMs = 0;
    qint64 feasibleAtMs = -1; // when the first feasible schedule was known
    bool foundBySat = false;
    qint64 moves = 0; // local-search moves, all threads
};

// Schedules a league's requirements: a schedule meeting every hard constraint, with as
// low an objective as the limits allow, or the proof that none exists.
//
// Two engines share the work. A SAT solver (CaDiCaL) holds the schedules and the hard
// constraints as clauses; simulated annealing over whole schedules (Annealer) looks for
// one with no hard deviation at the same time, starting from the circle method's
// rounds. Whichever finds one first ends that part; then the annealing lowers the
// objective on every thread, the threads meeting at fixed points to share the best.
// When the SAT solver proves that no schedule meets the hard constraints, the failed
// constraints are shrunk until dropping any one of them leaves the rest satisfiable.
class RequirementsSolver
{
public:
    static SolverResult solve(const Requirements &requirements, const SolverOptions &options);
};

} // namespace rotamond
