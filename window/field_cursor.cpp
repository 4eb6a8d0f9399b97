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

void TCursor::paintEvent(QPaintEvent*) {
  // Black outside, white inside: it stands out on every tile colour and on the white panel.
  QPainter painter(this);
  const qreal scale = PaintedRatio(painter);
  // In whole device pixels, each band as thick on every side: scaled as a whole, the bands'
  // edges would round one way on one side and the other on the next.
  if (const std::optional<QPoint> origin = scale != std::floor(scale) ? DevicePixelOrigin(painter) : std::nullopt) {
    const int side = qRound(kSide * scale), black = qRound((kRing - 1) * scale);
    const QRect outer(*origin, QSize(side, side));
    painter.fillRect(outer, Qt::black);
    painter.fillRect(outer.adjusted(black, black, -black, -black), Qt::white);
    return;
  }
  painter.fillRect(rect(), Qt::black);
  painter.fillRect(rect().adjusted(kRing - 1, kRing - 1, 1 - kRing, 1 - kRing), Qt::white);
}
