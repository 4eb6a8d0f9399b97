#include "picture.h"

#include <cassert>
#include <cstring>
#include <utility>

namespace tessaro {

namespace {
constexpr std::uint32_t Stored(EdgeColor color) { return Picture::kOpaque | static_cast<std::uint32_t>(color); }
}  // namespace

Picture::Picture(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, Stored(kWhite)) {
  assert(width >= 0 && height >= 0);
}

EdgeColor Picture::Pixel(int x, int y) const {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_);
  return static_cast<EdgeColor>(Row(y)[x] & ~kOpaque);
}

void Picture::SetPixel(int x, int y, EdgeColor color) {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_);
  assert((static_cast<std::uint32_t>(color) & kOpaque) == 0);
  Row(y)[x] = Stored(color);
}

void Picture::CopyFrom(const Picture& source, int left, int top) {
  assert(left >= 0 && top >= 0 && left + width_ <= source.width_ && top + height_ <= source.height_);
  for (int y = 0; y < height_; ++y)
    std::memcpy(Row(y), source.Row(top + y) + left, static_cast<std::size_t>(width_) * 4);
}

void Picture::TakeOver(Picture&& other) {
  width_ = other.width_;
  height_ = other.height_;
  pixels_.swap(other.pixels_);
}

void Rotate90(Picture& picture) {
  const int w = picture.Width();
  const int h = picture.Height();
  Picture turned(h, w);
  // New row y is old column y read from the bottom row up.
  for (int y = 0; y < w; ++y) {
    std::uint32_t* out = turned.Row(y);
    const std::uint32_t* in = picture.Row(h - 1) + y;
    for (int x = 0; x < h; ++x, in -= w) out[x] = *in;
  }
  picture.TakeOver(std::move(turned));
}

void SampleEdges(const Picture& picture, BoardState& board, int column, int row) {
  EdgeColor side[4];
  for (const SamplePoint& p : kSamplePoints) side[static_cast<int>(p.edge)] = picture.Pixel(p.x, p.y);
  board.SetCellEdges(column, row, side[static_cast<int>(Edge::Left)], side[static_cast<int>(Edge::Right)],
                     side[static_cast<int>(Edge::Top)], side[static_cast<int>(Edge::Bottom)]);
}

}  // namespace tessaro
