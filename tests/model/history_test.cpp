/*
 * Checks PlayHistory against states built by the Play helper below, which changes one PlayState
 * step by step through chained calls. Each test passes copies of that state to Record, whose
 * result says whether a new undo step was made. The tests then check what Undo and Redo hand back,
 * what Current keeps, and the order PlacementOrder gives to the tiles lying on the board. Moves
 * that change only the stacking are the one case recorded without adding a step.
 */
#include "history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tessaro {
namespace {

// A state of play built by moves on a small scale: the board holds tile numbers and sides of one
// colour, the tile states say where each tile lies.
class Play {
 public:
  // Every edge starts red. The stacking lists tiles 1 to kTileCount in order, and the last entry
  // is the one drawn on top.
  Play() {
    state_.board.ResetBoard(kRed, kRed, kRed, kRed);
    for (int n = 1; n <= kTileCount; ++n) state_.stacking[n - 1] = static_cast<std::uint8_t>(n);  // the label on top
  }

  // ReleaseTile comes first, so placing a tile that is already on the board moves it out of its
  // old cell. The cell's edges are set to red again, so the board's colours never change. The
  // position steps by 75 per column and per row: column 3, row 2 gives left 686 and top 235.
  Play& Place(int tile, int column, int row) {
    state_.board.ReleaseTile(tile);
    state_.board.PlaceTile(column, row, tile);
    state_.board.SetCellEdges(column, row, kRed, kRed, kRed, kRed);
    state_.tiles[tile - 1].left = 536 + 75 * (column - 1);
    state_.tiles[tile - 1].top = 160 + 75 * (row - 1);
    return *this;
  }
  // Wraps modulo 4, so a fourth turn brings the count from 3 back to 0.
  Play& Turn(int tile) {
    state_.tiles[tile - 1].turns = (state_.tiles[tile - 1].turns + 1) % 4;
    return *this;
  }
  // Frees the tile's cell and moves the tile. Its turns and the stacking are left as they were.
  Play& Lay(int tile, int left, int top) {  // off the board
    state_.board.ReleaseTile(tile);
    state_.tiles[tile - 1].left = left;
    state_.tiles[tile - 1].top = top;
    return *this;
  }
  // Moves the tile to the end of the stacking, which is the top. Raising 2 in {1, 2, 3} gives {1,
  // 3, 2}. The tile must be in the stacking.
  Play& Raise(std::uint8_t tile) {
    auto& s = state_.stacking;
    const auto at = std::find(s.begin(), s.end(), tile);
    std::rotate(at, at + 1, s.end());
    return *this;
  }
  const PlayState& state() const { return state_; }

 private:
  PlayState state_;
};

TEST(PlayHistory, UndoAndRedoWalkTheRecordedStates) {
  Play play;
  PlayHistory history(play.state());
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.CanRedo());

  // states[k] is the state after k recorded steps; states[0] is the one the history was built
  // from.
  std::vector<PlayState> states{play.state()};
  for (int tile : {3, 7, 12}) {
    EXPECT_TRUE(history.Record(play.Place(tile, tile % 4 + 1, 2).state()));
    states.push_back(play.state());
  }
  EXPECT_TRUE(history.Record(play.Turn(7).state()));
  states.push_back(play.state());

  // Counts down from the last index to 1, so each Undo is compared with the state one step
  // earlier.
  for (std::size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_TRUE(history.CanUndo());
    EXPECT_TRUE(history.Undo().SamePlay(states[i - 1])) << "undo to state " << i - 1;
  }
  EXPECT_FALSE(history.CanUndo());
  for (std::size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(history.CanRedo());
    EXPECT_TRUE(history.Redo().SamePlay(states[i])) << "redo to state " << i;
  }
  EXPECT_FALSE(history.CanRedo());
}

TEST(PlayHistory, ARecordThatChangesNothingIsNoStepButKeepsTheStacking) {
  Play play;
  play.Place(5, 1, 1);
  PlayHistory history(play.state());
  // Tile 5 picked up and put back into its own cell: drawn on top now, nothing else changed.
  play.Raise(5);
  EXPECT_FALSE(history.Record(play.state()));
  EXPECT_FALSE(history.CanUndo());
  EXPECT_EQ(history.Current().stacking, play.state().stacking);

  history.Record(play.Place(6, 2, 1).state());
  // Place does not touch the stacking, and tile 5 is already last, so Raise(5) leaves the stacking
  // as it was. Undo must therefore return the stacking with 5 on top, not the one from
  // construction.
  EXPECT_EQ(history.Undo().stacking, play.Raise(5).state().stacking) << "undo shows the overlap as last seen";
}

TEST(PlayHistory, AMoveAfterUndoDropsTheStepsThatCouldBeRedone) {
  Play play;
  PlayHistory history(play.state());
  history.Record(play.Place(1, 1, 1).state());
  history.Record(play.Place(2, 2, 1).state());
  history.Undo();
  history.Undo();
  EXPECT_TRUE(history.Record(play.Lay(1, 100, 100).Lay(2, 200, 100).Lay(9, 10, 10).state()));
  EXPECT_FALSE(history.CanRedo());
  // The two undone steps are gone: only the starting state and the new one remain.
  EXPECT_EQ(history.Size(), 2u);
  EXPECT_TRUE(history.Undo().SamePlay(Play().state()));
}

// PlacementOrder puts a tile last when it is placed, moved to another cell or turned on the board.
// Turning a tile that lies off the board changes nothing, and laying a tile off the board removes
// it. After Undo, the order is the one that held at that step.
TEST(PlayHistory, PlacementOrderFollowsTheLastPlacingOrTurningStep) {
  Play play;
  PlayHistory history(play.state());
  history.Record(play.Place(4, 1, 1).state());
  history.Record(play.Place(9, 2, 1).state());
  history.Record(play.Place(14, 3, 1).state());
  EXPECT_EQ(history.PlacementOrder(), (std::vector<int>{4, 9, 14}));

  history.Record(play.Turn(4).state());  // turned where it lies: placed anew
  EXPECT_EQ(history.PlacementOrder(), (std::vector<int>{9, 14, 4}));
  history.Record(play.Turn(20).state());  // turned in the tray: changes no placing
  EXPECT_EQ(history.PlacementOrder(), (std::vector<int>{9, 14, 4}));
  history.Record(play.Place(9, 4, 4).state());  // moved to another cell
  EXPECT_EQ(history.PlacementOrder(), (std::vector<int>{14, 4, 9}));
  history.Record(play.Lay(14, 0, 0).state());
  EXPECT_EQ(history.PlacementOrder(), (std::vector<int>{4, 9}));

  history.Undo();
  history.Undo();
  EXPECT_EQ(history.PlacementOrder(), (std::vector<int>{9, 14, 4})) << "after undo, as it was then";
  history.Undo();
  history.Undo();
  EXPECT_EQ(history.PlacementOrder(), (std::vector<int>{4, 9, 14}));
}

TEST(PlayHistory, TilesPlacedByOneStepGoInTheOrderOfTheirCells) {
  Play play;
  PlayHistory history(play.state());
  history.Record(play.Place(8, 4, 4).state());
  // One step fills three cells, as showing the solution does.
  history.Record(play.Place(2, 3, 1).Place(11, 1, 3).Place(6, 1, 2).state());
  // Tile 8 came in an earlier step, so it is first. The tiles from the shared step follow: 6 at
  // column 1 row 2, then 11 at column 1 row 3, then 2 at column 3 row 1.
  EXPECT_EQ(history.PlacementOrder(), (std::vector<int>{8, 6, 11, 2}));
}

}  // namespace
}  // namespace tessaro
