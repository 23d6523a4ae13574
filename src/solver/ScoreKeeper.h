#pragma once

#include "requirements/Requirements.h"

#include <QtGlobal>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace rotamond {

class ScoreModel;

// A schedule being changed game by game, with its infeasibility (hard) and objective
// (soft) kept up to date at the cost of what each change touches.
//
// Each constraint is cut into terms that a few cells of the teams-by-slots table decide:
// counters (the games of a team in a slot set, of a window, of a slot, the breaks of a
// team ...) that each cell adds to, and a few terms recomputed whole when one of their
// teams or pairs changes (the home differences of FA2, the gaps of SE1, the pairings of
// SE2, the halves of a phased league, the windows of a resting team's own games). A move
// removes and adds games between begin() and evaluate(); then commit() keeps it or
// rollback() puts everything back as it was.
//
// Gives the same figures as ScheduleEvaluator for every schedule of the requirements.
class ScoreKeeper
{
public:
    explicit ScoreKeeper(std::shared_ptr<const ScoreModel> model);
    // The model for `requirements`, which must outlive it; share it between keepers.
    static std::shared_ptr<const ScoreModel> makeModel(const Requirements &requirements);

    int teamCount() const { return m_teams; }
    int slotCount() const { return m_slots; }
    const Requirements &requirements() const;

    // Replaces the schedule (a schedule of the requirements) and computes its figures.
    void reset(const Schedule &schedule);
    Schedule schedule() const;

    int opponent(int team, int slot) const { return m_opponent[cell(team, slot)]; }
    bool home(int team, int slot) const { return m_home[cell(team, slot)] != 0; }
    // The slot in which `home` plays at home to `away`, or -1.
    int slotOf(int home, int away) const { return m_slotOf[size_t(home * m_teams + away)]; }

    qint64 hard() const { return m_hard; }
    qint64 soft() const { return m_soft; }

    // A move: games taken out and put in (a game put in finds both its teams free).
    void begin();
    void removeGame(int home, int away, int slot);
    void addGame(int home, int away, int slot);
    // The figures the move gives; then commit() or rollback(). Once the hard deviation
    // has grown by more than `hardAllowance`, returns false without weighing the soft
    // constraints: the figures are then incomplete, and only rollback() may follow.
    bool evaluate(qint64 hardAllowance = std::numeric_limits<qint64>::max());
    void commit();
    void rollback();

private:
    size_t cell(int team, int slot) const { return size_t(team) * size_t(m_slots) + size_t(slot); }
    void touchCell(size_t index);
    void setCounter(int counter, int value);
    void updateBreaks(int team, int slot);
    void recomputeBreakRow(int team);
    void setBreak(size_t index, std::uint8_t state);
    void applyBreakWatches(size_t index, std::uint8_t before, int from, int to);
    void applyWatches(size_t index, int opponentBefore, bool homeBefore, int from, int to);
    void addCounterCosts(size_t from, qint64 &total);
    void evaluateTerms(bool hard);
    void setTerm(int term, qint64 cost);
    qint64 computeTerm(int term) const;
    qint64 counterCost(int counter, int value) const;
    void homePrefix(int team, std::vector<int> &prefix) const;

    std::shared_ptr<const ScoreModel> m_model;
    int m_teams = 0;
    int m_slots = 0;

    // The schedule.
    std::vector<int> m_opponent; // per cell, -1 for a rest
    std::vector<std::uint8_t> m_home;
    std::vector<int> m_slotOf;         // per ordered pair
    std::vector<std::uint8_t> m_break; // per cell: 0 none, 1 home break, 2 away break

    // The terms.
    std::vector<int> m_counter;
    std::vector<qint64> m_term; // weighted cost of each recomputed term
    qint64 m_hard = 0;
    qint64 m_soft = 0;

    // The move under way, and what it changed, to roll back.
    std::uint32_t m_stamp = 0;
    std::vector<std::uint32_t> m_cellStamp;
    std::vector<std::uint32_t> m_counterStamp;
    std::vector<std::uint32_t> m_termStamp;
    std::vector<std::uint32_t> m_teamStamp;
    std::vector<std::uint32_t> m_pairStamp;
    struct CellWas
    {
        std::uint32_t index;
        int opponent;
        std::uint8_t home;
    };
    std::vector<CellWas> m_cells;
    std::vector<std::pair<int, int>> m_counters;                  // counter, value before
    std::vector<std::pair<int, qint64>> m_terms;                  // term, cost before
    std::vector<std::pair<std::uint32_t, std::uint8_t>> m_breaks; // cell, state before
    std::vector<std::pair<int, int>> m_games; // slotOf changes: pair, slot before
    std::vector<int> m_teamsTouched;
    std::vector<int> m_pairsTouched;
    qint64 m_hardBefore = 0;
    qint64 m_softBefore = 0;
    // FA2: each team's home games up to each slot, kept for the committed schedule.
    std::vector<std::vector<int>> m_prefix;
    std::vector<std::vector<int>> m_prefixNew;
    bool m_evaluated = false;
};

} // namespace rotamond
