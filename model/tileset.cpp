#include "tileset.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace tessaro {

namespace {
constexpr EdgeColor R = kRed;
constexpr EdgeColor Y = kYellow;
constexpr EdgeColor B = kLightBlue;
}  // namespace

// top, right, bottom, left
const std::array<TileSides, kTileCount> kTiles = {{
    {R, R, R, R}, {R, R, Y, Y}, {R, B, Y, B}, {Y, Y, Y, Y},  //  1..4
    {R, R, R, Y}, {R, R, B, B}, {R, R, Y, B}, {Y, Y, Y, B},  //  5..8
    {R, R, R, B}, {R, Y, Y, Y}, {R, Y, B, Y}, {Y, B, Y, B},  //  9..12
    {R, Y, R, Y}, {R, Y, Y, B}, {R, Y, B, B}, {Y, Y, B, B},  // 13..16
    {R, Y, R, B}, {R, B, Y, R}, {R, B, B, Y}, {Y, B, B, B},  // 17..20
    {R, B, R, B}, {R, B, Y, Y}, {R, B, B, B}, {B, B, B, B},  // 21..24
}};

EdgeColor TilePixel(int x, int y, const TileSides& sides) {
  constexpr int last = kTileSize - 1;
  if (x == last && y == last) return kWhite;
  if (x == 0 || x == last || y == 0 || y == last) return kLineColor;
  if (x == y || x + y == last) return kLineColor;
  if (y < x && x + y < last) return sides.top;
  if (x > y && x + y > last) return sides.right;
  if (y > x && x + y > last) return sides.bottom;
  return sides.left;
}

Picture DrawTile(const TileSides& sides) {
  Picture picture(kTileSize, kTileSize);
  for (int y = 0; y < kTileSize; ++y)
    for (int x = 0; x < kTileSize; ++x) picture.SetPixel(x, y, TilePixel(x, y, sides));
  return picture;
}

Picture DrawSheet() {
  Picture sheet(kSheetWidth, kSheetHeight);
  for (int tile = 1; tile <= kTileCount; ++tile) {
    const TileSides& sides = kTiles[tile - 1];
    for (int y = 0; y < kTileSize; ++y)
      for (int x = 0; x < kTileSize; ++x)
        sheet.SetPixel(SheetLeft(tile) + x, SheetTop(tile) + y, TilePixel(x, y, sides));
  }
  return sheet;
}

void CutTile(const Picture& sheet, int tile, Picture& picture) {
  assert(tile >= 1 && tile <= kTileCount);
  assert(picture.Width() == kTileSize && picture.Height() == kTileSize);
  picture.CopyFrom(sheet, SheetLeft(tile), SheetTop(tile));
}

namespace {

void PutLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint8_t PaletteIndex(EdgeColor color) {
  const auto* it = std::find(kSheetPalette.begin(), kSheetPalette.end(), color);
  assert(it != kSheetPalette.end());
  return static_cast<std::uint8_t>(std::distance(kSheetPalette.begin(), it));
}

}  // namespace

std::vector<std::uint8_t> EncodeSheetBmp(const Picture& sheet) {
  constexpr std::uint32_t kPixelOffset = 14 + 40 + 16 * 4;
  const int width = sheet.Width();
  const int height = sheet.Height();
  const std::uint32_t stride = ((static_cast<std::uint32_t>(width) * 4 + 31) / 32) * 4;
  const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(height);

  std::vector<std::uint8_t> out;
  out.reserve(kPixelOffset + imageSize);
  // File header.
  out.push_back('B');
  out.push_back('M');
  PutLE(out, kPixelOffset + imageSize, 4);
  PutLE(out, 0, 4);  // reserved
  PutLE(out, kPixelOffset, 4);
  // Information header: bottom-up rows, 1 plane, 4 bits, no compression, 2835 px/m.
  PutLE(out, 40, 4);
  PutLE(out, static_cast<std::uint32_t>(width), 4);
  PutLE(out, static_cast<std::uint32_t>(height), 4);
  PutLE(out, 1, 2);
  PutLE(out, 4, 2);
  PutLE(out, 0, 4);
  PutLE(out, imageSize, 4);
  PutLE(out, 2835, 4);
  PutLE(out, 2835, 4);
  PutLE(out, 16, 4);
  PutLE(out, 16, 4);
  // Palette entries as blue, green, red, 0; the unused ones black.
  for (int i = 0; i < 16; ++i) {
    const EdgeColor c = i < static_cast<int>(kSheetPalette.size()) ? kSheetPalette[i] : 0;
    out.push_back(static_cast<std::uint8_t>(BlueOf(c)));
    out.push_back(static_cast<std::uint8_t>(GreenOf(c)));
    out.push_back(static_cast<std::uint8_t>(RedOf(c)));
    out.push_back(0);
  }
  // Rows bottom-up, two pixels a byte with the left one high, zero padding.
  for (int y = height - 1; y >= 0; --y) {
    const std::size_t rowStart = out.size();
    for (int x = 0; x < width; x += 2) {
      std::uint8_t byte = static_cast<std::uint8_t>(PaletteIndex(sheet.Pixel(x, y)) << 4);
      if (x + 1 < width) byte |= PaletteIndex(sheet.Pixel(x + 1, y));
      out.push_back(byte);
    }
    out.resize(rowStart + stride, 0);
  }
  return out;
}

}  // namespace tessaro
