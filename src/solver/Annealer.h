#pragma once

#include "requirements/Requirements.h"
#include "solver/ScoreKeeper.h"

#include <QtGlobal>

#include <array>
#include <atomic>
#include <cstdint>

namespace rotamond {

// The steady clock in nanoseconds, the clock of every deadline here.
qint64 steadyNanoseconds();

// Simulated annealing over whole schedules. Every move keeps a schedule a schedule
// (every game once, no team twice in a slot, every team in every slot when compact):
//   SwapHomes         a pair's two meetings trade slots (one meeting: it changes home)
//   SwapRounds        two slots trade all their games
//   SwapTeams         two teams trade their games in every slot
//   PartialSwapRounds two slots trade the games of a closed group of teams (the teams
//                     met by one team in either slot, and those they meet, and so on)
//   PartialSwapTeams  two teams trade their games in a chain of slots, the fewest that
//                     leave each still meeting every opponent as often at home
//   MoveGame          (relaxed) a game moves to a slot where both teams rest
// A move's cost is the hard deviation times a weight plus the soft one; the best
// schedule with no hard deviation is kept.
class Annealer
{
public:
    enum Move {
        SwapHomes,
        SwapRounds,
        SwapTeams,
        PartialSwapRounds,
        PartialSwapTeams,
        MoveGame,
        kMoveCount
    };

    Annealer(ScoreKeeper &keeper, std::uint64_t seed);

    // The weights of a unit of hard and of soft deviation (soft 0: feasibility alone).
    void setWeights(qint64 hard, qint64 soft)
    {
        m_hardWeight = hard;
        m_softWeight = soft;
    }
    qint64 hardWeight() const { return m_hardWeight; }

    // Starts an anneal of `moves` moves at temperatures falling geometrically from
    // `startTemperature` to `endTemperature`.
    void beginAnneal(qint64 moves, double startTemperature, double endTemperature);
    // Makes up to `count` more moves of the anneal (fewer when it ends). Stops early when
    // `stop` becomes true or the steady clock passes `deadlineNs` (0: none), both looked
    // at every thousand moves or so, or with `stopWhenFeasible` at the first schedule
    // with no hard deviation. Returns the moves made.
    qint64 advance(qint64 count, const std::atomic<bool> *stop = nullptr, qint64 deadlineNs = 0,
                   bool stopWhenFeasible = false);
    // beginAnneal() and advance() in one.
    qint64 run(qint64 moves, double startTemperature, double endTemperature,
               const std::atomic<bool> *stop = nullptr, bool stopWhenFeasible = false)
    {
        beginAnneal(moves, startTemperature, endTemperature);
        return advance(moves, stop, 0, stopWhenFeasible);
    }
    bool annealDone() const { return m_done >= m_total; }
    // The schedule with the least hard deviation met (for a start when none was feasible).
    const Schedule &leastHardSchedule() const { return m_leastHardSchedule; }

    qint64 cost() const { return m_keeper.hard() * m_hardWeight + m_keeper.soft() * m_softWeight; }

    // The best schedule met with no hard deviation (empty until one is), and its objective.
    bool hasBest() const { return !m_best.empty(); }
    const Schedule &best() const { return m_best; }
    qint64 bestSoft() const { return m_bestSoft; }
    // The least hard deviation met so far, and the schedule with it (for a start).
    qint64 leastHard() const { return m_leastHard; }
    // Forgets the best (after the keeper was given another schedule).
    void resetBest();
    // Takes the keeper's current schedule as the best when it is feasible and better.
    void noteCurrent();

    // Moves tried and accepted, per kind.
    std::array<qint64, kMoveCount> tried{};
    std::array<qint64, kMoveCount> accepted{};

private:
    std::uint64_t next();
    int below(int bound) { return int((next() >> 33) % std::uint64_t(bound)); }
    double unit() { return double(next() >> 11) * 0x1.0p-53; }
    Move pickMove();
    bool tryMove(Move move);

    bool swapHomes();
    bool swapRounds();
    bool swapTeams();
    bool partialSwapRounds();
    void moveGamesBetween(int a, int b);
    bool partialSwapTeams();
    bool moveGame();
    void pickSlots(int &first, int &second);

    ScoreKeeper &m_keeper;
    std::uint64_t m_state[4];
    qint64 m_hardWeight = 100;
    qint64 m_softWeight = 1;
    int m_teams;
    int m_slots;
    bool m_compact;
    bool m_twice;
    int m_phase; // slots of the first half of a phased league, or 0
    std::array<int, kMoveCount> m_weights{};
    int m_weightSum = 0;
    Schedule m_best;
    qint64 m_bestSoft = 0;
    qint64 m_leastHard = -1;
    Schedule m_leastHardSchedule;
    qint64 m_total = 0; // the anneal under way: its length, moves made, temperatures
    qint64 m_done = 0;
    double m_start = 0;
    double m_ratio = 0;
    // Scratch for the moves.
    std::vector<int> m_queue;
    std::vector<std::uint8_t> m_inGroup;
    std::vector<Game> m_games;
    std::vector<int> m_chain;
};

} // namespace rotamond
