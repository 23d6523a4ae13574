#pragma once

#include "generator/LeagueOptions.h"
#include "generator/TeamNames.h"
#include "platform/Date.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace rotamond {

// The values of the main window that a generation reads, named after their controls.
struct ScheduleRequest
{
    QString txtNumTeams;                  // number of teams, as typed
    QString txtNumWeeks;                  // number of week rows, as typed
    bool chkShuffle = false;              // "Shuffle Columns"
    bool ChkRows = false;                 // "Shuffle Rows"
    bool chkWeeks = false;                // "Shuffle Repeating Weeks"
    QString txtFirstWeek;                 // start date as short date text; empty: undated
    std::optional<Date> dtFirstStartTime; // first start time (only its clock time is used)
    QString txtInterval;                  // minutes between slots; empty: no time row
    QStringList offDates;                 // column 0 of the off-date list, short date texts

    // Beyond the window's fields: the League menu's options and team names.
    LeagueOptions league;
    TeamNames names;
};

// What became of a request.
struct ScheduleOutcome
{
    enum class Status {
        Created,   // the grid holds the new schedule
        Ignored,   // 0 teams: nothing changed, nothing to say
        Refused,   // bad input: nothing changed; `message` says why
        Cancelled, // stopped through its Progress: the grid is left half filled
    };
    Status status = Status::Ignored;
    QString message;
};

} // namespace rotamond
