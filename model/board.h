#pragma once
// The state of play: which tile lies in each cell of the 4 x 4 square and which colour
// shows on each side of every seam, with the mismatch count and the solved test.

#include <array>
#include <cstdint>
#include <string>

#include "edge_color.h"

namespace tessaro {

inline constexpr int kColumns = 4;  // cells 1..4 from the left
inline constexpr int kRows = 4;     // cells 1..4 from the top
inline constexpr int kTileCount = 24;

enum class Edge { Left, Right, Top, Bottom };

struct Cell {
  std::int32_t column = 0;  // 1..4, 0 = none
  std::int32_t row = 0;     // 1..4, 0 = none
  friend bool operator==(const Cell&, const Cell&) = default;
};

// What an evaluation yields: the mismatch count, the label text and whether the
// square is full and clean.
struct Evaluation {
  int count = 0;
  std::string label;  // short enough for the small-string buffer: never allocates
  bool solved = false;
};

// The board: three fixed arrays of 32-bit integers. The bars count as column 0 (left),
// column 5 (right), row 0 (top) and row 5 (bottom) when seams are named.
//
// VSeam: 5 vertical seams s = 0..4, seam s between column s and s+1; per seam the four
//        rows of its left side, then the four rows of its right side.
// HSeam: per column c = 1..4, 5 horizontal seams s = 0..4, seam s between row s and s+1;
//        per seam its upper side, then its lower side.
// Board: tile per cell, [column][row] with column outer; 0 = empty.
struct BoardState {
  std::array<EdgeColor, 40> VSeam{};
  std::array<EdgeColor, 40> HSeam{};
  std::array<std::int32_t, 16> Board{};

  // Slot positions of the two arrays.
  static constexpr int VSlot(int seam, int side, int row) { return seam * 8 + side * 4 + (row - 1); }
  static constexpr int HSlot(int column, int seam, int side) { return (column - 1) * 10 + seam * 2 + side; }
  static constexpr int CellIndex(int column, int row) { return (column - 1) * kRows + (row - 1); }
  // The cell of an index CellIndex gives, 0..15.
  static constexpr Cell CellAt(int index) { return {index / kRows + 1, index % kRows + 1}; }

  // Empties every cell and seam, then writes the four frame colours into their slots.
  void ResetBoard(EdgeColor left, EdgeColor right, EdgeColor top, EdgeColor bottom);
  // Registers tile in the cell; the caller samples its edges next.
  void PlaceTile(int column, int row, int tile);
  // Writes the cell's four edge slots; Board is untouched.
  void SetCellEdges(int column, int row, EdgeColor left, EdgeColor right, EdgeColor top, EdgeColor bottom);
  // Empties the cell and its four edge slots.
  void ClearCell(int column, int row);
  // Clears every cell that holds tile (not only the first).
  void ReleaseTile(int tile);
  // The last cell (column outer, row inner) holding tile, or (0, 0).
  Cell FindTile(int tile) const;
  // Mismatched seam positions, 0..40; a position with an empty side never counts.
  int CountErrors() const;
  // Count, label text and solved flag; the window shows them.
  Evaluation Evaluate() const;

  std::int32_t TileAt(int column, int row) const;
  // The slot that holds the given edge of cell (column, row).
  EdgeColor& EdgeSlot(int column, int row, Edge edge);
  EdgeColor EdgeSlot(int column, int row, Edge edge) const;
  bool IsFull() const;

  friend bool operator==(const BoardState&, const BoardState&) = default;
};

// "<count> Fehler".
std::string ErrorLabel(int count);

inline constexpr const char* kSolvedMessage = "Gratulation! Das Puzzle wurde gelöst!";

}  // namespace tessaro
