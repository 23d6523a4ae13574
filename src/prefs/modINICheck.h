#pragma once

#include <QString>

namespace rotamond::modINICheck {

// Copies the settings folder `folderName` of an older installation (in the per-user
// config folder) to the per-user data folder, unless the latter already has one.
// The old folder is never moved or changed; every failure is ignored.
void CheckINILocation(const QString &folderName);

} // namespace rotamond::modINICheck
