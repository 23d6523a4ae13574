/*
 * Stores a schedule as two flat team-by-slot arrays, one row per team, so a cell sits at
 * team*slots+slot. place writes a game into both teams' cells, remove blanks both, and assign
 * rebuilds the table with clear followed by place.
 */
#include "requirements/ScheduleTable.h"

#include <algorithm>

namespace rotamond {

ScheduleTable::ScheduleTable(int teams, int slotCount)
    : m_teams(teams)
    , m_slots(slotCount)
    , m_opponent(size_t(teams) * size_t(slotCount), -1)
    , m_home(size_t(teams) * size_t(slotCount), 0)
{}

void ScheduleTable::clear()
{
    std::fill(m_opponent.begin(), m_opponent.end(), -1);
    std::fill(m_home.begin(), m_home.end(), 0);
}

void ScheduleTable::assign(const Schedule &schedule)
{
    clear();
    for (const Game &game : schedule)
        place(game);
}

void ScheduleTable::place(const Game &game)
{
    m_opponent[index(game.home, game.slot)] = game.away;
    m_home[index(game.home, game.slot)] = 1;
    m_opponent[index(game.away, game.slot)] = game.home;
    // Written as 0 explicitly, so a cell that last held a home game keeps no stale home flag.
    m_home[index(game.away, game.slot)] = 0;
}

void ScheduleTable::remove(const Game &game)
{
    for (const int team : {game.home, game.away}) {
        m_opponent[index(team, game.slot)] = -1;
        m_home[index(team, game.slot)] = 0;
    }
}

} // namespace rotamond
