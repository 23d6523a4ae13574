#pragma once

#include <QFont>

namespace rotamond {

// The small system font of the calendar and the date dialog: the platform theme's
// smallest readable font, at the theme's own size unless a size is given. Where the
// theme names none, Qt falls back to the application font.
QFont smallSystemFont(int pointSize = 0);

} // namespace rotamond
