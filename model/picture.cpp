#include "picture.h"

#include <cassert>
#include <cstring>
#include <utility>

namespace tessaro {

Picture::Picture(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, Stored(kWhite)) {
  assert(width >= 0 && height >= 0);
}

Picture::Picture(int width, int height, Unfilled)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {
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

namespace {

// Four pixels in one vector register (a GCC and Clang extension): a pixel at a time, the
// turn runs several times slower than copying the same bytes.
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));

// Turns the 4 x 4 block whose lowest old row starts at in (old rows going up by w pixels)
// into four new rows of four pixels starting at out, stride pixels apart: new row j is
// old column j, read from the bottom up.
void TurnBlock(const std::uint32_t* in, int w, std::uint32_t* out, int stride) {
  Pixels4 a0, a1, a2, a3;
  std::memcpy(&a0, in, sizeof a0);
  std::memcpy(&a1, in - w, sizeof a1);
  std::memcpy(&a2, in - 2 * w, sizeof a2);
  std::memcpy(&a3, in - 3 * w, sizeof a3);
  const Pixels4 low01 = __builtin_shufflevector(a0, a1, 0, 4, 1, 5);
  const Pixels4 high01 = __builtin_shufflevector(a0, a1, 2, 6, 3, 7);
  const Pixels4 low23 = __builtin_shufflevector(a2, a3, 0, 4, 1, 5);
  const Pixels4 high23 = __builtin_shufflevector(a2, a3, 2, 6, 3, 7);
  const Pixels4 r0 = __builtin_shufflevector(low01, low23, 0, 1, 4, 5);
  const Pixels4 r1 = __builtin_shufflevector(low01, low23, 2, 3, 6, 7);
  const Pixels4 r2 = __builtin_shufflevector(high01, high23, 0, 1, 4, 5);
  const Pixels4 r3 = __builtin_shufflevector(high01, high23, 2, 3, 6, 7);
  std::memcpy(out, &r0, sizeof r0);
  std::memcpy(out + stride, &r1, sizeof r1);
  std::memcpy(out + 2 * stride, &r2, sizeof r2);
  std::memcpy(out + 3 * stride, &r3, sizeof r3);
}

}  // namespace

void Rotate90(Picture& picture) {
  const int w = picture.Width();
  const int h = picture.Height();
  // Every pixel of the temporary is written below, so it is not filled first.
  Picture turned(h, w, Picture::Unfilled{});
  // New row y is old column y read from the bottom row up; whole 4 x 4 blocks first, then
  // what is left of the four rows, then the last rows that make no group of four.
  int y = 0;
  for (; y + 4 <= w; y += 4) {
    std::uint32_t* out = turned.Row(y);
    // Stepped by hand: computed from the picture afresh, the row address costs a reload
    // and a multiplication for every block.
    const std::uint32_t* in = picture.Row(h - 1) + y;
    int x = 0;
    for (; x + 4 <= h; x += 4, in -= 4 * static_cast<std::ptrdiff_t>(w)) TurnBlock(in, w, out + x, h);
    for (int j = 0; j < 4; ++j)
      for (int k = x; k < h; ++k) out[j * h + k] = picture.Row(h - 1 - k)[y + j];
  }
  for (; y < w; ++y) {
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
