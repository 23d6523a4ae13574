#include "prefs/CalendarSetting.h"

#include "prefs/iniClass.h"

namespace rotamond {

const QString CalendarSetting::kSection = QStringLiteral("Calendar");
const QString CalendarSetting::kGameLengthKey = QStringLiteral("GameLength");

void CalendarSetting::load(const iniClass &ini)
{
    QString value;
    gameMinutes.reset();
    if (ini.GetPreference(kSection, kGameLengthKey, value) <= 0)
        return;
    bool ok = false;
    const qint64 minutes = value.trimmed().toLongLong(&ok);
    if (ok && minutes >= kMinMinutes && minutes <= kMaxMinutes)
        gameMinutes = minutes;
}

void CalendarSetting::save(iniClass &ini) const
{
    if (!gameMinutes)
        return;
    const QString text = QString::number(*gameMinutes);
    QString stored;
    if (ini.GetPreference(kSection, kGameLengthKey, stored) > 0 && stored == text)
        return;
    ini.SetPreference(kSection, kGameLengthKey, text);
}

} // namespace rotamond
