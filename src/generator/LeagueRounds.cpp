#include "generator/LeagueRounds.h"

#include "generator/LeagueSlotTables.h"
#include "generator/TwoFixedRounds.h"
#include "platform/FloorMod.h"

#include <algorithm>

namespace rotamond {
namespace {

// Teams sit on a circle of q = N - 1 places plus one fixed team. The round around
// place `center` pairs the fixed team with `center` (offset 0) and, for offset k >= 1,
// the places center + k and center - k. Round i of the plain tables is the round
// around place q - 1 - i.

qint64 folded(qint64 x, qint64 q)
{
    x = floorMod(x, q);
    return std::min(x, q - x);
}

// The placement of the balanced rounds for an even count whose circle has no multiple
// of 3 places: the rounds around h and -h both send the fixed team's game to slot
// fold(2h) and the game at that offset to slot 0. A team t other than the fixed one
// then plays slot 0 twice, except t = 0, and every other slot twice, except the slot
// fold(2h) with t = +-3h, which it plays once; 3 being invertible, every slot is short
// for exactly two teams (slot 0 for the fixed team and team 0).
void pairedPlacement(qint64 q, std::vector<quint16> &fixedSlot)
{
    for (qint64 c = 1; c < q; ++c)
        fixedSlot[size_t(c)] = quint16(folded(2 * c, q));
}

} // namespace

LeagueRounds::LeagueRounds(qint64 N, bool added, LeagueOptions options, qint64 weeks)
    : m_N(N)
    , m_added(added)
    , m_options(options)
    , m_endsMirrored(options.homeAway && (std::max<qint64>(weeks, 1) - 1) / (N - 1) % 2 == 1)
{
    Q_ASSERT(N >= 2 && N % 2 == 0);
    // An odd count with home and away on always takes the circle around the bye team:
    // the plain odd rounds leave no break-free orientation, these do.
    if (added && (options.balanceSlots || options.homeAway)) {
        m_byeFixed = true;
        return;
    }
    if (!options.balanceSlots)
        return;
    const qint64 q = N - 1;
    if (N <= 4)
        return; // 2 teams: one slot; 4 teams: the plain rounds, slots turned each cycle
    if (q % 3 != 0) {
        m_fixedSlot.assign(size_t(q), 0);
        pairedPlacement(q, m_fixedSlot);
        return;
    }
    // A circle of a multiple of 3 places: the smallest counts have a placement of their
    // own, the others other rounds.
    m_table = leagueSlotTable(q);
    if (!m_table)
        m_twoFixed = std::make_shared<const TwoFixedRounds>(N);
}

bool LeagueRounds::balancedOnCircle(qint64 N)
{
    const qint64 q = N - 1;
    return N <= 4 || q % 3 != 0 || leagueSlotTable(q) != nullptr;
}

qint64 LeagueRounds::byeSlot() const
{
    return m_byeFixed ? slotCount() - 1 : -1;
}

void LeagueRounds::placeRound(qint64 center, quint16 *slotOfOffset) const
{
    const qint64 n = slotCount();
    const quint8 *row = m_table + folded(center, m_N - 1) * n;
    std::copy_n(row, n, slotOfOffset);
}

LeagueRounds::CircleRound LeagueRounds::circleRound(qint64 cycle, qint64 round) const
{
    CircleRound circle;
    const qint64 q = m_N - 1;
    circle.round = round;
    circle.center = floorMod(q - 1 - round, q);
    circle.mirrored = cycle % 2 == 1;
    // Places are numbered from 0; the plain tables put team 2 at place 0 around team 1,
    // the balanced odd ones team 1 at place 0 around the added team.
    circle.fixedTeam = m_byeFixed ? m_N : 1;
    circle.firstOnCircle = m_byeFixed ? 1 : 2;
    // The fixed team's phase places each team's break (see circleGame): at home in the
    // even rounds (from 0), it puts the break between weeks 2i - 1 and 2i of the cycle,
    // in the odd rounds between 2i and 2i + 1. Two teams have one game only, whichever
    // way it goes.
    circle.fixedHomeInEvenRounds = m_endsMirrored || m_N == 2;
    return circle;
}

Pairing LeagueRounds::circleGame(const CircleRound &circle, qint64 x, qint64 y, qint64 k) const
{
    const qint64 N = m_N;
    if (m_options.homeAway) {
        // The team ahead of the centre plays at home at even offsets, the one behind at
        // odd ones, so every team on the circle alternates but around its round at the
        // centre, against the fixed team, which alternates by round.
        const bool firstAtHome = k == 0 ? (circle.round % 2 == 0) == circle.fixedHomeInEvenRounds
                                        : k % 2 == 0;
        const bool swap = firstAtHome == circle.mirrored;
        qint64 home = swap ? y : x;
        qint64 away = swap ? x : y;
        if (m_added && home == N)
            std::swap(home, away); // a bye reads "team - 0"
        return Pairing{quint16(home), quint16(m_added && away == N ? 0 : away)};
    }
    const qint64 a = std::min(x, y);
    const qint64 b = std::max(x, y);
    return Pairing{quint16(a), quint16(m_added && b == N ? 0 : b)};
}

// Walks the places center + k and center - k outwards without a division per game,
// handing each game with its offset k to `place`.
template<typename Place>
void LeagueRounds::forEachGame(const CircleRound &circle, Place &&place) const
{
    const qint64 q = m_N - 1;
    const qint64 n = m_N / 2;
    const qint64 center = circle.center;
    const qint64 firstOnCircle = circle.firstOnCircle;
    place(0, circleGame(circle, circle.fixedTeam, center + firstOnCircle, 0));
    qint64 front = center + 1 == q ? 0 : center + 1;
    qint64 back = center == 0 ? q - 1 : center - 1;
    for (qint64 k = 1; k < n; ++k) {
        place(k, circleGame(circle, front + firstOnCircle, back + firstOnCircle, k));
        front = front + 1 == q ? 0 : front + 1;
        back = back == 0 ? q - 1 : back - 1;
    }
}

void LeagueRounds::buildRound(qint64 cycle, qint64 round, Pairing *out) const
{
    if (m_twoFixed) {
        // Its cycles are level at every week run forwards, so the mirrored ones are when
        // the rounds run backwards.
        const qint64 q = m_N - 1;
        const qint64 r = m_endsMirrored ? q - 1 - round : round;
        m_twoFixed->buildRound(r, cycle % slotCount(), m_options.homeAway, cycle % 2 == 1, out);
        return;
    }
    const CircleRound circle = circleRound(cycle, round);
    if (!m_options.balanceSlots && !m_byeFixed)
        placeInOrder(circle, out);
    else if (m_table)
        placeByTable(circle, cycle, out);
    else
        placeTurned(circle, cycle, out);
}

void LeagueRounds::placeInOrder(const CircleRound &circle, Pairing *out) const
{
    forEachGame(circle, [out](qint64 k, Pairing g) { out[k] = g; });
}

void LeagueRounds::placeByTable(const CircleRound &circle, qint64 cycle, Pairing *out) const
{
    const qint64 n = slotCount();
    // The largest precomputed placement has 23 slots.
    quint16 slotOfOffset[64];
    placeRound(circle.center, slotOfOffset);
    const qint64 turn = cycle % n;
    forEachGame(circle, [&](qint64 k, Pairing g) {
        const qint64 s = slotOfOffset[k] + turn;
        out[s >= n ? s - n : s] = g;
    });
}

void LeagueRounds::placeTurned(const CircleRound &circle, qint64 cycle, Pairing *out) const
{
    // Every other placement is the offsets in order, turned (the bye team's game last),
    // with at most the fixed team's game swapped: write the games straight to their
    // columns, then swap.
    const qint64 n = slotCount();
    const qint64 turn = m_byeFixed ? n - 1 : cycle % n;
    qint64 column = turn;
    forEachGame(circle, [&](qint64, Pairing g) {
        out[column] = g;
        column = column + 1 == n ? 0 : column + 1;
    });
    if (!m_fixedSlot.empty()) {
        const qint64 s = m_fixedSlot[size_t(circle.center)] + turn;
        std::swap(out[turn], out[s >= n ? s - n : s]);
    }
}

std::vector<Pairing> LeagueRounds::round(qint64 cycle, qint64 round) const
{
    std::vector<Pairing> out(static_cast<size_t>(slotCount()));
    buildRound(cycle, round, out.data());
    return out;
}

void LeagueRounds::permuteSlots(const std::vector<qint64> &permutation, Pairing *games)
{
    const std::vector<Pairing> before(games, games + permutation.size());
    for (size_t s = 0; s < permutation.size(); ++s)
        games[permutation[s]] = before[s];
}

bool LeagueRounds::isSlotPermutation(const std::vector<qint64> &permutation) const
{
    const qint64 n = slotCount();
    if (qint64(permutation.size()) != n)
        return false;
    std::vector<bool> seen(size_t(n), false);
    for (qint64 s : permutation) {
        if (s < 0 || s >= n || seen[size_t(s)])
            return false;
        seen[size_t(s)] = true;
    }
    const qint64 bye = byeSlot();
    return bye < 0 || permutation[size_t(bye)] == bye;
}

} // namespace rotamond
