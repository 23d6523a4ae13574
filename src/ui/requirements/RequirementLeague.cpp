/*
 * Builds the teams and weeks the requirement screens name. make fills one name per team and, for a
 * dated league, one day number and one formatted date per week. weekOfDay maps a day back to its
 * week, and teamName falls back to a number.
 */
#include "ui/requirements/RequirementLeague.h"

#include "platform/Date.h"

#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace rotamond {

RequirementLeague RequirementLeague::make(int teams, int weeks, const TeamNames &names,
                                          std::optional<qint64> startDay,
                                          const QList<qint64> &offDays)
{
    RequirementLeague league;
    league.teams = std::max(0, teams);
    league.weeks = std::max(0, weeks);
    for (int t = 0; t < league.teams; ++t)
        league.teamNames.push_back(names.name(t + 1));
    if (startDay) {
        // A week moves on by 7 days, and again past an off date, as the grid's dates do.
        qint64 day = *startDay;
        const QLocale locale;
        for (int w = 0; w < league.weeks; ++w) {
            if (w > 0) {
                // Example: start day 100 with day 107 off gives weeks at 100 and 114, since 107 is
                // skipped with a further 7.
                do {
                    day += 7;
                } while (offDays.contains(day));
            }
            league.weekDays.push_back(day);
            league.weekNames.push_back(
                locale.toString(Date::fromDayNumber(day).toQDate(), u"d MMM yyyy"_s));
        }
    } else {
        league.weekNames.assign(size_t(league.weeks), QString());
    }
    return league;
}

int RequirementLeague::weekOfDay(qint64 day) const
{
    const auto after = std::upper_bound(weekDays.begin(), weekDays.end(), day);
    if (after == weekDays.begin())
        return -1;
    const auto week = after - 1;
    // With weekDays 100 and 114, day 102 is week 0, while day 109 lies past week 0's seven days
    // and gets -1.
    return day < *week + 7 ? int(week - weekDays.begin()) : -1;
}

QString RequirementLeague::teamName(int team) const
{
    if (team >= 0 && size_t(team) < teamNames.size() && !teamNames[size_t(team)].isEmpty())
        return teamNames[size_t(team)];
    return u"Team %1"_s.arg(team + 1);
}

} // namespace rotamond
