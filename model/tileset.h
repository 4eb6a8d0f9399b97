#pragma once
// The 24 tiles, the rule that draws them and the sheet they are cut from.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "edge_color.h"
#include "picture.h"

namespace tessaro {

// Colours of a tile's four sides as drawn in the sheet.
struct TileSides {
  EdgeColor top, right, bottom, left;
  friend bool operator==(const TileSides&, const TileSides&) = default;
};

// Tile n (1..24) is kTiles[n - 1]: every colouring of a square's sides with red, yellow and
// light blue, once up to rotation, in the sheet's order.
extern const std::array<TileSides, kTileCount> kTiles;

// Sheet geometry: tile n sits at (column * 79, row * 80) with column = (n-1) % 4, row = (n-1) / 4.
inline constexpr int kSheetColumns = 4;
inline constexpr int kSheetWidth = 317;
inline constexpr int kSheetHeight = 486;
inline constexpr int kSheetPitchX = 79;
inline constexpr int kSheetPitchY = 80;

constexpr int SheetColumn(int tile) { return (tile - 1) % kSheetColumns; }
constexpr int SheetRow(int tile) { return (tile - 1) / kSheetColumns; }
constexpr int SheetLeft(int tile) { return SheetColumn(tile) * kSheetPitchX; }
constexpr int SheetTop(int tile) { return SheetRow(tile) * kSheetPitchY; }

// The drawing rule: colour of pixel (x, y), 0..75 each, of a tile with the given sides.
EdgeColor TilePixel(int x, int y, const TileSides& sides);

// A 76 x 76 picture drawn by the rule.
Picture DrawTile(const TileSides& sides);

// The whole sheet, drawn by the rule: white outside the 24 squares.
Picture DrawSheet();

// Cuts tile n's picture from the sheet onto the whole of picture (76 x 76).
void CutTile(const Picture& sheet, int tile, Picture& picture);

// The sheet as the 4-bit uncompressed BMP the game carries (77,878 bytes).
// Palette: 0 yellow, 1 red, 2 light blue, 3 white, 4 line colour, 5..15 black.
std::vector<std::uint8_t> EncodeSheetBmp(const Picture& sheet);
inline constexpr std::array<EdgeColor, 5> kSheetPalette = {kYellow, kRed, kLightBlue, kWhite, kLineColor};
inline constexpr std::size_t kSheetBmpSize = 77878;

// The sheet in the form the game carries it: a 4-bit uncompressed BMP, read in place. Its
// pixels are looked up from the file's bytes whenever a tile is cut, so holding it costs no
// memory beyond the file and two small lookup tables.
class TileSheet {
 public:
  // Opens a 4-bit uncompressed BMP, rows bottom-up or top-down, each palette entry taken as
  // the EdgeColor it spells. Gives nothing for any other kind of file, a damaged one, or a
  // pixel naming a palette entry the file does not have. The bytes must outlive the sheet.
  static std::optional<TileSheet> Open(std::span<const std::uint8_t> bytes);
  // The sheet drawn by the rule, holding its own bytes.
  static TileSheet Drawn();

  TileSheet(TileSheet&&) = default;  // a moved vector keeps its buffer, so pixels_ stays valid
  TileSheet& operator=(TileSheet&&) = default;
  TileSheet(const TileSheet&) = delete;
  TileSheet& operator=(const TileSheet&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  EdgeColor Pixel(int x, int y) const;
  // Writes the rectangle with top-left (left, top) and the picture's size onto the whole
  // picture. The rectangle must lie inside the sheet.
  void CopyTo(Picture& picture, int left, int top) const;
  // The same for the rectangle's rows first .. first + rows - 1 only, onto the same rows of
  // the picture; its other rows are left as they are.
  void CopyTo(Picture& picture, int left, int top, int first, int rows) const;
  // The rectangle with top-left (left, top), width pixels wide, rows first .. first + rows - 1
  // of it only, as 32-bit screen pixels (0xFFRRGGBB, red in the third byte): its row y goes to
  // out + y * stride.
  void CopyToScreen(std::uint32_t* out, std::ptrdiff_t stride, int left, int top, int width, int first, int rows) const;

 private:
  TileSheet() = default;
  const std::uint8_t* RowBytes(int y) const;
  // Rows of the rectangle through the given tables of single pixels and pairs.
  void CopyRows(const std::array<std::uint32_t, 16>& single, const std::array<std::uint64_t, 256>& pairs,
                std::uint32_t* out, std::ptrdiff_t stride, int left, int top, int width, int first, int rows) const;

  std::vector<std::uint8_t> owned_;  // empty unless the sheet holds its own bytes
  std::span<const std::uint8_t> pixels_;
  std::size_t stride_ = 0;
  bool bottomUp_ = true;
  int width_ = 0;
  int height_ = 0;
  std::array<std::uint32_t, 16> stored_{};  // palette entry as a stored picture pixel
  std::array<std::uint64_t, 256> pairs_{};  // both pixels of a byte, the left one first in memory
  std::array<std::uint32_t, 16> screen_{};  // the same as screen pixels
  std::array<std::uint64_t, 256> screenPairs_{};
};

// Cuts tile n's picture from the carried sheet onto the whole of picture (76 x 76).
void CutTile(const TileSheet& sheet, int tile, Picture& picture);

}  // namespace tessaro
