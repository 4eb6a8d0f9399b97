// The committed tile sheet, read back by a decoder of its own rather than by the writer, and
// the game's own reader of such files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

#include "tileset.h"

namespace tessaro {
namespace {

std::vector<std::uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t LE(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

// A header field: where it lies, its size in bytes and a value for it.
struct Field {
  const char* name;
  std::size_t at;
  int size;
  std::uint32_t value;
};

class SheetFile : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes = ReadFile(TESSARO_SHEET_BMP);
    ASSERT_EQ(bytes.size(), kSheetBmpSize);
  }
  std::vector<std::uint8_t> bytes;
};

TEST_F(SheetFile, IsByteForByteWhatTheWriterProduces) {
  EXPECT_TRUE(bytes == EncodeSheetBmp(DrawSheet())) << "regenerate with tools/make_tilesheet assets/tilesheet.bmp";
}

TEST_F(SheetFile, HeaderFields) {
  const Field fields[] = {
      {"magic", 0, 2, 0x4D42},   {"file size", 2, 4, 77878}, {"pixel offset", 10, 4, 118},
      {"info size", 14, 4, 40},  {"width", 18, 4, 317},      {"height (bottom-up)", 22, 4, 486},
      {"planes", 26, 2, 1},      {"bits", 28, 2, 4},         {"compression", 30, 4, 0},
      {"x px/m", 38, 4, 2835},   {"y px/m", 42, 4, 2835},    {"colours used", 46, 4, 16},
      {"important", 50, 4, 16},
  };
  for (const Field& f : fields) EXPECT_EQ(LE(bytes, f.at, f.size), f.value) << f.name;
  // Palette as blue, green, red, 0: yellow, red, light blue, white, line colour, then black.
  const std::uint32_t palette[16] = {0x00FFFF00, 0x00FF0000, 0x0000B5FF, 0x00FFFFFF, 0x00080000};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(LE(bytes, 54 + 4 * i, 4), palette[i]) << "palette entry " << i;
}

TEST_F(SheetFile, EveryTileCutFromItIsTheDrawingRule) {
  // Decode: 160-byte rows, bottom-up, high nibble first.
  Picture sheet(kSheetWidth, kSheetHeight);
  for (int y = 0; y < kSheetHeight; ++y) {
    const std::size_t row = 118 + static_cast<std::size_t>(kSheetHeight - 1 - y) * 160;
    for (int x = 0; x < kSheetWidth; ++x) {
      const std::uint8_t b = bytes[row + x / 2];
      const int index = x % 2 ? b & 0x0F : b >> 4;
      const std::uint32_t bgr = LE(bytes, 54 + 4 * index, 4);
      sheet.SetPixel(x, y, static_cast<EdgeColor>((bgr >> 16 & 0xFF) | (bgr & 0xFF00) | (bgr & 0xFF) << 16));
    }
  }
  for (int tile = 1; tile <= kTileCount; ++tile) {
    Picture cut(kTileSize, kTileSize);
    CutTile(sheet, tile, cut);
    EXPECT_EQ(cut, DrawTile(kTiles[tile - 1])) << "tile " << tile;
  }
}

// Every pixel of the sheet as the game opens it, against the drawing rule.
void ExpectDrawnSheet(const TileSheet& sheet) {
  const Picture drawn = DrawSheet();
  ASSERT_EQ(sheet.Width(), drawn.Width());
  ASSERT_EQ(sheet.Height(), drawn.Height());
  int wrong = 0;
  for (int y = 0; y < drawn.Height(); ++y)
    for (int x = 0; x < drawn.Width(); ++x) wrong += sheet.Pixel(x, y) != drawn.Pixel(x, y);
  EXPECT_EQ(wrong, 0);
  for (int tile = 1; tile <= kTileCount; ++tile) {
    Picture cut(kTileSize, kTileSize);
    CutTile(sheet, tile, cut);
    const Picture want = DrawTile(kTiles[tile - 1]);
    EXPECT_EQ(cut, want) << "tile " << tile;
    // As the window draws an uncut tile: straight from the sheet into screen pixels.
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(kTileSize * kTileSize));
    sheet.CopyToScreen(screen.data(), kTileSize, SheetLeft(tile), SheetTop(tile), kTileSize, 0, kTileSize);
    int wrongOnScreen = 0;
    for (int y = 0; y < kTileSize; ++y)
      for (int x = 0; x < kTileSize; ++x) {
        const EdgeColor c = want.Pixel(x, y);
        wrongOnScreen += screen[static_cast<std::size_t>(y * kTileSize + x)] !=
                         (0xFF000000u | static_cast<std::uint32_t>(RedOf(c) << 16 | GreenOf(c) << 8 | BlueOf(c)));
      }
    EXPECT_EQ(wrongOnScreen, 0) << "tile " << tile;
  }
}

TEST_F(SheetFile, OpensAsTheDrawnSheet) {
  const std::optional<TileSheet> sheet = TileSheet::Open(bytes);
  ASSERT_TRUE(sheet.has_value());
  ExpectDrawnSheet(*sheet);
}

TEST(SheetReader, DrawnHoldsItsOwnBytesWhenMoved) {
  std::optional<TileSheet> moved;
  moved.emplace(TileSheet::Drawn());
  TileSheet sheet = std::move(*moved);
  moved.reset();
  ExpectDrawnSheet(sheet);
}

