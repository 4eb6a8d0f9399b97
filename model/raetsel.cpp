#include "raetsel.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "prng.h"

namespace tessaro {

namespace {

constexpr int kCells = kColumns * kRows;

// Random tiles put into random cells before the solver's first completion picks the rest: enough
// for the solutions to differ widely, few enough for the solution to take a few milliseconds.
constexpr int kSeedTiles = 4;
// Solution tiles fixed beyond the minimal set.
constexpr int kExtraMittel = 2;
constexpr int kExtraLeicht = 4;

// The frame and the number seed the generator; the level only says how many tiles stay fixed.
std::uint64_t Seed(const RaetselCode& code) {
  return 0x5261657473656C00u ^ ((static_cast<std::uint64_t>(code.frame) + 1) << 32) ^ static_cast<std::uint32_t>(code.number);
}

const Orientation& OrientationOf(const Solver& solver, Placement p) {
  const auto& all = solver.Orientations();
  const auto o = std::find_if(all.begin(), all.end(), [&](const Orientation& c) { return c.tile == p.tile && c.turns == p.turns; });
  if (o == all.end()) throw std::invalid_argument("no such tile and turns");
  return *o;
}

void Enter(BoardState& board, int cell, const Orientation& o) {
  const auto [column, row] = BoardState::CellAt(cell);
  board.PlaceTile(column, row, o.tile);
  board.SetCellEdges(column, row, o.left, o.right, o.top, o.bottom);
}

// One solution of the frame, chosen by the generator.
Layout PickSolution(const Solver& solver, const Frame& frame, SplitMix64& random) {
  BoardState board = FramedBoard(frame);
  Layout chosen{};
  std::array<int, kCells> cells{};
  std::iota(cells.begin(), cells.end(), 0);
  random.Shuffle(std::span(cells));
  std::vector<const Orientation*> candidates;
  for (int i = 0; i < kSeedTiles; ++i) {
    const int cell = cells[static_cast<std::size_t>(i)];
    const Cell at = BoardState::CellAt(cell);
    candidates.clear();
    for (const Orientation& o : solver.Orientations())
      if (board.FindTile(o.tile).column == 0) candidates.push_back(&o);
    random.Shuffle(std::span(candidates));
    // The board was completable, so one of its completions puts some candidate here.
    for (const Orientation* o : candidates) {
      Enter(board, cell, *o);
      if (board.CountErrors() == 0 && solver.FindCompletion(board)) {
        chosen[static_cast<std::size_t>(cell)] = {o->tile, o->turns};
        break;
      }
      board.ClearCell(at.column, at.row);
    }
  }
  const std::optional<Layout> rest = solver.FindCompletion(board);
  if (!rest) throw std::logic_error("a completable board has no completion");
  for (int cell = 0; cell < kCells; ++cell)
    if ((*rest)[static_cast<std::size_t>(cell)].tile != 0) chosen[static_cast<std::size_t>(cell)] = (*rest)[static_cast<std::size_t>(cell)];
  return chosen;
}

}  // namespace

Frame FrameColours(RaetselFrame frame) {
  switch (frame) {
    case RaetselFrame::Rot: break;
    case RaetselFrame::Gelb: return kYellowFrame;
    case RaetselFrame::Mehrfarbig: return kMixedFrame;
  }
  return kRedFrame;
}

int Raetsel::FixedCount() const {
  return static_cast<int>(std::count_if(fixed.begin(), fixed.end(), [](Placement p) { return p.tile != 0; }));
}

std::uint32_t Raetsel::FixedTiles() const {
  std::uint32_t tiles = 0;
  for (Placement p : fixed)
    if (p.tile != 0) tiles |= 1u << (p.tile - 1);
  return tiles;
}

BoardState BoardWith(const Solver& solver, const Frame& frame, const Layout& placed) {
  BoardState board = FramedBoard(frame);
  for (int cell = 0; cell < kCells; ++cell)
    if (const Placement p = placed[static_cast<std::size_t>(cell)]; p.tile != 0) Enter(board, cell, OrientationOf(solver, p));
  return board;
}

Raetsel MakeRaetsel(const Solver& solver, const RaetselCode& code) {
  SplitMix64 random(Seed(code));
  const Frame frame = FrameColours(code.frame);
  Raetsel made;
  made.code = code;
  made.solution = PickSolution(solver, frame, random);

  // Every tile fixed, then dropped one by one while the solution stays the only one. Fixing fewer
  // tiles never takes a completion away, so a tile kept once could not be dropped later either.
  Layout fixed = made.solution;
  std::array<int, kCells> order{};
  std::iota(order.begin(), order.end(), 0);
  random.Shuffle(std::span(order));
  for (int cell : order) {
    Layout fewer = fixed;
    fewer[static_cast<std::size_t>(cell)] = {};
    if (solver.Complete(BoardWith(solver, frame, fewer)).ways == 1) fixed = fewer;
  }

  // The further tiles of the easier levels, drawn for every level so that the draws stay the same.
  std::vector<int> free;
  for (int cell = 0; cell < kCells; ++cell)
    if (fixed[static_cast<std::size_t>(cell)].tile == 0) free.push_back(cell);
  random.Shuffle(std::span(free));
  const int extra = code.level == RaetselLevel::Leicht ? kExtraLeicht : code.level == RaetselLevel::Mittel ? kExtraMittel : 0;
  for (int i = 0; i < extra && i < static_cast<int>(free.size()); ++i) {
    const auto cell = static_cast<std::size_t>(free[static_cast<std::size_t>(i)]);
    fixed[cell] = made.solution[cell];
  }
  made.fixed = fixed;
  return made;
}

}  // namespace tessaro
