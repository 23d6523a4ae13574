#pragma once

#include "generator/LeagueOptions.h"
#include "generator/TeamNames.h"

#include <QtGlobal>

#include <optional>

namespace rotamond {

// The league a schedule's rows belong to: what a reader needs beyond the cells (the
// fairness report, team sheets, calendars). The generation that makes the rows sets it.
struct ScheduleLeague
{
    qint64 teams = 0;   // as entered; 0 for rows no generation made
    qint64 N = 0;       // after rounding up to an even count
    bool added = false; // team N was added for an odd count: its games are byes, shown as 0
    LeagueOptions options;
    TeamNames names;
    // When the games are: the rows carry dates and times as texts of the locale, which a
    // calendar cannot read back across midnight (a slot after 11 PM shows 12:30 AM).
    bool dated = false;
    // With a time row: game column g starts (g - 1) * interval minutes after
    // firstMinute (a minute of the day); none without a time row or a first start time.
    std::optional<qint64> firstMinute;
    qint64 interval = 0;
};

} // namespace rotamond
