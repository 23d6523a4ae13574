#pragma once

#include "requirements/Requirements.h"
#include "requirements/ScheduleTable.h"

#include <QString>
#include <QtGlobal>

#include <vector>

namespace rotamond {

// The two figures of a schedule: the weighted deviation of the hard constraints
// (infeasibility; 0 means feasible) and of the soft ones (objective).
struct Score
{
    qint64 infeasibility = 0;
    qint64 objective = 0;

    bool feasible() const { return infeasibility == 0; }
    friend bool operator==(const Score &, const Score &) = default;
};

// One constraint that a schedule does not meet.
struct Violation
{
    int number = 0; // the constraint's number (constraint K); 0 for the phase rule of a
                    // phased league (each pair meets once in the first phaseSlots() slots)
    ConstraintType type = ConstraintType::CA1; // not meaningful when number is 0
    bool hard = true;                          // the phase rule is always hard
    qint64 deviation = 0;                      // how far the schedule is from meeting it
    qint64 penalty = 0;                        // deviation times the constraint's weight
    QString why; // a plain sentence: what is wrong, with the first cases named
};

struct Evaluation
{
    Score score;
    std::vector<Violation> violations; // in constraint order, the phase rule first
};

// Measures schedules of one Requirements, which must outlive it. Team and slot sets are
// turned into lookup tables once, so measuring a schedule costs a pass over each
// constraint's own teams and slots. Not thread-safe: give each thread its own.
class ScheduleEvaluator
{
public:
    explicit ScheduleEvaluator(const Requirements &requirements);
    ~ScheduleEvaluator();
    ScheduleEvaluator(const ScheduleEvaluator &) = delete;
    ScheduleEvaluator &operator=(const ScheduleEvaluator &) = delete;

    const Requirements &requirements() const { return m_requirements; }

    // The figures of a schedule of the requirements (see Schedule: every game once, no
    // team twice in a slot; RobinxFile::readSolution checks a file for it).
    Score score(const Schedule &schedule);
    Score score(const ScheduleTable &table) const;

    // The figures with every violated constraint explained.
    Evaluation evaluate(const Schedule &schedule);
    Evaluation evaluate(const ScheduleTable &table) const;

    // The deviation of constraint `index` (its number - 1), unweighted.
    qint64 deviation(int index, const ScheduleTable &table) const;
    // The deviation of the phase rule (0 when it does not apply): for each team, the
    // opponents it does not meet exactly once in the first phaseSlots() slots, summed
    // over the times each is met too few or too many.
    qint64 phaseDeviation(const ScheduleTable &table) const;

private:
    struct Prepared;
    qint64 measure(int index, const ScheduleTable &table, QString *why) const;

    const Requirements &m_requirements;
    std::vector<Prepared> m_prepared;
    ScheduleTable m_table; // reused by the Schedule overloads
};

} // namespace rotamond
