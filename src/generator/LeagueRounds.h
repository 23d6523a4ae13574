#pragma once

#include "generator/LeagueOptions.h"
#include "generator/Pairing.h"

#include <QtGlobal>

#include <memory>
#include <vector>

namespace rotamond {

class TwoFixedRounds;

// The rounds of a league schedule, built one at a time on demand.
//
// A cycle is one full round robin (N - 1 rounds); later cycles repeat it. Round `i` of
// cycle `c` is N/2 games in slot (column) order. With both options off it is exactly
// the circle method's round (ScheduleGenerator::buildRound), for every cycle.
//
// homeAway: the games are oriented, home team first. Cycle 0 has the fewest breaks
// possible: N - 2 for an even count (de Werra's minimum) and none for an odd one. For an
// odd count this takes the circle around the bye team, whether or not balanceSlots is
// on (the plain odd rounds admit no break-free orientation): the byes then sit in the
// last column of their own. Every team's home and away games differ by at most one per
// cycle (by none for an odd count). Each odd cycle mirrors the one before, so every
// team starts it as it ended the last: two cycles give 3N - 6 breaks for an even count
// and one per team for an odd one, the fewest a mirrored schedule can have. A bye
// stays "team - 0".
//
// The breaks are placed so that home and away stay as even as any schedule allows at
// every week of the cycle that holds the last of `weeks`: every team's home and away
// games so far differ by at most one there, and by none after an even number of games.
// A season that stops part way through a cycle thus ends as balanced as it can. With an
// even count no orientation with the fewest breaks does that in every cycle at once: a
// team with one break whose games are level at every even week of a cycle has its break
// between weeks 2i and 2i + 1, so it ends the cycle on the other side of level than its
// first game, and the mirrored cycle opens with that game turned round, two off level.
// So where the weeks end in cycle 0, 2, ... the fixed team's phase puts each team's
// break between weeks 2i and 2i + 1 of a cycle, and where they end in a mirrored cycle
// between weeks 2i - 1 and 2i, which keeps the mirrored cycles level instead.
// TwoFixedRounds' cycles are level at every week as they are built; where the weeks end
// in a mirrored cycle their rounds run backwards (after a cycle run backwards and w
// weeks of its mirror, a team's home and away games are as far apart as after N - 1 - w
// weeks of the cycle run forwards). An odd count has no break within a cycle and is
// level at every week.
//
// balanceSlots: the games of a round are placed in the slots so that over each cycle
// every team plays every slot once or twice (even counts but 4, where no placement is
// balanced and the best is within three), or exactly twice with the bye in the last
// column of its own (odd counts). For an even count the slots turn by one from each
// cycle to the next, so the spread over several cycles stays as small as possible.
// Mostly only the order of the games within a round changes (an odd count takes the
// circle around the bye team, as with homeAway), so the breaks with homeAway stay the
// fewest possible. The exception is N = 6i + 4 from 52 up: no balanced order of the
// circle's rounds is known there in closed form, so those counts take other rounds
// (TwoFixedRounds), with a little over 2N breaks a cycle under homeAway, not N - 2.
//
// Building a round takes O(N) time; the set-up keeps at most O(N) small numbers.
class LeagueRounds
{
public:
    // `N` is even, 2 to 9998; `added` says that team N is the bye team (shown as 0);
    // `weeks` is the number of week rows the rounds fill (one cycle's worth or fewer when
    // not known), which homeAway reads to place the breaks.
    LeagueRounds(qint64 N, bool added, LeagueOptions options, qint64 weeks = 1);

    qint64 teamCount() const { return m_N; }
    qint64 roundCount() const { return m_N - 1; }
    qint64 slotCount() const { return m_N / 2; }
    LeagueOptions options() const { return m_options; }

    // The column that holds every bye, or -1 when byes move between columns.
    qint64 byeSlot() const;

    // Writes the slotCount() games of round `round` (0 to N - 2) of cycle `cycle`
    // (0, 1, ...) to `out`.
    void buildRound(qint64 cycle, qint64 round, Pairing *out) const;
    std::vector<Pairing> round(qint64 cycle, qint64 round) const;

    // The steps of buildRound. A round of the circle method: the place at its centre
    // (which plays the fixed team), whether its cycle mirrors the one before, and where
    // the teams sit.
    struct CircleRound
    {
        qint64 round = 0;
        qint64 center = 0;
        bool mirrored = false;
        qint64 fixedTeam = 1;     // the team off the circle
        qint64 firstOnCircle = 2; // the team at place 0
        bool fixedHomeInEvenRounds = false;
    };
    CircleRound circleRound(qint64 cycle, qint64 round) const;
    // The game of teams `x` and `y` at offset `k` from the centre (0: the fixed team's
    // game), oriented as the options say.
    Pairing circleGame(const CircleRound &circle, qint64 x, qint64 y, qint64 k) const;
    // The round's games in slot order: offset k in slot k (both options off); placed by
    // a precomputed table; or turned round the slots with the fixed team's game moved.
    void placeInOrder(const CircleRound &circle, Pairing *out) const;
    void placeByTable(const CircleRound &circle, qint64 cycle, Pairing *out) const;
    void placeTurned(const CircleRound &circle, qint64 cycle, Pairing *out) const;

    // Moves whole slots: the game in slot s goes to slot permutation[s]. With
    // balanceSlots on, use one permutation for every round of a cycle (it keeps the
    // cycle balanced; the same permutation for every cycle also keeps the spread over
    // several cycles), and leave byeSlot() where it is.
    static void permuteSlots(const std::vector<qint64> &permutation, Pairing *games);

    // Whether `permutation` is a permutation of the slots that keeps byeSlot() in place.
    bool isSlotPermutation(const std::vector<qint64> &permutation) const;

    // Whether balanceSlots keeps the circle method's rounds for this even count (and so
    // the fewest breaks with homeAway); false where they come from TwoFixedRounds.
    static bool balancedOnCircle(qint64 N);

private:
    template<typename Place>
    void forEachGame(const CircleRound &circle, Place &&place) const;
    // The precomputed slot of the game at each offset of the round around `center`.
    void placeRound(qint64 center, quint16 *slotOfOffset) const;

    qint64 m_N;
    bool m_added;
    LeagueOptions m_options;
    bool m_byeFixed = false;          // odd count, balanced: the bye team is the fixed one
    const quint8 *m_table = nullptr;  // precomputed placement, rows by folded center
    std::vector<quint16> m_fixedSlot; // per center: the slot the fixed team's game moves to
    std::shared_ptr<const TwoFixedRounds> m_twoFixed; // other rounds than the circle's
    // homeAway: the weeks end in a mirrored cycle (1, 3, ...), so the breaks fall where
    // the mirrored cycles stay level.
    bool m_endsMirrored = false;
};

} // namespace rotamond
