#include "contrast.h"

#include <algorithm>
#include <cmath>

namespace tessaro {

namespace {
// A channel of 0..255 made linear, as WCAG 2 defines it (its threshold 0.03928).
double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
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
