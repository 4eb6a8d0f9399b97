#include "contrast.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace tessaro {
namespace {

struct Pair {
  EdgeColor a, b;
  double ratio;     // as WCAG's own examples and the usual contrast checkers give it
  double tolerance;
};

TEST(Contrast, RatiosMatchTheKnownWcagFigures) {
  const std::array<Pair, 9> cases = {{
      {Rgb(0, 0, 0), Rgb(255, 255, 255), 21.0, 1e-9},
      {Rgb(255, 255, 255), Rgb(255, 255, 255), 1.0, 1e-9},
      {Rgb(0x76, 0x76, 0x76), Rgb(255, 255, 255), 4.54, 0.005},  // the lightest grey that passes on white
      {Rgb(0x77, 0x77, 0x77), Rgb(255, 255, 255), 4.48, 0.005},  // and the darkest that fails
      {Rgb(0x59, 0x59, 0x59), Rgb(255, 255, 255), 7.00, 0.005},
      {Rgb(255, 0, 0), Rgb(255, 255, 255), 3.998, 0.0005},
      {Rgb(0, 0, 255), Rgb(255, 255, 255), 8.59, 0.005},
      {Rgb(0, 255, 0), Rgb(0, 0, 0), 15.3, 0.005},
      {Rgb(0x80, 0x80, 0x80), Rgb(255, 255, 255), 3.95, 0.005},
  }};
  for (const Pair& p : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << p.a << " on " << p.b);
    EXPECT_NEAR(ContrastRatio(p.a, p.b), p.ratio, p.tolerance);
    EXPECT_DOUBLE_EQ(ContrastRatio(p.a, p.b), ContrastRatio(p.b, p.a));
  }
}

TEST(Contrast, LuminanceWeighsTheChannelsAsWcagDoes) {
  EXPECT_DOUBLE_EQ(RelativeLuminance(Rgb(0, 0, 0)), 0.0);
  EXPECT_NEAR(RelativeLuminance(Rgb(255, 255, 255)), 1.0, 1e-12);
  EXPECT_NEAR(RelativeLuminance(Rgb(255, 0, 0)), 0.2126, 1e-12);
  EXPECT_NEAR(RelativeLuminance(Rgb(0, 255, 0)), 0.7152, 1e-12);
  EXPECT_NEAR(RelativeLuminance(Rgb(0, 0, 255)), 0.0722, 1e-12);
  // The byte order of the game's colours: red lowest.
  EXPECT_NEAR(RelativeLuminance(kRed), 0.2126, 1e-12);
  EXPECT_NEAR(RelativeLuminance(kYellow), 0.9278, 1e-12);
  // Below WCAG's threshold a channel is linear (10 / 255 / 12.92), above it the power curve.
  EXPECT_NEAR(RelativeLuminance(Rgb(10, 10, 10)), 10 / 255.0 / 12.92, 1e-12);
  EXPECT_NEAR(RelativeLuminance(Rgb(128, 128, 128)), 0.2158605, 1e-6);
  // Every grey as WCAG's formula gives it, rising with its value.
  double last = -1;
  for (int v = 0; v <= 255; ++v) {
    const double c = v / 255.0;
    const double l = RelativeLuminance(Rgb(v, v, v));
    EXPECT_NEAR(l, c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4), 1e-14) << v;
    EXPECT_GT(l, last) << v;
    last = l;
  }
}

TEST(Contrast, LightOnDarkComparesLuminance) {
  EXPECT_TRUE(LightOnDark(Rgb(230, 230, 230), Rgb(30, 30, 30)));
  EXPECT_FALSE(LightOnDark(Rgb(0, 0, 0), Rgb(255, 255, 255)));
  // Yellow is lighter than a mid grey though its red and green are no higher than white's.
  EXPECT_TRUE(LightOnDark(kYellow, Rgb(200, 200, 200)));
  EXPECT_FALSE(LightOnDark(Rgb(90, 90, 90), Rgb(90, 90, 90)));
}

}  // namespace
}  // namespace tessaro
