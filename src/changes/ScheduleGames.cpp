/*
 * Builds a ScheduleGames by turning the rules into the engine's instance for the schedule's
 * current weeks and counting how often each pair of teams meets. The counts feed surplus(), and
 * whole is set when every pair meets exactly as often as the round robins ask.
 */
#include "changes/ScheduleGames.h"

namespace rotamond {

std::optional<ScheduleGames> ScheduleGames::of(const EditedSchedule &schedule,
                                               const LeagueRules &rules)
{
    // The counts below index teams from 0 through the instance, so the rules must name exactly the
    // schedule's teams.
    if (rules.empty() || qint64(rules.teamNames.size()) != schedule.league().teams)
        return std::nullopt;
    QString why;
    std::optional<LeagueInstance> instance = toInstance(rules.requirements, rules.teamNames,
                                                        weekNames(schedule), &why);
    if (!instance)
        return std::nullopt;
    ScheduleGames out;
    out.m_instance = std::move(*instance);
    const bool two = out.twoRoundRobins();
    std::map<std::pair<int, int>, int> meetings;
    for (const GameCell cell : schedule.games()) {
        const Pairing p = schedule.game(cell);
        const int a = p.a - 1;
        const int b = p.b - 1;
        const std::pair<int, int> pair(std::min(a, b), std::max(a, b));
        // With two round robins a game counts by its home and away teams, otherwise by the pair,
        // lower team first; meetings always count the pair alone.
        ++out.m_counts[two ? std::pair(a, b) : pair];
        ++meetings[pair];
    }
    const int n = out.m_instance.requirements.teamCount();
    const int roundRobins = out.m_instance.requirements.roundRobins;
    // Example: 4 teams need all 6 pairs present, each met exactly roundRobins times.
    out.m_whole = qint64(meetings.size()) == qint64(n) * (n - 1) / 2;
    for (const auto &[pair, count] : meetings)
        out.m_whole = out.m_whole && count == roundRobins;
    return out;
}

std::vector<std::pair<Pairing, int>> ScheduleGames::surplus() const
{
    std::vector<std::pair<Pairing, int>> out;
    for (const auto &[pair, count] : m_counts) {
        // A pair met once is within any round robin; the teams go back to numbering from 1.
        if (count > 1)
            out.push_back({Pairing{quint16(pair.first + 1), quint16(pair.second + 1)}, count});
    }
    return out;
}

} // namespace rotamond
