#pragma once
// Rätsel: puzzles with exactly one solution, made by the solver and named by a code.
//
// A Rätsel is a frame and some tiles fixed in cells of the square, each turned, such that the
// other tiles can fill the free cells in exactly one way (a tile that looks the same after a
// turn counts once per look, as the solver counts). Its code, such as "rot-schwer-4711", names
// the frame (rot, gelb, mehrfarbig), the level (leicht, mittel, schwer) and a number from 1 to
// 999999, and the same code gives the same Rätsel on every machine.
//
// How one is made. The frame and the number seed SplitMix64 (prng.h); the level does not, so the
// three levels of one number share their solution. A few tiles go into random cells, each a
// random tile that fits there and leaves the board completable, and the solver's first
// completion of that board is the solution. All 16 of its tiles are then fixed and dropped again
// one at a time in a random order, each for good if exactly one completion remains: "schwer" is
// what is left, from which no tile can be dropped without a second completion appearing.
// "mittel" fixes 2 more tiles of the solution, "leicht" 4 more, chosen at random; "leicht"
// holds the tiles of "mittel".

#include <cstdint>

#include "board.h"
#include "raetsel_code.h"
#include "solver.h"

namespace tessaro {

// The bar colours of the frame.
Frame FrameColours(RaetselFrame frame);

struct Raetsel {
  RaetselCode code;
  Layout fixed{};     // per cell the fixed tile and its turns; tile 0 for a free cell
  Layout solution{};  // the one way to fill the square, fixed tiles included

  int FixedCount() const;
  // Bit n - 1 set for each fixed tile n.
  std::uint32_t FixedTiles() const;
};

// Makes the Rätsel the code names. The solver must read the tiles off the game's sheet.
Raetsel MakeRaetsel(const Solver& solver, const RaetselCode& code);

// The board of a frame with the given tiles in their cells, turned as given; each cell's sides
// are those the solver reads off the tile in that turn. Throws std::invalid_argument for a tile
// and turns the solver does not list.
BoardState BoardWith(const Solver& solver, const Frame& frame, const Layout& placed);

}  // namespace tessaro
