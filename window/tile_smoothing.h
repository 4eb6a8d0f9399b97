#pragma once
// A tile's picture for a device scale that is not a whole number. Drawn pixel for pixel at 125 %,
// each picture pixel would become one or two device pixels, and outlines and diagonals would
// change weight along their length. Here each device pixel instead takes the colours of the
// picture pixels it covers in proportion to the area it covers of each: the picture drawn at a
// whole multiple in solid blocks and filtered down by area. The weights are whole numbers, so
// the result is exactly as symmetric as the picture.

#include <QImage>
#include <QSize>

#include <vector>

#include "picture.h"

// The picture filtered by area to the given device size.
QImage AreaFiltered(const tessaro::Picture& picture, QSize device);

// Keeps the last filtered drawing of one tile's picture, made anew when the picture or the
// device size changes.
class TSmoothedPicture {
 public:
  const QImage& For(const tessaro::Picture& picture, QSize device);

 private:
  QImage drawn_;
  std::vector<std::uint32_t> from_;  // the picture's pixels it was drawn from
};
