/*
 * Builds CaDiCaL clauses for a league, checks decoded models against them, and steers the solver's
 * phases. The constructor encodes the structure first: the x(home, away, slot) block, one game per
 * team and slot, every pairing once, and the phase halves. It then gives each hard constraint its
 * own selector literal and guards that constraint's clauses with it. Helper literals (away, plays,
 * breaks, meetings, unary home counts) are made only when a constraint first asks for them and are
 * cached in per-team-and-slot tables, where 0 means not made yet. Game windows of CA3 counted over
 * a relaxed team's own games are not encoded up front; refine() adds blocking clauses for them
 * after each model, so the caller alternates solve, decode() and refine() until refine() returns
 * false.
 */
#include "solver/SatEncoding.h"

#include <cadical.hpp>

#include <algorithm>

namespace rotamond {

// Returns the first shape fault found, in this order: too few teams, the compact rules, the slot
// count, then the phase halves.
QString SatEncoding::shapeProblem(const Requirements &requirements)
{
    const int teams = requirements.teamCount();
    const int slotTotal = requirements.slotCount();
    if (teams < 2)
        return QStringLiteral("a league needs at least two teams; this one has %1").arg(teams);
    // Slots a full schedule needs: with two round robins of R rounds each this is 2R.
    const int needed = requirements.roundRobins * requirements.roundsPerRoundRobin();
    // A compact league needs an even team count and exactly the needed slots; a relaxed one may
    // have spare slots for teams to rest.
    if (requirements.compact) {
        if (teams % 2 != 0) {
            return QStringLiteral("in a compact schedule every team plays in every slot, "
                                  "which %1 teams cannot do (an odd count)")
                .arg(teams);
        }
        if (slotTotal != needed) {
            return QStringLiteral("a compact schedule of %1 teams meeting %2 needs exactly %3 "
                                  "slotTotal; the league has %4")
                .arg(teams)
                .arg(requirements.roundRobins == 1 ? QStringLiteral("once")
                                                   : QStringLiteral("twice"))
                .arg(needed)
                .arg(slotTotal);
        }
    } else if (slotTotal < needed) {
        return QStringLiteral("%1 teams meeting %2 need at least %3 slotTotal; the league has %4")
            .arg(teams)
            .arg(requirements.roundRobins == 1 ? QStringLiteral("once") : QStringLiteral("twice"))
            .arg(needed)
            .arg(slotTotal);
    }
    if (requirements.phaseApplies()) {
        const int phase = requirements.phaseSlots();
        const int rounds = requirements.roundsPerRoundRobin();
        // Each half must be long enough for the whole round robin the phase clauses put into it.
        if (phase < rounds || slotTotal - phase < rounds) {
            return QStringLiteral("each half of a phased schedule must hold a whole round robin "
                                  "(%1 rounds); the halves have %2 and %3 slotTotal")
                .arg(rounds)
                .arg(phase)
                .arg(slotTotal - phase);
        }
    }
    return {};
}

SatEncoding::SatEncoding(const Requirements &requirements, CaDiCaL::Solver &solver)
    : m_requirements(requirements)
    , m_solver(solver)
    , m_cnf(solver)
    , m_teams(requirements.teamCount())
    , m_slots(requirements.slotCount())
    , m_compact(requirements.compact)
{
    // Break tables are sized for every team and slot now but stay 0 until makeBreaks() fills them;
    // compact leagues need no away or plays tables because those follow from home().
    const size_t cells = size_t(m_teams) * size_t(m_slots);
    m_homeBreak.assign(cells, 0);
    m_awayBreak.assign(cells, 0);
    m_breaksMade.assign(size_t(m_teams), 0);
    if (!m_compact) {
        m_away.assign(cells, 0);
        m_plays.assign(cells, 0);
    }
    m_homeCounts.resize(size_t(m_teams));
    // The structure must come first, because constraint encoding reads m_home and x() from it.
    encodeStructure();

    const std::vector<Constraint> &constraints = requirements.constraints;
    m_selectors.assign(constraints.size(), 0);
    // Every hard constraint gets a selector and a place in m_hard even if it is never encoded, so
    // conflict indexes line up with constraint numbers; soft ones keep selector 0.
    for (size_t i = 0; i < constraints.size(); ++i) {
        if (!constraints[i].hard)
            continue;
        const int guard = m_cnf.newVar();
        m_selectors[i] = guard;
        m_hard.push_back(int(i));
        // A weight of nothing asks for nothing.
        if (constraints[i].penalty > 0)
            encodeConstraint(int(i), guard);
    }
}

SatEncoding::~SatEncoding() = default;

// Marks each id in [0, size); ids outside that range are dropped, and duplicates set the same
// byte.
std::vector<unsigned char> SatEncoding::mask(const std::vector<int> &ids, int size) const
{
    std::vector<unsigned char> result(size_t(size), 0);
    for (const int id : ids) {
        if (id >= 0 && id < size)
            result[size_t(id)] = 1;
    }
    return result;
}

void SatEncoding::encodeStructure()
{
    const int n = m_teams;
    const int slotTotal = m_slots;
    // m_xBase is the first of n·n·slots consecutive variables; x() indexes them as (home·n +
    // away)·slots + slot.
    m_xBase = m_cnf.newVars(n * n * slotTotal);
    // No team plays itself, so the diagonal variables are fixed false.
    for (int t = 0; t < n; ++t) {
        for (int s = 0; s < slotTotal; ++s)
            m_cnf.clause({-x(t, t, s)});
    }

    // One game at most (compact: exactly one) per team and slot; the home literal.
    m_home.assign(size_t(n) * size_t(slotTotal), 0);
    std::vector<int> lits;
    std::vector<int> hosted;
    for (int t = 0; t < n; ++t) {
        for (int s = 0; s < slotTotal; ++s) {
            lits.clear();
            hosted.clear();
            // Both directions of every pairing go into lits, so a team is in at most one game per
            // slot whichever side it is on; hosted holds only its home games.
            for (int u = 0; u < n; ++u) {
                if (u == t)
                    continue;
                hosted.push_back(x(t, u, s));
                lits.push_back(x(t, u, s));
                lits.push_back(x(u, t, s));
            }
            if (m_compact)
                m_cnf.exactlyOne(lits);
            else
                m_cnf.atMostOne(lits);
            // The team is home exactly when one of its hosted games is true, and at most one can
            // be.
            const int h = m_cnf.newVar();
            m_home[size_t(t * slotTotal + s)] = h;
            m_cnf.defineOr(h, hosted);
        }
    }

    // Every game once.
    const bool twice = m_requirements.roundRobins == 2;
    for (int i = 0; i < n; ++i) {
        // With two round robins each ordered pair (home, away) occurs exactly once, so every pair
        // meets once each way; with one, each unordered pair meets once, on either side.
        for (int j = twice ? 0 : i + 1; j < n; ++j) {
            if (i == j)
                continue;
            lits.clear();
            for (int s = 0; s < slotTotal; ++s) {
                lits.push_back(x(i, j, s));
                if (!twice)
                    lits.push_back(x(j, i, s));
            }
            m_cnf.exactlyOne(lits);
        }
    }

    // Phased: each pair meets once in each half.
    if (m_requirements.phaseApplies()) {
        const int phase = m_requirements.phaseSlots();
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                // The halves are [0, phase) and [phase, slots); one meeting per half gives two
                // meetings in all, which with two round robins also fixes one home game each way.
                for (const auto &[from, to] : {std::pair{0, phase}, std::pair{phase, slotTotal}}) {
                    lits.clear();
                    for (int s = from; s < to; ++s) {
                        lits.push_back(x(i, j, s));
                        lits.push_back(x(j, i, s));
                    }
                    m_cnf.exactlyOne(lits);
                }
            }
        }
    }

    // Implied counts that help the search: with two round robins each team hosts every
    // other once; a compact slot has half the teams at home.
    if (twice) {
        for (int t = 0; t < n; ++t) {
            lits.clear();
            for (int s = 0; s < slotTotal; ++s)
                lits.push_back(home(t, s));
            // Two round robins give each team n - 1 home games in total.
            m_cnf.between(lits, n - 1, n - 1);
        }
    }
    if (m_compact) {
        for (int s = 0; s < slotTotal; ++s) {
            lits.clear();
            for (int t = 0; t < n; ++t)
                lits.push_back(home(t, s));
            // In a compact slot every team plays, so exactly n / 2 of them are at home.
            m_cnf.between(lits, n / 2, n / 2);
        }
    }
}

