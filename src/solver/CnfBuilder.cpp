#include "solver/CnfBuilder.h"

#include <cadical.hpp>

#include <algorithm>

namespace rotamond {
namespace {

// Plain clauses over subsets while they stay this few; a counter beyond.
constexpr std::uint64_t kMaxSubsetClauses = 40;
// Pairwise at-most-one up to this many literals; a ladder beyond.
constexpr size_t kMaxPairwise = 6;

} // namespace

CnfBuilder::CnfBuilder(CaDiCaL::Solver &solver)
    : m_solver(solver)
{}

int CnfBuilder::newVar()
{
    return ++m_vars;
}

int CnfBuilder::newVars(int count)
{
    const int first = m_vars + 1;
    m_vars += count;
    return first;
}

int CnfBuilder::trueLit()
{
    if (m_true == 0) {
        m_true = newVar();
        clause({m_true});
    }
    return m_true;
}

void CnfBuilder::clause(std::span<const int> lits, int guard)
{
    for (const int lit : lits)
        m_solver.add(lit);
    if (guard != 0)
        m_solver.add(-guard);
    m_solver.add(0);
}

void CnfBuilder::clause(std::initializer_list<int> lits, int guard)
{
    clause(std::span<const int>(lits.begin(), lits.size()), guard);
}

std::uint64_t CnfBuilder::subsetClauses(int m, int k, std::uint64_t cap)
{
    // C(m, k + 1), stopping once past the cap.
    if (k + 1 > m)
        return 0;
    const int r = std::min(k + 1, m - k - 1);
    std::uint64_t count = 1;
    for (int i = 1; i <= r; ++i) {
        count = count * std::uint64_t(m - r + i) / std::uint64_t(i);
        if (count > cap)
            return cap + 1;
    }
    return count;
}

void CnfBuilder::forbidSubsets(std::span<const int> lits, int size, bool negate, int guard)
{
    // Every `size`-subset gets a clause: not all of them (negate: not none of them).
    const int m = int(lits.size());
    std::vector<int> pick(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        pick[size_t(i)] = i;
    std::vector<int> clauseLits(static_cast<size_t>(size));
    while (true) {
        for (int i = 0; i < size; ++i) {
            const int lit = lits[size_t(pick[size_t(i)])];
            clauseLits[size_t(i)] = negate ? lit : -lit;
        }
        clause(clauseLits, guard);
        int i = size - 1;
        while (i >= 0 && pick[size_t(i)] == m - size + i)
            --i;
        if (i < 0)
            break;
        ++pick[size_t(i)];
        for (int j = i + 1; j < size; ++j)
            pick[size_t(j)] = pick[size_t(j - 1)] + 1;
    }
}

void CnfBuilder::between(std::span<const int> lits, int min, int max, int guard)
{
    const int m = int(lits.size());
    min = std::max(min, 0);
    max = std::min(max, m);
    if (min > max || min > m || max < 0) {
        // Out of reach whatever the literals: the guard alone must be false.
        if (guard != 0)
            clause({-guard});
        else
            clause({-trueLit()});
        return;
    }
    const bool upper = max < m;
    const bool lower = min > 0;
    if (!upper && !lower)
        return;
    if (upper && max == 0) {
        for (const int lit : lits)
            clause({-lit}, guard);
        if (!lower)
            return;
    }
    if (lower && min == m) {
        for (const int lit : lits)
            clause({lit}, guard);
        return;
    }
    if (lower && min == 1 && (!upper || max == 0)) {
        clause(lits, guard);
        return;
    }
    const std::uint64_t upperSubsets = upper ? subsetClauses(m, max, kMaxSubsetClauses) : 0;
    const std::uint64_t lowerSubsets = lower ? subsetClauses(m, m - min, kMaxSubsetClauses) : 0;
    if (upperSubsets <= kMaxSubsetClauses && lowerSubsets <= kMaxSubsetClauses) {
        if (upper && max > 0)
            forbidSubsets(lits, max + 1, false, guard);
        // At least min true: no m - min + 1 of them all false.
        if (lower)
            forbidSubsets(lits, m - min + 1, true, guard);
        return;
    }
    const int cap = upper ? max + 1 : min;
    const std::vector<int> count = totalizer(lits, cap, lower);
    if (upper)
        clause({-count[size_t(max)]}, guard);
    if (lower)
        clause({count[size_t(min - 1)]}, guard);
}

void CnfBuilder::atMostOne(std::span<const int> lits, int guard)
{
    if (lits.size() <= kMaxPairwise) {
        for (size_t i = 0; i < lits.size(); ++i) {
            for (size_t j = i + 1; j < lits.size(); ++j)
                clause({-lits[i], -lits[j]}, guard);
        }
        return;
    }
    // Ladder: s_i is forced true by any of the first i + 1 literals, and no literal may
    // follow a true s.
    int previous = lits[0];
    for (size_t i = 1; i < lits.size(); ++i) {
        const int lit = lits[i];
        clause({-previous, -lit}, guard);
        if (i + 1 == lits.size())
            break;
        const int s = newVar();
        clause({-previous, s});
        clause({-lit, s});
        previous = s;
    }
}

void CnfBuilder::exactlyOne(std::span<const int> lits, int guard)
{
    clause(lits, guard);
    atMostOne(lits, guard);
}

void CnfBuilder::defineOr(int out, std::span<const int> lits)
{
    m_scratch.assign(lits.begin(), lits.end());
    m_scratch.push_back(-out);
    clause(m_scratch);
    for (const int lit : lits)
        clause({-lit, out});
}

void CnfBuilder::defineAnd(int out, std::span<const int> lits)
{
    m_scratch.clear();
    for (const int lit : lits) {
        m_scratch.push_back(-lit);
        clause({-out, lit});
    }
    m_scratch.push_back(out);
    clause(m_scratch);
}

std::vector<int> CnfBuilder::merge(const std::vector<int> &a, const std::vector<int> &b, int cap,
                                   bool exact)
{
    const int na = int(a.size());
    const int nb = int(b.size());
    const int n = std::min(na + nb, cap);
    std::vector<int> out(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        out[size_t(k)] = newVar();
    // Up: at least i in a and j in b => at least i + j. Sums past the cap follow from a
    // smaller pair that reaches it, since the children's counts are forced up as well.
    std::vector<int> c;
    for (int i = 0; i <= na; ++i) {
        for (int j = 0; j <= nb && i + j <= n; ++j) {
            if (i + j == 0)
                continue;
            c.clear();
            if (i > 0)
                c.push_back(-a[size_t(i - 1)]);
            if (j > 0)
                c.push_back(-b[size_t(j - 1)]);
            c.push_back(out[size_t(i + j - 1)]);
            clause(c);
        }
    }
    if (!exact)
        return out;
    // Down: at most i in a and at most j in b => at most i + j, i.e.
    // out[i + j] (at least i + j + 1) => a[i] or b[j].
    for (int i = 0; i <= na; ++i) {
        for (int j = 0; j <= nb; ++j) {
            const int k = i + j; // the output index for "at least k + 1"
            if (k >= n)
                continue;
            c.assign(1, -out[size_t(k)]);
            if (i < na)
                c.push_back(a[size_t(i)]);
            if (j < nb)
                c.push_back(b[size_t(j)]);
            clause(c);
        }
    }
    return out;
}

std::vector<int> CnfBuilder::totalizer(std::span<const int> lits, int cap, bool exact)
{
    // A balanced tree of merges, level by level, each counter cut off at `cap`.
    std::vector<std::vector<int>> level;
    level.reserve(lits.size());
    for (const int lit : lits)
        level.push_back({lit});
    if (level.empty())
        return {};
    while (level.size() > 1) {
        std::vector<std::vector<int>> next;
        next.reserve((level.size() + 1) / 2);
        for (size_t i = 0; i + 1 < level.size(); i += 2)
            next.push_back(merge(level[i], level[i + 1], cap, exact));
        if (level.size() % 2)
            next.push_back(std::move(level.back()));
        level = std::move(next);
    }
    std::vector<int> out = std::move(level.front());
    // A cap above the number of literals: the counts beyond are never reached.
    while (int(out.size()) < cap) {
        const int never = newVar();
        clause({-never});
        out.push_back(never);
    }
    return out;
}

} // namespace rotamond
