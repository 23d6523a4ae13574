#pragma once

#include <QString>

#include <memory>

namespace rotamond {

// Named text values in sections of one small INI-style file ("settings.ini").
// Every read scans the whole file and every write rewrites it atomically; nothing is
// cached, so another instance over the same file always sees the latest values.
class iniClass
{
public:
    explicit iniClass(const QString &fileName);

    // Puts the stored value (or the empty text) into `value` and returns its length in
    // characters: 0 means not found or stored empty.
    qint64 GetPreference(const QString &section, const QString &key, QString &value) const;

    // Creates the file, section or key as needed, or replaces the key's value.
    // Failures are swallowed: the settings are then simply not kept.
    void SetPreference(const QString &section, const QString &key, const QString &value);

    QString iniFileName() const { return m_iniFileName; }

private:
    QString m_iniFileName;
};

namespace Module1 {
// The one settings store of the program, created at start-up and kept to the end.
extern std::unique_ptr<iniClass> myINI;
} // namespace Module1

} // namespace rotamond
