#pragma once

#include "changes/EditedSchedule.h"
#include "requirements/LeagueRequirements.h"

#include <QString>

#include <optional>
#include <vector>

namespace rotamond {

// One change an organiser asks of a published schedule.
struct ScheduleChange
{
    enum class Kind {
        Move,      // the game of `cell` to week `toWeek` (Postpone: a later one)
        NewWeek,   // the game of `cell` to a new week: at the end, or on `day`
        TurnRound, // home and away of the game of `cell` swapped
        Swap,      // the games of `cell` and `other` trade places
        Cancel,    // the game of `cell` taken out (calendars mark it cancelled)
    };
    Kind kind = Kind::Move;
    GameCell cell;
    GameCell other;
    qint64 toWeek = -1;
    // NewWeek in a dated schedule: the new week's date (a day number); none puts it a
    // week after the last.
    std::optional<qint64> day;
};

// The league's requirements as changes weigh them: a change must not break a Must.
struct LeagueRules
{
    LeagueRequirements requirements;
    // The team names of the window's list, one per team (an empty name is "Team N").
    std::vector<QString> teamNames;

    bool empty() const { return requirements.empty(); }
};

// What a change did, or why it was refused.
struct ChangeOutcome
{
    // Why nothing was done (a locked week, no game in the cell, a date taken); empty when
    // the change was made.
    QString refusal;
    EditedSchedule schedule;      // after the change
    std::vector<GameCell> placed; // where the changed games now stand
    // A week was inserted at this index: the requirements' weeks from it on move one on.
    std::optional<qint64> insertedWeek;
    // What the change breaks, in words: a team twice in a week, a pairing at home twice.
    std::vector<QString> clashes;
    // The Musts the change breaks that held before (indexes into the rules' list).
    std::vector<int> brokenMusts;

    bool made() const { return refusal.isEmpty(); }
    bool breaksSomething() const { return !clashes.empty() || !brokenMusts.empty(); }
};

// Makes `change` on `schedule` and says what it breaks; refuses what touches a locked
// week or is not a change at all.
ChangeOutcome applyChange(const EditedSchedule &schedule, const ScheduleChange &change,
                          const LeagueRules &rules);

// What a schedule breaks as it stands: each team twice in a week, each pairing met more
// often than its round robins allow (with requirements), in words.
std::vector<QString> scheduleClashes(const EditedSchedule &schedule, const LeagueRules &rules);
// The Musts `schedule` misses (indexes), when it has no clash; empty without rules or
// when the requirements do not fit its weeks.
std::vector<int> missedMusts(const EditedSchedule &schedule, const LeagueRules &rules);
// The league's requirements after a week was inserted at `week`: every week from it on
// is one later.
LeagueRequirements shiftedWeeks(const LeagueRequirements &requirements, qint64 week);
// The week names requirements are described with: a week's date, or empty (undated).
std::vector<QString> weekNames(const EditedSchedule &schedule);

// The cells of `now` whose game is not the one its week held in `before` (week rows only;
// a dated week is its date, so a week inserted between others leaves the later weeks
// unmarked); for marking what changed since the schedule was last saved.
std::vector<GameCell> changedCells(const EditedSchedule &before, const EditedSchedule &now);

} // namespace rotamond
