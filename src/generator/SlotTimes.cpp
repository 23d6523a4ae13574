#include "generator/SlotTimes.h"

#include "platform/FloorMod.h"

#include <algorithm>

namespace rotamond::SlotTimes {
namespace {

// The minutes from the week's midnight to the start of `slot`.
qint64 startMinute(const ScheduleLeague &league, qint64 slot)
{
    return *league.firstMinute + (slot - 1) * league.interval;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    return (a - floorMod(a, b)) / b;
}

} // namespace

qint64 dayOffset(const ScheduleLeague &league, qint64 slot)
{
    if (!league.firstMinute || slot < 1)
        return 0;
    return floorDiv(startMinute(league, slot), kMinutesPerDay);
}

When when(const ScheduleLeague &league, qint64 weekDay, qint64 slot)
{
    When out{weekDay, std::nullopt};
    if (!league.firstMinute || slot < 1)
        return out;
    const qint64 minutes = startMinute(league, slot);
    out.day += floorDiv(minutes, kMinutesPerDay);
    out.minuteOfDay = floorMod(minutes, kMinutesPerDay);
    return out;
}

Overrun overrun(const ScheduleLeague &league, qint64 slotCount)
{
    if (!league.firstMinute || slotCount < 1 || league.interval == 0)
        return {};
    // The slots on the week's date come first; count them without walking the slots.
    const qint64 first = *league.firstMinute; // a minute of the day
    const qint64 sameDay = league.interval > 0 ? (kMinutesPerDay - 1 - first) / league.interval + 1
                                               : first / -league.interval + 1;
    const qint64 later = slotCount - std::min(slotCount, sameDay);
    if (later == 0)
        return {};
    return {later, dayOffset(league, slotCount)};
}

} // namespace rotamond::SlotTimes
