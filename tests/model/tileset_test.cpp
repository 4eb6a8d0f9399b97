/*
 * Checks the tile table and the two drawings built from it. The table must hold each edge
 * colouring once, counting rotations as the same, with the three colours used equally. TilePixel
 * colours one pixel of a tile; DrawSheet lays every tile out on a white sheet; CutTile copies one
 * tile back out of the sheet.
 */
#include "tileset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace tessaro {
namespace {

// The four rotations of a colouring, as (top, right, bottom, left) in a canonical order.
std::array<EdgeColor, 4> Canonical(const TileSides& s) {
  // Returns the smallest of the four rotations in array order, so colourings that differ only by a
  // turn give the same key.
  std::array<EdgeColor, 4> a = {s.top, s.right, s.bottom, s.left};
  std::array<EdgeColor, 4> best = a;
  for (int k = 0; k < 3; ++k) {
    std::rotate(a.begin(), a.begin() + 1, a.end());
    best = std::min(best, a);
  }
  return best;
}

TEST(TileSet, EveryColouringUpToRotationOnce) {
  std::set<std::array<EdgeColor, 4>> seen;
  std::map<EdgeColor, int> sides;
  for (const TileSides& t : kTiles) {
    EXPECT_TRUE(seen.insert(Canonical(t)).second) << "duplicate colouring";
    for (EdgeColor c : {t.top, t.right, t.bottom, t.left}) ++sides[c];
  }
  // 3^4 colourings fall into (81 + 3 + 9 + 3) / 4 = 24 rotation classes.
  EXPECT_EQ(seen.size(), 24u);
  // 24 tiles with 4 sides each make 96 sides, 32 of each colour.
  EXPECT_EQ(sides, (std::map<EdgeColor, int>{{kRed, 32}, {kYellow, 32}, {kLightBlue, 32}}));
  EXPECT_EQ(kTiles[2], (TileSides{kRed, kLightBlue, kYellow, kLightBlue}));
}

TEST(TileSet, DrawingRuleOutlineDiagonalsAndTriangles) {
  const TileSides s = kTiles[2];  // top red, right blue, bottom yellow, left blue
  struct Case {
    int x, y;
    EdgeColor color;
  };
  // (75, 75) is the white corner; x or y at 0 or 75 is the outline; cells where x equals y or x +
  // y is 75 are on the diagonals, with the centre lines two pixels wide at 37 and 38. Points off
  // the diagonals take the colour of the nearest side: (2, 1) lies above the main diagonal, so it
  // is top red, and (1, 2) is left blue.
  const Case cases[] = {
      {75, 75, kWhite},     {74, 75, kLineColor}, {75, 74, kLineColor}, {0, 0, kLineColor},
      {0, 75, kLineColor},  {75, 0, kLineColor},  {37, 37, kLineColor}, {38, 38, kLineColor},
      {37, 38, kLineColor}, {38, 37, kLineColor}, {10, 65, kLineColor}, {20, 20, kLineColor},
      {37, 1, kRed},        {74, 37, kLightBlue}, {37, 74, kYellow},    {1, 37, kLightBlue},
      {2, 1, kRed},         {1, 2, kLightBlue},   {73, 1, kRed},        {74, 2, kLightBlue},
  };
  for (const Case& c : cases) EXPECT_EQ(TilePixel(c.x, c.y, s), c.color) << c.x << "," << c.y;
}

TEST(TileSheet, GapsAndMarginsAreWhiteAndTilesSitAtTheirPlaces) {
  const Picture sheet = DrawSheet();
  ASSERT_EQ(sheet.Width(), 317);
  ASSERT_EQ(sheet.Height(), 486);
  int tilePixels = 0;
  for (int y = 0; y < sheet.Height(); ++y)
    for (int x = 0; x < sheet.Width(); ++x) {
      // Tiles are 76 pixels square, one every 79 pixels across and every 80 down, four to a row
      // and six rows deep. x = 80 gives col 1 and x % 79 = 1, inside the second tile.
      const int col = x / 79, row = y / 80;
      const bool inTile = col < 4 && row < 6 && x % 79 < 76 && y % 80 < 76;
      if (inTile) {
        ++tilePixels;
        ASSERT_EQ(sheet.Pixel(x, y), TilePixel(x % 79, y % 80, kTiles[row * 4 + col])) << x << "," << y;
      } else {
        ASSERT_EQ(sheet.Pixel(x, y), kWhite) << x << "," << y;
      }
    }
  // 24 × 76 × 76 = 138624 pixels belong to tiles, so none was missed or counted twice.
  EXPECT_EQ(tilePixels, 24 * 76 * 76);
}

TEST(TileSheet, CuttingOverwritesATurnedPictureWithTheUnturnedTile) {
  const Picture sheet = DrawSheet();
  Picture p = DrawTile(kTiles[1]);
  Rotate90(p);
  // Tile numbers start at 1, so tile 2 is kTiles[1]. The turned contents of p must be fully
  // replaced.
  CutTile(sheet, 2, p);
  EXPECT_EQ(p, DrawTile(kTiles[1]));
}

}  // namespace
}  // namespace tessaro
