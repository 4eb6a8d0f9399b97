// The committed tile sheet, read back by a decoder of its own rather than by the writer.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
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
  struct Field {
    const char* name;
    std::size_t at;
    int size;
    std::uint32_t value;
  };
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

}  // namespace
}  // namespace tessaro
