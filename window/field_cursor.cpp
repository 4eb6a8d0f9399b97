#include "field_cursor.h"

#include <QPainter>
#include <QRegion>

#include <cmath>

#include "device_pixels.h"
#include "picture.h"
#include "shrunk_painting.h"

namespace {
constexpr int kSide = tessaro::kTileSize + 2 * TCursor::kRing;
}  // namespace

TCursor::TCursor(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("cursor"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  resize(kSide, kSide);
  // Only the ring is the widget: moving it repaints what lay beneath the ring, not the tile inside.
  setMask(QRegion(0, 0, kSide, kSide) - QRegion(kRing, kRing, tessaro::kTileSize, tessaro::kTileSize));
  hide();
}

void TCursor::Frame(QPoint placeTopLeft) { move(placeTopLeft - QPoint(kRing, kRing)); }

void TCursor::SetBands(const CursorBands& bands) {
  if (bands.outer == bands_.outer && bands.inner == bands_.inner && bands.innerWidth == bands_.innerWidth) return;
  bands_ = bands;
  update();
}

void TCursor::paintEvent(QPaintEvent*) {
  // Dark outside, light inside: one of them stands out on every tile colour and on the panel.
  QPainter painter(this);
  const int outerWidth = kRing - bands_.innerWidth;
  const qreal scale = PaintedRatio(painter);
  // In whole device pixels, each band as thick on every side: scaled as a whole, the bands'
  // edges would round one way on one side and the other on the next.
  if (const std::optional<QPoint> origin = scale != std::floor(scale) ? DevicePixelOrigin(painter) : std::nullopt) {
    const int side = qRound(kSide * scale), dark = qRound(outerWidth * scale);
    const QRect outer(*origin, QSize(side, side));
    painter.fillRect(outer, bands_.outer);
    painter.fillRect(outer.adjusted(dark, dark, -dark, -dark), bands_.inner);
    return;
  }
  painter.fillRect(rect(), bands_.outer);
  painter.fillRect(rect().adjusted(outerWidth, outerWidth, -outerWidth, -outerWidth), bands_.inner);
}
