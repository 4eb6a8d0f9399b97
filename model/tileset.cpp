/*
 * Draws the tiles from the kTiles side table into pictures and a sheet, writes a sheet as a 4-bit
 * palette BMP, and reads such a BMP back as a TileSheet without unpacking it. TileSheet::Open
 * checks the header and every pixel, keeps a span into the caller's bytes, and builds per-nibble
 * and per-byte colour tables so Pixel and the row copies only look values up. Because pixels_
 * points into those bytes, they must outlive the sheet; Drawn encodes DrawSheet, reopens it and
 * moves the buffer into owned_, so that sheet carries its own bytes.
 */
#include "tileset.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <iterator>

namespace tessaro {

namespace {
// One-letter names keep each row of the kTiles table to four tiles.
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

// The two diagonals split the square into four triangles, one per side; the border and diagonals
// take kLineColor. The bottom-right corner is tested first, so it stays white although it is on
// the border. With a last index of 9, pixel (5,2) has y < x and 5+2 < 9, so it lies in the top
// triangle.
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

// Copies the tile's square from its sheet position; the picture must already be tile-sized,
// because CopyFrom fills it at its own size.
void CutTile(const Picture& sheet, int tile, Picture& picture) {
  assert(tile >= 1 && tile <= kTileCount);
  assert(picture.Width() == kTileSize && picture.Height() == kTileSize);
  picture.CopyFrom(sheet, SheetLeft(tile), SheetTop(tile));
}

namespace {

// The 4-bit BMP layout the sheet is written in and read back from.
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPaletteSize = 16;

// Bytes a row of pixels takes, padded to whole 32-bit words.
constexpr std::uint64_t RowStride(std::uint64_t width) { return (width * 4 + 31) / 32 * 4; }

// Lowest byte first, as BMP stores its header fields.
void PutLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Every colour drawn must be in kSheetPalette; its position there becomes the 4-bit pixel value.
std::uint8_t PaletteIndex(EdgeColor color) {
  const auto* it = std::find(kSheetPalette.begin(), kSheetPalette.end(), color);
  assert(it != kSheetPalette.end());
  return static_cast<std::uint8_t>(std::distance(kSheetPalette.begin(), it));
}

}  // namespace

std::vector<std::uint8_t> EncodeSheetBmp(const Picture& sheet) {
  // The pixels start right after the headers and the 16 four-byte palette entries: 14 + 40 + 64 =
  // 118.
  constexpr std::uint32_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize + kPaletteSize * 4;
  const int width = sheet.Width();
  const int height = sheet.Height();
  const auto stride = static_cast<std::uint32_t>(RowStride(static_cast<std::uint64_t>(width)));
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
  PutLE(out, kInfoHeaderSize, 4);
  PutLE(out, static_cast<std::uint32_t>(width), 4);
  // A positive height marks the rows as stored bottom-up, which the pixel loop below follows.
  PutLE(out, static_cast<std::uint32_t>(height), 4);
  PutLE(out, 1, 2);
  PutLE(out, 4, 2);
  PutLE(out, 0, 4);
  PutLE(out, imageSize, 4);
  PutLE(out, 2835, 4);
  PutLE(out, 2835, 4);
  PutLE(out, kPaletteSize, 4);
  PutLE(out, kPaletteSize, 4);
  // Palette entries as blue, green, red, 0; the unused ones black.
  for (int i = 0; i < static_cast<int>(kPaletteSize); ++i) {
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
      // The left pixel goes in the high nibble; for an odd width the last byte's low nibble stays
      // zero.
      std::uint8_t byte = static_cast<std::uint8_t>(PaletteIndex(sheet.Pixel(x, y)) << 4);
      if (x + 1 < width) byte |= PaletteIndex(sheet.Pixel(x + 1, y));
      out.push_back(byte);
    }
    // Pads the row with zeros up to the stride that the header's image size counts on.
    out.resize(rowStart + stride, 0);
  }
  return out;
}

// Any header or pixel it cannot use makes it return nullopt rather than a partial sheet. Fields
// are read at their BMP offsets: 10 pixel offset, 14 header size, 18 width, 22 height, 26 planes,
// 28 bits per pixel, 30 compression and 46 colours used.
std::optional<TileSheet> TileSheet::Open(std::span<const std::uint8_t> bytes) {
  constexpr std::int64_t kMaxSide = 1 << 14;
  if (bytes.size() < kFileHeaderSize + kInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  const auto le = [&bytes](std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | bytes[at + static_cast<std::size_t>(i)];
    return v;
  };
  const std::uint64_t pixelOffset = le(10, 4);
  const std::uint64_t infoSize = le(14, 4);
  const std::int64_t width = static_cast<std::int32_t>(le(18, 4));
  // A negative stored height means top-down rows; the magnitude is taken in 64 bits, so even the
  // most negative 32-bit value negates and is then refused by the kMaxSide check.
  const std::int64_t storedHeight = static_cast<std::int32_t>(le(22, 4));
  if (infoSize < kInfoHeaderSize || le(26, 2) != 1 || le(28, 2) != 4 || le(30, 4) != 0) return std::nullopt;
  const std::int64_t height = storedHeight < 0 ? -storedHeight : storedHeight;
  if (width <= 0 || width > kMaxSide || height == 0 || height > kMaxSide) return std::nullopt;
  // A colour count of 0 stands for all 16 entries.
  const std::uint32_t colours = le(46, 4) == 0 ? kPaletteSize : le(46, 4);
  if (colours > kPaletteSize) return std::nullopt;
  const std::uint64_t paletteAt = kFileHeaderSize + infoSize;
  const std::uint64_t stride = RowStride(static_cast<std::uint64_t>(width));
  const std::uint64_t pixelBytes = stride * static_cast<std::uint64_t>(height);
  // The palette must end before the pixels begin, and every row, padding included, must lie inside
  // the buffer.
  if (paletteAt + 4 * colours > pixelOffset || pixelOffset + pixelBytes > bytes.size()) return std::nullopt;

  TileSheet sheet;
  sheet.pixels_ = bytes.subspan(static_cast<std::size_t>(pixelOffset), static_cast<std::size_t>(pixelBytes));
  sheet.stride_ = static_cast<std::size_t>(stride);
  sheet.bottomUp_ = storedHeight > 0;
  sheet.width_ = static_cast<int>(width);
  sheet.height_ = static_cast<int>(height);
  for (std::uint32_t i = 0; i < colours; ++i) {
    const std::size_t at = static_cast<std::size_t>(paletteAt) + 4 * i;
    // Entries are blue, green, red, 0.
    sheet.stored_[i] = Picture::Stored(bytes[at + 2] | bytes[at + 1] << 8 | bytes[at] << 16);
    sheet.screen_[i] = Picture::kOpaque | bytes[at + 2] << 16 | bytes[at + 1] << 8 | bytes[at];
  }
  static_assert(std::endian::native == std::endian::little, "a pair is copied as one 64-bit word, left pixel first");
  for (std::uint32_t b = 0; b < 256; ++b) {
    // Entry b holds the high-nibble (left) pixel in the low 32 bits, so one little-endian 8-byte
    // copy writes both pixels left first.
    sheet.pairs_[b] = sheet.stored_[b >> 4] | static_cast<std::uint64_t>(sheet.stored_[b & 0x0F]) << 32;
    sheet.screenPairs_[b] = sheet.screen_[b >> 4] | static_cast<std::uint64_t>(sheet.screen_[b & 0x0F]) << 32;
  }
  // Every pixel must name an entry the file has, that is be below the number of colours; the
  // padding after each row is not looked at. With all sixteen entries every 4-bit pixel does.
  // Eight bytes at a time: a nibble n of a byte gets 0x80 - colours added, which sets the byte's
  // top bit exactly when n >= colours and never carries into the next byte.
  constexpr std::uint64_t kEachByte = 0x0101010101010101u;
  // With 5 colours each byte adds 0x7B: nibble 4 gives 0x7F and nibble 5 gives 0x80. Because
  // colours is at least 1, the largest sum is 15 + 0x7F = 0x8E, which stays inside its byte.
  const std::uint64_t add = (0x80 - colours) * kEachByte;
  const std::size_t wholeBytes = static_cast<std::size_t>(width / 2);
  std::uint64_t bad = 0;
  for (std::size_t row = 0; colours < kPaletteSize && row < static_cast<std::size_t>(height); ++row) {
    const std::uint8_t* in = sheet.pixels_.data() + row * sheet.stride_;
    std::size_t i = 0;
    for (; i + 8 <= wholeBytes; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, in + i, sizeof word);
      bad |= (((word >> 4) & (0x0F * kEachByte)) + add) | ((word & (0x0F * kEachByte)) + add);
    }
    for (; i < wholeBytes; ++i) bad |= ((in[i] >> 4) + (0x80u - colours)) | ((in[i] & 0x0Fu) + (0x80u - colours));
    // For an odd width the last byte holds one pixel in its high nibble; its low nibble is padding
    // and is not checked.
    if (width % 2) bad |= (in[wholeBytes] >> 4) + (0x80u - colours);
  }
  if (bad & 0x80 * kEachByte) return std::nullopt;
  return sheet;
}

// Open must accept what EncodeSheetBmp writes. The vector's buffer moves into owned_ unchanged, so
// pixels_ still points at live bytes.
TileSheet TileSheet::Drawn() {
  std::vector<std::uint8_t> bytes = EncodeSheetBmp(DrawSheet());
  std::optional<TileSheet> sheet = Open(bytes);
  assert(sheet);
  sheet->owned_ = std::move(bytes);
  return std::move(*sheet);
}

// y counts from the top; in a bottom-up file with height 10, row 0 is stored as row 9.
const std::uint8_t* TileSheet::RowBytes(int y) const {
  const int stored = bottomUp_ ? height_ - 1 - y : y;
  return pixels_.data() + static_cast<std::size_t>(stored) * stride_;
}

// An even x is the high nibble. Masking off kOpaque turns the stored value back into an EdgeColor.
EdgeColor TileSheet::Pixel(int x, int y) const {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_);
  const std::uint8_t b = RowBytes(y)[x / 2];
  return static_cast<EdgeColor>(stored_[x % 2 ? b & 0x0F : b >> 4] & ~Picture::kOpaque);
}

