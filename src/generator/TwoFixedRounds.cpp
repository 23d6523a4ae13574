#include "generator/TwoFixedRounds.h"

#include "platform/FloorMod.h"

#include <algorithm>

namespace rotamond {

TwoFixedRounds::TwoFixedRounds(qint64 N)
    : m_h(N / 2 - 1)
{
    Q_ASSERT(N % 2 == 0 && m_h >= 4 && m_h % 3 != 0);
    m_base.reserve(size_t(m_h + 1));
    if (m_h % 2 == 1)
        buildOddBase();
    else
        buildEvenBase();
}

// Odd h. The base round: team 1 with place 0, team 2 with place (3h - 1)/2, the pairs
// {k, -k} (even differences) and the nested pairs {L + k - 1, L + h - 1 - k} (odd
// differences), k = 1 .. J, J = (h - 1)/2, L = (h + 1)/2.
//
// Folded mod h, the pairs are {-k, k} and {c - k, c + k} with c = J = -1/2. Shifted
// by 2sk and -2sk - c (s = +-1), they become {sk, 3sk} and {-sk, -3sk}: every place
// but 0 twice, as 3 is invertible. The sign s puts 2sk into {j/2 : j = 1 .. J}, which
// is disjoint from its reflection 1/2 - {j/2}, so the shifts are all different. The
// nested pair with sk = 1/4 goes to slot 0; that frees shift 0 for team 1's game
// (place 0, which had no cover) and leaves places -1/4 and -3/4 short, and team 2's
// game takes the one shift left, -J/2, landing on -1/4. Each moving slot then covers
// every place twice except 0 and -3/4, once; the last round's pairs go to slot 1 + x,
// filling place 0 of the slot each lands in.
//
// With home and away, places alternate but -J .. -1 are flipped: each pair {k, -k}
// has both ends of one parity, and flipping one end of each in a single run costs
// every team only the two breaks at its ends.
void TwoFixedRounds::buildOddBase()
{
    const qint64 h = m_h;
    const qint64 J = (h - 1) / 2;
    const qint64 L = (h + 1) / 2;
    const qint64 half = (h + 1) / 2; // 1/2 mod h
    const qint64 quarter = half * half % h;
    m_secondPlace = (3 * h - 1) / 2;
    m_flipFrom = 2 * h - J;
    m_flipTo = 2 * h - 1;
    m_lastShift = 0;
    // These phases keep every team's home and away games within one of each other.
    m_firstFlipped = false;
    m_secondFlipped = h % 4 == 3;

    m_base.push_back({-1, 0, 0, false});
    m_base.push_back({-2, qint32(m_secondPlace), qint32(floorMod(-J * half, h)), false});
    for (qint64 k = 1; k <= J; ++k) {
        // 2k lies in {j/2 : j = 1 .. J} exactly when 4k mod h does in 1 .. J.
        const qint64 s = (4 * k) % h <= J ? 1 : -1;
        m_base.push_back({qint32(k), qint32(2 * h - k), qint32(floorMod(2 * s * k, h)), homeAt(k)});
        const bool toSlot0 = floorMod(s * k - quarter, h) == 0;
        m_base.push_back({qint32(L + k - 1), qint32(L + h - 1 - k),
                          toSlot0 ? -1 : qint32(floorMod(-2 * s * k - J, h)), homeAt(L + k - 1)});
    }
}

// Even h = 2m. The base round: team 1 with place 0, team 2 with place m, the pairs
// P_k = {k, h - k} (k = 1 .. m - 1, differences h - 2k: the even ones) and
// Q_k = {h + k, 2h - 1 - k} (k = 0 .. m - 1, differences h - 1 - 2k: the odd ones).
//
// Folded mod h, P_k = {-k, k} and Q_k = {k, -k - 1}. Shifted by -2k - 2 and 2k + 1
// they become {-k - 2, -3k - 2} and {k, 3k + 1}; Q_{m-1} goes to slot 0, and teams 1
// and 2 take the two shifts left, -1 and -2, landing on -1 and m - 2. The points k
// (k = 0 .. m - 2), -k - 2 (k = 1 .. m - 1) and -1 cover every place once but -2. The
// points 3j + 1 for j = -m .. m - 2 but -1 (3k + 1 and -3k - 2 = 3(-k - 1) + 1), with
// m - 2, cover every place once but -2 as well, 3 being invertible mod h. So each
// moving slot covers every place twice but -2, not at all; the last round's pair
// {x, x + h} goes to slot 1 + (x + 2) mod h, onto that place.
//
// With home and away, places alternate but 1 .. m - 1 are flipped, one end of each
// P_k in a single run.
void TwoFixedRounds::buildEvenBase()
{
    const qint64 h = m_h;
    const qint64 m = h / 2;
    m_secondPlace = m;
    m_flipFrom = 1;
    m_flipTo = m - 1;
    m_lastShift = h - 2;
    m_firstFlipped = true;
    m_secondFlipped = h % 4 == 2;

    m_base.push_back({-1, 0, qint32(h - 1), false});
    m_base.push_back({-2, qint32(m), qint32(h - 2), false});
    for (qint64 k = 1; k < m; ++k)
        m_base.push_back({qint32(k), qint32(h - k), qint32(floorMod(-2 * k - 2, h)), homeAt(k)});
    for (qint64 k = 0; k < m; ++k) {
        m_base.push_back({qint32(h + k), qint32(2 * h - 1 - k), k == m - 1 ? -1 : qint32(2 * k + 1),
                          homeAt(h + k)});
    }
}

bool TwoFixedRounds::homeAt(qint64 y) const
{
    return (y % 2 == 0) != (y >= m_flipFrom && y <= m_flipTo);
}

bool TwoFixedRounds::fixedHome(qint64 team, qint64 t) const
{
    return (t % 2 == 0) != (team == 1 ? m_firstFlipped : m_secondFlipped);
}

bool TwoFixedRounds::homeBeforeLast(qint64 x) const
{
    const qint64 t = 2 * m_h - 1;
    const qint64 y = (x + 1) % (2 * m_h); // its place in the base round
    if (y == 0)
        return !fixedHome(1, t);
    if (y == m_secondPlace)
        return !fixedHome(2, t);
    return homeAt(y);
}

void TwoFixedRounds::buildRound(qint64 round, qint64 turn, bool homeAway, bool mirrored,
                                Pairing *out) const
{
    const Placing placing{out, turn, m_h + 1, homeAway, mirrored};
    if (round == 2 * m_h)
        placeLastRound(placing);
    else
        placeTurnedBase(round, placing);
}

void TwoFixedRounds::Placing::put(qint64 slot, qint64 home, qint64 away) const
{
    qint64 column = slot + turn;
    if (column >= slots)
        column -= slots;
    if (!homeAway)
        out[column] = Pairing{quint16(std::min(home, away)), quint16(std::max(home, away))};
    else if (mirrored)
        out[column] = Pairing{quint16(away), quint16(home)};
    else
        out[column] = Pairing{quint16(home), quint16(away)};
}

void TwoFixedRounds::placeLastRound(const Placing &placing) const
{
    const qint64 h = m_h;
    const qint64 p = 2 * h;
    // In each game, whichever of the two played away the round before plays at home.
    if (fixedHome(2, p - 1) || !fixedHome(1, p - 1))
        placing.put(0, 1, 2);
    else
        placing.put(0, 2, 1);
    for (qint64 x = 0; x < h; ++x) {
        const bool secondHome = !homeBeforeLast(x + h) && homeBeforeLast(x);
        qint64 slot = x - m_lastShift;
        slot += slot < 0 ? h + 1 : 1;
        placing.put(slot, secondHome ? x + h + 3 : x + 3, secondHome ? x + 3 : x + h + 3);
    }
}

void TwoFixedRounds::placeTurnedBase(qint64 t, const Placing &placing) const
{
    const qint64 h = m_h;
    const qint64 p = 2 * h;
    const qint64 tFolded = t < h ? t : t - h;
    for (const BaseGame &g : m_base) {
        qint64 slot = 0;
        if (g.shift >= 0) {
            slot = tFolded - g.shift;
            slot += slot < 0 ? h + 1 : 1;
        }
        qint64 b = g.second + t;
        if (b >= p)
            b -= p;
        if (g.first < 0) {
            const qint64 fixed = -g.first;
            if (fixedHome(fixed, t))
                placing.put(slot, fixed, b + 3);
            else
                placing.put(slot, b + 3, fixed);
            continue;
        }
        qint64 a = g.first + t;
        if (a >= p)
            a -= p;
        if (g.firstHome)
            placing.put(slot, a + 3, b + 3);
        else
            placing.put(slot, b + 3, a + 3);
    }
}

} // namespace rotamond
