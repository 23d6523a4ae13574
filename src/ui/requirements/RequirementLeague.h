#pragma once

#include "generator/TeamNames.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace rotamond {

// The teams and weeks a league's requirements speak of: a team by its name, a week by
// its date when the schedule is dated ("12 Oct 2026"). The names are the engine's and
// describeRequirement's, empty for a team without a name or a week of an undated
// league (which are then told by number).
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
    // How the editor lists a team: "Lions", or "Team 3".
    QString teamName(int team) const;

    // The league of `teams` teams over `weeks` weeks, dated from `startDay` a week
    // apart and skipping `offDays` as a generation dates its weeks.
    static RequirementLeague make(int teams, int weeks, const TeamNames &names,
                                  std::optional<qint64> startDay, const QList<qint64> &offDays);
};

} // namespace rotamond
