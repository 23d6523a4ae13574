#include "solver/StartSchedule.h"

#include "generator/LeagueRounds.h"
#include "platform/Random.h"

#include <numeric>
#include <vector>

namespace rotamond {

Schedule startSchedule(const Requirements &requirements, std::uint64_t seed)
{
    const int n = requirements.teamCount();
    const bool odd = n % 2 != 0;
    const int N = odd ? n + 1 : n;
    LeagueOptions options;
    options.homeAway = true;
    const LeagueRounds rounds(N, odd, options);
    const int perCycle = N - 1;
    const int cycles = requirements.roundRobins;
    const int slotTotal = requirements.slotCount();

    std::vector<int> label(static_cast<size_t>(n));
    std::iota(label.begin(), label.end(), 0);
    if (seed != 0) {
        Random random(seed);
        random.Shuffle(label);
    }

    // Where each round goes: its own slot when compact; spread over the league's (or
    // the half's) slots when relaxed.
    const auto slotOf = [&](int cycle, int round) {
        if (requirements.compact)
            return cycle * perCycle + round;
        int from = 0;
        int size = slotTotal;
        int index = cycle * perCycle + round;
        int count = cycles * perCycle;
        if (requirements.phaseApplies()) {
            const int phase = requirements.phaseSlots();
            from = cycle == 0 ? 0 : phase;
            size = cycle == 0 ? phase : slotTotal - phase;
            index = round;
            count = perCycle;
        }
        return from + int(qint64(index) * size / count);
    };

    Schedule schedule;
    schedule.reserve(size_t(requirements.gameCount()));
    std::vector<Pairing> games(size_t(N / 2));
    for (int cycle = 0; cycle < cycles; ++cycle) {
        for (int round = 0; round < perCycle; ++round) {
            rounds.buildRound(cycle, round, games.data());
            const int slot = slotOf(cycle, round);
            for (const Pairing &game : games) {
                if (game.a == 0 || game.b == 0)
                    continue; // the bye of an odd count
                schedule.push_back({label[size_t(game.a - 1)], label[size_t(game.b - 1)], slot});
            }
        }
    }
    return schedule;
}

} // namespace rotamond
