#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace CaDiCaL {
class Solver;
}

namespace rotamond {

// Clauses for a CaDiCaL solver, with the cardinality encodings the requirements need.
//
// Every constraint may be guarded: its clauses then hold only while the guard literal is
// true (each gets the guard's negation added), so a guard assumed true switches the
// constraint on and a failed guard names it in an unsatisfiable core. The auxiliary
// variables of an encoding are defined by unguarded clauses, which any assignment of
// the counted literals can satisfy, so only the bounds themselves carry the guard.
//
// Literals are CaDiCaL's: a variable is a positive int, its negation the negative one.
class CnfBuilder
{
public:
    explicit CnfBuilder(CaDiCaL::Solver &solver);

    CaDiCaL::Solver &solver() { return m_solver; }

    int newVar();
    // `count` new variables in a row; returns the first.
    int newVars(int count);
    int varCount() const { return m_vars; }
    // A literal that is always true (a unit clause holds it).
    int trueLit();

    // Adds `lits` as a clause, or as (lits or not guard) with a guard (0: none).
    void clause(std::span<const int> lits, int guard = 0);
    void clause(std::initializer_list<int> lits, int guard = 0);

    // The number of true literals among `lits` lies within [min, max] (each bound may be
    // out of reach: below 0, or above the count, for none). Chooses the encoding by
    // size: plain clauses over the subsets when few, else a totalizer cut off at the
    // bounds that matter.
    void between(std::span<const int> lits, int min, int max, int guard = 0);
    void atMost(std::span<const int> lits, int max, int guard = 0)
    {
        between(lits, -1, max, guard);
    }
    void atLeast(std::span<const int> lits, int min, int guard = 0)
    {
        between(lits, min, int(lits.size()), guard);
    }
    // Exactly one, with a ladder (sequential) encoding for long lists.
    void exactlyOne(std::span<const int> lits, int guard = 0);
    void atMostOne(std::span<const int> lits, int guard = 0);

    // out <-> (a or b or ...); out <-> (a and b and ...).
    void defineOr(int out, std::span<const int> lits);
    void defineAnd(int out, std::span<const int> lits);

    // Counters over `lits` in unary: result[k - 1] is true when at least k of them are
    // (k = 1 .. cap); the outputs are forced up by the count (at least k true => output
    // k true), and down too when `exact` (output k true => at least k true).
    std::vector<int> totalizer(std::span<const int> lits, int cap, bool exact);

private:
    // How many clauses the subsets encoding of "at most k of m" takes, capped.
    static std::uint64_t subsetClauses(int m, int k, std::uint64_t cap);
    void forbidSubsets(std::span<const int> lits, int size, bool negate, int guard);
    // Merges two unary counters (each cut off at `cap`).
    std::vector<int> merge(const std::vector<int> &a, const std::vector<int> &b, int cap,
                           bool exact);

    CaDiCaL::Solver &m_solver;
    int m_vars = 0;
    int m_true = 0;
    std::vector<int> m_scratch;
};

} // namespace rotamond