int SatEncoding::away(int team, int slot)
{
    // A compact team plays in every slot, so away is simply not home.
    if (m_compact)
        return -home(team, slot);
    int &lit = m_away[size_t(team * m_slots + slot)];
    // 0 marks a literal not yet made; the solver's variables start at 1, so a made literal is
    // never 0.
    if (lit == 0) {
        lit = m_cnf.newVar();
        std::vector<int> visits;
        for (int u = 0; u < m_teams; ++u) {
            if (u != team)
                visits.push_back(x(u, team, slot));
        }
        m_cnf.defineOr(lit, visits);
    }
    return lit;
}

int SatEncoding::plays(int team, int slot)
{
    // The fixed-true literal stands in for play in a compact league, because a compact team never
    // rests.
    if (m_compact)
        return m_cnf.trueLit();
    int &lit = m_plays[size_t(team * m_slots + slot)];
    if (lit == 0) {
        lit = m_cnf.newVar();
        const int either[] = {home(team, slot), away(team, slot)};
        m_cnf.defineOr(lit, either);
    }
    return lit;
}

void SatEncoding::addGames(Count &count, int team, int slot, HomeAway mode,
                           const std::vector<unsigned char> &against)
{
    // When the mask covers every other team, one aggregate literal replaces the per-opponent x
    // literals; this is exact because a team has at most one game per slot.
    bool everyone = true;
    for (int u = 0; u < m_teams && everyone; ++u)
        everyone = u == team || against[size_t(u)];
    if (everyone) {
        switch (mode) {
        case HomeAway::Home: count.lits.push_back(home(team, slot)); break;
        case HomeAway::Away: count.lits.push_back(away(team, slot)); break;
        case HomeAway::Both:
            if (m_compact)
                ++count.constant;
            else
                count.lits.push_back(plays(team, slot));
            break;
        }
        return;
    }
    // Otherwise the count gets one x literal per masked opponent and side; at most one of them can
    // be true.
    for (int u = 0; u < m_teams; ++u) {
        if (u == team || !against[size_t(u)])
            continue;
        if (mode != HomeAway::Away)
            count.lits.push_back(x(team, u, slot));
        if (mode != HomeAway::Home)
            count.lits.push_back(x(u, team, slot));
    }
}

