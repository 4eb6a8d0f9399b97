#pragma once
#include <cstdint>

namespace tessaro {

// A side colour as a 32-bit RGB value, red in the lowest byte, green next, blue third.
// 0 means "no side": the slot belongs to an empty cell.
using EdgeColor = std::int32_t;

inline constexpr EdgeColor kNoEdge = 0;
inline constexpr EdgeColor kRed = 0x0000FF;
inline constexpr EdgeColor kYellow = 0x00FFFF;
inline constexpr EdgeColor kLightBlue = 0xFFB500;
inline constexpr EdgeColor kWhite = 0xFFFFFF;
inline constexpr EdgeColor kLineColor = 0x000008;  // outline and diagonals, near-black

// Red, green and blue channels of a colour, 0..255 each.
constexpr int RedOf(EdgeColor c) { return c & 0xFF; }
constexpr int GreenOf(EdgeColor c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(EdgeColor c) { return (c >> 16) & 0xFF; }

}  // namespace tessaro
