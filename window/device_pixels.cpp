/*
 * Maps the widget's top-left through the painter's device transform, rounds it to a whole device
 * pixel, and hands the painter back for device-pixel drawing.
 */
#include "device_pixels.h"

#include <QPainter>
#include <QTransform>

std::optional<QPoint> DevicePixelOrigin(QPainter& painter) {
  const QTransform toDevice = painter.deviceTransform();
  // Under rotation, shear or projection the painter is left as it is.
  if (toDevice.type() > QTransform::TxScale) return std::nullopt;
  const QPointF origin = toDevice.map(QPointF(0, 0));
  painter.setWorldTransform(toDevice.inverted());
  return QPoint(qRound(origin.x()), qRound(origin.y()));
}
