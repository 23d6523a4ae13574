#include "generator/ScheduleGenerator.h"

namespace rotamond {

ScheduleGenerator::ScheduleGenerator() = default;

ScheduleOutcome ScheduleGenerator::cmdGo_Action(const ScheduleRequest &, ScheduleGrid &)
{
    return {};
}

void ScheduleGenerator::setRandomFactory(std::function<Random()>) {}

QString ScheduleGenerator::PaddMe(qint64)
{
    return {};
}

} // namespace rotamond
