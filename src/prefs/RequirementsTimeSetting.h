#pragma once

#include <QString>

namespace rotamond {

class iniClass;

// How long Create Schedule may look for a schedule that meets the league's requirements,
// in section "Requirements". Written only once the user changes it, so a run that never
// does leaves the settings file as it was.
class RequirementsTimeSetting
{
public:
    static constexpr int kDefaultSeconds = 30;
    static constexpr int kMaxSeconds = 24 * 3600;

    int seconds = kDefaultSeconds;

    // A stored whole number of seconds from 1 to kMaxSeconds is taken; anything else
    // leaves the value as it is.
    void load(const iniClass &ini);
    void save(iniClass &ini) const;

    static const QString kSection;
    static const QString kTimeLimitKey;
};

} // namespace rotamond
