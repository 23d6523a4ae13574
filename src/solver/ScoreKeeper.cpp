/*
 * Keeps the hard and soft penalty totals of a timetable of teams by slots, in which each team cell
 * holds at most one opponent, and updates them move by move instead of rescoring the whole
 * timetable. ScoreModel is built once per Requirements and shared through makeModel. It turns each
 * constraint into counters fed by watches on team-slot cells, break watches fed by each cell's
 * break state, and terms recomputed whole for the pairs or teams a move touches, with every list
 * stored hard entries first. A ScoreKeeper holds the schedule as a per-cell opponent and venue
 * plus one slot per ordered pair, and a move runs begin(), then removeGame/addGame, then
 * evaluate(), then commit() or rollback(). Cells and counters are logged once per move under a
 * stamp, terms and breaks at every change, and rollback replays these logs. evaluate settles the
 * hard side first and stops, before any soft entry is applied, when the hard total rises by more
 * than the allowance.
 */
#include "solver/ScoreKeeper.h"

#include <algorithm>
#include <cstdlib>

namespace rotamond {

// What the keepers of one league share: every term, and which cells feed which.
class ScoreModel
{
public:
    // Constraints with penalty 0 get no counter, watch or term; phase terms are added for every
    // pair when the requirements say the phase applies.
    explicit ScoreModel(const Requirements &requirements);

    // A running count whose cost is its distance outside [min, max] times penalty; hard decides
    // which total the cost goes to and where its watches sort in the flattened lists.
    struct Counter
    {
        int min = 0;
        int max = 0;
        int penalty = 0;
        bool hard = true;
    };
    // A cell's game counts for counters counter .. counter + span - 1 (the windows of
    // CA3 that hold the cell; one counter for the others) when the team plays, the game
    // counts for `mode` and the opponent is in the mask. With `index` >= 0 the counter
    // is chosen by the opponent: counter + indexes[index + opponent] (CA2 per opponent).
    // Leagues of up to 64 teams keep the mask in the watch, one word per venue.
    struct Watch
    {
        std::uint64_t homeBits = 0; // opponents whose game counts when the team is at home
        std::uint64_t awayBits = 0; // ... when it is away
        int counter = 0;
        int mask = 0;   // offset in masks
        int index = -1; // offset in indexes, or -1
        std::uint16_t span = 1;
        HomeAway mode = HomeAway::Both;
    };
    // Feeds a counter from one cell's break state: state 1 is a break of two home games, state 2
    // of two away games, and mode picks which of them count.
    struct BreakWatch
    {
        int counter = 0;
        HomeAway mode = HomeAway::Both;
    };
    // Terms are not counted but recomputed in full by ScoreKeeper::computeTerm from the pair's
    // slots, the prefixes or the team's row.
    enum class TermKind { Phase, Gaps, Pairings, HomeDifference, GameWindows };
    struct Term
    {
        TermKind kind = TermKind::Phase;
        // Index into requirements.constraints; -1 for phase terms, which read no constraint.
        int constraint = -1;
        int a = 0; // a team (both kinds of pair terms: the lower of the pair)
        int b = 0; // the other team of a pair
        bool hard = true;
        int penalty = 1;
    };