void SatEncoding::makeBreaks(int team)
{
    if (m_breaksMade[size_t(team)])
        return;
    m_breaksMade[size_t(team)] = 1;
    const int base = team * m_slots;
    // Compact breaks: a home break at s when home at s - 1 and s, an away break when home in
    // neither. The clauses only force the break literal true and never false, which suffices for
    // the upper bounds of BR1 and BR2; slot 0 has no break and stays 0.
    if (m_compact) {
        for (int s = 1; s < m_slots; ++s) {
            const int before = home(team, s - 1);
            const int now = home(team, s);
            const int hb = m_cnf.newVar();
            const int ab = m_cnf.newVar();
            m_cnf.clause({-before, -now, hb});
            m_cnf.clause({before, now, ab});
            m_homeBreak[size_t(base + s)] = hb;
            m_awayBreak[size_t(base + s)] = ab;
        }
        return;
    }
    // A resting team's breaks join its games across the slotTotal it rests in: keep whether
    // it has played yet and where its last game was.
    int seenBefore = 0;     // 0: not yet
    int lastHomeBefore = 0; // 0: false
    for (int s = 0; s < m_slots; ++s) {
        const int p = plays(team, s);
        const int h = home(team, s);
        const int a = away(team, s);
        // From slot 1 on there is a previous state: a home game now after an earlier game whose
        // last one was home forces a home break, and the same holds for away with the last game
        // away.
        if (seenBefore != 0) {
            const int hb = m_cnf.newVar();
            const int ab = m_cnf.newVar();
            m_cnf.clause({-h, -seenBefore, -lastHomeBefore, hb});
            m_cnf.clause({-a, -seenBefore, lastHomeBefore, ab});
            m_homeBreak[size_t(base + s)] = hb;
            m_awayBreak[size_t(base + s)] = ab;
        }
        const int seen = m_cnf.newVar();
        const int lastHome = m_cnf.newVar();
        // At slot 0, seen equals plays and lastHome equals home; later, seen is seen-before or
        // plays, and lastHome copies home when the team plays and carries lastHomeBefore over a
        // rest.
        if (seenBefore == 0) {
            m_cnf.clause({-seen, p});
            m_cnf.clause({-p, seen});
            m_cnf.clause({-lastHome, h});
            m_cnf.clause({-h, lastHome});
        } else {
            const int either[] = {seenBefore, p};
            m_cnf.defineOr(seen, either);
            m_cnf.clause({-p, -h, lastHome});
            m_cnf.clause({-p, h, -lastHome});
            m_cnf.clause({p, -lastHomeBefore, lastHome});
            m_cnf.clause({p, lastHomeBefore, -lastHome});
        }
        seenBefore = seen;
        lastHomeBefore = lastHome;
    }
}

