#pragma once
// Hints for a stuck player: the next move towards a solved square, and the whole way there.
//
// The rule. A solved square gets no hint. If the tiles on the board can still be completed
// without moving any of them, the hint places a tile: into the empty cell that the fewest tiles
// fit, where a tile fits a cell if it is not on the board and, in at least one of its turns,
// matches every side of the cell that faces a bar or a placed tile (sides facing empty cells do
// not count); of equally constrained cells, into the first in reading order (rows top to bottom,
// each row left to right). The tile is the lowest-numbered one that some completion of the board
// puts into that cell, in the fewest quarter turns such a completion shows it in. If the board
// cannot be completed (a dead end, or a mismatch on the board), the hint takes back the
// most recently placed tile whose removal alone makes the board completable again, or the most
// recently placed tile if no single removal does. A tile fixed by a Rätsel is never taken back:
// the Rätsel's fixed tiles alone can be completed, so a board that cannot always holds a tile
// that can be taken. Each take-back leaves one tile fewer and each
// placement keeps the board completable, so following the hints ends in a solved square within
// 16 moves plus the number of tiles on the board.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "board.h"
#include "solver.h"

namespace tessaro {

struct HintMove {
  enum class Kind { None, Place, TakeBack };
  Kind kind = Kind::None;  // None: the square is solved (or no tile on the board could be taken back)
  int tile = 0;            // 1..24
  Cell cell;               // Place: where it goes; TakeBack: the cell it leaves
  int turns = 0;           // Place: clockwise quarter turns from the sheet's drawing, as in Placement
  friend bool operator==(const HintMove&, const HintMove&) = default;
};

// The next hint for the board by the rule above. placedOldestFirst names every tile on the board
// exactly once, in the order they were placed; fixedTiles has bit n - 1 set for each tile n that
// a Rätsel fixes.
HintMove NextHint(const Solver& solver, const BoardState& board, std::span<const int> placedOldestFirst,
                  std::uint32_t fixedTiles = 0);

// Where following every hint leads.
struct SolutionPlan {
  std::vector<int> takenBack;  // the tiles the hints take back, in that order
  Layout fill{};               // per cell the tile and turns the hints then add; tile 0 where they add none
};

// The take-backs NextHint names one after another until the board can be completed, then the
// placements it names until the square is solved. Arguments as for NextHint.
SolutionPlan PlanSolution(const Solver& solver, const BoardState& board, std::span<const int> placedOldestFirst,
                          std::uint32_t fixedTiles = 0);

// What the game says it did: "Tipp: Stein 7 nach Zeile 2, Spalte 3" for a placement,
// "Sackgasse: Stein 12 zurückgelegt" for a take-back, nothing for None.
std::string HintLabel(const HintMove& move);
// "Lösung: 2 Steine zurückgelegt, 10 gelegt", or "Lösung: 10 Steine gelegt" when nothing was taken back.
std::string SolutionLabel(const SolutionPlan& plan);

}  // namespace tessaro
