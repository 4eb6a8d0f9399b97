#include "screen_fit.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace screenfit {

double FittingFactor(QSizeF natural, QMargins frame, QSize area, double ceiling, double unit) {
  const double roomX = area.width() - frame.left() - frame.right();
  const double roomY = area.height() - frame.top() - frame.bottom();
  if (natural.isEmpty() || roomX <= 0 || roomY <= 0) return 0;
  double f = std::min({ceiling, roomX / natural.width(), roomY / natural.height()});
  // Qt rounds a scaled size to whole pixels: step down until the rounded size fits, with the
  // pixels spare that a position needs.
  const auto fits = [&](double g) {
    const double ratio = unit * g;
    const double spare = ratio > 1 && std::abs(ratio - std::round(ratio)) > 1e-9 ? std::ceil(ratio) - 1 : 0;
    return std::ceil(natural.width() * g - 1e-9) + spare <= roomX &&
           std::ceil(natural.height() * g - 1e-9) + spare <= roomY;
  };
  while (f > 0 && !fits(f)) f -= 1.0 / 1024;
  return std::max(f, 0.0);
}

QPoint Centred(QSize window, QRect area) {
  return {std::max(area.left(), area.left() + (area.width() - window.width()) / 2),
          std::max(area.top(), area.top() + (area.height() - window.height()) / 2)};
}

QPoint PlaceInside(QSize window, QMargins frame, QRect area) {
  // As before: the window's own area centred, its top no higher than the work area's.
  const QPoint centred = Centred(window, area);
  int left = centred.x();
  int top = centred.y();
  // Then the whole frame inside; where it cannot fit, its top-left edge stays in view.
  const int outerRight = left + window.width() + frame.right();
  const int outerBottom = top + window.height() + frame.bottom();
  if (outerRight > area.right() + 1) left -= outerRight - (area.right() + 1);
  if (outerBottom > area.bottom() + 1) top -= outerBottom - (area.bottom() + 1);
  left = std::max(left, area.left() + frame.left());
  top = std::max(top, area.top() + frame.top());
  return {left, top};
}

int Reaching(int wanted, int low, int high, int near, int spread, const std::function<int(int)>& toDevice) {
  std::optional<int> best;
  int bestDistance = 0;
  for (int logical = near - spread; logical <= near + spread; ++logical) {
    const int device = toDevice(logical);
    if (device < low || device > high) continue;
    if (!best || std::abs(device - wanted) < bestDistance) {
      best = logical;
      bestDistance = std::abs(device - wanted);
    }
  }
  if (best) return *best;
  for (int logical = near - spread; logical <= near + spread; ++logical)
    if (toDevice(logical) >= low) return logical;
  return near + spread;
}

QMargins FrameOf(const QWidget& window) {
  const QRect outer = window.frameGeometry();
  const QRect inner = window.geometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

}  // namespace screenfit
