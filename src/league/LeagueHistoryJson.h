#pragma once

#include "generator/ScheduleHistory.h"

#include <QJsonObject>
#include <QString>

#include <memory>

namespace rotamond {

// A changed schedule's history in its league file: the locked weeks, and each changed
// or cancelled game as an object of where it stands ("week", "slot", its week's "date"
// in a dated schedule), its teams ("home", "away"), its "sequence" and its "origin"
// (where it stood when the schedule was made, in the same members).
QJsonObject historyToJson(const ScheduleHistory &history, bool dated);

// What a history is checked against: the schedule it belongs to.
struct HistoryBounds
{
    qint64 teams = 0;
    qint64 weeks = 0; // week rows
    qint64 cells = 0; // game cells of a week row
    bool dated = false;
};

// The history of an object written by historyToJson, every value checked: weeks and
// slots within the schedule, teams within the league and never a team against itself,
// dates within the calendar (and only in a dated schedule), sequences from 1, the
// changed games in order of week and slot with at most one in a cell, and no origin
// twice (it is a calendar event's UID). Whether each changed game is the one standing
// in its cell is for the reader of the cells to check. On a value of the wrong shape or
// out of range: null, and `why` names the game and the member.
std::shared_ptr<const ScheduleHistory> historyFromJson(const QJsonObject &object,
                                                       const HistoryBounds &bounds, QString *why);

} // namespace rotamond
