/*
 * Turns the rule in hint.h into moves. Facing reads from the seam arrays what each side of an
 * empty cell must match, and FittingTiles and MostConstrainedCell use that to pick the cell. The
 * solver's FindCompletion then chooses the tile, or tests each take-back. NextHint places a tile
 * when the board has no mismatch and can be completed, and otherwise falls to TakeBackHint.
 * PlanSolution replays NextHint on a copy that takes each move, so every later hint sees the
 * earlier ones.
 */
#include "hint.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <climits>
#include <cstdint>
#include <optional>

namespace tessaro {

namespace {

// Bounds the number of moves PlanSolution tries.
constexpr int kCells = kColumns * kRows;

// The colour the given edge of cell (column, row) must match: the facing side of a placed
// neighbour or the bar, kNoEdge if the neighbour is empty.
EdgeColor Facing(const BoardState& board, int column, int row, Edge edge) {
  // (c, r) is the neighbour's cell; a value outside 1..4 means the side faces a bar.
  int c = column, r = row;
  switch (edge) {
    case Edge::Left: --c; break;
    case Edge::Right: ++c; break;
    case Edge::Top: --r; break;
    case Edge::Bottom: ++r; break;
  }
  // Only an empty neighbour inside the square gives kNoEdge. A bar or a placed neighbour falls
  // through to the neighbour's side of the shared seam, which holds the frame colour or that
  // tile's side.
  if (c >= 1 && c <= kColumns && r >= 1 && r <= kRows && board.TileAt(c, r) == 0) return kNoEdge;
  switch (edge) {
    // Side 0 of seam column - 1 belongs to the left neighbour or bar, and side 1 of seam column to
    // the right one.
    case Edge::Left: return board.VSeam[BoardState::VSlot(column - 1, 0, row)];
    case Edge::Right: return board.VSeam[BoardState::VSlot(column, 1, row)];
    case Edge::Top: return board.HSeam[BoardState::HSlot(column, row - 1, 0)];
    case Edge::Bottom: break;
  }
  // The lower side of seam row; for cell (2, 1) that is HSlot(2, 1, 1) = 10 + 2 + 1 = 13.
  return board.HSeam[BoardState::HSlot(column, row, 1)];
}

std::uint32_t TilesOnBoard(const BoardState& board) {
  std::uint32_t used = 0;
  for (std::int32_t tile : board.Board)
    if (tile != 0) used |= 1u << (tile - 1);
  return used;
}

// How many tiles off the board fit the empty cell in at least one turn.
int FittingTiles(const Solver& solver, const BoardState& board, int cell, std::uint32_t used) {
  const auto [column, row] = BoardState::CellAt(cell);
  const EdgeColor left = Facing(board, column, row, Edge::Left);
  const EdgeColor right = Facing(board, column, row, Edge::Right);
  const EdgeColor top = Facing(board, column, row, Edge::Top);
  const EdgeColor bottom = Facing(board, column, row, Edge::Bottom);
  // A side facing an empty cell needs kNoEdge and so accepts any colour.
  auto matches = [](EdgeColor need, EdgeColor side) { return need == kNoEdge || need == side; };
  std::uint32_t fitting = 0;
  // The mask collects tiles, not orientations, so a tile that fits in several turns counts once.
  for (const Orientation& o : solver.Orientations()) {
    const std::uint32_t bit = 1u << (o.tile - 1);
    if ((used & bit) == 0 && matches(left, o.left) && matches(right, o.right) && matches(top, o.top) &&
        matches(bottom, o.bottom))
      fitting |= bit;
  }
  return std::popcount(fitting);
}

// The empty cell the fewest tiles fit, the first in reading order among equals; the board has one.
int MostConstrainedCell(const Solver& solver, const BoardState& board) {
  const std::uint32_t used = TilesOnBoard(board);
  // Starting at INT_MAX lets the first empty cell win even if no tile fits it. The strict < keeps
  // the earlier cell among equals. The result stays -1 on a full board, which NextHint rules out
  // first.
  int best = -1, fewest = INT_MAX;
  for (int cell : kReadingOrder) {
    if (board.Board[cell] != 0) continue;
    const int fitting = FittingTiles(solver, board, cell, used);
    if (fitting < fewest) {
      fewest = fitting;
      best = cell;
    }
  }
  return best;
}

// The most recent tile whose removal alone makes the board completable, else the most recent;
// fixed tiles are passed over.
HintMove TakeBackHint(const Solver& solver, const BoardState& board, std::span<const int> placedOldestFirst,
                      std::uint32_t fixedTiles) {
  HintMove latest;
  for (auto it = placedOldestFirst.rbegin(); it != placedOldestFirst.rend(); ++it) {
    // Skips a tile whose bit is set in fixedTiles.
    if (((fixedTiles >> (*it - 1)) & 1) != 0) continue;
    const Cell cell = board.FindTile(*it);
    assert(cell != Cell{} && "every tile in the placement order lies on the board");
    // Where asserts are off, a tile missing from the board is skipped.
    if (cell == Cell{}) continue;
    const HintMove move = {HintMove::Kind::TakeBack, *it, cell, 0};
    // The first tile met that is not fixed is the newest. It is returned if no single removal
    // helps, and the result stays None if every tile is fixed or none is placed.
    if (latest.kind == HintMove::Kind::None) latest = move;
    // Each candidate is removed from a fresh copy, so the board and the other tiles stay as they
    // are.
    BoardState without = board;
    without.ClearCell(cell.column, cell.row);
    if (solver.FindCompletion(without)) return move;
  }
  return latest;
}

}  // namespace

HintMove NextHint(const Solver& solver, const BoardState& board, std::span<const int> placedOldestFirst,
                  std::uint32_t fixedTiles) {
  // A mismatch stays until one of its tiles is taken back.
  if (board.CountErrors() == 0) {
    // With no mismatch, a full square is solved and gets None.
    if (board.IsFull()) return {};
    const int cell = MostConstrainedCell(solver, board);
    // Without a completion the board is a dead end and falls to the take-back below, as a board
    // with a mismatch does.
    if (const std::optional<Layout> completion = solver.FindCompletion(board, cell)) {
      // The layout is indexed per cell like Board.
      const Placement p = (*completion)[cell];
      return {HintMove::Kind::Place, p.tile, BoardState::CellAt(cell), p.turns};
    }
  }
  return TakeBackHint(solver, board, placedOldestFirst, fixedTiles);
}

SolutionPlan PlanSolution(const Solver& solver, const BoardState& board, std::span<const int> placedOldestFirst,
                          std::uint32_t fixedTiles) {
  SolutionPlan plan;
  // work and placed take every move, so the next NextHint judges the board those moves leave.
  BoardState work = board;
  std::vector<int> placed(placedOldestFirst.begin(), placedOldestFirst.end());
  // The rule needs no more moves than this; the bound only keeps a broken board from looping.
  const std::size_t moves = kCells + placed.size();
  for (std::size_t i = 0; i < moves; ++i) {
    const HintMove move = NextHint(solver, work, placed, fixedTiles);
    // None ends the plan: the square is solved, or nothing is left to take back.
    if (move.kind == HintMove::Kind::None) break;
    if (move.kind == HintMove::Kind::TakeBack) {
      assert(std::all_of(plan.fill.begin(), plan.fill.end(), [](Placement p) { return p.tile == 0; }) &&
             "a completable board is never taken back");
      plan.takenBack.push_back(move.tile);
      work.ClearCell(move.cell.column, move.cell.row);
      // Keeps placed naming each tile on work exactly once, as NextHint requires.
      placed.erase(std::find(placed.begin(), placed.end(), move.tile));
      continue;
    }
    const auto& all = solver.Orientations();
    // The orientation with the hinted tile and turns supplies the sides written into the seams, so
    // later Facing calls see them.
    const auto o = std::find_if(all.begin(), all.end(), [&](const Orientation& candidate) {
      return candidate.tile == move.tile && candidate.turns == move.turns;
    });
    assert(o != all.end());
    work.PlaceTile(move.cell.column, move.cell.row, move.tile);
    work.SetCellEdges(move.cell.column, move.cell.row, o->left, o->right, o->top, o->bottom);
    plan.fill[BoardState::CellIndex(move.cell.column, move.cell.row)] = {move.tile, move.turns};
    // Appended last, as the newest tile on work.
    placed.push_back(move.tile);
  }
  return plan;
}

std::string HintLabel(const HintMove& move) {
  const std::string tile = "Stein " + std::to_string(move.tile);
  switch (move.kind) {
    case HintMove::Kind::Place:
      return "Tipp: " + tile + " nach Zeile " + std::to_string(move.cell.row) + ", Spalte " + std::to_string(move.cell.column);
    case HintMove::Kind::TakeBack: return "Sackgasse: " + tile + " zurückgelegt";
    case HintMove::Kind::None: break;
  }
  // None gives an empty label.
  return {};
}

std::string SolutionLabel(const SolutionPlan& plan) {
  // Counts the cells where the hints add a tile.
  const auto placed = std::count_if(plan.fill.begin(), plan.fill.end(), [](const Placement& p) { return p.tile != 0; });
  const auto tiles = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " Stein" : " Steine"); };
  // One placement reads "Lösung: 1 Stein gelegt". In the other branch only the take-back count
  // gets the Stein/Steine word.
  if (plan.takenBack.empty()) return "Lösung: " + tiles(static_cast<std::size_t>(placed)) + " gelegt";
  return "Lösung: " + tiles(plan.takenBack.size()) + " zurückgelegt, " + std::to_string(placed) + " gelegt";
}

}  // namespace tessaro
