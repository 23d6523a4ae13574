#include "ui/dates/SmallSystemFont.h"

#include <QFontDatabase>

namespace rotamond {

QFont smallSystemFont(int pointSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    // Size 0 stands for the font's default size.
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

} // namespace rotamond
