#pragma once
// The keyboard cursor's grid as a player learns it, written out for the tests that follow the
// cursor on their own: where each arrow leads from each place. The tray's 4 columns and 6 rows
// lie left of the square's 4 x 4 cells; Right from the tray's last column enters the square in
// the same row (its last row from the rows below it), Left from the square's first column leaves
// it; at an edge the cursor stays.

#include <Qt>

#include <algorithm>

#include "field_grid.h"

namespace fixtures {

inline tessaro::FieldPlace AfterArrow(tessaro::FieldPlace p, int key) {
  const int lastRow = p.square ? 4 : 6;
  switch (key) {
    case Qt::Key_Up: return {p.square, p.column, std::max(p.row - 1, 1)};
    case Qt::Key_Down: return {p.square, p.column, std::min(p.row + 1, lastRow)};
    case Qt::Key_Left:
      if (p.column > 1) return {p.square, p.column - 1, p.row};
      return p.square ? tessaro::FieldPlace{false, 4, p.row} : p;
    case Qt::Key_Right:
      if (p.column < 4) return {p.square, p.column + 1, p.row};
      return p.square ? p : tessaro::FieldPlace{true, 1, std::min(p.row, 4)};
    default: return p;
  }
}

}  // namespace fixtures
