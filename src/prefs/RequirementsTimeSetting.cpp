#include "prefs/RequirementsTimeSetting.h"

#include "prefs/iniClass.h"

namespace rotamond {

const QString RequirementsTimeSetting::kSection = QStringLiteral("Requirements");
const QString RequirementsTimeSetting::kTimeLimitKey = QStringLiteral("TimeLimit");

void RequirementsTimeSetting::load(const iniClass &ini)
{
    QString value;
    if (ini.GetPreference(kSection, kTimeLimitKey, value) <= 0)
        return;
    bool ok = false;
    const int stored = value.trimmed().toInt(&ok);
    if (ok && stored >= 1 && stored <= kMaxSeconds)
        seconds = stored;
}

void RequirementsTimeSetting::save(iniClass &ini) const
{
    ini.SetPreference(kSection, kTimeLimitKey, QString::number(seconds));
}

} // namespace rotamond
