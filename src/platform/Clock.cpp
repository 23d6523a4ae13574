#include "platform/Clock.h"

namespace rotamond::Clock {
namespace {
std::function<QDateTime()> &override()
{
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

QDateTime now()
{
    return override() ? override()() : QDateTime::currentDateTime();
}

void setOverride(std::function<QDateTime()> clock)
{
    override() = std::move(clock);
}

} // namespace rotamond::Clock