int SatEncoding::homeBreak(int team, int slot)
{
    makeBreaks(team);
    // Slot 0 gives 0, since no break can end there; callers must skip 0.
    return m_homeBreak[size_t(team * m_slots + slot)];
}

int SatEncoding::awayBreak(int team, int slot)
{
    makeBreaks(team);
    return m_awayBreak[size_t(team * m_slots + slot)];
}

int SatEncoding::meet(int i, int j, int slot)
{
    // The table covers every ordered index but only (low, high) entries are used, so meet(i, j)
    // and meet(j, i) share one literal.
    if (m_meet.empty())
        m_meet.assign(size_t(m_teams) * size_t(m_teams) * size_t(m_slots), 0);
    const int low = std::min(i, j);
    const int high = std::max(i, j);
    int &lit =
        m_meet[(size_t(low) * size_t(m_teams) + size_t(high)) * size_t(m_slots) + size_t(slot)];
    if (lit == 0) {
        lit = m_cnf.newVar();
        const int either[] = {x(low, high, slot), x(high, low, slot)};
        m_cnf.defineOr(lit, either);
    }
    return lit;
}

const std::vector<int> &SatEncoding::homeCount(int team, int slot)
{
    std::vector<std::vector<int>> &counts = m_homeCounts[size_t(team)];
    // Grows the unary counter slot by slot to `slot`; entry [s][k - 1] is equivalent to "at least
    // k home games in slots 0..s". A later call for the same team with a larger slot can
    // reallocate its list and move references returned before.
    while (int(counts.size()) <= slot) {
        const int s = int(counts.size());
        const int h = home(team, s);
        std::vector<int> now(static_cast<size_t>(s + 1));
        for (int k = 1; k <= s + 1; ++k) {
            const int c = m_cnf.newVar();
            now[size_t(k - 1)] = c;
            // Before: at least k (0 when s = 0 or k > s); at least k - 1 (true when k = 1).
            const int kept = s > 0 && k <= s ? counts.back()[size_t(k - 1)] : 0;
            const int lower = k == 1 ? 0 : (s > 0 ? counts.back()[size_t(k - 2)] : 0);
            const bool lowerTrue = k == 1;
            // c <- kept; c <- lower and h.
            if (kept)
                m_cnf.clause({-kept, c});
            if (lowerTrue)
                m_cnf.clause({-h, c});
            else if (lower)
                m_cnf.clause({-lower, -h, c});
            // c -> kept or h; c -> kept or lower.
            if (kept)
                m_cnf.clause({-c, kept, h});
            else
                m_cnf.clause({-c, h});
            if (!lowerTrue) {
                if (kept && lower)
                    m_cnf.clause({-c, kept, lower});
                else if (lower)
                    m_cnf.clause({-c, lower});
                else if (kept)
                    m_cnf.clause({-c, kept});
                else
                    m_cnf.clause({-c});
            }
        }
        counts.push_back(std::move(now));
    }
    return counts[size_t(slot)];
}

void SatEncoding::addCount(const Count &count, int min, int max, int guard)
{
    // The constant is subtracted from both bounds. For example, a compact team counted as playing
    // in 3 slots with max 2 gets bounds over an empty list whose upper limit is -1, so the guard
    // cannot hold.
    m_cnf.between(count.lits, min - count.constant, max - count.constant, guard);
}

