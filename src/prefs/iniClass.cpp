#include "prefs/iniClass.h"

namespace rotamond {

std::unique_ptr<iniClass> Module1::myINI;

iniClass::iniClass(const QString &fileName)
    : m_iniFileName(fileName)
{
}

qint64 iniClass::GetPreference(const QString &, const QString &, QString &value) const
{
    value.clear();
    return 0;
}

void iniClass::SetPreference(const QString &, const QString &, const QString &) {}

} // namespace rotamond
