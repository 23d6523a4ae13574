#pragma once

#include <QRect>

// The month calendar's fixed geometry, kept apart from the painting so that hit-testing
// can be checked without pixels. Rows 0 to 5 are weeks (row 0 holds the 1st), columns
// 0 to 6 are Sunday to Saturday.
namespace rotamond::CalendarGeometry {

constexpr int kWidth = 130;
constexpr int kHeight = 113;
constexpr int kRows = 6;
constexpr int kColumns = 7;
constexpr int kCellWidth = 17;
constexpr int kCellHeight = 14;
constexpr int kGridLeft = 5;
constexpr int kGridTop = 20;
constexpr int kInitialsBaseline = 16;

struct Cell
{
    int row = 0;
    int column = 0;
    bool operator==(const Cell &) const = default;
};

// Where presses and drags count. The right bound lies beyond the control's width on
// purpose: the whole width right of x = 4 is live, also right of the grid.
constexpr bool inSensitiveArea(int x, int y)
{
    return 4 < x && x < 140 && 16 < y && y < 102;
}

// The cell under a point, truncated toward zero, so y from 17 to 19 still lands in row 0.
// The result may lie outside the grid; see inGrid.
constexpr Cell cellAt(int x, int y)
{
    return {int((y - kGridTop) / double(kCellHeight)), int((x - kGridLeft) / double(kCellWidth))};
}

constexpr bool inGrid(Cell cell)
{
    return cell.row >= 0 && cell.row < kRows && cell.column >= 0 && cell.column < kColumns;
}

constexpr QRect cellRect(Cell cell)
{
    return QRect(kCellWidth * cell.column + kGridLeft, kCellHeight * cell.row + kGridTop,
                 kCellWidth, kCellHeight);
}

// Weekday initial of `column`, centred on its cell; fractions are kept.
constexpr double initialLeft(int column, double textWidth)
{
    return kCellWidth * column + 14 - textWidth / 2;
}

// Day number of a cell, centred with the fraction cut off.
constexpr int dayNumberLeft(int column, double textWidth)
{
    return int(kCellWidth * column + 13 - textWidth / 2);
}

constexpr int dayNumberBaseline(int row)
{
    return kCellHeight * row + 31;
}

} // namespace rotamond::CalendarGeometry
