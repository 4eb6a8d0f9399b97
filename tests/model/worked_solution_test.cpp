// The worked solution of the all-red frame, placed and turned through the model as in play.
#include <gtest/gtest.h>

#include "../worked_solution.h"
#include "board.h"
#include "picture.h"
#include "tileset.h"

namespace tessaro {
namespace {

using fixtures::kRedSolution;
using fixtures::Placement;

// Lays out the red frame's worked solution as play would: each tile is cut from the drawn sheet,
// turned its quarter turns, entered in its cell, and its picture's edges are sampled into the
// board. With skipLast, cell (4, 4) stays empty.
BoardState Play(bool skipLast) {
  const Picture sheet = DrawSheet();
  BoardState board;
  board.ResetBoard(kRed, kRed, kRed, kRed);
  for (int row = 1; row <= 4; ++row)
    for (int column = 1; column <= 4; ++column) {
      if (skipLast && row == 4 && column == 4) continue;
      // Rows and columns run 1..4 here, while the table is indexed 0..3.
      const Placement p = kRedSolution[row - 1][column - 1];
      Picture picture(kTileSize, kTileSize);
      CutTile(sheet, p.tile, picture);
      for (int t = 0; t < p.turns; ++t) Rotate90(picture);
      board.PlaceTile(column, row, p.tile);
      SampleEdges(picture, board, column, row);
    }
  return board;
}

TEST(WorkedSolution, RedFrameIsSolved) {
  const Evaluation e = Play(false).Evaluate();
  EXPECT_EQ(e.label, "0 Fehler");
  EXPECT_TRUE(e.solved);
}

// Fifteen matching tiles leave no mismatch, so the label still reads "0 Fehler". The one empty
// cell is what keeps the board from counting as solved.
TEST(WorkedSolution, WithOneTileMissingIsCleanButNotSolved) {
  const Evaluation e = Play(true).Evaluate();
  EXPECT_EQ(e.label, "0 Fehler");
  EXPECT_FALSE(e.solved);
}

}  // namespace
}  // namespace tessaro
