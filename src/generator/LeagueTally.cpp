#include "generator/LeagueTally.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

namespace rotamond {

LeagueTally::LeagueTally(qint64 teams, qint64 slotCount)
    : m_teams(teams)
    , m_slots(slotCount)
    , m_team(size_t(teams))
    , m_slotGames(size_t(slotCount), 0)
    , m_count8(
          static_cast<quint8 *>(std::calloc(std::max<size_t>(1, size_t(teams * slotCount)), 1)))
    , m_rowCarried(size_t(teams), 0)
{
    if (!m_count8)
        throw std::bad_alloc();
}

void LeagueTally::carry(size_t i)
{
    ++m_carry[i];
    m_rowCarried[i / size_t(m_slots)] = 1;
}

qint64 LeagueTally::carriedAt(size_t i) const
{
    const auto it = m_carry.find(i);
    return it == m_carry.end() ? 0 : it->second;
}

void LeagueTally::addFigures(const Pairing *games, qint64 rounds)
{
    const qint64 teams = m_teams;
    for (qint64 r = 0; r < rounds; ++r, games += m_slots) {
        ++m_rounds;
        auto play = [&](qint64 team, bool home) {
            if (team < 1 || team > teams)
                return;
            Figures &f = m_team[size_t(team - 1)];
            ++f.games;
            f.home += home ? 1 : 0;
            if (f.lastHome == qint8(home))
                ++f.breaks;
            f.lastHome = qint8(home);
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
}

void LeagueTally::countSlots(const Pairing *games, qint64 rounds)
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
    quint8 *const table = m_count8.get();
    // A wrapped low byte hands its 256 to the side store; it happens to few cells.
    const auto add = [&](size_t i) {
        if (++table[i] == 0) [[unlikely]]
            carry(i);
    };
    // The rows of as many teams as fill about 256 KB, the cache nearest the core that
    // holds that much, make a block.
    const qint64 blockTeams = std::max<qint64>(1, (qint64(1) << 18) / std::max<qint64>(1, slots));
    if (teams <= blockTeams || teams * slots > qint64(std::numeric_limits<quint32>::max())) {
        forEachCell([&](qint64, qint64 i) { add(size_t(i)); });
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
        add(i);
}

void LeagueTally::addRound(const Pairing *games)
{
    addRounds(games, 1);
}

void LeagueTally::addRounds(const Pairing *games, qint64 rounds)
{
    // The figures follow each team from round to round; the counts per slot do not
    // depend on the order of the rounds, so they are counted together (countSlots).
    addFigures(games, rounds);
    countSlots(games, rounds);
}

qint64 LeagueTally::slotTableBytes() const
{
    return m_teams * m_slots + qint64(m_rowCarried.size())
           + qint64(m_carry.size() * (sizeof(size_t) + sizeof(qint64)));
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

qint64 LeagueTally::rowSpread(qint64 team) const
{
    qint64 low = -1, high = 0;
    for (qint64 s = 0; s < m_slots; ++s) {
        if (m_slotGames[size_t(s)] == 0)
            continue;
        const qint64 c = gamesInSlot(team, s);
        low = low < 0 ? c : std::min(low, c);
        high = std::max(high, c);
    }
    return low < 0 ? -1 : high - low;
}

qint64 LeagueTally::slotSpread() const
{
    const size_t slots = size_t(m_slots);
    // Masks that take the slots holding no game out of a row's lowest and highest
    // byte, so that a row without carried counts is a plain pass the compiler widens.
    std::vector<quint8> keepLow(slots), keepHigh(slots);
    bool anyGame = false;
    for (size_t s = 0; s < slots; ++s) {
        const bool used = m_slotGames[s] != 0;
        anyGame |= used;
        keepLow[s] = used ? 0x00 : 0xff;
        keepHigh[s] = used ? 0xff : 0x00;
    }
    if (!anyGame)
        return 0;
    qint64 spread = 0;
    for (qint64 team = 1; team <= m_teams; ++team) {
        if (m_rowCarried[size_t(team - 1)] != 0) {
            spread = std::max(spread, rowSpread(team));
            continue;
        }
        const quint8 *row = m_count8.get() + size_t(team - 1) * slots;
        quint8 low = 0xff, high = 0;
        for (size_t s = 0; s < slots; ++s) {
            low = std::min<quint8>(low, row[s] | keepLow[s]);
            high = std::max<quint8>(high, row[s] & keepHigh[s]);
        }
        spread = std::max<qint64>(spread, qint64(high) - qint64(low));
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