    // Only a reference is kept, so the Requirements must outlive the model and every keeper that
    // shares it.
    const Requirements &requirements;
    int teams = 0;
    int slotTotal = 0;
    std::vector<Counter> counters;
    // Each mask is `teams` bytes, 1 for a team in it; the mask at offset 0 holds every team.
    std::vector<std::uint8_t> masks;
    // Blocks of `teams` entries, one per CA2 team with per-opponent counters: the opponent's
    // offset from the first counter, or -1.
    std::vector<int> indexes;
    // Per cell, pair or team: where its entries start, and where its soft ones start.
    std::vector<int> watchStart;
    std::vector<int> watchMiddle;
    std::vector<Watch> watches;
    std::vector<int> breakStart;
    std::vector<int> breakMiddle;
    std::vector<BreakWatch> breakWatches;
    std::vector<Term> terms;
    std::vector<int> pairTermStart; // pair a * teams + b (a < b)
    std::vector<int> pairTermMiddle;
    std::vector<int> pairTerms;
    // HomeDifference terms are listed under both of their teams, GameWindows terms under their one
    // team.
    std::vector<int> teamTermStart;
    std::vector<int> teamTermMiddle;
    std::vector<int> teamTerms;
    bool usesPrefix = false; // FA2 terms need each team's home games so far
    bool usesBreaks = false;
    bool small = false; // up to 64 teams: masks in the watches

private:
    Watch watch(int counter, int mask, int index, HomeAway mode, int span = 1) const;
    int addMask(const std::vector<int> &ids);
    int addCounter(const Constraint &c, int min, int max);
};

namespace {

// Distance of count from [min, max]: with min 2 and max 3, a count of 5 gives 2, a count of 0
// gives 2, a count of 2 gives 0.
qint64 outside(qint64 count, qint64 min, qint64 max)
{
    return std::max<qint64>(0, min - count) + std::max<qint64>(0, count - max);
}

// Lists gathered per key, then laid out in one array with a start per key, the entries
// of hard constraints first: key k's hard ones are [start[k], middle[k]), its soft ones
// [middle[k], start[k + 1]).
template<typename T, typename Hard>
void flatten(std::vector<std::vector<T>> &lists, std::vector<int> &start, std::vector<int> &middle,
             std::vector<T> &all, Hard hard)
{
    // One more start than keys, so start[k + 1] always closes key k, the last one included.
    start.assign(lists.size() + 1, 0);
    middle.assign(lists.size(), 0);
    all.clear();
    for (size_t i = 0; i < lists.size(); ++i) {
        start[i] = int(all.size());
        // stable_partition keeps each key's entries in their original order within the hard and
        // the soft part.
        const auto split = std::stable_partition(lists[i].begin(), lists[i].end(), hard);
        middle[i] = start[i] + int(split - lists[i].begin());
        all.insert(all.end(), lists[i].begin(), lists[i].end());
    }
    start[lists.size()] = int(all.size());
}

} // namespace

// Appends a new mask of `teams` zero bytes and sets the listed teams; ids outside 0..teams-1 are
// skipped, and the returned offset is where the mask begins.
int ScoreModel::addMask(const std::vector<int> &ids)
{
    const int offset = int(masks.size());
    masks.resize(masks.size() + size_t(teams), 0);
    for (const int id : ids) {
        if (id >= 0 && id < teams)
            masks[size_t(offset + id)] = 1;
    }
    return offset;
}

// For leagues of up to 64 teams the mask is folded into two bit words with the venue already
// applied, so applyWatches needs neither the mask bytes nor countsFor.
ScoreModel::Watch ScoreModel::watch(int counter, int mask, int index, HomeAway mode, int span) const
{
    Watch w;
    w.counter = counter;
    w.mask = mask;
    w.index = index;
    w.mode = mode;
    w.span = std::uint16_t(span);
    if (small) {
        std::uint64_t bits = 0;
        for (int t = 0; t < teams; ++t) {
            if (masks[size_t(mask + t)])
                bits |= std::uint64_t(1) << t;
        }
        w.homeBits = countsFor(mode, true) ? bits : 0;
        w.awayBits = countsFor(mode, false) ? bits : 0;
    }
    return w;
}

// Each call adds a fresh counter, so counters are never shared between constraints; the return
// value is its index.
int ScoreModel::addCounter(const Constraint &c, int min, int max)
{
    counters.push_back({min, max, c.penalty, c.hard});
    return int(counters.size()) - 1;
}

// Entries are first gathered in per-key lists (cell, pair, team) and only flattened at the end,
// once every constraint has added its own.
ScoreModel::ScoreModel(const Requirements &r)
    : requirements(r)
    , teams(r.teamCount())
    , slotTotal(r.slotCount())
    , small(r.teamCount() <= 64)
{
    const int n = teams;
    const size_t cells = size_t(n) * size_t(slotTotal);
    std::vector<std::vector<Watch>> cellWatches(cells);
    std::vector<std::vector<BreakWatch>> cellBreaks(cells);
    std::vector<std::vector<int>> pairList(size_t(n) * size_t(n));
    std::vector<std::vector<int>> teamList(static_cast<size_t>(n));
    // Cells are laid out one row per team, slotTotal cells to a row.
    const auto at = [this](int team, int slot) {
        return size_t(team) * size_t(slotTotal) + size_t(slot);
    };
    std::vector<int> everyone(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t)
        everyone[size_t(t)] = t;
    // Offset 0, since it is the first mask added.
    const int all = addMask(everyone);

    // Each unordered pair of listed teams gets one term, with a the lower id; HomeDifference terms
    // hang off both teams, the others off the pair key a * n + b.
    const auto addPairTerms = [&](const Constraint &c, int index, TermKind kind) {
        for (size_t i = 0; i < c.teamIds.size(); ++i) {
            for (size_t j = i + 1; j < c.teamIds.size(); ++j) {
                const int a = std::min(c.teamIds[i], c.teamIds[j]);
                const int b = std::max(c.teamIds[i], c.teamIds[j]);
                terms.push_back({kind, index, a, b, c.hard, c.penalty});
                const int term = int(terms.size()) - 1;
                if (kind == TermKind::HomeDifference) {
                    teamList[size_t(a)].push_back(term);
                    teamList[size_t(b)].push_back(term);
                } else {
                    pairList[size_t(a * n + b)].push_back(term);
                }
            }
        }
    };

    // One hard phase term per unordered pair, on pair key a * n + b.
    if (r.phaseApplies()) {
        for (int a = 0; a < n; ++a) {
            for (int b = a + 1; b < n; ++b) {
                terms.push_back({TermKind::Phase, -1, a, b, true, 1});
                pairList[size_t(a * n + b)].push_back(int(terms.size()) - 1);
            }
        }
    }

    for (size_t index = 0; index < r.constraints.size(); ++index) {
        const Constraint &c = r.constraints[index];
        if (c.penalty == 0)
            continue;
        switch (c.type) {
        // One counter per listed team, counting its games against any opponent in the listed
        // slots.
        case ConstraintType::CA1:
            for (const int team : c.teamIds) {
                const int counter = addCounter(c, c.min, c.max);
                for (const int slot : c.slotIds)
                    cellWatches[at(team, slot)].push_back(watch(counter, all, -1, c.mode));
            }
            break;

        case ConstraintType::CA2: {
            const int against = addMask(c.teamIds2);
            for (const int team : c.teamIds) {
                // Global scope: one counter per team for all of its games against teamIds2.
                if (c.scope == Scope::Global) {
                    const int counter = addCounter(c, c.min, c.max);
                    for (const int slot : c.slotIds)
                        cellWatches[at(team, slot)].push_back(watch(counter, against, -1, c.mode));
                    continue;
                }
                // One counter per opponent, found through the opponent's index.
                const int index0 = int(indexes.size());
                // A fresh block of n entries for this team; opponents not in teamIds2 keep -1, and
                // the mask never lets them count.
                indexes.resize(indexes.size() + size_t(n), -1);
                int first = -1;
                int k = 0;
                for (const int opponent : c.teamIds2) {
                    if (opponent == team)
                        continue;
                    const int counter = addCounter(c, c.min, c.max);
                    if (first < 0)
                        first = counter;
                    // The team's counters are consecutive, so the k-th listed opponent other than
                    // the team itself maps to counter first + k.
                    indexes[size_t(index0 + opponent)] = k++;
                }
                // No opponent other than the team itself: no counter, so no watch either.
                if (first < 0)
                    continue;
                for (const int slot : c.slotIds)
                    cellWatches[at(team, slot)].push_back(watch(first, against, index0, c.mode));
            }
            break;
        }

        case ConstraintType::CA3: {
            // Counted over the team's played games rather than its slots, so a whole-row term
            // replaces the counters.
            if (c.unit == WindowUnit::Games && !r.compact) {
                for (const int team : c.teamIds) {
                    terms.push_back(
                        {TermKind::GameWindows, int(index), team, 0, c.hard, c.penalty});
                    teamList[size_t(team)].push_back(int(terms.size()) - 1);
                }
                break;
            }
            const int against = addMask(c.teamIds2);
            // One counter per window of c.window consecutive slots: 6 slots and window 3 give 4
            // windows, starting at slots 0 to 3.
            const int windows = slotTotal - c.window + 1;
            if (windows <= 0)
                break;
            for (const int team : c.teamIds) {
                // The windows of a team are consecutive counters; a cell feeds those that
                // hold it.
                const int base = int(counters.size());
                for (int first = 0; first < windows; ++first)
                    addCounter(c, c.min, c.max);
                for (int slot = 0; slot < slotTotal; ++slot) {
                    // A slot lies in windows from..to: with 6 slots and window 3, slot 4 lies in
                    // windows 2 and 3 (span 2), slot 0 only in window 0.
                    const int from = std::max(0, slot - c.window + 1);
                    const int to = std::min(slot, windows - 1);
                    cellWatches[at(team, slot)].push_back(
                        watch(base + from, against, -1, c.mode, to - from + 1));
                }
            }
            break;
        }

        case ConstraintType::CA4: {
            // Counted at the home team's cell: the away teams that make its game count.
            std::vector<unsigned char> in1(size_t(n), 0);
            std::vector<unsigned char> in2(size_t(n), 0);
            for (const int t : c.teamIds)
                in1[size_t(t)] = 1;
            for (const int t : c.teamIds2)
                in2[size_t(t)] = 1;
            const int mask1 = addMask(c.teamIds);
            const int mask2 = addMask(c.teamIds2);
            std::vector<int> both = c.teamIds;
            both.insert(both.end(), c.teamIds2.begin(), c.teamIds2.end());
            const int mask12 = addMask(both);
            // Global scope shares one counter for all slots; Every gives each listed slot its own.
            const int global = c.scope == Scope::Global ? addCounter(c, c.min, c.max) : -1;
            std::vector<int> perSlot(size_t(slotTotal), -1);
            if (c.scope == Scope::Every) {
                for (const int slot : c.slotIds)
                    perSlot[size_t(slot)] = addCounter(c, c.min, c.max);
            }
            for (int team = 0; team < n; ++team) {
                int mask = -1;
                const bool one = in1[size_t(team)];
                const bool two = in2[size_t(team)];
                // The mask is the set of away teams that make a game at this home team count: one
                // from the other set, or from either set when the team is in both.
                if (c.mode == HomeAway::Home && one)
                    mask = mask2;
                else if (c.mode == HomeAway::Away && two)
                    mask = mask1;
                else if (c.mode == HomeAway::Both && (one || two))
                    mask = one && two ? mask12 : one ? mask2 : mask1;
                if (mask < 0)
                    continue;
                for (const int slot : c.slotIds) {
                    const int counter = global >= 0 ? global : perSlot[size_t(slot)];
                    // Watches are forced to Home, so a game is counted only at its home team's
                    // cell and never twice.
                    cellWatches[at(team, slot)].push_back(watch(counter, mask, -1, HomeAway::Home));
                }
            }
            break;
        }

        case ConstraintType::GA1: {
            // One counter over all listed meetings; each home team gets a mask of its listed away
            // teams, and meetings of a team with itself are skipped.
            const int counter = addCounter(c, c.min, c.max);
            std::vector<std::vector<int>> awayOf(static_cast<size_t>(n));
            for (const Meeting &m : c.meetings) {
                if (m.home != m.away)
                    awayOf[size_t(m.home)].push_back(m.away);
            }
            for (int team = 0; team < n; ++team) {
                if (awayOf[size_t(team)].empty())
                    continue;
                const int mask = addMask(awayOf[size_t(team)]);
                for (const int slot : c.slotIds)
                    cellWatches[at(team, slot)].push_back(watch(counter, mask, -1, HomeAway::Home));
            }
            break;
        }

        case ConstraintType::BR1:
            usesBreaks = true;
            for (const int team : c.teamIds) {
                // Min 0, so only breaks beyond max cost anything; one counter per team.
                const int counter = addCounter(c, 0, c.max);
                for (const int slot : c.slotIds)
                    cellBreaks[at(team, slot)].push_back({counter, c.mode});
            }
            break;

        case ConstraintType::BR2: {
            usesBreaks = true;
            // One counter shared by all listed teams, counting home and away breaks alike.
            const int counter = addCounter(c, 0, c.max);
            for (const int team : c.teamIds) {
                for (const int slot : c.slotIds)
                    cellBreaks[at(team, slot)].push_back({counter, HomeAway::Both});
            }
            break;
        }

        case ConstraintType::FA2:
            usesPrefix = true;
            // Needs each team's running count of home games, which the keeper keeps only when
            // usesPrefix is set.
            addPairTerms(c, int(index), TermKind::HomeDifference);
            break;
        case ConstraintType::SE1: addPairTerms(c, int(index), TermKind::Gaps); break;
        case ConstraintType::SE2: addPairTerms(c, int(index), TermKind::Pairings); break;
        }
    }

    // Generic, so it serves both Watch and BreakWatch: an entry is hard when its counter is.
    const auto hardWatch = [this](const auto &w) { return counters[size_t(w.counter)].hard; };
    const auto hardTerm = [this](int t) { return terms[size_t(t)].hard; };
    flatten(cellWatches, watchStart, watchMiddle, watches, hardWatch);
    flatten(cellBreaks, breakStart, breakMiddle, breakWatches, hardWatch);
    flatten(pairList, pairTermStart, pairTermMiddle, pairTerms, hardTerm);
    flatten(teamList, teamTermStart, teamTermMiddle, teamTerms, hardTerm);
}

// One model can serve many keepers, since the keeper only reads it.
std::shared_ptr<const ScoreModel> ScoreKeeper::makeModel(const Requirements &requirements)
{
    return std::make_shared<const ScoreModel>(requirements);
}

// Starts from the empty schedule: no cell has an opponent and no pair has a slot.
ScoreKeeper::ScoreKeeper(std::shared_ptr<const ScoreModel> model)
    : m_model(std::move(model))
    , m_teams(m_model->teams)
    , m_slots(m_model->slotTotal)
{
    const size_t cells = size_t(m_teams) * size_t(m_slots);
    m_opponent.assign(cells, -1);
    m_home.assign(cells, 0);
    m_break.assign(cells, 0);
    // Indexed by the ordered pair home * teams + away, so each ordered pair holds one slot.
    m_slotOf.assign(size_t(m_teams) * size_t(m_teams), -1);
    m_counter.assign(m_model->counters.size(), 0);
    m_term.assign(m_model->terms.size(), 0);
    // A stamp equal to m_stamp marks an entry as already logged or visited in the current move.
    m_cellStamp.assign(cells, 0);
    m_counterStamp.assign(m_counter.size(), 0);
    m_termStamp.assign(m_term.size(), 0);
    m_teamStamp.assign(size_t(m_teams), 0);
    m_pairStamp.assign(size_t(m_teams) * size_t(m_teams), 0);
    if (m_model->usesPrefix) {
        m_prefix.assign(size_t(m_teams), std::vector<int>(size_t(m_slots), 0));
        m_prefixNew = m_prefix;
    }
    // The empty schedule's figures.
    for (size_t c = 0; c < m_counter.size(); ++c) {
        // A counter at 0 already costs when its min is above 0: min 2 and penalty 5 give 10.
        const qint64 cost = counterCost(int(c), 0);
        (m_model->counters[c].hard ? m_hard : m_soft) += cost;
    }
    for (size_t t = 0; t < m_term.size(); ++t) {
        // On the empty schedule each phase term is 2, since the pair meets 0 times, so 4 teams
        // start with 12 hard.
        m_term[t] = computeTerm(int(t));
        (m_model->terms[t].hard ? m_hard : m_soft) += m_term[t];
    }
}

const Requirements &ScoreKeeper::requirements() const
{
    return m_model->requirements;
}

qint64 ScoreKeeper::counterCost(int counter, int value) const
{
    const ScoreModel::Counter &c = m_model->counters[size_t(counter)];
    return outside(value, c.min, c.max) * c.penalty;
}

// Removes the current games and adds the new ones as one move, so the totals are reached through
// the same incremental path as any other move.
void ScoreKeeper::reset(const Schedule &schedule)
{
    begin();
    for (int t = 0; t < m_teams; ++t) {
        for (int s = 0; s < m_slots; ++s) {
            const int o = m_opponent[cell(t, s)];
            // Only home cells are visited, so each game is removed exactly once.
            if (o >= 0 && m_home[cell(t, s)])
                removeGame(t, o, s);
        }
    }
    for (const Game &game : schedule)
        addGame(game.home, game.away, game.slot);
    evaluate();
    commit();
}

// Games come out slot by slot, each listed once from its home team's cell.
Schedule ScoreKeeper::schedule() const
{
    Schedule games;
    for (int s = 0; s < m_slots; ++s) {
        for (int t = 0; t < m_teams; ++t) {
            const size_t i = cell(t, s);
            if (m_opponent[i] >= 0 && m_home[i])
                games.push_back({t, m_opponent[i], s});
        }
    }
    return games;
}

// Starts a move: a new stamp makes every earlier mark stale, and the totals are saved for
// rollback.
void ScoreKeeper::begin()
{
    // When the counter wraps to 0, every stamp is cleared and 1 is used, so no old mark can equal
    // the new stamp.
    if (++m_stamp == 0) {
        // After four billion moves the stamps start again from a clean slate.
        for (auto *stamps :
             {&m_cellStamp, &m_counterStamp, &m_termStamp, &m_teamStamp, &m_pairStamp})
            std::fill(stamps->begin(), stamps->end(), 0);
        m_stamp = 1;
    }
    m_cells.clear();
    m_counters.clear();
    m_terms.clear();
    m_breaks.clear();
    m_games.clear();
    m_teamsTouched.clear();
    m_pairsTouched.clear();
    m_hardBefore = m_hard;
    m_softBefore = m_soft;
    m_evaluated = false;
}

// Logs a cell's content from before the move, only on its first edit in the move, so rollback and
// evaluate see the original.
void ScoreKeeper::touchCell(size_t index)
{
    if (m_cellStamp[index] == m_stamp)
        return;
    m_cellStamp[index] = m_stamp;
    m_cells.push_back({std::uint32_t(index), m_opponent[index], m_home[index]});
}

// The game must be at this slot; the away cell's venue is left as it is, since no opponent makes
// it unread.
void ScoreKeeper::removeGame(int home, int away, int slot)
{
    const size_t h = cell(home, slot);
    const size_t a = cell(away, slot);
    touchCell(h);
    touchCell(a);
    m_opponent[h] = -1;
    m_home[h] = 0;
    m_opponent[a] = -1;
    // The ordered pair's old slot is logged before it is cleared, so rollback can restore it.
    const int pair = home * m_teams + away;
    m_games.push_back({pair, m_slotOf[size_t(pair)]});
    m_slotOf[size_t(pair)] = -1;
}

// Overwrites both cells without checking them, so any game already there must have been removed in
// the same move first.
void ScoreKeeper::addGame(int home, int away, int slot)
{
    const size_t h = cell(home, slot);
    const size_t a = cell(away, slot);
    touchCell(h);
    touchCell(a);
    m_opponent[h] = away;
    m_home[h] = 1;
    m_opponent[a] = home;
    m_home[a] = 0;
    const int pair = home * m_teams + away;
    m_games.push_back({pair, m_slotOf[size_t(pair)]});
    m_slotOf[size_t(pair)] = slot;
}

// Only the first value of the move is logged; its cost change is added later by addCounterCosts
// from that log.
void ScoreKeeper::setCounter(int counter, int value)
{
    if (m_counterStamp[size_t(counter)] != m_stamp) {
        m_counterStamp[size_t(counter)] = m_stamp;
        m_counters.push_back({counter, m_counter[size_t(counter)]});
    }
    m_counter[size_t(counter)] = value;
}

// Unlike counters, a term's cost goes into the totals at once, and every change is logged so
// rollback can undo it in reverse.
void ScoreKeeper::setTerm(int term, qint64 cost)
{
    const qint64 before = m_term[size_t(term)];
    if (before == cost)
        return;
    m_terms.push_back({term, before});
    m_term[size_t(term)] = cost;
    (m_model->terms[size_t(term)].hard ? m_hard : m_soft) += cost - before;
}

// Only the hard break watches are applied here; the soft ones are applied from m_breaks in the
// second half of evaluate.
void ScoreKeeper::setBreak(size_t index, std::uint8_t state)
{
    const std::uint8_t before = m_break[index];
    if (before == state)
        return;
    m_breaks.push_back({std::uint32_t(index), before});
    m_break[index] = state;
    applyBreakWatches(index, before, m_model->breakStart[index], m_model->breakMiddle[index]);
}

void ScoreKeeper::applyBreakWatches(size_t index, std::uint8_t before, int from, int to)
{
    const std::uint8_t state = m_break[index];
    for (int w = from; w < to; ++w) {
        const ScoreModel::BreakWatch &watch = m_model->breakWatches[size_t(w)];
        // A break counts only if there is one and its venue suits the watch; the counter moves by
        // the difference, -1, 0 or +1.
        const int was = before != 0 && countsFor(watch.mode, before == 1);
        const int now = state != 0 && countsFor(watch.mode, state == 1);
        if (was != now)
            setCounter(watch.counter, m_counter[size_t(watch.counter)] + now - was);
    }
}

// State of a cell: 0 none, 1 when it and the slot before are both home games, 2 when both are
// away.
void ScoreKeeper::updateBreaks(int team, int slot)
{
    // Compact: the break whose second game is in `slot`, and the one after it.
    for (int s = std::max(slot, 1); s <= slot + 1 && s < m_slots; ++s) {
        const size_t now = cell(team, s);
        const size_t before = now - 1;
        std::uint8_t state = 0;
        if (m_opponent[now] >= 0 && m_opponent[before] >= 0 && m_home[now] == m_home[before])
            state = m_home[now] ? 1 : 2;
        setBreak(now, state);
    }
}

// Not compact: a break compares with the team's previous played game, skipping empty slots, so one
// change can move breaks anywhere later in the row.
void ScoreKeeper::recomputeBreakRow(int team)
{
    int previous = -1; // venue of the last game: 1 home, 0 away
    for (int s = 0; s < m_slots; ++s) {
        const size_t i = cell(team, s);
        std::uint8_t state = 0;
        if (m_opponent[i] >= 0) {
            const int venue = m_home[i];
            if (venue == previous)
                state = venue ? 1 : 2;
            previous = venue;
        }
        setBreak(i, state);
    }
}

// prefix[s] is the number of home games in slots 0..s; prefix must already have m_slots entries.
void ScoreKeeper::homePrefix(int team, std::vector<int> &prefix) const
{
    int played = 0;
    for (int s = 0; s < m_slots; ++s) {
        const size_t i = cell(team, s);
        played += m_opponent[i] >= 0 && m_home[i];
        prefix[size_t(s)] = played;
    }
}

// Reads only the current schedule, the prefixes and the constraint, so it can be called on any
// term at any time.
qint64 ScoreKeeper::computeTerm(int index) const
{
    const ScoreModel::Term &term = m_model->terms[size_t(index)];
    const Requirements &r = m_model->requirements;
    const int n = m_teams;
    // The slot of each ordered meeting, -1 when that game is not placed.
    const int ab = m_slotOf[size_t(term.a * n + term.b)];
    const int ba = m_slotOf[size_t(term.b * n + term.a)];
    switch (term.kind) {
    case ScoreModel::TermKind::Phase: {
        // Counted from both teams, as each misses (or meets twice) the other.
        const int phase = r.phaseSlots();
        // With 5 phase slots, one game at slot 2 and the return at slot 7 give met 1 and cost 0;
        // both games before slot 5, or none, give cost 2.
        const int met = (ab >= 0 && ab < phase) + (ba >= 0 && ba < phase);
        return 2 * std::abs(met - 1);
    }
    case ScoreModel::TermKind::Gaps: {
        if (ab < 0 || ba < 0)
            return 0;
        const Constraint &c = r.constraints[size_t(term.constraint)];
        // Slots strictly between the meetings: slots 3 and 5 give 1, so min 3 costs 2 * penalty;
        // nothing is charged until both games are placed.
        const int between = std::abs(ab - ba) - 1;
        return qint64(std::max(0, c.min - between)) * term.penalty;
    }
    case ScoreModel::TermKind::Pairings: {
        const Constraint &c = r.constraints[size_t(term.constraint)];
        qint64 deviation = 0;
        for (const SlotPair &pair : c.slotPairs) {
            if (pair.first == pair.second)
                continue;
            // Each slot pair costs 1 when the pair meets in exactly one of its two slots, and
            // nothing when it meets in both or neither.
            const bool first = ab == pair.first || ba == pair.first;
            const bool second = ab == pair.second || ba == pair.second;
            deviation += first != second;
        }
        return deviation * term.penalty;
    }
    case ScoreModel::TermKind::HomeDifference: {
        const Constraint &c = r.constraints[size_t(term.constraint)];
        // Teams touched in this move read their fresh prefix from m_prefixNew; all others read the
        // committed one.
        const bool aNew = m_teamStamp[size_t(term.a)] == m_stamp;
        const bool bNew = m_teamStamp[size_t(term.b)] == m_stamp;
        const std::vector<int> &pa = aNew ? m_prefixNew[size_t(term.a)] : m_prefix[size_t(term.a)];
        const std::vector<int> &pb = bNew ? m_prefixNew[size_t(term.b)] : m_prefix[size_t(term.b)];
        int worst = 0;
        for (const int slot : c.slotIds)
            worst = std::max(worst, std::abs(pa[size_t(slot)] - pb[size_t(slot)]));
        // A gap of 4 against 1 home games with max 2 gives worst 3 and costs 1 * penalty.
        return qint64(std::max(0, worst - c.max)) * term.penalty;
    }
    case ScoreModel::TermKind::GameWindows: {
        const Constraint &c = r.constraints[size_t(term.constraint)];
        const int team = term.a;
        // The counting games among the team's own, window by window.
        qint64 deviation = 0;
        // A ring buffer of the last `length` flags; seen % length is the slot of the oldest flag
        // once it is full.
        int window[64];
        const int length = std::min(c.window, 64);
        int seen = 0;
        int count = 0;
        std::vector<int> flags;
        for (int s = 0; s < m_slots; ++s) {
            const size_t i = cell(team, s);
            const int o = m_opponent[i];
            if (o < 0)
                continue;
            // binary_search needs teamIds2 in ascending order.
            const bool against = std::binary_search(c.teamIds2.begin(), c.teamIds2.end(), o);
            const int counts = against && countsFor(c.mode, m_home[i] != 0);
            // Windows longer than the buffer collect all flags first and slide over them below.
            if (c.window > 64) {
                flags.push_back(counts);
                continue;
            }
            count += counts;
            // Window 2, min 0, max 1, flags 1, 1, 0: the windows hold 2 and 1, so the deviation is
            // 1.
            if (seen >= length)
                count -= window[seen % length];
            window[seen % length] = counts;
            ++seen;
            if (seen >= length)
                deviation += outside(count, c.min, c.max);
        }
        if (c.window > 64) {
            // Same sliding sum, with the flag leaving the window read from the array.
            for (size_t k = 0; k < flags.size(); ++k) {
                count += flags[k];
                if (k >= size_t(c.window))
                    count -= flags[k - size_t(c.window)];
                if (k + 1 >= size_t(c.window))
                    deviation += outside(count, c.min, c.max);
            }
        }
        return deviation * term.penalty;
    }
    }
    return 0;
}

// Moves the counters of watches from..to of cell i from the old opponent o0 and venue h0 to the
// cell's current content.
void ScoreKeeper::applyWatches(size_t i, int o0, bool h0, int from, int to)
{
    const ScoreModel &model = *m_model;
    const int o1 = m_opponent[i];
    const bool h1 = m_home[i] != 0;
    for (int w = from; w < to; ++w) {
        const ScoreModel::Watch &watch = model.watches[size_t(w)];
        bool was0;
        bool now1;
        if (model.small) {
            // The bit words already hold the venue, so one shift tests both the mask and the mode.
            was0 = o0 >= 0 && (((h0 ? watch.homeBits : watch.awayBits) >> o0) & 1);
            now1 = o1 >= 0 && (((h1 ? watch.homeBits : watch.awayBits) >> o1) & 1);
        } else {
            const std::uint8_t *mask = &model.masks[size_t(watch.mask)];
            was0 = o0 >= 0 && mask[o0] && countsFor(watch.mode, h0);
            now1 = o1 >= 0 && mask[o1] && countsFor(watch.mode, h1);
        }
        if (watch.index < 0) {
            if (was0 != now1) {
                const int step = now1 ? 1 : -1;
                // A CA3 slot watch raises or lowers every window that holds the slot.
                for (int c = watch.counter; c < watch.counter + watch.span; ++c)
                    setCounter(c, m_counter[size_t(c)] + step);
            }
            continue;
        }
        // Per-opponent counters change when the opponent changes, even if the game counts both
        // before and after: the old opponent's counter drops and the new one's rises.
        if (was0 == now1 && o0 == o1)
            continue;
        if (was0) {
            const int c = watch.counter + model.indexes[size_t(watch.index + o0)];
            setCounter(c, m_counter[size_t(c)] - 1);
        }
        if (now1) {
            const int c = watch.counter + model.indexes[size_t(watch.index + o1)];
            setCounter(c, m_counter[size_t(c)] + 1);
        }
    }
}

// Adds, for each counter logged from `from` on, its cost now minus its cost at the start of the
// move.
void ScoreKeeper::addCounterCosts(size_t from, qint64 &total)
{
    for (size_t k = from; k < m_counters.size(); ++k) {
        const auto &[counter, before] = m_counters[k];
        total += counterCost(counter, m_counter[size_t(counter)]) - counterCost(counter, before);
    }
}

// Recomputes the hard or the soft terms, by the hard/soft split, of each pair and team the move
// touched.
void ScoreKeeper::evaluateTerms(bool hard)
{
    const ScoreModel &model = *m_model;
    for (const int pair : m_pairsTouched) {
        const int from = hard ? model.pairTermStart[size_t(pair)]
                              : model.pairTermMiddle[size_t(pair)];
        const int to = hard ? model.pairTermMiddle[size_t(pair)]
                            : model.pairTermStart[size_t(pair) + 1];
        for (int k = from; k < to; ++k) {
            const int term = model.pairTerms[size_t(k)];
            setTerm(term, computeTerm(term));
        }
    }
    for (const int team : m_teamsTouched) {
        const int from = hard ? model.teamTermStart[size_t(team)]
                              : model.teamTermMiddle[size_t(team)];
        const int to = hard ? model.teamTermMiddle[size_t(team)]
                            : model.teamTermStart[size_t(team) + 1];
        for (int k = from; k < to; ++k) {
            const int term = model.teamTerms[size_t(k)];
            // A HomeDifference term sits under both its teams, so the stamp keeps it from being
            // computed twice.
            if (m_termStamp[size_t(term)] == m_stamp)
                continue;
            m_termStamp[size_t(term)] = m_stamp;
            setTerm(term, computeTerm(term));
        }
    }
}

// The cells touched by the move drive everything: their watches, breaks, pairs and teams. Returns
// false when the hard total rises by more than hardAllowance.
bool ScoreKeeper::evaluate(qint64 hardAllowance)
{
    const ScoreModel &model = *m_model;
    const int n = m_teams;
    m_evaluated = true;
    // First what the hard constraints make of the move.
    for (const CellWas &was : m_cells) {
        const size_t i = was.index;
        const int o0 = was.opponent;
        const int o1 = m_opponent[i];
        // A cell put back as it was, such as a game removed and re-added, changes nothing.
        if (o0 == o1 && was.home == m_home[i])
            continue;
        applyWatches(i, o0, was.home != 0, model.watchStart[i], model.watchMiddle[i]);
        // Row and column of the cell, by the same team * slots + slot layout.
        const int team = int(i / size_t(m_slots));
        if (m_teamStamp[size_t(team)] != m_stamp) {
            m_teamStamp[size_t(team)] = m_stamp;
            m_teamsTouched.push_back(team);
        }
        if (model.usesBreaks && model.requirements.compact)
            updateBreaks(team, int(i % size_t(m_slots)));
        // Both the old and the new opponent's pair must be recomputed, each pair key once per
        // move.
        for (const int o : {o0, o1}) {
            if (o < 0)
                continue;
            const int pair = std::min(team, o) * n + std::max(team, o);
            if (m_pairStamp[size_t(pair)] != m_stamp) {
                m_pairStamp[size_t(pair)] = m_stamp;
                m_pairsTouched.push_back(pair);
            }
        }
    }
    // Only now, when all cells of the move are in place, can whole rows be recomputed.
    if (model.usesBreaks && !model.requirements.compact) {
        for (const int team : m_teamsTouched)
            recomputeBreakRow(team);
    }
    if (model.usesPrefix) {
        for (const int team : m_teamsTouched) {
            // Prefixes are refreshed only for teams that have team terms.
            if (model.teamTermStart[size_t(team)] != model.teamTermStart[size_t(team) + 1])
                homePrefix(team, m_prefixNew[size_t(team)]);
        }
    }
    evaluateTerms(true);
    addCounterCosts(0, m_hard);
    // Returned before any soft watch, break watch or term is applied, so m_soft still holds its
    // old value.
    if (m_hard - m_hardBefore > hardAllowance)
        return false;

    // Then the soft ones.
    const size_t hardCounters = m_counters.size();
    for (const CellWas &was : m_cells) {
        const size_t i = was.index;
        if (was.opponent == m_opponent[i] && was.home == m_home[i])
            continue;
        applyWatches(i, was.opponent, was.home != 0, model.watchMiddle[i], model.watchStart[i + 1]);
    }
    // The soft break watches see each logged change, with its state before it and the break's
    // current state.
    for (const auto &[index, before] : m_breaks)
        applyBreakWatches(index, before, model.breakMiddle[index], model.breakStart[index + 1]);
    evaluateTerms(false);
    addCounterCosts(hardCounters, m_soft);
    return true;
}

// Keeps the move: the fresh prefixes become the committed ones, and the other logs are dropped by
// begin().
void ScoreKeeper::commit()
{
    if (m_model->usesPrefix) {
        for (const int team : m_teamsTouched)
            m_prefix[size_t(team)] = m_prefixNew[size_t(team)];
    }
    m_cells.clear();
    m_games.clear();
    m_evaluated = false;
    // A fresh stamp, so that the prefixes of the teams just committed are read from
    // m_prefix again.
    begin();
}

// Logs are replayed newest first, so where an entry was logged more than once, the oldest value is
// the one that stays.
void ScoreKeeper::rollback()
{
    for (auto it = m_cells.rbegin(); it != m_cells.rend(); ++it) {
        m_opponent[it->index] = it->opponent;
        m_home[it->index] = it->home;
    }
    for (auto it = m_games.rbegin(); it != m_games.rend(); ++it)
        m_slotOf[size_t(it->first)] = it->second;
    // Each counter is logged once per move, so order does not matter here.
    for (const auto &[counter, before] : m_counters)
        m_counter[size_t(counter)] = before;
    for (auto it = m_terms.rbegin(); it != m_terms.rend(); ++it)
        m_term[size_t(it->first)] = it->second;
    for (auto it = m_breaks.rbegin(); it != m_breaks.rend(); ++it)
        m_break[it->first] = it->second;
    m_hard = m_hardBefore;
    m_soft = m_softBefore;
    // The new stamp also makes every team read m_prefix again, so the prefixes need no restoring.
    begin();
}

} // namespace rotamond
