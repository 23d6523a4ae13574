#pragma once

#include "requirements/Requirements.h"

#include <vector>

namespace rotamond {

// A schedule as a table of teams by slots: each team's opponent in each slot (-1 when it
// rests) and whether it plays at home there. This is what the evaluator reads; a solver
// may keep one and change it game by game.
class ScheduleTable
{
public:
    ScheduleTable() = default;
    ScheduleTable(int teams, int slotCount);

    int teamCount() const { return m_teams; }
    int slotCount() const { return m_slots; }

    // Empties the table and enters every game of `schedule`, whose ids must lie in range.
    // A game that meets a team already busy in its slot replaces that team's entry.
    void assign(const Schedule &schedule);
    void clear();

    // Enters a game, or takes it out again (both teams rest in that slot then).
    void place(const Game &game);
    void remove(const Game &game);

    int opponent(int team, int slot) const { return m_opponent[index(team, slot)]; }
    bool plays(int team, int slot) const { return opponent(team, slot) >= 0; }
    bool home(int team, int slot) const { return m_home[index(team, slot)] != 0; }

private:
    size_t index(int team, int slot) const { return size_t(team) * size_t(m_slots) + size_t(slot); }

    int m_teams = 0;
    int m_slots = 0;
    std::vector<int> m_opponent;
    std::vector<unsigned char> m_home;
};

} // namespace rotamond
