#pragma once

#include <QString>
#include <QStringList>

namespace rotamond {

class iniClass;

// The league files saved or opened last, newest first, for File > Open Recent. They
// have a section of their own, written only once a league is saved or opened, so a run
// that never does leaves the settings file as it was.
class RecentLeaguesSetting
{
public:
    static constexpr qsizetype kMaxFiles = 8;

    // Absolute paths, newest first.
    QStringList files;

    void load(const iniClass &ini);
    void save(iniClass &ini) const;

    // Puts `path` first (once), dropping the oldest beyond kMaxFiles. A path with a line
    // break is left out: the file cannot hold it, and a cut path would name another file.
    void add(const QString &path);
    void remove(const QString &path);

    static const QString kSection;
};

} // namespace rotamond
