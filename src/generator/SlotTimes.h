#pragma once

#include "generator/ScheduleLeague.h"

#include <QtGlobal>

#include <optional>

namespace rotamond {

// When a game is played. Slot g of a week starts (g - 1) * interval minutes after the
// first start time, counted from the week's date, so with many slots or a long interval
// the later slots run on past midnight into the days after. The grid shows the week's
// date and each slot's clock time apart; whatever pairs a game with a date (team
// sheets, calendars) asks here, so a game has one date everywhere.
namespace SlotTimes {

inline constexpr qint64 kMinutesPerDay = 1440;

struct When
{
    qint64 day = 0;                    // a day number (days from 1970-01-01)
    std::optional<qint64> minuteOfDay; // none without slot times
};

// How many days after the week's date slot `slot` (from 1) starts; 0 without slot
// times. Negative when the slots run backwards (a negative interval) past midnight.
qint64 dayOffset(const ScheduleLeague &league, qint64 slot);

// The day and the time of day of slot `slot` (from 1) of a week dated `weekDay`.
When when(const ScheduleLeague &league, qint64 weekDay, qint64 slot);

// The slots of a week of `slotCount` that start on another day than the week's date: they
// are always the last ones, since the offset only grows (or only shrinks) slot by slot.
struct Overrun
{
    qint64 late = 0;     // how many of the last slots; 0 when all are on the week's date
    qint64 furthest = 0; // the day offset of the last slot
};
Overrun overrun(const ScheduleLeague &league, qint64 slotCount);

} // namespace SlotTimes
} // namespace rotamond
