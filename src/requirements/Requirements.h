#pragma once

// A league's requirements as plain values: its teams and slots, the shape of its round
// robin, and the constraints its schedule should meet, each HARD (counted in the
// infeasibility) or SOFT (counted in the objective) with a weight. A schedule is a list
// of games. Everything is read and written as RobinX files (RobinxFile) and measured by
// ScheduleEvaluator; a solver reads the same fields.
//
// Ids are 0-based indexes: team t is teamNames[t], slot s is slotNames[s]. Every id list is
// sorted and holds each id once (a group named by a constraint is already folded in).
// (No field is called "slots": Qt defines that word away as a keyword.)

#include <QString>
#include <QtGlobal>

#include <vector>

namespace rotamond {

// The constraint types this engine knows, spelled as the element names of the file.
enum class ConstraintType { CA1, CA2, CA3, CA4, GA1, BR1, BR2, FA2, SE1, SE2 };

// Which of a team's games count: "H" home games, "A" away games, "HA" all of them.
enum class HomeAway { Home, Away, Both };

// CA2 and CA4: counted over the slot set as a whole ("GLOBAL"), or per opponent (CA2)
// or per slot (CA4) ("EVERY").
enum class Scope { Global, Every };

// CA3: windows of `window` consecutive slots ("SLOTS") or of a team's own `window`
// consecutive games ("GAMES").
enum class WindowUnit { Slots, Games };

// A game named by a GA1 constraint: `home` at home against `away`.
struct Meeting
{
    int home = 0;
    int away = 0;

    friend bool operator==(const Meeting &, const Meeting &) = default;
};

// An SE2 slot pairing: a pair of teams that meets in one of the two slots should meet in
// the other as well.
struct SlotPair
{
    int first = 0;
    int second = 0;

    friend bool operator==(const SlotPair &, const SlotPair &) = default;
};

// One constraint. Every constraint asks for a count (or a gap) between `min` and `max`;
// the fields a type does not use keep their defaults. Per type:
//   CA1  each team of `teamIds` plays min..max games (`mode`) in `slotIds`.
//   CA2  each team of `teamIds` plays min..max games (`mode`) against `teamIds2` in `slotIds`,
//        counted over them all (Global) or per opponent of `teamIds2` (Every; a team is
//        not its own opponent).
//   CA3  each team of `teamIds` plays min..max games (`mode`) against `teamIds2` in every
//        window of `window` consecutive slots (Slots) or of its own games (Games).
//   CA4  the games of `teamIds` against `teamIds2` in `slotIds` number min..max (`mode`: Home,
//        a home team of `teamIds` against an away team of `teamIds2`; Away, the other way
//        round; Both, either), over `slotIds` as a whole (Global) or in each slot (Every).
//   GA1  min..max of `meetings` are played in `slotIds`.
//   BR1  each team of `teamIds` has at most `max` breaks (`mode`: Home, two home games in
//        a row; Away, two away; Both, either) whose second game is in `slotIds`.
//   BR2  the breaks (both kinds) of all `teamIds` whose second game is in `slotIds` number
//        at most `max`.
//   FA2  for each pair of `teamIds`, at each slot of `slotIds`, the home games each has
//        played up to and including that slot differ by at most `max`.
//   SE1  each pair of `teamIds` has at least `min` slots between consecutive meetings.
//   SE2  each pair of `teamIds` that meets in one slot of a pairing of `slotPairs` also
//        meets in the other.
// "In a row" skips a resting team's empty slots: a break is two games in a row of the
// team's own games, however many slots lie between them.
struct Constraint
{
    ConstraintType type = ConstraintType::CA1;
    bool hard = true;               // HARD: weighs in the infeasibility; SOFT: in the objective
    int penalty = 1;                // the weight of each unit of deviation, >= 0
    int min = 0;                    // least count (CA1-CA4, GA1) or least gap in slots (SE1)
    int max = 0;                    // most count (CA1-CA4, GA1), breaks (BR1, BR2: the file's intp)
                                    // or home difference (FA2: the file's intp)
    int window = 0;                 // CA3: the window length (the file's intp), >= 1
    HomeAway mode = HomeAway::Both; // CA1 mode, CA2-CA4 mode1, BR1 mode2; FA2: Home
    Scope scope = Scope::Global;    // CA2 and CA4 mode2
    WindowUnit unit = WindowUnit::Slots; // CA3 mode2
    std::vector<int> teamIds;            // T, or T1 for CA2-CA4
    std::vector<int> teamIds2;           // T2 of CA2-CA4
    std::vector<int> slotIds;            // S of CA1, CA2, CA4, GA1, BR1, BR2, FA2
    std::vector<Meeting> meetings;       // GA1's games, in the file's order, each once
    std::vector<SlotPair> slotPairs;     // SE2's pairings, in the file's order (one listed
                                         // twice counts twice)
    int line = 0;   // the line of its element in the file it came from (0: none)
    int number = 0; // "constraint K": its 1-based place among the file's constraint
                    // elements in document order (constraints[K - 1])

