#include "prefs/RecentLeaguesSetting.h"

#include "prefs/iniClass.h"

#include <QMap>

namespace rotamond {

const QString RecentLeaguesSetting::kSection = QStringLiteral("RecentLeagues");

namespace {

bool storable(const QString &path)
{
    return !path.isEmpty() && !path.contains(u'\r') && !path.contains(u'\n');
}

} // namespace

void RecentLeaguesSetting::load(const iniClass &ini)
{
    // Keys are the places 1 to kMaxFiles; others, and empty values, are ignored.
    QMap<int, QString> byPlace;
    for (const iniClass::Entry &entry : ini.sectionEntries(kSection)) {
        bool isNumber = false;
        const int place = entry.first.toInt(&isNumber);
        if (isNumber && place >= 1 && place <= kMaxFiles && !byPlace.contains(place)
            && !entry.second.isEmpty())
            byPlace.insert(place, entry.second);
    }
    files.clear();
    for (const QString &path : std::as_const(byPlace)) {
        if (!files.contains(path))
            files.append(path);
    }
}

void RecentLeaguesSetting::save(iniClass &ini) const
{
    QList<iniClass::Entry> entries;
    for (qsizetype i = 0; i < files.size() && i < kMaxFiles; ++i)
        entries.append({QString::number(i + 1), files.at(i)});
    ini.replaceSection(kSection, entries);
}

void RecentLeaguesSetting::add(const QString &path)
{
    if (!storable(path))
        return;
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kMaxFiles)
        files.removeLast();
}

void RecentLeaguesSetting::remove(const QString &path)
{
    files.removeAll(path);
}

} // namespace rotamond
