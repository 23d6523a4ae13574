#pragma once

#include "changes/EditedSchedule.h"
#include "changes/ScheduleChange.h"

#include <QString>

#include <atomic>
#include <vector>

namespace rotamond {

struct RepairOptions
{
    double seconds = 10;                     // give the best repair found by then
    const std::atomic<bool> *stop = nullptr; // set: give the best found so far
};

// One game the repair moved or turned.
struct RepairMove
{
    Pairing before; // home team first, as it stood
    GameCell from;
    Pairing after;
    GameCell to;
};

struct RepairOutcome
{
    enum class Result {
        Repaired,   // `schedule` breaks nothing; `moves` says what changed
        Unneeded,   // the schedule broke nothing
        Impossible, // no schedule meets every Must without touching the kept games
        NotFound,   // the time ran out before any repair was found
    };
    Result result = Result::NotFound;
    EditedSchedule schedule;
    std::vector<RepairMove> moves;
    // The repair changes as few games as any can (proven); false when the time ran out
    // first and a repair with fewer changes may exist.
    bool fewest = false;
    // The Musts that the repair could not weigh (a schedule whose games are no longer
    // whole round robins, after a cancelled game) and that it misses.
    std::vector<int> unweighed;
    QString why; // Impossible and NotFound, in words
};

// The schedule closest to `schedule` (the fewest games moved or turned) that has no team
// twice in a week and meets every Must of `rules`, changing no game of a locked week and
// none of `keep` (the games the organiser just placed).
RepairOutcome repairSchedule(const EditedSchedule &schedule, const LeagueRules &rules,
                             const std::vector<GameCell> &keep, const RepairOptions &options);

} // namespace rotamond
