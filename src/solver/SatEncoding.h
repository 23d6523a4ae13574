#pragma once

#include "requirements/Requirements.h"
#include "solver/CnfBuilder.h"

#include <QString>

#include <memory>
#include <vector>

namespace CaDiCaL {
class Solver;
}

namespace rotamond {

// The schedules of a league as clauses: which schedules exist (every game once, no team
// twice in a slot, every team in every slot when compact, the halves when phased) and
// which meet each hard constraint.
//
// Variable x(i, j, s) says that i plays at home to j in slot s. Each hard constraint
// gets a selector: its clauses hold only while the selector is true, so solving under
// the assumption of every selector looks for a schedule meeting them all, and the
// failed selectors of an unsatisfiable run name constraints that conflict. Soft
// constraints are left to the local search.
//
// A few hard constraints are checked after the fact instead (a window of a resting
// team's own games): refine() adds clauses against what a model got wrong, and the
// caller solves again.
class SatEncoding
{
public:
    // Builds the clauses into `solver`. The league's shape must admit schedules
    // (shapeProblem() is empty); constraints with a zero weight are left out.
    SatEncoding(const Requirements &requirements, CaDiCaL::Solver &solver);
    ~SatEncoding();
    SatEncoding(const SatEncoding &) = delete;
    SatEncoding &operator=(const SatEncoding &) = delete;

    // Why no schedule of this shape can exist at all (too few slots, an odd count of
    // teams in a compact league, ...), in words; empty when some can.
    static QString shapeProblem(const Requirements &requirements);

    // The selector of constraint `index`, 0 for a soft one.
    int selector(int index) const { return m_selectors[size_t(index)]; }
    // The indexes of the hard constraints, in order.
    const std::vector<int> &hardConstraints() const { return m_hard; }

    int x(int home, int away, int slot) const
    {
        return m_xBase + (home * m_teams + away) * m_slots + slot;
    }

    // The clauses' builder: a caller adding clauses of its own takes new variables here,
    // so that they never meet the encoding's (refine() adds some later).
    CnfBuilder &cnf() { return m_cnf; }

    // The schedule of the solver's model (after a satisfiable solve).
    Schedule decode() const;
    // Adds clauses against the hard constraints that `schedule` (decoded from the last
    // model) breaks but the clauses let through; false when there were none.
    bool refine(const Schedule &schedule);
    // Makes the solver try `schedule` first.
    void setPhases(const Schedule &schedule);
    // Lets the solver choose its own phases again.
    void clearPhases();

private:
    struct Count
    {
        std::vector<int> lits;
        int constant = 0; // games counted whatever the model (a compact team always plays)
    };

    void encodeStructure();
    void encodeConstraint(int index, int guard);
    void addCount(const Count &count, int min, int max, int guard);

    int home(int team, int slot) const { return m_home[size_t(team * m_slots + slot)]; }
    int away(int team, int slot);
    int plays(int team, int slot);
    // The games of `team` in `slot` that count for `mode` against a member of `against`
    // (a mask over the teams), added to `count`.
    void addGames(Count &count, int team, int slot, HomeAway mode,
                  const std::vector<unsigned char> &against);
    // The break literals of `team` whose second game lies in `slot` (home, away).
    int homeBreak(int team, int slot);
    int awayBreak(int team, int slot);
    void makeBreaks(int team);
    // Meet(i, j, s): i and j play each other in s (either at home).
    int meet(int i, int j, int slot);
    // Home games of `team` in slots 0..s, in unary (index k - 1: at least k).
    const std::vector<int> &homeCount(int team, int slot);
    // Whether the game of `team` in `slot` counts for a lazily checked constraint.
    int countedGame(int index, int team, int slot);

    std::vector<unsigned char> mask(const std::vector<int> &ids, int size) const;

    const Requirements &m_requirements;
    CaDiCaL::Solver &m_solver;
    CnfBuilder m_cnf;
    int m_teams = 0;
    int m_slots = 0;
    bool m_compact = true;
    int m_xBase = 1;
    std::vector<int> m_home;      // per team and slot
    std::vector<int> m_away;      // relaxed only, made on demand
    std::vector<int> m_plays;     // relaxed only, made on demand
    std::vector<int> m_homeBreak; // per team and slot, 0 until made
    std::vector<int> m_awayBreak;
    std::vector<unsigned char> m_breaksMade; // per team
    std::vector<int> m_meet;                 // per unordered pair and slot, 0 until made
    std::vector<std::vector<std::vector<int>>> m_homeCounts; // per team, per slot
    std::vector<int> m_selectors;
    std::vector<int> m_hard;
    std::vector<int> m_lazy;                 // constraints checked after the fact
    std::vector<std::vector<int>> m_counted; // per lazy constraint: team * slots + slot
};

} // namespace rotamond