void SatEncoding::encodeConstraint(int index, int guard)
{
    const Constraint &c = m_requirements.constraints[size_t(index)];
    const int n = m_teams;
    const std::vector<unsigned char> inTeams = mask(c.teamIds, n);
    const std::vector<unsigned char> inTeams2 = mask(c.teamIds2, n);
    const std::vector<unsigned char> everyone(size_t(n), 1);
    Count count;

    switch (c.type) {
    // CA1 bounds each listed team separately, over its games in the listed slots against anyone.
    case ConstraintType::CA1:
        for (const int team : c.teamIds) {
            count = {};
            for (const int slot : c.slotIds)
                addGames(count, team, slot, c.mode, everyone);
            addCount(count, c.min, c.max, guard);
        }
        break;

    case ConstraintType::CA2:
        for (const int team : c.teamIds) {
            // Global CA2 bounds each team's total against the second set; otherwise every (team,
            // opponent) pair gets its own bound.
            if (c.scope == Scope::Global) {
                count = {};
                for (const int slot : c.slotIds)
                    addGames(count, team, slot, c.mode, inTeams2);
                addCount(count, c.min, c.max, guard);
                continue;
            }
            for (const int opponent : c.teamIds2) {
                if (opponent == team)
                    continue;
                count = {};
                for (const int slot : c.slotIds) {
                    if (c.mode != HomeAway::Away)
                        count.lits.push_back(x(team, opponent, slot));
                    if (c.mode != HomeAway::Home)
                        count.lits.push_back(x(opponent, team, slot));
                }
                addCount(count, c.min, c.max, guard);
            }
        }
        break;

    case ConstraintType::CA3:
        // Counted in slots or in a compact league, a window is a run of consecutive slots and can
        // be encoded directly. Counted in games of a relaxed team, the window depends on where the
        // team rests, so it is left to refine(). The new m_counted table lines up with the m_lazy
        // entry just pushed.
        if (c.unit == WindowUnit::Games && !m_compact) {
            // Windows of a resting team's own games: checked after each model.
            m_lazy.push_back(index);
            m_counted.emplace_back(size_t(n) * size_t(m_slots), 0);
            break;
        }
        for (const int team : c.teamIds) {
            // Every window of `window` consecutive slots that fits in the schedule is bounded
            // separately.
            for (int first = 0; first + c.window <= m_slots; ++first) {
                count = {};
                for (int slot = first; slot < first + c.window; ++slot)
                    addGames(count, team, slot, c.mode, inTeams2);
                addCount(count, c.min, c.max, guard);
            }
        }
        break;

    case ConstraintType::CA4: {
        // A mask counts each team once, so a set equals all teams exactly when n bytes are set.
        const bool all1 = std::count(inTeams.begin(), inTeams.end(), 1) == n;
        const bool all2 = std::count(inTeams2.begin(), inTeams2.end(), 1) == n;
        const auto addSlot = [&](int slot) {
            // The games of the slot that count, by their home and away team.
            if (c.mode != HomeAway::Both && (all1 || all2)) {
                // Every home (or away) team of one set counts against anyone.
                const bool homeSide = (c.mode == HomeAway::Home) == all2;
                const std::vector<int> &members = all2 == (c.mode == HomeAway::Home) ? c.teamIds
                                                                                     : c.teamIds2;
                for (const int team : members)
                    count.lits.push_back(homeSide ? home(team, slot) : away(team, slot));
                return;
            }
            // General case: game (h, a) counts for Home when h is in the first set and a in the
            // second, for Away when the sets are the other way round, and for Both in either
            // orientation.
            for (int h = 0; h < n; ++h) {
                for (int a = 0; a < n; ++a) {
                    if (h == a)
                        continue;
                    const bool forward = inTeams[size_t(h)] && inTeams2[size_t(a)];
                    const bool backward = inTeams[size_t(a)] && inTeams2[size_t(h)];
                    const bool counts = c.mode == HomeAway::Home   ? forward
                                        : c.mode == HomeAway::Away ? backward
                                                                   : forward || backward;
                    if (counts)
                        count.lits.push_back(x(h, a, slot));
                }
            }
        };
        // Global bounds the sum over all listed slots; otherwise each listed slot is bounded on
        // its own.
        if (c.scope == Scope::Global) {
            count = {};
            for (const int slot : c.slotIds)
                addSlot(slot);
            addCount(count, c.min, c.max, guard);
        } else {
            for (const int slot : c.slotIds) {
                count = {};
                addSlot(slot);
                addCount(count, c.min, c.max, guard);
            }
        }
        break;
    }

    case ConstraintType::GA1:
        count = {};
        for (const Meeting &meeting : c.meetings) {
            // A meeting of a team with itself has no variable and is skipped.
            if (meeting.home == meeting.away)
                continue;
            for (const int slot : c.slotIds)
                count.lits.push_back(x(meeting.home, meeting.away, slot));
        }
        addCount(count, c.min, c.max, guard);
        break;

    case ConstraintType::BR1:
    case ConstraintType::BR2: {
        // BR2 always counts home and away breaks together; only BR1 takes the constraint's mode.
        const HomeAway mode = c.type == ConstraintType::BR1 ? c.mode : HomeAway::Both;
        const auto addBreaks = [&](int team) {
            for (const int slot : c.slotIds) {
                // Slot 0 and slots without a made break give 0 and add nothing.
                if (mode != HomeAway::Away && homeBreak(team, slot))
                    count.lits.push_back(homeBreak(team, slot));
                if (mode != HomeAway::Home && awayBreak(team, slot))
                    count.lits.push_back(awayBreak(team, slot));
            }
        };
        if (c.type == ConstraintType::BR1) {
            for (const int team : c.teamIds) {
                count = {};
                addBreaks(team);
                // A minimum of -1 puts no lower bound on the count, because a count is never below
                // 0.
                addCount(count, -1, c.max, guard);
            }
        } else {
            count = {};
            for (const int team : c.teamIds)
                addBreaks(team);
            addCount(count, -1, c.max, guard);
        }
        break;
    }

    case ConstraintType::FA2:
        for (const int slot : c.slotIds) {
            for (const int t : c.teamIds) {
                const std::vector<int> &mine = homeCount(t, slot);
                for (const int u : c.teamIds) {
                    if (u == t)
                        continue;
                    const std::vector<int> &theirs = homeCount(u, slot);
                    // At least j home games for t => at least j - max for u.
                    for (int j = c.max + 1; j <= slot + 1; ++j) {
                        const int need = j - c.max;
                        m_cnf.clause({-mine[size_t(j - 1)], theirs[size_t(need - 1)]}, guard);
                    }
                }
            }
        }
        break;

    case ConstraintType::SE1:
        for (size_t a = 0; a < c.teamIds.size(); ++a) {
            for (size_t b = a + 1; b < c.teamIds.size(); ++b) {
                const int i = c.teamIds[a];
                const int j = c.teamIds[b];
                for (int s = 0; s < m_slots; ++s) {
                    // Forbids two meetings of the pair that have fewer than min slots between
                    // them. For example, with min 2, a meeting at 0 forbids meetings at 1 and 2
                    // but allows one at 3.
                    for (int t = s + 1; t < m_slots && t - s - 1 < c.min; ++t)
                        m_cnf.clause({-meet(i, j, s), -meet(i, j, t)}, guard);
                }
            }
        }
        break;

    case ConstraintType::SE2:
        for (const SlotPair &pair : c.slotPairs) {
            if (pair.first == pair.second)
                continue;
            for (size_t a = 0; a < c.teamIds.size(); ++a) {
                for (size_t b = a + 1; b < c.teamIds.size(); ++b) {
                    const int i = c.teamIds[a];
                    const int j = c.teamIds[b];
                    const int first = meet(i, j, pair.first);
                    const int second = meet(i, j, pair.second);
                    // The pair meets in the first slot of each listed pair iff it meets in the
                    // second.
                    m_cnf.clause({-first, second}, guard);
                    m_cnf.clause({-second, first}, guard);
                }
            }
        }
        break;
    }
}

