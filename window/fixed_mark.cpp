#include "fixed_mark.h"

#include <QImage>
#include <QPainter>

#include "shrunk_painting.h"

void PaintFixedMark(QPainter& painter, QSize tile) {
  // A rivet where the diagonals cross: a dark dot in a white ring, clear on every colour and
  // small enough to leave the triangles' colours readable. Drawn in the tile's own coordinates,
  // so that it grows with the device scale and stays round; drawn once per size and scale and
  // then copied, since the round edges cost more than the rest of a tile's paint.
  static QImage mark;  // the rivet and the square around it, transparent outside
  static QSize markFor;
  const qreal scale = PaintedRatio(painter);
  const qreal outer = tile.width() * 0.11, inner = tile.width() * 0.07;
  const int half = static_cast<int>(outer) + 2;
  const QPoint corner(tile.width() / 2 - half, tile.height() / 2 - half);
  if (markFor != tile || mark.devicePixelRatio() != scale) {
    mark = QImage(QSize(2 * half, 2 * half) * scale, QImage::Format_ARGB32_Premultiplied);
    mark.setDevicePixelRatio(scale);
    mark.fill(Qt::transparent);
    QPainter p(&mark);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    const QPointF centre = QPointF(tile.width() / 2.0, tile.height() / 2.0) - corner;
    p.setBrush(Qt::white);
    p.drawEllipse(centre, outer, outer);
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawEllipse(centre, inner, inner);
    markFor = tile;
  }
  painter.drawImage(corner, mark);
}
