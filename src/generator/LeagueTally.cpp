#include "generator/LeagueTally.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace rotamond {

LeagueTally::LeagueTally(qint64 teams, qint64 slotCount)
    : m_teams(teams)
    , m_slots(slotCount)
    , m_team(size_t(teams))
    , m_slotGames(size_t(slotCount), 0)
    , m_count8(size_t(teams * slotCount), 0)
{}

template<typename Wide, typename Narrow>
void LeagueTally::widen(std::vector<Narrow> &from, std::vector<Wide> &to)
{
    to.assign(from.begin(), from.end());
    std::vector<Narrow>().swap(from);
}

// Adds one round to the table of width `Count`; says whether a count came so near the
// top of that width that the next round could overflow it. A cell gains at most two
// per round (a team listed on both sides of one game), so a count below max - 1 at the
// start of a round stays within the width to its end.
template<typename Count>
void LeagueTally::addGames(const Pairing *games, std::vector<Count> &table)
{
    constexpr Count kHigh = std::numeric_limits<Count>::max() - 2;
    bool nearTop = false;
    const qint64 teams = m_teams;
    auto play = [&](qint64 team, qint64 slot, bool home) {
        if (team < 1 || team > teams)
            return;
        Figures &f = m_team[size_t(team - 1)];
        ++f.games;
        f.home += home ? 1 : 0;
        if (f.lastHome == qint8(home))
            ++f.breaks;
        f.lastHome = qint8(home);
        Count &c = table[size_t((team - 1) * m_slots + slot)];
        ++c;
        nearTop |= c > kHigh;
    };
    for (qint64 s = 0; s < m_slots; ++s) {
        const Pairing &g = games[s];
        if (g.b == 0) {
            if (g.a >= 1 && g.a <= teams)
                ++m_team[size_t(g.a - 1)].byes;
            continue;
        }
        ++m_slotGames[size_t(s)];
        play(g.a, s, true);
        play(g.b, s, false);
    }
    if (!nearTop)
        return;
    if (m_width == 1)
        widen(m_count8, m_count16);
    else
        widen(m_count16, m_count32);
    m_width *= 2;
}

void LeagueTally::addRound(const Pairing *games)
{
    ++m_rounds;
    switch (m_width) {
    case 1: addGames(games, m_count8); break;
    case 2: addGames(games, m_count16); break;
    default: addGames(games, m_count32); break;
    }
}

qint64 LeagueTally::gamesInSlot(qint64 team, qint64 slot) const
{
    const size_t i = size_t((team - 1) * m_slots + slot);
    switch (m_width) {
    case 1: return m_count8[i];
    case 2: return m_count16[i];
    default: return m_count32[i];
    }
}

qint64 LeagueTally::slotTableBytes() const
{
    return m_teams * m_slots * m_width;
}

qint64 LeagueTally::totalBreaks() const
{
    qint64 total = 0;
    for (const Figures &f : m_team)
        total += f.breaks;
    return total;
}

qint64 LeagueTally::largestHomeAwayGap() const
{
    qint64 gap = 0;
    for (const Figures &f : m_team)
        gap = std::max(gap, std::abs(2 * qint64(f.home) - qint64(f.games)));
    return gap;
}

qint64 LeagueTally::slotSpread() const
{
    qint64 spread = 0;
    for (qint64 team = 1; team <= m_teams; ++team) {
        qint64 low = -1, high = 0;
        for (qint64 s = 0; s < m_slots; ++s) {
            if (m_slotGames[size_t(s)] == 0)
                continue;
            const qint64 c = gamesInSlot(team, s);
            low = low < 0 ? c : std::min(low, c);
            high = std::max(high, c);
        }
        if (low >= 0)
            spread = std::max(spread, high - low);
    }
    return spread;
}

qint64 LeagueTally::fewestBreaks(qint64 count, qint64 cycles)
{
    if (cycles <= 0)
        return 0;
    if (count % 2 != 0)
        return (cycles - 1) * count;
    return (2 * cycles - 1) * (count - 2);
}

qint64 LeagueTally::bestSlotSpread(qint64 count, qint64 cycles)
{
    if (cycles <= 0 || count % 2 != 0 || count == 2)
        return 0;
    if (count == 4)
        return cycles % 2 == 0 ? 0 : 3;
    return cycles % (count / 2) == 0 ? 0 : 1;
}

} // namespace rotamond