void TileSheet::CopyTo(Picture& picture, int left, int top) const { CopyTo(picture, left, top, 0, picture.Height()); }

// Fills rows first to first + rows of the picture from the sheet rectangle at (left, top), using
// the picture's width as the row stride.
void TileSheet::CopyTo(Picture& picture, int left, int top, int first, int rows) const {
  assert(top + picture.Height() <= height_ && first + rows <= picture.Height());
  CopyRows(stored_, pairs_, picture.Row(0), picture.Width(), left, top, picture.Width(), first, rows);
}

void TileSheet::CopyToScreen(std::uint32_t* out, std::ptrdiff_t stride, int left, int top, int width, int first,
                             int rows) const {
  CopyRows(screen_, screenPairs_, out, stride, left, top, width, first, rows);
}

// Handles an odd left with one low nibble, then 16 pixels per 8 bytes, then single bytes, and
// finally a lone high nibble. With left 3 and width 20: pixel 3 comes from byte 1's low nibble,
// pixels 4 to 19 from bytes 2 to 9, pixels 20 and 21 from byte 10, and pixel 22 from byte 11's
// high nibble.
void TileSheet::CopyRows(const std::array<std::uint32_t, 16>& single, const std::array<std::uint64_t, 256>& pairs,
                         std::uint32_t* out, std::ptrdiff_t stride, int left, int top, int width, int first,
                         int rows) const {
  assert(left >= 0 && top >= 0 && left + width <= width_ && first >= 0 && rows >= 0 && top + first + rows <= height_);
  for (int y = first; y < first + rows; ++y) {
    const std::uint8_t* in = RowBytes(top + y) + left / 2;
    std::uint32_t* row = out + y * stride;
    int x = 0;
    if (left % 2 && width > 0) {  // the rectangle starts in the low half of a byte
      row[x++] = single[*in++ & 0x0F];
    }
    // Eight bytes of the sheet read at once, each giving two pixels from the pair table.
    for (; x + 16 <= width; x += 16, in += 8) {
      std::uint64_t eight;
      std::memcpy(&eight, in, sizeof eight);
      const auto put = [&](int k) { std::memcpy(row + x + 2 * k, &pairs[(eight >> (8 * k)) & 0xFF], sizeof pairs[0]); };
      put(0), put(1), put(2), put(3), put(4), put(5), put(6), put(7);  // written out: the compiler keeps a loop
    }
    for (; x + 2 <= width; x += 2, ++in) std::memcpy(row + x, &pairs[*in], sizeof pairs[0]);
    if (x < width) row[x] = single[*in >> 4];
  }
}

// The same as the Picture overload, but reads straight from the packed sheet through CopyTo.
void CutTile(const TileSheet& sheet, int tile, Picture& picture) {
  assert(tile >= 1 && tile <= kTileCount);
  assert(picture.Width() == kTileSize && picture.Height() == kTileSize);
  sheet.CopyTo(picture, SheetLeft(tile), SheetTop(tile));
}

}  // namespace tessaro
