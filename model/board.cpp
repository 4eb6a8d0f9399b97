/*
 * Holds the board: a tile number per cell and, apart from it, the colour on each side of every
 * seam, both between cells and between a cell and the frame. EdgeSlot maps a cell's four edges
 * onto the VSeam and HSeam slots, so that placing, clearing and the frame all write the same
 * arrays. Evaluate counts the seams whose two sides disagree. PlaceTile writes only the number,
 * and SetCellEdges writes the colours.
 */
#include "board.h"

#include <cassert>

namespace tessaro {

namespace {

// One pair of facing sides; a and b are slots of VSeam or of HSeam.
struct SeamPosition {
  bool horizontal;
  int a;
  int b;
};

// All 40 seam positions in counting order: vertical ones row by row (seam inner),
// then horizontal ones column by column (seam inner).
constexpr std::array<SeamPosition, 40> MakeSeamPositions() {
  // The loops fill kRows × (kColumns + 1) vertical and kColumns × (kRows + 1) horizontal
  // positions, which must total 40.
  std::array<SeamPosition, 40> positions{};
  int i = 0;
  for (int row = 1; row <= kRows; ++row)
    for (int seam = 0; seam <= kColumns; ++seam)
      positions[i++] = {false, BoardState::VSlot(seam, 0, row), BoardState::VSlot(seam, 1, row)};
  for (int column = 1; column <= kColumns; ++column)
    for (int seam = 0; seam <= kRows; ++seam)
      positions[i++] = {true, BoardState::HSlot(column, seam, 0), BoardState::HSlot(column, seam, 1)};
  return positions;
}

constexpr std::array<SeamPosition, 40> kSeamPositions = MakeSeamPositions();

constexpr bool ValidCell(int column, int row) {
  return column >= 1 && column <= kColumns && row >= 1 && row <= kRows;
}
constexpr bool ValidTile(int tile) { return tile >= 1 && tile <= kTileCount; }

}  // namespace

// Only the frame's sides of the outer seams get colours; every cell side stays kNoEdge.
void BoardState::ResetBoard(EdgeColor left, EdgeColor right, EdgeColor top, EdgeColor bottom) {
  Board.fill(0);
  VSeam.fill(kNoEdge);
  HSeam.fill(kNoEdge);
  for (int i = 1; i <= kRows; ++i) {
    VSeam[VSlot(0, 0, i)] = left;
    VSeam[VSlot(kColumns, 1, i)] = right;
  }
  for (int i = 1; i <= kColumns; ++i) {
    HSeam[HSlot(i, 0, 0)] = top;
    HSeam[HSlot(i, kRows, 1)] = bottom;
  }
}

void BoardState::PlaceTile(int column, int row, int tile) {
  assert(ValidCell(column, row) && ValidTile(tile));
  Board[CellIndex(column, row)] = tile;
}

// Seam s lies right of column s. For cell (2,3), the left edge is VSlot(1, 1, 3) and the right
// edge is VSlot(2, 0, 3); top and bottom follow the same pattern on the horizontal seams.
EdgeColor& BoardState::EdgeSlot(int column, int row, Edge edge) {
  assert(ValidCell(column, row));
  switch (edge) {
    case Edge::Left: return VSeam[VSlot(column - 1, 1, row)];
    case Edge::Right: return VSeam[VSlot(column, 0, row)];
    case Edge::Top: return HSeam[HSlot(column, row - 1, 1)];
    case Edge::Bottom: break;
  }
  return HSeam[HSlot(column, row, 0)];
}

EdgeColor BoardState::EdgeSlot(int column, int row, Edge edge) const {
  // Reuses the mapping, which only looks up a slot, and returns the colour by value.
  return const_cast<BoardState*>(this)->EdgeSlot(column, row, edge);
}

void BoardState::SetCellEdges(int column, int row, EdgeColor left, EdgeColor right, EdgeColor top,
                              EdgeColor bottom) {
  EdgeSlot(column, row, Edge::Left) = left;
  EdgeSlot(column, row, Edge::Right) = right;
  EdgeSlot(column, row, Edge::Top) = top;
  EdgeSlot(column, row, Edge::Bottom) = bottom;
}

// Only this cell's four sides are emptied; the facing sides of its neighbours and of the frame
// keep their colours.
void BoardState::ClearCell(int column, int row) {
  assert(ValidCell(column, row));
  Board[CellIndex(column, row)] = 0;
  SetCellEdges(column, row, kNoEdge, kNoEdge, kNoEdge, kNoEdge);
}

// Clears every cell that holds the tile, not only the first.
void BoardState::ReleaseTile(int tile) {
  assert(ValidTile(tile));
  for (int column = 1; column <= kColumns; ++column)
    for (int row = 1; row <= kRows; ++row)
      if (TileAt(column, row) == tile) ClearCell(column, row);
}

Cell BoardState::FindTile(int tile) const {
  assert(ValidTile(tile));
  // Keeps the last match in column-then-row order; an absent tile gives a default Cell.
  Cell found;
  for (int column = 1; column <= kColumns; ++column)
    for (int row = 1; row <= kRows; ++row)
      if (TileAt(column, row) == tile) found = {column, row};
  return found;
}

std::int32_t BoardState::TileAt(int column, int row) const {
  assert(ValidCell(column, row));
  return Board[CellIndex(column, row)];
}

int BoardState::CountErrors() const {
  int count = 0;
  for (const SeamPosition& p : kSeamPositions) {
    const auto& seams = p.horizontal ? HSeam : VSeam;
    const EdgeColor a = seams[p.a];
    const EdgeColor b = seams[p.b];
    // An empty side never counts, but a placed side that differs from the frame does.
    if (a != kNoEdge && b != kNoEdge && a != b) ++count;
  }
  return count;
}

bool BoardState::IsFull() const {
  for (std::int32_t tile : Board)
    if (tile == 0) return false;
  return true;
}

Evaluation BoardState::Evaluate() const {
  Evaluation result;
  result.count = CountErrors();
  result.label = ErrorLabel(result.count);
  // No errors with an empty cell is still unsolved.
  result.solved = result.count == 0 && IsFull();
  return result;
}

std::string ErrorLabel(int count) { return std::to_string(count) + " Fehler"; }

}  // namespace tessaro
