#pragma once
// Where tiles lie on the client panel: the tray's places, and where a dropped tile lands, the
// snapping arithmetic of the target square; in client pixels. Plain integers, so it is tested
// without a window.

namespace tessaro {

inline constexpr int kTrayLeft = 78;   // tray column i (0..3) starts at i * 80 + 78
inline constexpr int kTrayTop = 72;    // tray row j (0..5) starts at j * 80 + 72
inline constexpr int kTrayPitch = 80;  // 76-px tiles 4 px apart

// Left and top of a tray place, column 1..4 and row 1..6.
constexpr int TrayLeft(int column) { return kTrayLeft + kTrayPitch * (column - 1); }
constexpr int TrayTop(int row) { return kTrayTop + kTrayPitch * (row - 1); }

inline constexpr int kBarWidth = 8;       // frame bar thickness; column 1 starts 8 px right of the left bar
inline constexpr int kCellPitch = 75;     // 76-px tiles overlap their neighbours by one pixel
inline constexpr int kSquareSpan = 300;   // width of the x window that counts as over the square
inline constexpr int kSquareTop = 160;    // first pixel row of the square's inner area
inline constexpr int kSquareBottom = 460; // last pixel row of the square's inner area

// Left and top of a cell (1..4) of the square, given the left bar's left edge.
constexpr int CellLeft(int barLeft, int column) { return barLeft + kBarWidth + kCellPitch * (column - 1); }
constexpr int CellTop(int row) { return kSquareTop + kCellPitch * (row - 1); }

struct DropPlace {
  int column = 0;  // 1..4 when the pointer is over the square's columns, else 0
  int row = 0;     // 1..4 likewise
  int left = 0;    // the tile's new left and top, snapped or free
  int top = 0;
};

// Snaps a drop with the pointer at (px, py) and the tile grabbed at (grabX, grabY). All
// bounds are inclusive; the horizontal step is taken first and the vertical step tests
// the new left, not px. The bottom row y = 460 counts for row 4.
constexpr DropPlace SnapDrop(int px, int py, int barLeft, int grabX, int grabY) {
  DropPlace d;
  const bool rowsInRange = kSquareTop <= py && py <= kSquareBottom;
  if (barLeft <= px && px <= barLeft + kSquareSpan && rowsInRange) {
    const int q = (px - barLeft - kBarWidth) / kCellPitch;  // truncates toward zero: the bar counts for column 1
    d.column = q + 1;
    d.left = barLeft + kBarWidth + kCellPitch * q;
  } else {
    d.left = px - grabX;
  }
  if (rowsInRange && barLeft <= d.left && d.left <= barLeft + kSquareSpan) {
    int k = (py - kSquareTop) / kCellPitch;
    if (k > 3) k = 3;  // the square's last pixel row belongs to row 4
    d.row = k + 1;
    d.top = kSquareTop + kCellPitch * k;
  } else {
    d.top = py - grabY;
  }
  return d;
}

}  // namespace tessaro
