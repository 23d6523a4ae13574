#pragma once

#include "generator/ScheduleGrid.h"
#include "generator/ScheduleRequest.h"
#include "platform/Random.h"

#include <functional>

namespace rotamond {

// Turns a request into the rows of the schedule grid (the steps of "Create Schedule").
// The object keeps its working tables between generations, as the window that owns
// it does; every generation empties them before it fills them.
class ScheduleGenerator
{
public:
    ScheduleGenerator();

    // Runs one generation into `grid`. Refused or ignored input leaves the grid as it was.
    ScheduleOutcome cmdGo_Action(const ScheduleRequest &request, ScheduleGrid &grid);

    // Where each generation takes its one new random source from (default: entropy).
    void setRandomFactory(std::function<Random()> factory);

    // The team number as four digits ("0012"); the empty text for other lengths.
    static QString PaddMe(qint64 n);
};

} // namespace rotamond
