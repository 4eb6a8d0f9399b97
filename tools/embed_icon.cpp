// Turns the icon PNG into a C++ table of its pixels when the program is built, so that the
// program shows its icon without running an image reader at start-up:
//   embed_icon tessaro-64.png main_icon_pixels.cpp
#include <QImage>

#include <cstdio>

#include "main_icon.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: embed_icon ICON.png OUTPUT.cpp\n");
    return 2;
  }
  const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
  if (image.isNull() || image.width() != kMainIconSize || image.height() != kMainIconSize) {
    std::fprintf(stderr, "embed_icon: %s is not a %d x %d picture\n", argv[1], kMainIconSize, kMainIconSize);
    return 1;
  }
  std::FILE* out = std::fopen(argv[2], "w");
  if (!out) {
    std::perror(argv[2]);
    return 1;
  }
  std::fprintf(out, "// Written by embed_icon from %s; do not edit.\n#include \"main_icon.h\"\n\n", argv[1]);
  std::fprintf(out, "const std::uint32_t kMainIconPixels[kMainIconSize * kMainIconSize] = {\n");
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) std::fprintf(out, "%s0x%08Xu,", x % 8 ? " " : "\n    ", row[x]);
  }
  std::fprintf(out, "\n};\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