    friend bool operator==(const Constraint &, const Constraint &) = default;
};

// A named group of teams or slots, kept so that a file written back names the same groups.
struct Group
{
    QString name;
    std::vector<int> members; // team or slot ids, sorted, each once

    friend bool operator==(const Group &, const Group &) = default;
};

// The whole requirements of a league (a RobinX instance).
struct Requirements
{
    QString name;                        // the instance's name (may be empty)
    std::vector<QString> teamNames;      // a team's id is its index
    std::vector<QString> slotNames;      // a slot's id is its index
    int roundRobins = 2;                 // each pair meets once (1) or twice (2, once at each home)
    bool compact = true;                 // C: every team plays in every slot (as many slots as
                                         // rounds); R (false): at most once a slot, may rest
    bool phased = false;                 // P: with two round robins, each pair meets once in the
                                         // first phaseSlots() slots
    std::vector<Group> teamGroups;       // a group's id is its index
    std::vector<Group> slotGroups;       // a group's id is its index
    std::vector<Constraint> constraints; // in document order: "constraint K" is [K - 1]

    int teamCount() const { return int(teamNames.size()); }
    int slotCount() const { return int(slotNames.size()); }
    // Rounds of one round robin: every team meets every other once in as many.
    int roundsPerRoundRobin() const
    {
        const int n = teamCount();
        return n % 2 == 0 ? n - 1 : n;
    }
    // Games in a complete schedule.
    int gameCount() const
    {
        const int n = teamCount();
        return roundRobins * n * (n - 1) / 2;
    }
    // The slots of the first phase of a phased schedule: one round robin's rounds,
    // whether or not the schedule is compact.
    int phaseSlots() const { return roundsPerRoundRobin(); }
    bool phaseApplies() const { return phased && roundRobins == 2; }

    friend bool operator==(const Requirements &, const Requirements &) = default;
};

// One game of a schedule.
struct Game
{
    int home = 0;
    int away = 0;
    int slot = 0;

    friend bool operator==(const Game &, const Game &) = default;
};

// A schedule: its games in any order. A schedule of a Requirements holds every game of
// its round robins once (for two, each pair once at each home; for one, each pair once
// either way round) with no team twice in a slot.
using Schedule = std::vector<Game>;

// The element name of a type ("CA1").
QString constraintTypeName(ConstraintType type);

// The indexes of `requirements`' constraints grouped by class, in the order of a file's
// blocks (capacity, game, break, fairness, separation), each class in its own order: a
// file written in that order holds one block per class, which every reader takes whole.
std::vector<int> constraintClassOrder(const Requirements &requirements);

// True when a game that `home` says the team plays at home (true) or away counts for `mode`.
inline bool countsFor(HomeAway mode, bool home)
{
    return mode == HomeAway::Both || (mode == HomeAway::Home) == home;
}

} // namespace rotamond
