#include "tile_smoothing.h"

#include <cstring>

namespace {

// Per output pixel, the source pixels it covers and the length of each overlap, in units of
// 1 / out of a source pixel: output pixel i spans [i * in, (i + 1) * in) and source pixel j
// spans [j * out, (j + 1) * out); each output pixel's weights add up to in.
struct Tap {
  int source;
  int weight;
};

std::vector<std::vector<Tap>> Taps(int in, int out) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(out));
  for (int i = 0; i < out; ++i) {
    const long begin = static_cast<long>(i) * in, end = begin + in;
    for (int j = static_cast<int>(begin / out); j < in && static_cast<long>(j) * out < end; ++j) {
      const long from = std::max(begin, static_cast<long>(j) * out);
      const long to = std::min(end, static_cast<long>(j + 1) * out);
      if (to > from) taps[static_cast<std::size_t>(i)].push_back({j, static_cast<int>(to - from)});
    }
  }
  return taps;
}

}  // namespace

QImage AreaFiltered(const tessaro::Picture& picture, QSize device) {
  const int w = picture.Width(), h = picture.Height();
  QImage image(device, QImage::Format_RGBX8888);
  if (w == 0 || h == 0 || device.isEmpty()) return image;
  const auto across = Taps(w, device.width());
  const auto down = Taps(h, device.height());
  const std::uint64_t whole = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
  // Rows first, kept at full precision: three channels per pixel.
  std::vector<std::uint64_t> rows(static_cast<std::size_t>(h) * static_cast<std::size_t>(device.width()) * 3);
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = picture.Row(y);
    for (int x = 0; x < device.width(); ++x) {
      std::uint64_t sum[3] = {0, 0, 0};
      for (const Tap& t : across[static_cast<std::size_t>(x)]) {
        const std::uint32_t p = row[t.source];
        for (int c = 0; c < 3; ++c) sum[c] += static_cast<std::uint64_t>((p >> (8 * c)) & 0xFF) * t.weight;
      }
      std::uint64_t* to = &rows[(static_cast<std::size_t>(y) * static_cast<std::size_t>(device.width()) + x) * 3];
      for (int c = 0; c < 3; ++c) to[c] = sum[c];
    }
  }
  for (int y = 0; y < device.height(); ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    for (int x = 0; x < device.width(); ++x) {
      std::uint64_t sum[3] = {0, 0, 0};
      for (const Tap& t : down[static_cast<std::size_t>(y)]) {
        const std::uint64_t* from =
            &rows[(static_cast<std::size_t>(t.source) * static_cast<std::size_t>(device.width()) + x) * 3];
        for (int c = 0; c < 3; ++c) sum[c] += from[c] * static_cast<std::uint64_t>(t.weight);
      }
      std::uint32_t pixel = tessaro::Picture::kOpaque;
      for (int c = 0; c < 3; ++c) pixel |= static_cast<std::uint32_t>((sum[c] + whole / 2) / whole) << (8 * c);
      out[x] = pixel;
    }
  }
  return image;
}

const QImage& TSmoothedPicture::For(const tessaro::Picture& picture, QSize device) {
  const std::size_t count = static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height());
  if (drawn_.size() != device || from_.size() != count ||
      std::memcmp(from_.data(), picture.Data(), count * sizeof(std::uint32_t)) != 0) {
    from_.assign(picture.Data(), picture.Data() + count);
    // In the window's own format, so that drawing it is a plain copy, not a conversion per frame.
    drawn_ = AreaFiltered(picture, device).convertToFormat(QImage::Format_RGB32);
  }
  return drawn_;
}
