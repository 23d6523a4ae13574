#pragma once

#include "generator/LeagueOptions.h"
#include "generator/ScheduleHistory.h"
#include "generator/TeamNames.h"

#include <QtGlobal>

#include <memory>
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
    // A schedule made from requirements, whose weeks may hold fewer games than a round
    // (a team may rest): each week row holds `relaxedCells` cells, its games, then a bye
    // {team, 0} for each team that rests, then empty cells {0, 0}; or a changed schedule,
    // whose games keep their cells with empty cells between them and whose weeks show
    // their rests only when they all fit. 0 for the rows of a generation, whose week rows
    // are rounds of N / 2 games.
    qint64 relaxedCells = 0;

    // A schedule changed since it was made: its locked weeks and the games that moved,
    // with where they stood (calendars keep their events' UIDs). Null for a schedule as
    // it was made.
    std::shared_ptr<const ScheduleHistory> history;

    bool relaxed() const { return relaxedCells > 0; }
    // The game cells of a week row.
    qint64 weekCells() const { return relaxed() ? relaxedCells : N / 2; }
};

} // namespace rotamond
