/*
 * Runs simulated annealing on the schedule a ScoreKeeper holds. Each step picks a move kind by
 * weight, makes the move through the keeper's begin, removeGame and addGame, has the keeper
 * evaluate it against an allowance, then commits or rolls back. Moves read the keeper's current
 * table (opponent, home, slotOf) and share the annealer's scratch vectors, so one move is built at
 * a time. beginAnneal must set the length and temperatures before advance, which records the
 * least-hard and the best feasible schedules as it goes.
 */
#include "solver/Annealer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace rotamond {
namespace {

// Advances a 64-bit counter and scrambles it; the constructor calls it four times to spread one
// seed over the four state words.
std::uint64_t splitMix(std::uint64_t &x)
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k)
{
    // k is only 7 or 45 here, so neither shift is by 64.
    return (x << k) | (x >> (64 - k));
}

} // namespace

qint64 steadyNanoseconds()
{
    using namespace std::chrono;
    // The steady clock is used so that a deadline is not moved by changes to the wall clock.
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

Annealer::Annealer(ScoreKeeper &keeper, std::uint64_t seed)
    : m_keeper(keeper)
    , m_teams(keeper.teamCount())
    , m_slots(keeper.slotCount())
    , m_compact(keeper.requirements().compact)
    , m_twice(keeper.requirements().roundRobins == 2)
    , m_phase(keeper.requirements().phaseApplies() ? keeper.requirements().phaseSlots() : 0)
{
    std::uint64_t x = seed;
    for (std::uint64_t &word : m_state)
        word = splitMix(x);
    // Must start all zero: partialSwapRounds marks teams here and clears each mark it sets before
    // it returns.
    m_inGroup.assign(size_t(m_teams), 0);
    // How often each move is tried: the cheap, local ones most.
    m_weights[SwapHomes] = 30;
    m_weights[SwapRounds] = 5;
    m_weights[SwapTeams] = 5;
    m_weights[PartialSwapRounds] = 25;
    m_weights[PartialSwapTeams] = 25;
    // With these weights the sum is 120, or 90 when compact, where every team plays every slot so
    // no slot has both teams resting.
    m_weights[MoveGame] = m_compact ? 0 : 30;
    for (const int w : m_weights)
        m_weightSum += w;
}

std::uint64_t Annealer::next()
{
    // The output is taken from word 1 before the xor, shift and rotate steps below advance the
    // state.
    const std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
    const std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    return result;
}

Annealer::Move Annealer::pickMove()
{
    // Walks the cumulative weights: with 30, 5, 5, 25, 25, 30 and a pick of 37, 37-30=7, 7-5=2,
    // 2-5=-3, so SwapTeams is chosen.
    int pick = below(m_weightSum);
    for (int m = 0; m < kMoveCount; ++m) {
        pick -= m_weights[size_t(m)];
        if (pick < 0)
            return Move(m);
    }
    return SwapHomes;
}

void Annealer::resetBest()
{
    m_best.clear();
    m_bestSoft = 0;
    // -1 means nothing noted yet, so noteCurrent takes the current schedule as the least hard
    // whatever its deviation.
    m_leastHard = -1;
    noteCurrent();
}

void Annealer::noteCurrent()
{
    const qint64 hard = m_keeper.hard();
    if (m_leastHard < 0 || hard < m_leastHard) {
        m_leastHard = hard;
        m_leastHardSchedule = m_keeper.schedule();
    }
    // The first feasible schedule is taken whatever its objective; later ones only when strictly
    // better.
    if (hard == 0 && (m_best.empty() || m_keeper.soft() < m_bestSoft)) {
        m_best = m_keeper.schedule();
        m_bestSoft = m_keeper.soft();
    }
}

void Annealer::pickSlots(int &first, int &second)
{
    // Within one half of a phased league, so that the halves stay whole.
    if (m_phase > 0) {
        // Each half is chosen with even odds, whatever its size.
        const bool later = below(2) == 1;
        const int from = later ? m_phase : 0;
        const int size = later ? m_slots - m_phase : m_phase;
        first = from + below(size);
        // Drawing from size-1 and stepping past first gives a distinct slot evenly: size 4, first
        // 2, a draw of 2 becomes 3, a draw of 1 stays 1.
        second = from + below(size - 1);
        if (second >= first)
            ++second;
        return;
    }
    first = below(m_slots);
    second = below(m_slots - 1);
    if (second >= first)
        ++second;
}

bool Annealer::swapHomes()
{
    const int i = below(m_teams);
    int j = below(m_teams - 1);
    if (j >= i)
        ++j;
    const int ij = m_keeper.slotOf(i, j);
    const int ji = m_keeper.slotOf(j, i);
    m_keeper.begin();
    // With both meetings present they trade slots, so each slot keeps the same pair with the venue
    // reversed; with only one meeting, it flips venue in its own slot.
    if (ij >= 0 && ji >= 0) {
        m_keeper.removeGame(i, j, ij);
        m_keeper.removeGame(j, i, ji);
        m_keeper.addGame(j, i, ij);
        m_keeper.addGame(i, j, ji);
    } else if (ij >= 0) {
        m_keeper.removeGame(i, j, ij);
        m_keeper.addGame(j, i, ij);
    } else if (ji >= 0) {
        m_keeper.removeGame(j, i, ji);
        m_keeper.addGame(i, j, ji);
    } else {
        return false;
    }
    return true;
}

bool Annealer::swapRounds()
{
    int a = 0;
    int b = 0;
    pickSlots(a, b);
    m_games.clear();
    for (int t = 0; t < m_teams; ++t) {
        for (const int s : {a, b}) {
            const int o = m_keeper.opponent(t, s);
            // Taking each game only from its home team gathers it once.
            if (o >= 0 && m_keeper.home(t, s))
                m_games.push_back({t, o, s});
        }
    }
    if (m_games.empty())
        return false;
    moveGamesBetween(a, b);
    return true;
}

// Starts a move that takes the games gathered in m_games from slot a to b and from b to a.
void Annealer::moveGamesBetween(int a, int b)
{
    // Every game is removed before any is added, so a game moving into a slot never meets its
    // counterpart still sitting there.
    m_keeper.begin();
    for (const Game &g : m_games)
        m_keeper.removeGame(g.home, g.away, g.slot);
    for (const Game &g : m_games)
        m_keeper.addGame(g.home, g.away, g.slot == a ? b : a);
}

bool Annealer::swapTeams()
{
    const int i = below(m_teams);
    int j = below(m_teams - 1);
    if (j >= i)
        ++j;
    m_games.clear();
    for (int s = 0; s < m_slots; ++s) {
        for (const int t : {i, j}) {
            const int o = m_keeper.opponent(t, s);
            if (o < 0)
                continue;
            const bool home = m_keeper.home(t, s);
            // Their meeting once, from the home side.
            if ((o == i || o == j) && !home)
                continue;
            m_games.push_back(home ? Game{t, o, s} : Game{o, t, s});
        }
    }
    if (m_games.empty())
        return false;
    // A game between i and j maps to j against i, so their meetings keep their slots with the
    // venue reversed.
    const auto swapped = [i, j](int t) { return t == i ? j : t == j ? i : t; };
    m_keeper.begin();
    for (const Game &g : m_games)
        m_keeper.removeGame(g.home, g.away, g.slot);
    for (const Game &g : m_games)
        m_keeper.addGame(swapped(g.home), swapped(g.away), g.slot);
    return true;
}

bool Annealer::partialSwapRounds()
{
    int a = 0;
    int b = 0;
    pickSlots(a, b);
    const int start = below(m_teams);
    // A start team resting in both slots would make a group with no games.
    if (m_keeper.opponent(start, a) < 0 && m_keeper.opponent(start, b) < 0)
        return false;
    // The closed group: every team met in either slot by a member.
    m_queue.clear();
    m_queue.push_back(start);
    m_inGroup[size_t(start)] = 1;
    // The queue grows while it is read, so k reaches every team appended; the group closes when no
    // member meets an outsider in a or b, so moving its games cannot put a team twice in one slot.
    for (size_t k = 0; k < m_queue.size(); ++k) {
        const int t = m_queue[k];
        for (const int s : {a, b}) {
            const int o = m_keeper.opponent(t, s);
            if (o >= 0 && !m_inGroup[size_t(o)]) {
                m_inGroup[size_t(o)] = 1;
                m_queue.push_back(o);
            }
        }
    }
    m_games.clear();
    for (const int t : m_queue) {
        // Clearing the marks while collecting leaves m_inGroup all zero for the next call.
        m_inGroup[size_t(t)] = 0;
        for (const int s : {a, b}) {
            const int o = m_keeper.opponent(t, s);
            if (o >= 0 && m_keeper.home(t, s))
                m_games.push_back({t, o, s});
        }
    }
    moveGamesBetween(a, b);
    return true;
}

bool Annealer::partialSwapTeams()
{
    const int i = below(m_teams);
    int j = below(m_teams - 1);
    if (j >= i)
        ++j;
    const int start = below(m_slots);
    // The game i holds that it must give up next: where it meets `opponent` with this
    // venue (or at all, with one round robin).
    const auto slotOfGame = [this, i](int opponent, bool home) {
        if (!m_twice) {
            const int s = m_keeper.slotOf(i, opponent);
            return s >= 0 ? s : m_keeper.slotOf(opponent, i);
        }
        return home ? m_keeper.slotOf(i, opponent) : m_keeper.slotOf(opponent, i);
    };
    m_chain.clear();
    // From slot start, i takes j's opponent b; i then already meets b elsewhere, so that slot must
    // trade too, and so on until b is the opponent i gave up first.
    int r = start;
    const int firstOpponent = m_keeper.opponent(i, r);
    const bool firstHome = m_keeper.home(i, r);
    while (true) {
        const int a = m_keeper.opponent(i, r);
        const int b = m_keeper.opponent(j, r);
        // A rest, or their own meeting, cannot be traded.
        if (a < 0 || b < 0 || a == j)
            return false;
        m_chain.push_back(r);
        // A chain that grows past the slot count has not returned to the first opponent, so the
        // move is dropped.
        if (int(m_chain.size()) > m_slots)
            return false;
        // i now plays b with j's venue: the chain closes when that is what i gave first.
        const bool venue = m_keeper.home(j, r);
        if (b == firstOpponent && (venue == firstHome || !m_twice))
            break;
        r = slotOfGame(b, venue);
        if (r < 0)
            return false;
    }
    // A chain of every slot would trade all of i's and j's games, which SwapTeams already does.
    if (int(m_chain.size()) >= m_slots)
        return false;
    m_games.clear();
    for (const int s : m_chain) {
        for (const int t : {i, j}) {
            const int o = m_keeper.opponent(t, s);
            // o is never negative here, since each chain slot was checked for rests when it was
            // added.
            m_games.push_back(m_keeper.home(t, s) ? Game{t, o, s} : Game{o, t, s});
        }
    }
    const auto swapped = [i, j](int t) { return t == i ? j : t == j ? i : t; };
    m_keeper.begin();
    for (const Game &g : m_games)
        m_keeper.removeGame(g.home, g.away, g.slot);
    for (const Game &g : m_games)
        m_keeper.addGame(swapped(g.home), swapped(g.away), g.slot);
    return true;
}

bool Annealer::moveGame()
{
    // A game of a random team, to a slot where both teams rest.
    const int t = below(m_teams);
    const int from = below(m_slots);
    const int o = m_keeper.opponent(t, from);
    if (o < 0)
        return false;
    const int to = below(m_slots);
    // Both teams must rest in `to`; the same slot or a busy one ends the try.
    if (to == from || m_keeper.opponent(t, to) >= 0 || m_keeper.opponent(o, to) >= 0)
        return false;
    const bool home = m_keeper.home(t, from);
    const int h = home ? t : o;
    const int a = home ? o : t;
    m_keeper.begin();
    m_keeper.removeGame(h, a, from);
    m_keeper.addGame(h, a, to);
    return true;
}

bool Annealer::tryMove(Move move)
{
    switch (move) {
    case SwapHomes: return swapHomes();
    case SwapRounds: return swapRounds();
    case SwapTeams: return swapTeams();
    case PartialSwapRounds: return partialSwapRounds();
    case PartialSwapTeams: return partialSwapTeams();
    case MoveGame: return moveGame();
    case kMoveCount: break;
    }
    return false;
}

void Annealer::beginAnneal(qint64 moves, double startTemperature, double endTemperature)
{
    m_total = moves;
    m_done = 0;
    m_start = startTemperature;
    // The temperature is start*exp(ratio*done): start 10, end 0.1 over 1000 moves gives ratio
    // ln(0.01)/1000 ≈ -0.0046 and temperature 1 at move 500. Otherwise a ratio of 0 holds it at
    // the start.
    m_ratio = moves > 1 && startTemperature > 0 && endTemperature > 0
                  ? std::log(endTemperature / startTemperature) / double(moves)
                  : 0.0;
}

qint64 Annealer::advance(qint64 count, const std::atomic<bool> *stop, qint64 deadlineNs,
                         bool stopWhenFeasible)
{
    // Gives the least-hard record a base, so the comparison in the loop always has one.
    if (m_leastHard < 0)
        noteCurrent();
    constexpr qint64 kStride = 1024; // moves between looks at the clock and temperature
    // A count beyond the anneal's remaining moves is cut to what remains.
    const qint64 end = std::min(m_total, m_done + count);
    const qint64 first = m_done;
    qint64 current = cost();
    double temperature = m_start * std::exp(m_ratio * double(m_done));
    while (m_done < end) {
        // Checked at the first move of each call and every kStride after; between checks the
        // temperature stays fixed.
        if ((m_done - first) % kStride == 0) {
            if (stop && stop->load(std::memory_order_relaxed))
                break;
            if (deadlineNs > 0 && steadyNanoseconds() >= deadlineNs)
                break;
            temperature = m_start * std::exp(m_ratio * double(m_done));
        }
        ++m_done;
        const Move move = pickMove();
        ++tried[size_t(move)];
        // A move that cannot be formed still counts as made, and in tried.
        if (!tryMove(move))
            continue;
        // Accept when the cost grows by at most tau (Metropolis, with the random draw
        // made first): a move whose hard growth alone exceeds what any soft gain could
        // make up is dropped before its soft constraints are weighed.
        const double tau = temperature > 0 ? -temperature * std::log(1.0 - unit()) : 0.0;
        // Worked: tau 1.39, soft 50, soft weight 1, hard weight 100 gives room 0.51 and an
        // allowance of 0.
        const double room = (tau + double(m_keeper.soft() * m_softWeight)) / double(m_hardWeight);
        // Rooms of 1e15 or more become the qint64 maximum, so the conversion below cannot
        // overflow.
        const qint64 allowance = room >= 1e15 ? std::numeric_limits<qint64>::max()
                                              : qint64(std::floor(room));
        if (!m_keeper.evaluate(allowance)) {
            m_keeper.rollback();
            continue;
        }
        const qint64 after = cost();
        // A rise equal to tau is still accepted.
        if (double(after - current) > tau) {
            m_keeper.rollback();
            continue;
        }
        m_keeper.commit();
        current = after;
        ++accepted[size_t(move)];
        const qint64 hard = m_keeper.hard();
        // Records change only on accepted moves and only when strictly better, so ties keep the
        // earlier schedule.
        if (hard < m_leastHard) {
            m_leastHard = hard;
            m_leastHardSchedule = m_keeper.schedule();
        }
        if (hard == 0 && (m_best.empty() || m_keeper.soft() < m_bestSoft)) {
            m_best = m_keeper.schedule();
            m_bestSoft = m_keeper.soft();
            // Stops at the first new best feasible schedule, which with no best yet is the first
            // feasible one.
            if (stopWhenFeasible)
                break;
        }
    }
    // Counts every move made, including those that could not be formed or were rolled back.
    return m_done - first;
}

} // namespace rotamond
