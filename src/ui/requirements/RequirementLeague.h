#pragma once

#include "generator/TeamNames.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace rotamond {

// The teams and weeks a league's requirements speak of, as the Requirements window
// names them: a team by its name (or "Team 3" when it has none), a week by its date
// when the schedule is dated ("12 Oct 2026"), else by its number ("week 3").
struct RequirementLeague
{
    int teams = 0;
    int weeks = 0;
    std::vector<QString> teamNames;
    std::vector<QString> weekNames;
    // The day number of each week when dated; empty otherwise.
    std::vector<qint64> weekDays;

    bool dated() const { return !weekDays.empty(); }
    // The week whose seven days hold `day`; -1 for none (before the first week, after
    // the last, or in a week the off dates skip).
    int weekOfDay(qint64 day) const;
    // "Lions", or "Team 3"; the number alone past the list.
    QString teamName(int team) const;

    // The league of `teams` teams over `weeks` weeks, dated from `startDay` a week
    // apart and skipping `offDays` as a generation dates its weeks.
    static RequirementLeague make(int teams, int weeks, const TeamNames &names,
                                  std::optional<qint64> startDay, const QList<qint64> &offDays);
};

} // namespace rotamond
