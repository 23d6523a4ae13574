#pragma once

#include "generator/ScheduleLeague.h"
#include "generator/ScheduleRequest.h"
#include "platform/Date.h"

#include <QStringList>

#include <optional>

namespace rotamond {

// A request that passed every check, worked out into the numbers that the phases of a
// generation read. Every value is taken from the request at once, so nothing a phase
// does can change what a later one reads.
struct SchedulePlan
{
    qint64 teams = 0;   // as entered
    qint64 N = 0;       // teams after rounding up to an even count
    bool added = false; // team N is the added one, shown as 0
    qint64 P = 0;       // games a round (N / 2): the game columns
    qint64 R = 0;       // distinct rounds (N - 1)
    qint64 W = 0;       // week rows, at least 0

    bool dated = false;   // a "Date" column comes before the games
    qint64 startDay = 0;  // the first week's date as a day number, when dated
    qint64 lastDay = 0;   // the last week's, when dated with weeks (never after 9999)
    QStringList offDates; // short date texts that the weekly dates skip (dated only)

    bool timeRow = false; // a first row with the start time of every game column
    qint64 interval = 0;  // minutes between two game columns
    std::optional<Date> firstStartTime;

    bool shuffleColumns = false; // "Shuffle Columns"
    bool shuffleRows = false;    // "Shuffle Rows"
    bool shuffleRepeats = false; // "Shuffle Repeating Weeks"

    LeagueOptions league; // the League menu's options
    TeamNames names;

    qint64 columns() const { return P + (dated ? 1 : 0); }
    ScheduleLeague scheduleLeague() const
    {
        ScheduleLeague shape;
        shape.teams = teams;
        shape.N = N;
        shape.added = added;
        shape.options = league;
        shape.names = names;
        shape.dated = dated;
        if (timeRow && firstStartTime) {
            shape.firstMinute = firstStartTime->Hour() * 60 + firstStartTime->Minute();
            shape.interval = interval;
        }
        return shape;
    }
};

// A request checked: its plan, or what became of it instead (Refused or Ignored).
struct RequestCheck
{
    std::optional<SchedulePlan> plan;
    ScheduleOutcome outcome;
};

} // namespace rotamond