int SatEncoding::countedGame(int index, int team, int slot)
{
    // `index` must be in m_lazy, since its position there selects the table.
    const size_t lazy = size_t(std::find(m_lazy.begin(), m_lazy.end(), index) - m_lazy.begin());
    int &lit = m_counted[lazy][size_t(team * m_slots + slot)];
    if (lit == 0) {
        const Constraint &c = m_requirements.constraints[size_t(index)];
        Count count;
        // Lazy constraints exist only in relaxed leagues, where addGames() never adds a constant,
        // so the OR of count.lits is exactly "this game counts".
        addGames(count, team, slot, c.mode, mask(c.teamIds2, m_teams));
        lit = m_cnf.newVar();
        m_cnf.defineOr(lit, count.lits);
    }
    return lit;
}

bool SatEncoding::refine(const Schedule &schedule)
{
    if (m_lazy.empty())
        return false;
    const int n = m_teams;
    std::vector<int> opponent(size_t(n) * size_t(m_slots), -1);
    std::vector<unsigned char> atHome(opponent.size(), 0);
    // Rebuilds from the schedule, per team and slot, the opponent (-1 when resting) and whether
    // the team was at home.
    for (const Game &game : schedule) {
        opponent[size_t(game.home * m_slots + game.slot)] = game.away;
        opponent[size_t(game.away * m_slots + game.slot)] = game.home;
        atHome[size_t(game.home * m_slots + game.slot)] = 1;
    }
    bool added = false;
    std::vector<int> played;
    std::vector<int> lits;
    for (const int index : m_lazy) {
        const Constraint &c = m_requirements.constraints[size_t(index)];
        const std::vector<unsigned char> inTeams2 = mask(c.teamIds2, n);
        for (const int team : c.teamIds) {
            played.clear();
            for (int s = 0; s < m_slots; ++s) {
                if (opponent[size_t(team * m_slots + s)] >= 0)
                    played.push_back(s);
            }
            // Slides a window of c.window consecutive played games, which may span slots where the
            // team rests.
            for (size_t first = 0; first + size_t(c.window) <= played.size(); ++first) {
                int counted = 0;
                for (size_t k = first; k < first + size_t(c.window); ++k) {
                    const size_t cell = size_t(team * m_slots + played[k]);
                    counted += inTeams2[size_t(opponent[cell])]
                               && countsFor(c.mode, atHome[cell] != 0);
                }
                if (counted >= c.min && counted <= c.max)
                    continue;
                // Not these games in a row with this many of them counting.
                lits.clear();
                const int from = played[first];
                const int to = played[first + size_t(c.window) - 1];
                for (int s = from; s <= to; ++s) {
                    const bool in = opponent[size_t(team * m_slots + s)] >= 0;
                    lits.push_back(in ? -plays(team, s) : plays(team, s));
                    if (!in)
                        continue;
                    const int lit = countedGame(index, team, s);
                    const size_t cell = size_t(team * m_slots + s);
                    const bool counts = inTeams2[size_t(opponent[cell])]
                                        && countsFor(c.mode, atHome[cell] != 0);
                    if (counted > c.max && counts)
                        lits.push_back(-lit);
                    else if (counted < c.min && !counts)
                        lits.push_back(lit);
                }
                // Guarding with the constraint's selector keeps these learned clauses out of runs
                // that drop it, and lets it be named in a conflict.
                m_cnf.clause(lits, m_selectors[size_t(index)]);
                added = true;
            }
        }
    }
    return added;
}

