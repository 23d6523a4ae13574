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
    , m_seen(size_t(teams), -1)
    , m_count8(size_t(teams * slotCount), 0)
{}

template<typename Wide, typename Narrow>
void LeagueTally::widen(std::vector<Narrow> &from, std::vector<Wide> &to)
{
    to.assign(from.begin(), from.end());
    std::vector<Narrow>().swap(from);
}

bool LeagueTally::addFigures(const Pairing *games, qint64 rounds)
{
    const qint64 teams = m_teams;
    bool twice = false;
    for (qint64 r = 0; r < rounds; ++r, games += m_slots) {
        const qint64 round = m_rounds++;
        auto play = [&](qint64 team, bool home) {
            if (team < 1 || team > teams)
                return;
            Figures &f = m_team[size_t(team - 1)];
            ++f.games;
            f.home += home ? 1 : 0;
            if (f.lastHome == qint8(home))
                ++f.breaks;
            f.lastHome = qint8(home);
            qint64 &seen = m_seen[size_t(team - 1)];
            twice |= seen == round;
            seen = round;
        };
        for (qint64 s = 0; s < m_slots; ++s) {
            const Pairing &g = games[s];
            if (g.b == 0) {
                if (g.a >= 1 && g.a <= teams)
                    ++m_team[size_t(g.a - 1)].byes;
                continue;
            }
            ++m_slotGames[size_t(s)];
            play(g.a, true);
            play(g.b, false);
        }
    }
    return twice;
}

qint64 LeagueTally::roundsWithinWidth(qint64 rounds, bool twice) const
{
    // A count that passes max - 2 widens the table after its round, as if the rounds
    // were added one at a time; below that, a round adds one to a cell, or two when a
    // team plays twice in it, so this many rounds cannot pass it.
    const qint64 top = m_width == 1 ? 0xff : m_width == 2 ? 0xffff : 0xffffffffLL;
    const qint64 room = top - 2 - m_most;
    return std::clamp<qint64>(twice ? room / 2 : room, 1, rounds);
}

template<typename Count>
void LeagueTally::countSlots(const Pairing *games, qint64 rounds, std::vector<Count> &table)
{
    const qint64 teams = m_teams;
    const qint64 slots = m_slots;
    // Calls cell(team, index in the table) for each team of each game.
    const auto forEachCell = [&](auto &&cell) {
        const Pairing *round = games;
        for (qint64 r = 0; r < rounds; ++r, round += slots) {
            for (qint64 s = 0; s < slots; ++s) {
                const Pairing g = round[s];
                if (g.b == 0)
                    continue;
                if (g.a >= 1 && g.a <= teams)
                    cell(g.a, (g.a - 1) * slots + s);
                if (g.b <= teams)
                    cell(g.b, (g.b - 1) * slots + s);
            }
        }
    };
    Count most = 0;
    // The rows of as many teams as fill about 256 KB, the cache nearest the core that
    // holds that much, make a block.
    const qint64 blockTeams = std::max<qint64>(
        1, (qint64(1) << 18) / std::max<qint64>(1, slots * qint64(sizeof(Count))));
    if (teams <= blockTeams || teams * slots > qint64(std::numeric_limits<quint32>::max())) {
        forEachCell([&](qint64, qint64 i) { most = std::max(most, ++table[size_t(i)]); });
        m_most = std::max<qint64>(m_most, most);
        return;
    }
    // A game lands on random teams: counted in the order given, nearly every count would
    // miss the cache. So the cells are sorted by block first (a counting sort), and each
    // block's counts stay in the cache while its games are counted.
    const qint64 blocks = (teams + blockTeams - 1) / blockTeams;
    if (qint64(m_blockOf.size()) != teams + 1) {
        m_blockOf.resize(size_t(teams) + 1);
        for (qint64 t = 1; t <= teams; ++t)
            m_blockOf[size_t(t)] = quint32((t - 1) / blockTeams);
    }
    std::vector<qint64> next(size_t(blocks) + 1, 0);
    forEachCell([&](qint64 team, qint64) { ++next[m_blockOf[size_t(team)] + 1]; });
    for (qint64 b = 1; b <= blocks; ++b)
        next[size_t(b)] += next[size_t(b - 1)];
    m_sorted.resize(size_t(next[size_t(blocks)]));
    forEachCell([&](qint64 team, qint64 i) {
        m_sorted[size_t(next[m_blockOf[size_t(team)]]++)] = quint32(i);
    });
    for (const quint32 i : m_sorted)
        most = std::max(most, ++table[i]);
    m_most = std::max<qint64>(m_most, most);
}

void LeagueTally::addRound(const Pairing *games)
{
    addRounds(games, 1);
}

void LeagueTally::addRounds(const Pairing *games, qint64 rounds)
{
    // The figures follow each team from round to round; the counts per slot do not
    // depend on the order of the rounds, so they are counted together (countSlots), as
    // many rounds at a time as the table's width surely holds.
    const bool twice = addFigures(games, rounds);
    while (rounds > 0) {
        const qint64 batch = roundsWithinWidth(rounds, twice);
        switch (m_width) {
        case 1: countSlots(games, batch, m_count8); break;
        case 2: countSlots(games, batch, m_count16); break;
        default: countSlots(games, batch, m_count32); break;
        }
        const qint64 top = m_width == 1 ? 0xff : m_width == 2 ? 0xffff : 0xffffffffLL;
        if (m_most > top - 2 && m_width < 4) {
            if (m_width == 1)
                widen(m_count8, m_count16);
            else
                widen(m_count16, m_count32);
            m_width *= 2;
        }
        games += batch * m_slots;
        rounds -= batch;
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
