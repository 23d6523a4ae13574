#pragma once

#include <QtGlobal>

namespace rotamond {

// One cell of a schedule grid: its row (a time row counts) and column (a date column
// counts).
struct GridCell
{
    qint64 row = 0;
    int column = 0;

    friend bool operator==(const GridCell &, const GridCell &) = default;
};

} // namespace rotamond
