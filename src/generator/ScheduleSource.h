#pragma once

#include "generator/OffDates.h"
#include "generator/ScheduleGenerator.h"

#include <memory>
#include <vector>

namespace rotamond {

class ScheduleGrid;

// A week row as a generation makes it.
struct WeekRow
{
    qint64 week = 0; // 1 for the first week row
    bool dated = false;
    qint64 day = 0;                    // its date as a day number, when dated
    const Pairing *games = nullptr;    // the P games in column order; valid until next()
    quint32 stored = Weeks::kNotShown; // where the grid's pool holds them (filling a grid)
};

// The week rows of one generation, one after another: builds the rounds into gtRow,
// puts them in week order with the three shuffles, and dates the weeks around the off
// dates. Random numbers are drawn in the order the steps of "Create Schedule" draw
// them, so the same random source gives the same schedule whoever reads it.
//
// Filling a grid, every column order shown is kept in the grid's pool, which the grid's
// rows point into. Without one (a stream), a round's first order is made again from
// the random state it was drawn with when the round comes round again, and only the
// repeat shuffles that are shown again are kept: a schedule is written in the memory of
// a few rounds, however many weeks it has.
//
// With a league option on, the rounds come from LeagueRounds. Home and away alone
// keeps the plain machinery (the same random numbers drawn in the same order) and
// mirrors every game of an odd cycle. Balanced slots builds each cycle's round anew
// and moves whole slots instead of single games: Shuffle Columns draws one order of
// the slots for every cycle, so each cycle stays balanced and the spread over the
// cycles stays as small as the rounds make it, and Shuffle Repeating Weeks draws a new
// one for each repeated cycle.
class ScheduleSource
{
public:
    ScheduleSource(const SchedulePlan &plan, Random &random, WorkingTables &tables,
                   ScheduleGrid *grid = nullptr);
    ScheduleSource(const ScheduleSource &) = delete;
    ScheduleSource &operator=(const ScheduleSource &) = delete;

    // The next week row; false after the last. Week w shows round (w - 1) mod R of
    // gtRow. Inline: a schedule may have fifty million weeks of a single game, where a
    // call would cost more than the row.
    bool next(WeekRow &row)
    {
        if (m_week >= m_plan.W)
            return false;
        ++m_week;
        if (m_cursor > m_plan.R - 1) {
            // The rounds are used up: they start over, reshuffled from now on when asked.
            m_cursor = 0;
            ++m_cycle;
            m_repeat = m_plan.shuffleRepeats;
            if (m_mode != LeagueMode::None) [[unlikely]]
                startLeagueCycle();
        }
        Weeks &round = *m_tables.gtRow[size_t(m_cursor)];
        const Pairing *games = nullptr;
        quint32 stored = Weeks::kNotShown;
        if (m_mode != LeagueMode::None) [[unlikely]] {
            // A grid shows what it kept for this phase of the cycles again.
            if (m_phaseRow && m_phaseRow[round.round] != Weeks::kNotShown) {
                stored = m_phaseRow[round.round];
                games = m_set->pool->data() + stored;
                if (m_repeat)
                    round.trailingComma = true;
            } else {
                games = leagueOrder(round, stored);
            }
        } else if (round.offset != Weeks::kNotShown && (!m_repeat || m_plan.P < 2)) {
            // The common case: the round is shown as it was kept (a repeat shuffle of a
            // single game keeps it too).
            games = m_set->pool->data() + round.offset;
            stored = round.offset;
            if (m_repeat)
                round.trailingComma = true;
        } else {
            games = m_repeat ? reshuffle(round) : currentOrder(round);
            stored = round.offset;
        }
        row.week = m_week;
        row.dated = m_plan.dated;
        row.day = m_day;
        row.games = games;
        row.stored = m_grid ? stored : Weeks::kNotShown;
        if (m_repeat && m_week == m_plan.W)
            dealtLast(games);
        if (m_plan.dated)
            advanceDay();
        ++m_cursor;
        return true;
    }

    // The pairings a stream keeps beyond the round being shown (none for a grid, whose
    // pool holds them anyway).
    qint64 keptPairings() const;

private:
    // How a league option lays the rounds out, beyond the plain rounds.
    enum class LeagueMode {
        None,     // both options off: the plain rounds, every cycle alike
        Oriented, // home and away alone: each cycle mirrors the one before, the column
                  // orders are drawn as for the plain rounds
        Balanced, // balanced slots: each cycle built anew, the shuffles move whole slots
    };

    void setUpLeague();
    void startLeagueCycle();
    void buildRounds();
    void orderLastRound();
    void shuffleRows();
    const Pairing *firstOrder(Weeks &round);
    const Pairing *currentOrder(Weeks &round);
    const Pairing *reshuffle(Weeks &round);
    const Pairing *leagueOrder(Weeks &round, quint32 &stored);
    const Pairing *balancedOrder(Weeks &round);
    const Pairing *keep(const Pairing *games, quint32 &stored);
    void drawSlots();
    void dealtLast(const Pairing *games);
    void advanceDay();

    const SchedulePlan m_plan;
    Random &m_random;
    WorkingTables &m_tables;
    ScheduleGrid *m_grid;
    std::shared_ptr<RoundSet> m_set;
    // A stream's kept repeat shuffles: one slot of P games per round that needs one.
    std::shared_ptr<std::vector<Pairing>> m_kept;
    std::vector<Pairing> m_games;

    LeagueMode m_mode = LeagueMode::None;
    // Every repeated week gets an order of its own (Shuffle Repeating Weeks with more
    // than one game, or more than one slot that may move, to shuffle).
    bool m_reshuffles = false;
    // Cycles repeat after this many (home and away alternate, balanced slots turn): a
    // grid keeps each round's order once per phase of that period, in m_phaseOffsets
    // (row by phase), unless repeat shuffles make every cycle new.
    qint64 m_period = 1;
    std::vector<quint32> m_phaseOffsets;
    qint64 m_phase = 0; // the cycle's phase: m_cycle mod m_period
    // The row of m_phaseOffsets for this cycle; null when the cycle keeps no orders.
    quint32 *m_phaseRow = nullptr;
    // Balanced slots: where the current cycle sends each slot (empty: nowhere else), the
    // slots that may move (all but the bye column) and where drawSlots() deals them, and
    // a round as built.
    std::vector<qint64> m_slots;
    std::vector<qint64> m_movable;
    std::vector<qint64> m_targets;
    std::vector<Pairing> m_built;

    OffDates m_offDates;

    qint64 m_week = 0;
    qint64 m_cursor = 0;
    qint64 m_cycle = 0;
    bool m_repeat = false;
    qint64 m_day = 0;
};

} // namespace rotamond
