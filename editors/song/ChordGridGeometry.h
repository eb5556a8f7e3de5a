#pragma once

#include <QRect>

namespace zep {

// The chord grid: 5 rows of 16 beat cells, each three strips of 20 pixels (bar number, beat number,
// chord name) with 4 pixels below.
inline constexpr int kGridColumns = 16;
inline constexpr int kGridRows = 5;
inline constexpr int kGridCells = kGridColumns * kGridRows;
inline constexpr int kStripHeight = 20;

// The cell's rectangle, both bounds inside, as (left, top) to (right, top + 60).
inline QRect GridCellRect(int cell) {
    const int column = cell % kGridColumns;
    const int row = cell / kGridColumns;
    return QRect(QPoint(2 + 40 * column, 60 + 64 * row),
                 QPoint(42 + 40 * column, 60 + 64 * row + 3 * kStripHeight));
}

// The visible cell under the point, 0..79, or -1; a click below a cell's strips still hits it, and
// where that reaches into the next row the upper row wins.
inline int HitGridCell(int x, int y) {
    for (int cell = 0; cell < kGridCells; ++cell) {
        const QRect r = GridCellRect(cell);
        if (x >= r.left() && x <= r.right() && y >= r.top() && y <= r.top() + 80)
            return cell;
    }
    return -1;
}

} // namespace zep
