#pragma once
// Leagues, schedules and constraints drawn from a seed, for the tests that hold the
// evaluator against the RobinX validator and for the evaluator's benchmark. Everything
// here is drawn with the same raw generator on every machine, so a seed is a case.

#include "requirements/Requirements.h"

#include <QString>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace rotamond::cases {

class Dice
{
public:
    explicit Dice(quint64 seed)
        : m_engine(seed)
    {}

    // 0 .. n - 1 (the raw engine's output, not a library distribution, which may differ
    // between standard libraries).
    int below(int n) { return int(m_engine() % quint64(n)); }
    int between(int least, int most) { return least + below(most - least + 1); }
    bool chance(int percent) { return below(100) < percent; }

    template<typename T>
    void shuffle(std::vector<T> &items)
    {
        for (size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[size_t(below(int(i)))]);
    }

    // A sorted set of at least `least` of 0 .. n - 1.
    std::vector<int> subset(int n, int least = 1)
    {
        std::vector<int> all(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            all[size_t(i)] = i;
        shuffle(all);
        all.resize(size_t(between(std::min(least, n), n)));
        std::sort(all.begin(), all.end());
        return all;
    }

private:
    std::mt19937_64 m_engine;
};

// A league without constraints.
inline Requirements league(int teams, int roundRobins, bool compact, bool phased, int slotCount)
{
    Requirements r;
    r.name = QStringLiteral("Drawn league");
    for (int t = 0; t < teams; ++t)
        r.teamNames.push_back(QStringLiteral("Team %1").arg(t));
    for (int s = 0; s < slotCount; ++s)
        r.slotNames.push_back(QStringLiteral("Slot %1").arg(s));
    r.roundRobins = roundRobins;
    r.compact = compact;
    r.phased = phased;
    return r;
}

// The circle method's rounds for an even number of teams, each a list of (home, away).
inline std::vector<std::vector<std::pair<int, int>>> circleRounds(int teams)
{
    std::vector<std::vector<std::pair<int, int>>> rounds;
    for (int round = 0; round < teams - 1; ++round) {
        std::vector<std::pair<int, int>> games;
        for (int i = 0; i < teams / 2; ++i) {
            const int a = i == 0 ? teams - 1 : (round + i) % (teams - 1);
            const int b = (round - i + teams - 1) % (teams - 1);
            games.push_back((round + i) % 2 ? std::pair{a, b} : std::pair{b, a});
        }
        rounds.push_back(std::move(games));
    }
    return rounds;
}

// A compact schedule: the circle method's rounds in a drawn order, the second round
// robin the first with homes turned round. A phased league keeps its halves.
inline Schedule compactSchedule(const Requirements &r, Dice &dice)
{
    const auto rounds = circleRounds(r.teamCount());
    const int perRoundRobin = int(rounds.size());
    std::vector<int> order(size_t(perRoundRobin * r.roundRobins));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    if (r.phaseApplies()) {
        std::vector<int> first(order.begin(), order.begin() + perRoundRobin);
        std::vector<int> second(order.begin() + perRoundRobin, order.end());
        dice.shuffle(first);
        dice.shuffle(second);
        std::copy(first.begin(), first.end(), order.begin());
        std::copy(second.begin(), second.end(), order.begin() + perRoundRobin);
    } else {
        dice.shuffle(order);
    }
    Schedule schedule;
    for (int i = 0; i < int(order.size()); ++i) {
        const bool mirrored = i >= perRoundRobin;
        for (const auto &[home, away] : rounds[size_t(i % perRoundRobin)]) {
            schedule.push_back(mirrored ? Game{away, home, order[size_t(i)]}
                                        : Game{home, away, order[size_t(i)]});
        }
    }
    return schedule;
}

// A relaxed schedule: every game put in a drawn slot where both teams are free.
inline Schedule relaxedSchedule(const Requirements &r, Dice &dice)
{
    const int teams = r.teamCount();
    const int slotCount = r.slotCount();
    for (;;) {
        std::vector<std::pair<int, int>> games;
        for (int a = 0; a < teams; ++a) {
            for (int b = a + 1; b < teams; ++b) {
                if (r.roundRobins == 2) {
                    games.emplace_back(a, b);
                    games.emplace_back(b, a);
                } else {
                    games.push_back(dice.chance(50) ? std::pair{a, b} : std::pair{b, a});
                }
            }
        }
        dice.shuffle(games);
        std::vector<unsigned char> busy(size_t(teams * slotCount), 0);
        Schedule schedule;
        for (const auto &[home, away] : games) {
            std::vector<int> free;
            for (int s = 0; s < slotCount; ++s) {
                if (!busy[size_t(home * slotCount + s)] && !busy[size_t(away * slotCount + s)])
                    free.push_back(s);
            }
            if (free.empty())
                break;
            const int slot = free[size_t(dice.below(int(free.size())))];
            busy[size_t(home * slotCount + slot)] = busy[size_t(away * slotCount + slot)] = 1;
            schedule.push_back({home, away, slot});
        }
        if (int(schedule.size()) == r.gameCount())
            return schedule;
    }
}

// A constraint of `type` with the given modes and drawn sets and bounds. FA2 takes
// every team and CA3's windows fit every team's games, as the validator needs.
inline Constraint drawnConstraint(ConstraintType type, HomeAway mode, Scope scope, WindowUnit unit,
                                  const Requirements &r, Dice &dice)
{
    const int teams = r.teamCount();
    const int slotCount = r.slotCount();
    Constraint c;
    c.type = type;
    c.mode = mode;
    c.scope = scope;
    c.unit = unit;
    c.hard = dice.chance(30);
    c.penalty = dice.between(1, 5);
    c.min = dice.between(0, 3);
    c.max = c.min + dice.between(0, 3);
    switch (type) {
    case ConstraintType::CA1:
        c.teamIds = dice.subset(teams);
        c.slotIds = dice.subset(slotCount);
        break;
    case ConstraintType::CA2:
    case ConstraintType::CA4:
        c.teamIds = dice.subset(teams);
        c.teamIds2 = dice.subset(teams);
        c.slotIds = dice.subset(slotCount);
        break;
    case ConstraintType::CA3:
        c.teamIds = dice.subset(teams);
        c.teamIds2 = dice.subset(teams);
        c.window = dice.between(1, std::min(5, r.roundRobins * (teams - 1)));
        c.max = std::min(c.max, c.window);
        c.min = std::min(c.min, c.max);
        break;
    case ConstraintType::GA1:
        for (int home = 0; home < teams; ++home) {
            for (int away = 0; away < teams; ++away) {
                if (home != away && dice.chance(20))
                    c.meetings.push_back({home, away});
            }
        }
        c.slotIds = dice.subset(slotCount);
        break;
    case ConstraintType::BR1:
    case ConstraintType::BR2:
        if (type == ConstraintType::BR2)
            c.mode = HomeAway::Both;
        c.min = 0;
        c.max = dice.between(0, type == ConstraintType::BR1 ? 2 : 6);
        c.teamIds = dice.subset(teams);
        c.slotIds = dice.subset(slotCount);
        break;
    case ConstraintType::FA2:
        c.mode = HomeAway::Home;
        c.min = 0;
        c.max = dice.between(0, 2);
        c.teamIds = dice.subset(teams, teams);
        c.slotIds = dice.subset(slotCount);
        break;
    case ConstraintType::SE1:
        c.min = dice.between(0, 6);
        c.max = 0;
        c.teamIds = dice.subset(teams, 2);
        break;
    case ConstraintType::SE2:
        c.min = c.max = 0;
        c.teamIds = dice.subset(teams, 2);
        for (int i = dice.between(1, 3); i > 0; --i)
            c.slotPairs.push_back({dice.below(slotCount), dice.below(slotCount)});
        break;
    }
    // The fields a type does not use keep their defaults, as a file read gives them.
    if (type != ConstraintType::CA2 && type != ConstraintType::CA4)
        c.scope = Scope::Global;
    if (type != ConstraintType::CA3)
        c.unit = WindowUnit::Slots;
    if (type == ConstraintType::GA1 || type == ConstraintType::SE1 || type == ConstraintType::SE2)
        c.mode = HomeAway::Both;
    return c;
}

// Every game of slot `a` moves to slot `b` and the other way round.
inline void swapSlots(Schedule &schedule, int a, int b)
{
    for (Game &game : schedule) {
        if (game.slot == a)
            game.slot = b;
        else if (game.slot == b)
            game.slot = a;
    }
}

// The two meetings of a pair trade slots: each is played where the other was.
inline void swapMeetings(Schedule &schedule, int teamA, int teamB)
{
    Game *first = nullptr;
    Game *second = nullptr;
    for (Game &game : schedule) {
        if ((game.home == teamA && game.away == teamB)
            || (game.home == teamB && game.away == teamA))
            (first ? second : first) = &game;
    }
    if (first && second)
        std::swap(first->slot, second->slot);
}

} // namespace rotamond::cases
