#pragma once

#include <QString>

#include <optional>

namespace rotamond {

class iniClass;

// The game length last used for a calendar export, in minutes, in section "Calendar".
// Written only once the user has exported a calendar, so a run that exports none leaves
// the settings file as it was.
class CalendarSetting
{
public:
    // None until one is stored: the export window then proposes the schedule's own.
    std::optional<qint64> gameMinutes;

    // A stored number outside kMinMinutes..kMaxMinutes, or no number, is none.
    void load(const iniClass &ini);
    // Stores `gameMinutes` unless it is none or already stored.
    void save(iniClass &ini) const;

    static constexpr qint64 kMinMinutes = 1;
    static constexpr qint64 kMaxMinutes = 1440;
    static const QString kSection;
    static const QString kGameLengthKey;
};

} // namespace rotamond
