/*
 * Checks Picture's pixel storage, the clockwise turn Rotate90 and SampleEdges, which reads a
 * picture's four edge colours into one board cell. Sampled puts tile 1 in cell (2, 2) of an
 * all-red board, samples the picture there and reads the four edge slots back as top, right,
 * bottom, left. TurnedSides gives the colours expected after one more turn, so each sample can be
 * compared with the tile table turned the same number of times.
 */
#include "picture.h"

#include <gtest/gtest.h>

#include "tileset.h"

namespace tessaro {
namespace {

TileSides Sampled(const Picture& p) {
  BoardState b;
  b.ResetBoard(kRed, kRed, kRed, kRed);
  b.PlaceTile(2, 2, 1);
  SampleEdges(p, b, 2, 2);
  return {b.EdgeSlot(2, 2, Edge::Top), b.EdgeSlot(2, 2, Edge::Right), b.EdgeSlot(2, 2, Edge::Bottom),
          b.EdgeSlot(2, 2, Edge::Left)};
}

// One quarter turn clockwise moves each colour one edge on: left -> top -> right -> bottom.
TileSides TurnedSides(const TileSides& s) { return {s.left, s.top, s.right, s.bottom}; }

// A new picture is all white.
TEST(Picture, PixelReadsReturnTheExactColourAndRowsAreOpaqueRgbx) {
  Picture p(3, 2);
  EXPECT_EQ(p.Pixel(2, 1), kWhite);
  p.SetPixel(1, 0, kLightBlue);
  EXPECT_EQ(p.Pixel(1, 0), kLightBlue);
  // In memory: red, green, blue, then 0xFF, so an RGBX view draws it opaque.
  const auto* bytes = reinterpret_cast<const unsigned char*>(p.Row(0) + 1);
  EXPECT_EQ(bytes[0], 0x00);
  EXPECT_EQ(bytes[1], 0xB5);
  EXPECT_EQ(bytes[2], 0xFF);
  EXPECT_EQ(bytes[3], 0xFF);
  EXPECT_EQ(p.Row(1), p.Row(0) + 3) << "rows follow each other with no gap";
}

// Rotate90 takes pixel (x, y) to (H - 1 - y, x). With W = 5 and H = 3, (0, 0) goes to (2, 0) and
// (4, 2) goes to (0, 4). Since y * 16 + x + 1 is different for every pixel when W < 16, a pixel
// that lands in the wrong place fails.
TEST(Rotate90, NonSquarePictureMapsEveryPixel) {
  constexpr int W = 5, H = 3;
  Picture p(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) p.SetPixel(x, y, y * 16 + x + 1);
  const Picture before = p;
  Rotate90(p);
  ASSERT_EQ(p.Width(), H);
  ASSERT_EQ(p.Height(), W);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) EXPECT_EQ(p.Pixel(H - 1 - y, x), before.Pixel(x, y)) << x << "," << y;
}

// The turn copies whole 4 x 4 blocks and then what is left over at the right and bottom:
// sizes with and without remainders in either direction map every pixel the same way.
TEST(Rotate90, EverySizeMapsEveryPixel) {
  // Covers a single pixel, exact multiples of 4, a remainder in width only, in height only and in
  // both, and one very narrow picture. y * 256 + x + 1 stays unique because every width is under
  // 256.
  constexpr struct {
    int w, h;
  } kSizes[] = {{1, 1}, {4, 4}, {8, 12}, {12, 8}, {13, 6}, {6, 13}, {7, 9}, {76, 76}, {3, 80}};
  for (const auto& size : kSizes) {
    SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
    Picture p(size.w, size.h);
    for (int y = 0; y < size.h; ++y)
      for (int x = 0; x < size.w; ++x) p.SetPixel(x, y, y * 256 + x + 1);
    const Picture before = p;
    Rotate90(p);
    ASSERT_EQ(p.Width(), size.h);
    ASSERT_EQ(p.Height(), size.w);
    for (int y = 0; y < size.h; ++y)
      for (int x = 0; x < size.w; ++x) ASSERT_EQ(p.Pixel(size.h - 1 - y, x), before.Pixel(x, y)) << x << "," << y;
  }
}

TEST(Rotate90, WhiteCornerTravelsClockwiseAndFourTurnsRestoreEveryPixel) {
  Picture p = DrawTile(kTiles[6]);
  const Picture before = p;
  // Clockwise order: bottom-right, bottom-left, top-left, top-right. At turn t, the white pixel
  // must be at corners[t], and the other three corners must be line colour.
  const int corners[4][2] = {{75, 75}, {0, 75}, {0, 0}, {75, 0}};
  for (int turn = 0; turn < 4; ++turn) {
    SCOPED_TRACE(turn);
    EXPECT_EQ(p.Pixel(corners[turn][0], corners[turn][1]), kWhite);
    for (int k = 1; k < 4; ++k) EXPECT_EQ(p.Pixel(corners[(turn + k) % 4][0], corners[(turn + k) % 4][1]), kLineColor);
    Rotate90(p);
  }
  EXPECT_EQ(p, before);
}

TEST(SampleEdges, EveryTileInEveryOrientationSamplesItsSidesTurned) {
  for (int tile = 1; tile <= kTileCount; ++tile) {
    SCOPED_TRACE(tile);
    Picture p = DrawTile(kTiles[tile - 1]);
    TileSides expect = kTiles[tile - 1];
    for (int turn = 0; turn < 4; ++turn) {
      SCOPED_TRACE(turn);
      EXPECT_EQ(Sampled(p), expect);
      Rotate90(p);
      expect = TurnedSides(expect);
    }
    // Four turns bring the expected sides back to the tile's own colours.
    EXPECT_EQ(Sampled(p), kTiles[tile - 1]);
  }
  // One case with its colours written out, so it does not depend on TurnedSides.
  Picture two = DrawTile(kTiles[1]);
  Rotate90(two);
  EXPECT_EQ(Sampled(two), (TileSides{kYellow, kRed, kRed, kYellow}));
}

// Rotate90 on a picture alone must leave the board's seams untouched. SampleEdges into cell (4,
// 1), which holds no tile, must leave the tile numbers alone and write only that cell's edges.
TEST(SampleEdges, WritesOnlyTheCellsEdgesAndTurningAloneChangesNothing) {
  BoardState b;
  b.ResetBoard(kRed, kYellow, kRed, kYellow);
  const BoardState empty = b;
  Picture p = DrawTile(kTiles[2]);
  Rotate90(p);
  EXPECT_EQ(b.VSeam, empty.VSeam);
  SampleEdges(p, b, 4, 1);
  EXPECT_EQ(b.Board, empty.Board);
  BoardState only = empty;
  only.SetCellEdges(4, 1, kYellow, kRed, kLightBlue, kLightBlue);  // tile 3 turned once
  EXPECT_EQ(b.VSeam, only.VSeam);
  EXPECT_EQ(b.HSeam, only.HSeam);
}

}  // namespace
}  // namespace tessaro