Schedule SatEncoding::decode() const
{
    Schedule schedule;
    schedule.reserve(size_t(m_requirements.gameCount()));
    // Games come out ordered by slot, then home team, then away team.
    for (int s = 0; s < m_slots; ++s) {
        for (int i = 0; i < m_teams; ++i) {
            for (int j = 0; j < m_teams; ++j) {
                if (i != j && m_solver.val(x(i, j, s)) > 0)
                    schedule.push_back({i, j, s});
            }
        }
    }
    return schedule;
}

void SatEncoding::setPhases(const Schedule &schedule)
{
    std::vector<unsigned char> chosen(size_t(m_teams) * size_t(m_teams) * size_t(m_slots), 0);
    for (const Game &game : schedule)
        chosen[size_t((game.home * m_teams + game.away) * m_slots + game.slot)] = 1;
    for (int i = 0; i < m_teams; ++i) {
        for (int j = 0; j < m_teams; ++j) {
            if (i == j)
                continue;
            for (int s = 0; s < m_slots; ++s) {
                const int lit = x(i, j, s);
                // Every x variable gets a phase: true for the schedule's games and false for all
                // others, so the solver's first guesses reproduce the schedule.
                m_solver.phase(chosen[size_t((i * m_teams + j) * m_slots + s)] ? lit : -lit);
            }
        }
    }
}

void SatEncoding::clearPhases()
{
    for (int i = 0; i < m_teams; ++i) {
        for (int j = 0; j < m_teams; ++j) {
            // Undoes setPhases() for the same set of variables; helper variables were never
            // phased.
            for (int s = 0; i != j && s < m_slots; ++s)
                m_solver.unphase(x(i, j, s));
        }
    }
}

} // namespace rotamond
