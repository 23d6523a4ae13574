#pragma once
// A small schedule made from requirements, with rests: four teams over five weeks, one
// week full, two with one game, one with none. Made by the rows the command line writes
// (SolvedRows), so tests hold the grid, the league file and the report to them.

#include "generator/GridFill.h"
#include "generator/ScheduleGrid.h"
#include "generator/SchedulePlan.h"
#include "platform/Date.h"
#include "solver/SolvedRows.h"

namespace rotamond::testing {

inline Requirements relaxedLeague()
{
    Requirements r;
    r.roundRobins = 1;
    r.compact = false;
    for (int t = 0; t < 4; ++t)
        r.teamNames.push_back(QStringLiteral("T%1").arg(t + 1));
    for (int s = 0; s < 5; ++s)
        r.slotNames.push_back(QStringLiteral("S%1").arg(s + 1));
    return r;
}

// Week 1: 1 - 2, 3 - 4; week 2: 1 - 3; week 3: 4 - 1, 2 - 3; week 4: none; week 5: 2 - 4.
inline Schedule relaxedGames()
{
    return {{0, 1, 0}, {2, 3, 0}, {0, 2, 1}, {3, 0, 2}, {1, 2, 2}, {1, 3, 4}};
}

// The plan of a dated league with a time row, named teams or not.
inline SchedulePlan relaxedPlan(bool dated, const QStringList &names = {})
{
    SchedulePlan plan;
    plan.dated = dated;
    if (dated) {
        plan.startDay = Date(2026, 3, 2).dayNumber();
        plan.timeRow = true;
        plan.interval = 30;
        plan.firstStartTime = Date(2026, 3, 2, 19, 0);
    }
    plan.names = TeamNames(names);
    return plan;
}

inline void fillRelaxed(ScheduleGrid &grid, bool dated, const QStringList &names = {})
{
    SolvedRows rows(relaxedPlan(dated, names), relaxedLeague(), relaxedGames());
    fillGrid(rows, grid);
}

} // namespace rotamond::testing
