#pragma once

#include "generator/Pairing.h"

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace rotamond {

// Where a game stood when the schedule was made: what its calendar event's UID was made
// of, so that the event keeps its UID wherever the game goes.
struct GameOrigin
{
    qint64 week = 0;    // from 1, as calendars and exports count weeks
    qint64 slot = 0;    // the game column, from 1
    qint64 weekDay = 0; // the week's date (a day number); 0 in an undated schedule
    Pairing game;       // home team first, as it stood

    friend bool operator==(const GameOrigin &, const GameOrigin &) = default;
};

// A game that a change moved, turned or cancelled since the schedule was made: its
// origin and how many times it changed (a calendar's SEQUENCE, which must rise with every
// change for a calendar program to take the new event over the old one).
struct ChangedGame
{
    qint64 week = 0; // where it stands now, from 1 (a cancelled game: where it last stood)
    qint64 slot = 0;
    qint64 weekDay = 0; // that week's date; the day a cancelled game was last due
    Pairing game;       // as it stands now
    GameOrigin origin;
    int sequence = 1;

    friend bool operator==(const ChangedGame &, const ChangedGame &) = default;
};

// What a changed schedule carries beyond its cells: the weeks locked against change (the
// games already played) and the games that changed, each with its origin. Empty for a
// schedule as it was made, whose readers then write what they always wrote.
struct ScheduleHistory
{
    qint64 lockedWeeks = 0;             // weeks 1..lockedWeeks never change
    std::vector<ChangedGame> changed;   // games in the schedule, by week, then slot
    std::vector<ChangedGame> cancelled; // games taken out, in the order they were

    bool empty() const { return lockedWeeks == 0 && changed.empty() && cancelled.empty(); }

    // The changed game standing in `week`, `slot` (from 1), or null when it never moved.
    const ChangedGame *find(qint64 week, qint64 slot) const
    {
        const auto at = std::lower_bound(
            changed.begin(), changed.end(), std::pair(week, slot),
            [](const ChangedGame &g, const std::pair<qint64, qint64> &k) {
                return g.week != k.first ? g.week < k.first : g.slot < k.second;
            });
        return at != changed.end() && at->week == week && at->slot == slot ? &*at : nullptr;
    }

    friend bool operator==(const ScheduleHistory &, const ScheduleHistory &) = default;
};

} // namespace rotamond
