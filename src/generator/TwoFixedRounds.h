#pragma once

#include "generator/Pairing.h"

#include <QtGlobal>

#include <vector>

namespace rotamond {

// Balanced rounds for the even counts N = 2h + 2 with h >= 4 not a multiple of 3, built
// on other rounds than the circle method's. They serve N = 6i + 4 from 52 up, where no
// balanced placement of the circle's rounds is known in closed form.
//
// Teams 1 and 2 are fixed; the other teams are the places 0 .. 2h - 1 of a circle
// (team 3 + x). One base round, turned by t places, gives the rounds t = 0 .. 2h - 1;
// the last round pairs team 1 with team 2 and each place x with x + h. Slot 0 holds
// the turned copies of one base game, so every team plays it twice (teams 1 and 2
// once). In the other h slots the game turned from base game g in round t goes to slot
// 1 + (t - shift(g)) mod h: every slot then holds the same games turned, and the
// shifts are chosen so that, folded onto the h places mod h, those games cover every
// place at most twice. That is what keeps every team within one game per slot.
//
// With home and away on, each base game keeps its orientation as it turns (teams 1
// and 2 alternate by round), so every team plays home and away in alternation except
// near two places of the circle: one cycle has a little over 2N breaks (2N + 6 for 52
// and 58 teams, at most 9N/4 - 7), where the circle's rounds reach N - 2 but no
// balanced placement of them is known for these counts.
class TwoFixedRounds
{
public:
    explicit TwoFixedRounds(qint64 N);

    // Writes round `round` (0 .. N - 2) to out[0 .. N/2 - 1], slot s going to column
    // (s + turn) mod N/2; oriented home team first when `homeAway` (swapped when
    // `mirrored`), else the lower team number first.
    void buildRound(qint64 round, qint64 turn, bool homeAway, bool mirrored, Pairing *out) const;

    // The steps of buildRound. Where a round's games go: slot s to column
    // (s + turn) mod slots, oriented as buildRound says.
    struct Placing
    {
        Pairing *out;
        qint64 turn;
        qint64 slots;
        bool homeAway;
        bool mirrored;
        void put(qint64 slot, qint64 home, qint64 away) const;
    };
    // The last round (N - 2): the pairs {x, x + h} and the two fixed teams.
    void placeLastRound(const Placing &placing) const;
    // Round `t` < N - 2: the base round turned t places round the circle.
    void placeTurnedBase(qint64 t, const Placing &placing) const;

private:
    struct BaseGame
    {
        qint32 first;   // a place, or -1 / -2 for team 1 / team 2
        qint32 second;  // a place
        qint32 shift;   // its slot shift, or -1 for slot 0
        bool firstHome; // with home and away: `first` at home, else `second`
    };

    void buildOddBase();
    void buildEvenBase();
    // Whether place y of the base round is the home end of its game.
    bool homeAt(qint64 y) const;
    // Whether fixed team 1 or 2 plays at home in round t < 2h.
    bool fixedHome(qint64 team, qint64 t) const;
    // Whether the team at place x played at home in round 2h - 1.
    bool homeBeforeLast(qint64 x) const;

    qint64 m_h;
    std::vector<BaseGame> m_base;
    qint64 m_secondPlace = 0; // team 2's place in the base round
    qint64 m_lastShift = 0;   // the last round's pair {x, x + h} goes to slot 1 + x - this
    // With home and away: the places flipped from alternating, and whether team 1 or 2
    // plays at home in the odd rounds rather than the even ones.
    qint64 m_flipFrom = 0;
    qint64 m_flipTo = -1;
    bool m_firstFlipped = false;
    bool m_secondFlipped = false;
};

} // namespace rotamond
