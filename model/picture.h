#pragma once
// A raster picture of 32-bit pixels, the only record of a tile's art and orientation.

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "board.h"
#include "edge_color.h"

namespace tessaro {

inline constexpr int kTileSize = 76;  // a tile picture is 76 x 76 pixels

// Pixels are stored top row first, rows packed with no gap. Each 32-bit pixel holds the
// EdgeColor in its low three bytes and 0xFF in its top byte, which in memory is R, G, B, 0xFF:
// a view can show the buffer as opaque RGBX without copying it, while Pixel() returns the
// EdgeColor exactly.
class Picture {
 public:
  static constexpr std::uint32_t kOpaque = 0xFF000000u;
  // A colour as a pixel is stored.
  static constexpr std::uint32_t Stored(EdgeColor color) { return kOpaque | static_cast<std::uint32_t>(color); }

  Picture() = default;
  // A white picture of the given size.
  Picture(int width, int height);
  // A picture of the given size whose pixels are all still to be written, so that one about
  // to be overwritten whole is not filled first.
  struct Unfilled {};
  Picture(int width, int height, Unfilled);

  int Width() const { return width_; }
  int Height() const { return height_; }

  EdgeColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, EdgeColor color);

  // Direct access to row y (0 = top): Width() stored pixels.
  std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_; }
  const std::uint32_t* Row(int y) const { return pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_; }
  const std::uint32_t* Data() const { return pixels_.data(); }
  int BytesPerLine() const { return width_ * 4; }

  // Copies the source rectangle with top-left (left, top) and this picture's size onto the
  // whole of this picture, pixel for pixel. The rectangle must lie inside the source.
  void CopyFrom(const Picture& source, int left, int top);

  // Takes over another picture's size and pixels; stays the same object.
  void TakeOver(Picture&& other);

  friend bool operator==(const Picture&, const Picture&) = default;

 private:
  // Leaves a new pixel unset unless it is given a value, so that a picture about to be
  // overwritten whole is not filled first.
  template <class T>
  struct NoFillAllocator : std::allocator<T> {
    NoFillAllocator() = default;
    template <class U>
    NoFillAllocator(const NoFillAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) { ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...); }
  };

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t, NoFillAllocator<std::uint32_t>> pixels_;
};

// Turns the picture a quarter turn clockwise in place: pixel (x, y) goes to (H-1-y, x) and
// width and height swap. One pass over the new rows through row memory, four rows at a time.
void Rotate90(Picture& picture);

// The four sample points, each 5 pixels in from its edge, at position 37 along it.
struct SamplePoint {
  Edge edge;
  int x;
  int y;
};
inline constexpr SamplePoint kSamplePoints[4] = {
    {Edge::Left, 5, 37}, {Edge::Right, 70, 37}, {Edge::Top, 37, 5}, {Edge::Bottom, 37, 70}};

// Reads the picture's four edge colours into cell (column, row) of the board.
void SampleEdges(const Picture& picture, BoardState& board, int column, int row);

}  // namespace tessaro
