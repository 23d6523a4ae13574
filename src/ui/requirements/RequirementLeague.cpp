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
    for (int t = 0; t < league.teams; ++t) {
        const QString name = names.name(t + 1);
        league.teamNames.push_back(name.isEmpty() ? u"Team %1"_s.arg(t + 1) : name);
    }
    if (startDay) {
        // A week moves on by 7 days, and again past an off date, as the grid's dates do.
        qint64 day = *startDay;
        const QLocale locale;
        for (int w = 0; w < league.weeks; ++w) {
            if (w > 0) {
                do {
                    day += 7;
                } while (offDays.contains(day));
            }
            league.weekDays.push_back(day);
            league.weekNames.push_back(
                locale.toString(Date::fromDayNumber(day).toQDate(), u"d MMM yyyy"_s));
        }
    } else {
        for (int w = 0; w < league.weeks; ++w)
            league.weekNames.push_back(u"week %1"_s.arg(w + 1));
    }
    return league;
}

int RequirementLeague::weekOfDay(qint64 day) const
{
    const auto after = std::upper_bound(weekDays.begin(), weekDays.end(), day);
    if (after == weekDays.begin())
        return -1;
    const auto week = after - 1;
    return day < *week + 7 ? int(week - weekDays.begin()) : -1;
}

QString RequirementLeague::teamName(int team) const
{
    if (team >= 0 && size_t(team) < teamNames.size())
        return teamNames[size_t(team)];
    return QString::number(team + 1);
}

} // namespace rotamond
