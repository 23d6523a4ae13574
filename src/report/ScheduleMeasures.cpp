/*
 * Computes the two schedule measures declared in the header with plain passes over the game list.
 * Neither function keeps state between calls. Games with team ids or slots outside the given
 * counts are skipped rather than counted.
 */
#include "report/ScheduleMeasures.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace rotamond {

CarryOverEffect carryOverEffect(const Schedule &schedule, int teams)
{
    CarryOverEffect out;
    // With fewer than two teams both figures stay 0.
    if (teams < 2)
        return out;
    // Each team's opponents in the order of its games.
    std::vector<Game> games = schedule;
    // The stable sort puts each team's opponents in week order and keeps games of the same slot in
    // their input order.
    std::stable_sort(games.begin(), games.end(),
                     [](const Game &a, const Game &b) { return a.slot < b.slot; });
    std::vector<std::vector<int>> opponents(static_cast<size_t>(teams));
    for (const Game &game : games) {
        if (game.home < 0 || game.home >= teams || game.away < 0 || game.away >= teams)
            continue;
        opponents[size_t(game.home)].push_back(game.away);
        opponents[size_t(game.away)].push_back(game.home);
    }
    // Every carry-over (i, j), counted by sorting: a table of n x n counts would not fit
    // the largest leagues.
    std::vector<std::pair<int, int>> carries;
    for (const std::vector<int> &list : opponents) {
        // A team with fewer than two games gives no carry-over.
        if (list.size() < 2)
            continue;
        for (size_t k = 0; k < list.size(); ++k)
            carries.emplace_back(list[k], list[(k + 1) % list.size()]);
    }
    std::sort(carries.begin(), carries.end());
    out.lowerBound = qint64(carries.size());
    // Equal pairs sit next to each other after sorting. Each run of length c adds c squared, so a
    // pair met twice adds 4 where two different pairs would add 2.
    for (size_t k = 0; k < carries.size();) {
        size_t end = k + 1;
        while (end < carries.size() && carries[end] == carries[k])
            ++end;
        const auto count = qint64(end - k);
        out.value += count * count;
        k = end;
    }
    return out;
}

HomeDifference largestHomeDifference(const Schedule &schedule, int teams, int weeks)
{
    HomeDifference out;
    // With nothing to count, week stays -1.
    if (teams < 1 || weeks < 1 || schedule.empty())
        return out;
    std::vector<std::vector<int>> homesOf(static_cast<size_t>(weeks));
    for (const Game &game : schedule) {
        if (game.slot >= 0 && game.slot < weeks && game.home >= 0 && game.home < teams)
            homesOf[size_t(game.slot)].push_back(game.home);
    }
    std::vector<qint64> home(static_cast<size_t>(teams), 0);
    for (int week = 0; week < weeks; ++week) {
        for (const int team : homesOf[size_t(week)])
            ++home[size_t(team)];
        const auto [low, high] = std::minmax_element(home.begin(), home.end());
        // out.week < 0 makes the first week always recorded, even at a difference of 0. The strict
        // > keeps the earliest week for a tie.
        if (out.week < 0 || *high - *low > out.largest) {
            out.largest = *high - *low;
            out.week = week;
        }
    }
    return out;
}

} // namespace rotamond
