#pragma once

#include <QFont>

namespace rotamond {

// The small system font of the calendar and the date dialog: the family and style of the
// platform theme's smallest readable font (QFontDatabase::SmallestReadableFont; Qt falls
// back to the application font where the theme names none).
//
// Sizes are in the pixels of the controls' fixed geometry, one point per pixel as on a
// 72-dpi canvas. Qt's own points follow the screen's logical DPI (96 on most desktops,
// where 10 points are 13.3 pixels and two digits would fill a 17-pixel day cell), and a
// theme's small size differs from desktop to desktop, so neither would keep the texts
// inside the fixed cells and fields. Size 0 stands for the default of 11 pixels.
QFont smallSystemFont(int size = 0);

constexpr int kSmallSystemDefaultSize = 11;

} // namespace rotamond
