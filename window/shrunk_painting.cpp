#include "shrunk_painting.h"

#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <QtWidgets/private/qwidget_p.h>

namespace {

// Set on a widget whose background this filter draws: Qt would draw it unscaled, outside the
// widget's place and over its neighbours.
constexpr char kFillsBackground[] = "tessaroShrunkBackground";

}  // namespace

qreal PaintedRatio(const QPainter& painter) {
  // The engine draws on the device the widget is redirected to; device() names the widget.
  const QPaintEngine* engine = painter.paintEngine();
  if (engine && engine->paintDevice()) return engine->paintDevice()->devicePixelRatioF();
  return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

TShrunkPainting::TShrunkPainting() { qApp->installEventFilter(this); }

TShrunkPainting::~TShrunkPainting() { qApp->removeEventFilter(this); }

bool TShrunkPainting::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (event->type() == QEvent::Polish) {
    if ((widget->isWindow() || widget->autoFillBackground()) && !widget->testAttribute(Qt::WA_OpaquePaintEvent) &&
        !widget->testAttribute(Qt::WA_NoSystemBackground)) {
      widget->setProperty(kFillsBackground, true);
      widget->setAttribute(Qt::WA_OpaquePaintEvent);
    }
    return false;
  }
  if (event->type() != QEvent::Paint || painting_) return false;

  QWidgetPrivate* d = QWidgetPrivate::get(widget);
  QPoint redirection;
  QPaintDevice* device = d->redirected(&redirection);
  if (!device || device->devicePixelRatio() >= 1 || widget->size().isEmpty()) return false;
  // A painter already open on the device (a grab, a graphics effect) leaves no room for ours.
  if (device->paintEngine() && device->paintEngine()->isActive()) return false;

  QImage full(widget->size(), QImage::Format_ARGB32_Premultiplied);
  if (widget->property(kFillsBackground).toBool())
    full.fill(widget->palette().color(widget->backgroundRole()));
  else
    full.fill(Qt::transparent);
  d->setRedirected(&full, QPoint());
  painting_ = true;
  QPaintEvent whole(widget->rect());
  QCoreApplication::sendEvent(widget, &whole);
  painting_ = false;
  d->setRedirected(device, redirection);

  // Where the widget lies in the window, in device pixels; neighbours round to the same edges.
  const qreal ratio = device->devicePixelRatio();
  const QPointF at = -QPointF(redirection);
  const QPoint topLeft = (at * ratio).toPoint();
  const QPoint end = ((at + QPointF(widget->width(), widget->height())) * ratio).toPoint();
  if (end.x() <= topLeft.x() || end.y() <= topLeft.y()) return true;
  const QImage shrunk = full.scaled(end.x() - topLeft.x(), end.y() - topLeft.y(), Qt::IgnoreAspectRatio,
                                    Qt::SmoothTransformation);
  QPainter painter(device);  // the device's clip is the region being painted, in device pixels
  painter.drawImage(topLeft, shrunk);
  return true;
}
