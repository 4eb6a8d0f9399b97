#pragma once
// The state of play as a value: where every tile lies and how far it is turned, the frame and
// the board. The window can be put back into any state it was in, which is all undo needs.

#include <array>
#include <cstdint>

#include "board.h"
#include "edge_color.h"
#include "raetsel_code.h"

namespace tessaro {

struct TileState {
  std::int32_t left = 0;  // top-left in client-panel pixels; any value, even off the window
  std::int32_t top = 0;
  std::uint8_t turns = 0;  // clockwise quarter turns since the tile was last cut from the sheet, 0..3
  friend bool operator==(const TileState&, const TileState&) = default;
};

// How the tiles overlap: the 24 tiles and the count label, bottom first, as the client panel
// stacks them. 0 stands for the label.
using Stacking = std::array<std::uint8_t, kTileCount + 1>;

struct PlayState {
  std::array<TileState, kTileCount> tiles{};  // tile n at [n - 1]
  std::array<EdgeColor, 4> bars{};            // left, right, top and bottom, as ResetBoard takes them
  BoardState board;
  Stacking stacking{};  // shown, but no move of its own: picking a tile up and putting it back is no step
  std::uint32_t fixed = 0;  // bit n - 1 for each tile n that the Rätsel being played fixes in its cell
  RaetselCode raetsel{};    // the Rätsel being played; number 0 outside one

  // Equal in everything a move can change; the stacking is not compared.
  bool SamePlay(const PlayState& other) const {
    return tiles == other.tiles && bars == other.bars && board == other.board && fixed == other.fixed &&
           raetsel == other.raetsel;
  }
};

}  // namespace tessaro
