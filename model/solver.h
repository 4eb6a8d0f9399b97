#pragma once
// An exact solver for the framed square: every way to fill the empty cells with tiles that are
// not on the board yet, so that no seam is mismatched and the board counts as solved.
//
// It knows the tiles only as the game does, from the edge colours SampleEdges reads off their
// pictures cut from the sheet and turned, never from the table the sheet is drawn from.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "board.h"
#include "edge_color.h"
#include "picture.h"

namespace tessaro {

// The four bar colours, in the order ResetBoard takes them.
struct Frame {
  EdgeColor left, right, top, bottom;
};
inline constexpr Frame kRedFrame = {kRed, kRed, kRed, kRed};
inline constexpr Frame kYellowFrame = {kYellow, kYellow, kYellow, kYellow};
inline constexpr Frame kMixedFrame = {kRed, kYellow, kRed, kYellow};  // left and top red, right and bottom yellow

// An empty board inside the frame.
BoardState FramedBoard(const Frame& frame);

// A tile and its clockwise quarter turns from the sheet's drawing; tile 0 is an empty cell.
struct Placement {
  int tile = 0;
  int turns = 0;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// One placement per cell, indexed like BoardState::Board (BoardState::CellIndex).
using Layout = std::array<Placement, kColumns * kRows>;

// A tile in one orientation, with the four sides SampleEdges reads from its turned picture.
struct Orientation {
  int tile;   // 1..24
  int turns;  // the fewest clockwise quarter turns that show these sides
  EdgeColor left, right, top, bottom;
};

// Every distinct orientation of the 24 tiles, tile by tile and by turns within a tile. A tile
// that looks the same after a turn is listed once per look, so a single-coloured tile once and
// a tile with two opposite pairs twice. Throws std::invalid_argument if a side reads as kNoEdge,
// which the board would take for a missing tile.
std::vector<Orientation> SampleOrientations(const Picture& sheet);

// An order of the 16 cells by BoardState::CellIndex, for the search to fill them in; cells that
// already hold a tile are passed over. Any order gives the same count; it decides which
// completion comes first, and a scattered one is slow.
using CellOrder = std::array<int, kColumns * kRows>;

// Rows top to bottom, each left to right: the order used unless another is given.
constexpr CellOrder ReadingOrder() {
  CellOrder order{};
  int i = 0;
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column) order[i++] = BoardState::CellIndex(column, row);
  return order;
}
inline constexpr CellOrder kReadingOrder = ReadingOrder();

// What the completion check found.
struct Completion {
  std::uint64_t ways = 0;  // fillings of the empty cells that leave the board solved
  Layout first{};          // the first of them (as Enumerate would list it): the tiles it adds
  bool Completable() const { return ways > 0; }
};

class Solver {
 public:
  // Reads the tiles off the given sheet. Throws std::invalid_argument if a side reads as kNoEdge
  // or the tiles show more than kMaxColours colours.
  explicit Solver(const Picture& sheet);
  // Reads the tiles off the sheet the drawing rule makes.
  Solver();

  const std::vector<Orientation>& Orientations() const { return orientations_; }

  // Counts the ways to finish the board: every empty cell gets a tile that is on no cell yet,
  // in one of its distinct orientations, and then Evaluate reports solved. Placed tiles stay
  // where and as they lie; if they mismatch already there is no way, and a full clean board has
  // exactly one. A side or bar of kNoEdge constrains nothing, just as CountErrors never counts it.
  // Quick enough to run after every move.
  Completion Complete(const BoardState& board) const;
  Completion Complete(const BoardState& board, const CellOrder& order) const;
  // The same, but given up as soon as cancel reads true, for a count whose answer is no longer
  // wanted: what it then returns means nothing.
  Completion Complete(const BoardState& board, const std::atomic<bool>& cancel) const;

  // Every solution of the frame: Complete on the empty board. Like the other members, safe to
  // call from several threads at once.
  Completion Solve(const Frame& frame) const { return Complete(FramedBoard(frame)); }

  // Some completion of the board (the tiles it adds, as in Completion::first), or nothing if there
  // is none. A search that stops at the first completion it finds tries up to steps placements,
  // so a board with many completions takes far less than Complete; if that search has not
  // settled the board, Complete does. Given lead (a BoardState::CellIndex of an empty cell), the
  // completion gives that cell the first placement, by tile and then turns, that any completion
  // gives it: what Complete(board, order).first puts there for every order that starts with lead.
  // The same arguments always give the same completion.
  std::optional<Layout> FindCompletion(const BoardState& board, int lead = kNoCell, long steps = kFindSteps) const;
  static constexpr int kNoCell = -1;
  // Ample: of thousands of random boards none needed more than about 9,000; this many take a few ms.
  static constexpr long kFindSteps = 1 << 16;

  // Calls visit with each completion (the tiles it adds; placed cells hold tile 0) until visit
  // returns false, and returns how many it visited. The order is that of comparing completions
  // cell by cell in the search order, each cell by tile number and then turns.
  std::uint64_t Enumerate(const BoardState& board, const std::function<bool(const Layout&)>& visit) const;
  std::uint64_t Enumerate(const BoardState& board, const CellOrder& order,
                          const std::function<bool(const Layout&)>& visit) const;

  // The most colours the tiles may show; the candidate table grows with the fourth power.
  static constexpr int kMaxColours = 15;

 private:
  friend class CompletionSearch;

  std::vector<Orientation> orientations_;
  std::vector<EdgeColor> colours_;                     // the tiles' side colours, each once
  int wildcard_ = 0;                                   // colour index of an unconstrained side
  std::array<int, 4> weight_{};                        // key weight of left, right, top, bottom
  std::vector<std::array<std::uint8_t, 4>> sideIndex_;  // per orientation: colour index per side
  std::vector<std::uint32_t> tileBit_;                 // per orientation: its tile's bit
  // Candidate lists: for every key (each side a colour index or the wildcard), the orientations
  // that fit, stored one after another; key k's run is [listStart_[k], listStart_[k + 1]).
  std::vector<std::uint32_t> listStart_;
  std::vector<std::uint8_t> listOrientation_;
  std::vector<std::uint32_t> listTileBit_;  // the same runs, each entry's tile bit
  std::vector<std::uint32_t> keyTiles_;     // per key: the bits of the tiles in its run
};

}  // namespace tessaro