// A small picture with an odd width, so that rows end in half a byte and rectangles can start
// in one.
Picture Sample() {
  Picture p(5, 3);
  const EdgeColor colours[] = {kYellow, kRed, kLightBlue, kWhite, kLineColor};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) p.SetPixel(x, y, colours[(x + 2 * y) % 5]);
  return p;
}

void Put(std::vector<std::uint8_t>& b, std::size_t at, int size, std::uint32_t value) {
  for (int i = 0; i < size; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Every rectangle of the sample, copied out of the opened file, against the same from the picture.
void ExpectSample(const std::vector<std::uint8_t>& file) {
  const std::optional<TileSheet> sheet = TileSheet::Open(file);
  ASSERT_TRUE(sheet.has_value());
  const Picture sample = Sample();
  for (int w = 1; w <= 5; ++w)
    for (int h = 1; h <= 3; ++h)
      for (int left = 0; left + w <= 5; ++left)
        for (int top = 0; top + h <= 3; ++top) {
          Picture fromFile(w, h), fromPicture(w, h);
          sheet->CopyTo(fromFile, left, top);
          fromPicture.CopyFrom(sample, left, top);
          EXPECT_EQ(fromFile, fromPicture) << w << " x " << h << " at " << left << ", " << top;
          // As screen pixels, 0xFFRRGGBB, into rows with room to spare.
          std::vector<std::uint32_t> screen(static_cast<std::size_t>(7 * h), 0);
          sheet->CopyToScreen(screen.data(), 7, left, top, w, 0, h);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < 7; ++x) {
              const EdgeColor c = fromPicture.Pixel(std::min(x, w - 1), y);
              const std::uint32_t rgb = 0xFF000000u | static_cast<std::uint32_t>(RedOf(c) << 16 | GreenOf(c) << 8 | BlueOf(c));
              EXPECT_EQ(screen[static_cast<std::size_t>(y * 7 + x)], x < w ? rgb : 0u) << w << " x " << h << " at " << left << ", " << top;
            }
          // Some of its rows only: those and no others are written.
          constexpr EdgeColor kUnwritten = 0x123456;
          for (int first = 0; first < h; ++first)
            for (int rows = 0; first + rows <= h; ++rows) {
              Picture some(w, h);
              for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) some.SetPixel(x, y, kUnwritten);
              sheet->CopyTo(some, left, top, first, rows);
              for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                  EXPECT_EQ(some.Pixel(x, y), y >= first && y < first + rows ? fromPicture.Pixel(x, y) : kUnwritten)
                      << w << " x " << h << " at " << left << ", " << top << ", rows " << first << " + " << rows;
            }
        }
}

TEST(SheetReader, ReadsBothRowOrders) {
  std::vector<std::uint8_t> b = EncodeSheetBmp(Sample());
  ExpectSample(b);
  // Top-down: negative height, rows in reading order (4 bytes each here).
  Put(b, 22, 4, static_cast<std::uint32_t>(-3));
  std::swap_ranges(b.begin() + 118, b.begin() + 122, b.begin() + 126);
  ExpectSample(b);
}

TEST(SheetReader, ReadsALongerHeaderAndLooksPastRowPadding) {
  // A 124-byte information header, as newer writers use, with the palette after it.
  std::vector<std::uint8_t> b = EncodeSheetBmp(Sample());
  b.insert(b.begin() + 54, 124 - 40, 0);
  Put(b, 14, 4, 124);
  Put(b, 10, 4, 118 + 124 - 40);
  ExpectSample(b);
  // Padding after a row's last pixel is not a pixel, whatever it holds.
  b = EncodeSheetBmp(Sample());
  Put(b, 46, 4, 5);
  b[118 + 3] = 0xFF;
  b[118 + 2] |= 0x0F;
  ExpectSample(b);
}

TEST(SheetReader, RefusesOtherAndDamagedFiles) {
  const Field damage[] = {
      {"magic", 0, 2, 0x4D43},
      {"pixel offset past the end", 10, 4, 200},
      {"pixel offset inside the palette", 10, 4, 100},
      {"short information header", 14, 4, 12},
      {"huge information header", 14, 4, 0xFFFFFFF0},
      {"zero width", 18, 4, 0},
      {"negative width", 18, 4, static_cast<std::uint32_t>(-5)},
      {"zero height", 22, 4, 0},
      {"taller than the data", 22, 4, 4},
      {"most negative height", 22, 4, 0x80000000},
      {"two planes", 26, 2, 2},
      {"8 bits a pixel", 28, 2, 8},
      {"run-length compressed", 30, 4, 2},
      {"more than 16 colours", 46, 4, 17},
      {"pixels beyond the palette used", 46, 4, 4},  // the sample uses entry 4
      {"last, lone pixel beyond it", 120, 1, 0x50},  // entry 5 (black), alone in the last byte of a row
  };
  const std::vector<std::uint8_t> good = EncodeSheetBmp(Sample());
  for (const Field& f : damage) {
    std::vector<std::uint8_t> b = good;
    Put(b, f.at, f.size, f.value);
    if (f.at == 120) Put(b, 46, 4, 5);  // the five drawing colours only
    EXPECT_FALSE(TileSheet::Open(b).has_value()) << f.name;
  }
  for (std::size_t size : {std::size_t{0}, std::size_t{2}, std::size_t{53}, good.size() - 1})
    EXPECT_FALSE(TileSheet::Open(std::span(good.data(), size)).has_value()) << "cut to " << size << " bytes";
}

}  // namespace
}  // namespace tessaro
