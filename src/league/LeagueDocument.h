#pragma once

#include "generator/LeagueOptions.h"
#include "generator/TeamNames.h"
#include "requirements/LeagueRequirements.h"

#include <QList>
#include <QString>

#include <optional>

namespace rotamond {

// What a league file keeps of the main window besides its schedule: the fields as the
// user typed them, the calendar values and the League menu. Dates are day numbers
// (Date::dayNumber) and the start time a second of the day, so a file opens to the
// same days in any locale.
struct LeagueDocument
{
    QString teams;
    QString weeks;
    bool shuffleColumns = false;
    bool shuffleRows = false;
    bool shuffleRepeatingWeeks = false;
    std::optional<qint64> startDay;
    std::optional<qint64> firstStartTime; // second of the day
    QString interval;
    QList<qint64> offDays; // in the order of the window's list
    LeagueOptions options;
    TeamNames names;
    // The organiser's requirements (League > Requirements...); a league with none is
    // saved as it was before there were any.
    LeagueRequirements requirements;

    friend bool operator==(const LeagueDocument &, const LeagueDocument &) = default;
};

} // namespace rotamond
