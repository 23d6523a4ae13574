#include "prefs/modINICheck.h"

namespace rotamond::modINICheck {

void CheckINILocation(const QString &) {}

} // namespace rotamond::modINICheck
