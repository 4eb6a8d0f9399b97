#pragma once
// The worked solution of the all-red frame, shared by the model's and the window's tests.

namespace tessaro::fixtures {

struct Placement {
  int tile;
  int turns;  // clockwise quarter turns from the sheet's drawing
};

// Rows top to bottom, each row left to right.
inline constexpr Placement kRedSolution[4][4] = {
    {{1, 0}, {2, 3}, {5, 0}, {9, 3}},
    {{6, 3}, {3, 2}, {15, 0}, {14, 1}},
    {{19, 3}, {17, 0}, {12, 1}, {10, 1}},
    {{7, 2}, {21, 0}, {23, 2}, {18, 2}},
};

}  // namespace tessaro::fixtures
