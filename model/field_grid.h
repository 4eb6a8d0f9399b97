#pragma once
// The places the keyboard cursor visits, as one grid: the tray's 4 columns and 6 rows, then the
// square's 4 columns and 4 rows to their right. The arrows move one place; at an edge the
// cursor stays.

#include "board.h"

namespace tessaro {

inline constexpr int kTrayColumns = 4;
inline constexpr int kTrayRows = 6;

struct FieldPlace {
  bool square = false;  // a cell of the square, else a tray place
  int column = 1;       // 1..4 in either
  int row = 1;          // 1..6 in the tray, 1..4 in the square
  friend constexpr bool operator==(const FieldPlace&, const FieldPlace&) = default;
};

enum class Arrow { Left, Right, Up, Down };

// Where an arrow takes the cursor. Right from the tray's last column goes to the square's first
// column in the same row (its last row from the tray's rows below it), Left from the square's
// first column to the tray's last column in the same row.
constexpr FieldPlace NextPlace(FieldPlace at, Arrow arrow) {
  const int rows = at.square ? kRows : kTrayRows;
  switch (arrow) {
    case Arrow::Up:
      if (at.row > 1) --at.row;
      break;
    case Arrow::Down:
      if (at.row < rows) ++at.row;
      break;
    case Arrow::Left:
      if (at.column > 1)
        --at.column;
      else if (at.square)
        at = {false, kTrayColumns, at.row};
      break;
    case Arrow::Right:
      if (at.column < (at.square ? kColumns : kTrayColumns))
        ++at.column;
      else if (!at.square)
        at = {true, 1, at.row < kRows ? at.row : kRows};
      break;
  }
  return at;
}

}  // namespace tessaro
