#include "contrast.h"

#include <algorithm>
#include <array>

namespace tessaro {

namespace {

// y with y^5 = a, for a in (0, 1], by Newton's steps down from 1.
constexpr double FifthRoot(double a) {
  double y = 1;
  for (int i = 0; i < 64; ++i) y -= (y * y * y * y * y - a) / (5 * y * y * y * y);
  return y;
}

// Each channel value 0..255 made linear, as WCAG 2 defines it (its threshold 0.03928):
// ((c + 0.055) / 1.055)^2.4 is b^2 times the fifth root of b^2. Worked out while compiling, since
// the first call of std::pow in a process costs a tenth of a millisecond, which start-up would pay.
constexpr std::array<double, 256> kLinear = [] {
  std::array<double, 256> table{};
  for (int v = 0; v < 256; ++v) {
    const double c = v / 255.0;
    const double b = (c + 0.055) / 1.055;
    table[static_cast<std::size_t>(v)] = c <= 0.03928 ? c / 12.92 : b * b * FifthRoot(b * b);
  }
  return table;
}();

double Linear(int channel) { return kLinear[static_cast<std::size_t>(channel)]; }

}  // namespace

double RelativeLuminance(EdgeColor colour) {
  return 0.2126 * Linear(RedOf(colour)) + 0.7152 * Linear(GreenOf(colour)) + 0.0722 * Linear(BlueOf(colour));
}

double ContrastRatio(EdgeColor a, EdgeColor b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool LightOnDark(EdgeColor text, EdgeColor background) { return RelativeLuminance(text) > RelativeLuminance(background); }

}  // namespace tessaro
