#pragma once

#include "generator/Pairing.h"

#include <QtGlobal>

#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

namespace rotamond {

// Measures any sequence of rounds, fed in week order in one pass: per team games,
// byes, home, away, breaks and games per slot. The left-hand team of "a - b" counts as
// home; b = 0 is a bye of a. Teams are numbered 1 .. teamCount() as in the grid.
//
// The games per slot are one flat table of teams x slots counts, one byte each: a count
// that passes 255 keeps its low byte there and the rest in a small side store, so
// 9998 teams x 4999 slots take about 50 MB for any schedule the grid can hold (the
// few cells that pass 255, such as the first team's fixed slot, cost a few bytes more),
// and 2 teams over 25 million weeks take a few bytes. Rounds given together (addRounds) are counted block of teams by block, so
// that the part of the table being counted stays in the cache: a game lands on random
// teams, and one round at a time would miss the cache twice per game in a big league.
class LeagueTally
{
public:
    // `teams` real teams numbered 1 .. teams, rounds of `slotCount` games.
    LeagueTally(qint64 teams, qint64 slotCount);

    void addRound(const Pairing *games);
    // `rounds` rounds, one after another in `games` (slotCount() games each): the same
    // as adding them one at a time, faster for many.
    void addRounds(const Pairing *games, qint64 rounds);

    qint64 teamCount() const { return m_teams; }
    qint64 slotCount() const { return m_slots; }
    qint64 roundCount() const { return m_rounds; }

    // The figures of team `team` (1 .. teamCount()).
    qint64 games(qint64 team) const { return m_team[size_t(team - 1)].games; }
    qint64 byes(qint64 team) const { return m_team[size_t(team - 1)].byes; }
    qint64 home(qint64 team) const { return m_team[size_t(team - 1)].home; }
    qint64 away(qint64 team) const { return games(team) - home(team); }
    // Consecutive games both at home or both away, byes skipped.
    qint64 breaks(qint64 team) const { return m_team[size_t(team - 1)].breaks; }
    // Games in slot `slot` (0 .. slotCount() - 1); a bye counts in none.
    qint64 gamesInSlot(qint64 team, qint64 slot) const
    {
        const size_t i = size_t((team - 1) * m_slots + slot);
        return m_count8[i] + (m_rowCarried[size_t(team - 1)] == 0 ? 0 : carriedAt(i) * 256);
    }

    qint64 totalBreaks() const;
    // The largest difference between a team's home and away games.
    qint64 largestHomeAwayGap() const;
    // The largest difference between a team's games in two slots, over the slots that
    // hold at least one game (a column kept for byes is left out).
    qint64 slotSpread() const;

    // The bytes the table of games per slot takes now.
    qint64 slotTableBytes() const;

    // The fewest breaks a schedule of `cycles` full round robins can have, each cycle
    // mirroring the one before, for `count` teams as entered; LeagueRounds with home
    // and away on (rows in order) reaches it. Even count: (2C - 1)(N - 2), so N - 2 for
    // one cycle (de Werra 1981) and 3N - 6 for two. Odd count: (C - 1) * count.
    // Why: over C mirrored cycles a team with b breaks in one cycle has C * b breaks,
    // plus one at each of the C - 1 joins if its cycle's first and last games differ in
    // venue (the mirrored cycle opens opposite to the first game, so as the last one).
    // With an even count a team plays N - 1 games a cycle, so that happens when b is
    // odd: a team with any break costs at least 2C - 1, and at most two teams go without
    // one (two with the same break-free pattern could not meet). With an odd count a
    // team plays N - 2 games (byes skipped), so a break-free team breaks at each join.
    static qint64 fewestBreaks(qint64 count, qint64 cycles);

    // The smallest slot spread (as slotSpread() measures it) possible over `cycles` full
    // round robins: 0 for an odd count (the bye column kept apart); for 4 teams 3 over
    // an odd number of cycles and 0 over an even one (exhaustive search); otherwise 0
    // when N/2 divides the cycles, else 1. LeagueRounds with balanceSlots on reaches it
    // for every count.
    static qint64 bestSlotSpread(qint64 count, qint64 cycles);

private:
    struct Figures
    {
        quint32 games = 0;
        quint32 byes = 0;
        quint32 home = 0;
        quint32 breaks = 0;
        qint8 lastHome = -1; // -1 before the team's first game
    };

    // The figures of each team, round after round.
    void addFigures(const Pairing *games, qint64 rounds);
    void countSlots(const Pairing *games, qint64 rounds);
    // A count of cell `i` passed a multiple of 256: its low byte wrapped to 0.
    void carry(size_t i);
    // How many times cell `i`'s low byte wrapped.
    qint64 carriedAt(size_t i) const;
    // The largest difference in `team`'s row over the slots that hold a game (-1 when
    // none does), by the generic route.
    qint64 rowSpread(qint64 team) const;

    qint64 m_teams;
    qint64 m_slots;
    qint64 m_rounds = 0;
    std::vector<Figures> m_team;
    std::vector<qint64> m_slotGames; // games in each slot, over all teams
    // countSlots' working tables: each team's block, and the cells sorted by block.
    std::vector<quint32> m_blockOf;
    std::vector<quint32> m_sorted;
    // The table of games per slot, row by team: the low byte of each count; the wraps
    // of the few counts past 255 by cell; by team whether its row has any.
    // Taken zeroed from the system (calloc) rather than cleared byte by byte: a large
    // table comes as fresh pages that are zero already.
    struct Free
    {
        void operator()(quint8 *p) const { std::free(p); }
    };
    std::unique_ptr<quint8[], Free> m_count8;
    std::unordered_map<size_t, qint64> m_carry;
    std::vector<quint8> m_rowCarried;
};

} // namespace rotamond
