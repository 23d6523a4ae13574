/*
 * Builds the small font from the theme's smallest readable font, sized in pixels.
 */
#include "ui/dates/SmallSystemFont.h"

#include <QFontDatabase>

namespace rotamond {

QFont smallSystemFont(int size)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    // A size of zero or below gives 11 pixels.
    font.setPixelSize(size > 0 ? size : kSmallSystemDefaultSize);
    return font;
}

} // namespace rotamond
