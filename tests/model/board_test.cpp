/*
 * Checks the 4×4 board model. It covers where ResetBoard and SetCellEdges put colours in the flat
 * Board, VSeam and HSeam arrays, and how CountErrors compares each cell side with its neighbour or
 * with a frame bar. It also covers when Evaluate calls a board solved, and how FindTile and
 * ReleaseTile treat a tile placed on several cells. Most tests start from RedFrame, a board whose
 * four bars are all red, then place tiles with Put, which sets a cell's tile number and then its
 * four side colours. In the table cases, a side facing an empty cell adds no error.
 */
#include "board.h"

#include <gtest/gtest.h>

#include <array>

namespace tessaro {
namespace {

// Fills a cell with a tile whose four sides are given.
void Put(BoardState& b, int c, int r, int tile, EdgeColor l, EdgeColor rt, EdgeColor t, EdgeColor bt) {
  b.PlaceTile(c, r, tile);
  b.SetCellEdges(c, r, l, rt, t, bt);
}
void PutPlain(BoardState& b, int c, int r, int tile, EdgeColor all) { Put(b, c, r, tile, all, all, all, all); }

BoardState RedFrame() {
  BoardState b;
  b.ResetBoard(kRed, kRed, kRed, kRed);
  return b;
}

TEST(BoardLayout, ResetWritesFrameSlotsAndNothingElse) {
  BoardState b;
  // Non-zero fills make it visible which slots ResetBoard clears to 0 and which it leaves alone.
  b.Board.fill(7);
  b.VSeam.fill(5);
  b.HSeam.fill(5);
  // The arguments run left, right, top, bottom: 1 lands in VSeam's first four slots, 2 in its last
  // four, 3 and 4 at each column's first and last HSeam offset.
  b.ResetBoard(1, 2, 3, 4);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(b.Board[i], 0);
  // VSeam: seam 0 left side = slots 0..3; seam 4 right side = slots 36..39.
  for (int i = 0; i < 40; ++i) {
    const EdgeColor expect = i < 4 ? 1 : i >= 36 ? 2 : 0;
    EXPECT_EQ(b.VSeam[i], expect) << "VSeam slot " << i;
  }
  // HSeam: per column 10 slots; seam 0 upper = offset 0, seam 4 lower = offset 9.
  for (int i = 0; i < 40; ++i) {
    const EdgeColor expect = i % 10 == 0 ? 3 : i % 10 == 9 ? 4 : 0;
    EXPECT_EQ(b.HSeam[i], expect) << "HSeam slot " << i;
  }
}

TEST(BoardLayout, CellEdgesLandInTheirSlots) {
  // Cell (2, 3): left = VSeam seam 1 right side row 3 = 1*8+4+2 = 14; right = seam 2 left
  // side row 3 = 18; top = HSeam column 2 seam 2 lower = 10+5 = 15; bottom = seam 3 upper = 16.
  BoardState b = RedFrame();
  b.SetCellEdges(2, 3, 11, 12, 13, 14);
  EXPECT_EQ(b.VSeam[14], 11);
  EXPECT_EQ(b.VSeam[18], 12);
  EXPECT_EQ(b.HSeam[15], 13);
  EXPECT_EQ(b.HSeam[16], 14);
  // CellIndex(2, 3) is (2 - 1) * 4 + (3 - 1) = 6.
  EXPECT_EQ(b.Board[BoardState::CellIndex(2, 3)], 0) << "SetCellEdges must not touch Board";
  b.PlaceTile(2, 3, 9);
  EXPECT_EQ(b.Board[(2 - 1) * 4 + (3 - 1)], 9) << "Board is [column][row], column outer";
}

TEST(BoardLayout, CellAtNamesTheCellOfEachIndex) {
  // Index k of Board is column k / 4 + 1, row k % 4 + 1, and CellIndex gives k back.
  for (int k = 0; k < 16; ++k) {
    const Cell cell = BoardState::CellAt(k);
    EXPECT_EQ(cell, (Cell{k / 4 + 1, k % 4 + 1})) << "index " << k;
    EXPECT_EQ(BoardState::CellIndex(cell.column, cell.row), k);
  }
}

// One table row: the name is shown by SCOPED_TRACE, build is applied to a fresh red frame, and
// count is the expected number of errors.
struct CountCase {
  const char* name;
  void (*build)(BoardState&);
  int count;
};

const std::array<CountCase, 9> kCountCases = {{
    {"empty board", [](BoardState&) {}, 0},
    {"one tile (1,1): left differs from the bar, top matches, inner sides face empty cells",
     [](BoardState& b) { Put(b, 1, 1, 1, kYellow, kLightBlue, kRed, kLightBlue); }, 1},
    {"two inner tiles with differing shared side",
     [](BoardState& b) {
       // The shared seam holds yellow (right side of (2, 2)) against light blue (left side of (3,
       // 2)); the outer sides face empty cells or the red bar, so only that seam counts.
       Put(b, 2, 2, 1, kRed, kYellow, kRed, kRed);
       Put(b, 3, 2, 2, kLightBlue, kRed, kRed, kRed);
     },
     1},
    {"two inner tiles with equal shared side",
     [](BoardState& b) {
       Put(b, 2, 2, 1, kRed, kYellow, kRed, kRed);
       Put(b, 3, 2, 2, kYellow, kRed, kRed, kRed);
     },
     0},
    {"corner tile (4,4) against right and bottom bars",
     [](BoardState& b) { PutPlain(b, 4, 4, 1, kYellow); }, 2},
    {"15 matching cells, one empty",
     [](BoardState& b) {
       // c * r is 16 only at (4, 4), so that cell alone stays empty; tile numbers (c - 1) * 4 + r
       // run 1..16 without repeats.
       for (int c = 1; c <= 4; ++c)
         for (int r = 1; r <= 4; ++r)
           if (c * r != 16) PutPlain(b, c, r, (c - 1) * 4 + r, kRed);
     },
     0},
    {"all 40 positions mismatched: checkerboard of yellow and blue inside a red frame",
     [](BoardState& b) {
       // Neighbours differ in parity, so all 24 inner seams mismatch, and every cell is yellow or
       // blue against red bars, adding the 16 frame positions: 24 + 16 = 40.
       for (int c = 1; c <= 4; ++c)
         for (int r = 1; r <= 4; ++r) PutPlain(b, c, r, (c - 1) * 4 + r, (c + r) % 2 ? kYellow : kLightBlue);
     },
     40},
    {"cleared cell between two mismatched tiles stops both seams counting",
     [](BoardState& b) {
       // (1, 2) matches the red left bar; clearing (2, 2) leaves its two yellow-against-red seams
       // facing an empty cell, so neither counts.
       PutPlain(b, 1, 2, 1, kRed);
       PutPlain(b, 2, 2, 2, kYellow);
       PutPlain(b, 3, 2, 3, kRed);
       b.ClearCell(2, 2);
     },
     0},
    {"values equal only when all 32 bits are",
     [](BoardState& b) { Put(b, 1, 1, 1, kRed | 0x01000000, kRed, kRed, kRed); }, 1},
}};

TEST(CountErrors, TableOfBoards) {
  for (const CountCase& c : kCountCases) {
    SCOPED_TRACE(c.name);
    BoardState b = RedFrame();
    c.build(b);
    EXPECT_EQ(b.CountErrors(), c.count);
    // The label is the count followed by " Fehler", e.g. "3 Fehler".
    EXPECT_EQ(b.Evaluate().label, std::to_string(c.count) + " Fehler");
  }
}

TEST(CountErrors, MixedFrameComparesEachSideWithItsBar) {
  BoardState b;
  b.ResetBoard(kRed, kYellow, kRed, kYellow);
  PutPlain(b, 4, 1, 1, kRed);  // right side red against the yellow bar; top matches red
  EXPECT_EQ(b.CountErrors(), 1);
  b.ClearCell(4, 1);
  Put(b, 1, 4, 2, kRed, kLightBlue, kLightBlue, kYellow);  // left red, bottom yellow: both match
  EXPECT_EQ(b.CountErrors(), 0);
}

TEST(Evaluate, SolvedOnlyWhenFullAndClean) {
  BoardState b = RedFrame();
  // An empty board has no errors yet is not solved: solving also needs every cell filled.
  Evaluation e = b.Evaluate();
  EXPECT_EQ(e.label, "0 Fehler");
  EXPECT_FALSE(e.solved);
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 4; ++r) PutPlain(b, c, r, (c - 1) * 4 + r, kRed);
  e = b.Evaluate();
  EXPECT_EQ(e.count, 0);
  EXPECT_TRUE(e.solved);
  b.SetCellEdges(2, 2, kRed, kRed, kRed, kYellow);  // breaks the seam below (2, 2)
  e = b.Evaluate();
  EXPECT_EQ(e.label, "1 Fehler");
  EXPECT_FALSE(e.solved);
}

TEST(ReleaseAndFind, ActOnEveryCellHoldingTheTile) {
  BoardState b = RedFrame();
  PutPlain(b, 1, 3, 5, kRed);
  PutPlain(b, 3, 1, 5, kRed);
  PutPlain(b, 2, 2, 6, kYellow);
  // The snapshot lets the release checks start again from the board with tile 5 on two cells.
  const BoardState before = b;
  EXPECT_EQ(b.FindTile(5), (Cell{3, 1})) << "the cell visited last wins: higher column first";
  PutPlain(b, 3, 4, 5, kRed);
  EXPECT_EQ(b.FindTile(5), (Cell{3, 4})) << "within a column the higher row wins";
  // A tile on no cell is reported as {0, 0}.
  EXPECT_EQ(b.FindTile(7), (Cell{0, 0}));

  b = before;
  b.ReleaseTile(7);  // on no cell: nothing changes
  EXPECT_EQ(b.Board, before.Board);
  EXPECT_EQ(b.VSeam, before.VSeam);
  EXPECT_EQ(b.HSeam, before.HSeam);

  b.ReleaseTile(5);
  EXPECT_EQ(b.TileAt(1, 3), 0);
  EXPECT_EQ(b.TileAt(3, 1), 0);
  EXPECT_EQ(b.TileAt(2, 2), 6);
  for (Edge e : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom}) {
    // Releasing empties the cell and resets all four of its sides to kNoEdge, while the cell
    // holding tile 6 keeps its yellow sides.
    EXPECT_EQ(b.EdgeSlot(1, 3, e), kNoEdge);
    EXPECT_EQ(b.EdgeSlot(3, 1, e), kNoEdge);
    EXPECT_EQ(b.EdgeSlot(2, 2, e), kYellow);
  }
  // The frame slots next to the freed cell (3, 1) keep the bar colour.
  EXPECT_EQ(b.HSeam[BoardState::HSlot(3, 0, 0)], kRed);
}

#ifndef NDEBUG
// Column 0, row 5, tile 25 and releasing tile 0 each lie outside the accepted ranges; these tests
// are built only when NDEBUG is unset.
TEST(BoardDeathTest, OutOfRangeArgumentsAreCaught) {
  BoardState b = RedFrame();
  EXPECT_DEATH(b.PlaceTile(0, 1, 1), "");
  EXPECT_DEATH(b.PlaceTile(1, 5, 1), "");
  EXPECT_DEATH(b.PlaceTile(1, 1, 25), "");
  EXPECT_DEATH(b.ClearCell(5, 1), "");
  EXPECT_DEATH(b.ReleaseTile(0), "");
}
#endif

}  // namespace
}  // namespace tessaro
