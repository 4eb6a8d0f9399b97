#pragma once
// How far apart two colours are to the eye, by WCAG 2's relative luminance and contrast ratio.

#include "edge_color.h"

namespace tessaro {

// Text of normal size must stand at least this far from what lies beneath it (WCAG 2, level AA);
// a graphical object that must be seen, such as a focus frame, at least kGraphicContrast.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kGraphicContrast = 3.0;

// The relative luminance of an sRGB colour, 0 for black to 1 for white.
double RelativeLuminance(EdgeColor colour);

// (L1 + 0.05) / (L2 + 0.05) of the lighter L1 and the darker L2: 1 for equal colours, 21 for
// black and white; the order of the two does not matter.
double ContrastRatio(EdgeColor a, EdgeColor b);

// The colour as an EdgeColor, red in the lowest byte; each channel 0..255.
constexpr EdgeColor Rgb(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }

// A text colour lighter than its background: the palette of a dark look.
bool LightOnDark(EdgeColor text, EdgeColor background);

}  // namespace tessaro
