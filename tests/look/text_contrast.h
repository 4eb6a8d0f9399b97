#pragma once
// What the look tests read off a picture: a pixel as the model's colour, and how strongly drawn
// text stands out from what lies beneath it.

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <map>

#include "contrast.h"
#include "edge_color.h"

inline tessaro::EdgeColor Edge(QRgb c) { return tessaro::Rgb(qRed(c), qGreen(c), qBlue(c)); }
inline tessaro::EdgeColor Edge(const QColor& c) { return tessaro::Rgb(c.red(), c.green(), c.blue()); }

// The contrast of the text's strongest pixel to the background, the colour most of the area has.
inline double TextContrast(const QImage& image, QRect area) {
  std::map<QRgb, int> count;
  area &= image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++count[image.pixel(x, y) | 0xFF000000u];
  QRgb background = 0;
  int most = 0;
  for (auto [colour, n] : count)
    if (n > most) {
      most = n;
      background = colour;
    }
  double strongest = 1;
  for (auto [colour, n] : count) strongest = std::max(strongest, tessaro::ContrastRatio(Edge(colour), Edge(background)));
  return strongest;
}
