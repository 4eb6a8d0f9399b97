#pragma once
// The program's icon MAINICON as unpremultiplied ARGB pixels, rows top first, taken from
// assets/tessaro-64.png by tools/embed_icon when the program is built.

#include <cstdint>

inline constexpr int kMainIconSize = 64;
extern const std::uint32_t kMainIconPixels[kMainIconSize * kMainIconSize];
