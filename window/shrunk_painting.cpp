#include "shrunk_painting.h"

#include <QApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <QtWidgets/private/qwidget_p.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Set on a widget whose background this filter draws: Qt would draw it unscaled, outside the
// widget's place and over its neighbours.
constexpr char kFillsBackground[] = "tessaroShrunkBackground";

// How `in` logical pixels lie over `out` device pixels, for the device pixels [first, last):
// device pixel i spans [i * in, (i + 1) * in) and logical pixel j spans [j * out, (j + 1) * out),
// so that each device pixel takes the logical pixels it covers by the length it covers of each,
// its weights adding up to in. The same for every part of the widget that is painted, so that a
// part painted alone gives exactly the pixels the whole would.
struct Taps {
  int from = 0;                  // the first logical pixel any of them takes
  int to = 0;                    // one past the last
  std::vector<int> start;        // per device pixel, its first entry in the two below, and one more
  std::vector<int> source;       // logical pixel, counted from `from`
  std::vector<std::uint32_t> weight;
};

Taps Spread(int in, int out, int first, int last) {
  Taps t;
  const auto begin = [&](int i) { return static_cast<long long>(i) * in; };
  t.from = static_cast<int>(begin(first) / out);
  t.to = static_cast<int>((begin(last) + out - 1) / out);
  for (int i = first; i < last; ++i) {
    t.start.push_back(static_cast<int>(t.source.size()));
    const long long b = begin(i), e = b + in;
    for (int j = static_cast<int>(b / out); j < in && static_cast<long long>(j) * out < e; ++j) {
      const long long overlap =
          std::min(e, static_cast<long long>(j + 1) * out) - std::max(b, static_cast<long long>(j) * out);
      if (overlap <= 0) continue;
      t.source.push_back(j - t.from);
      t.weight.push_back(static_cast<std::uint32_t>(overlap));
    }
  }
  t.start.push_back(static_cast<int>(t.source.size()));
  return t;
}

// The device pixels of `across` and `down` from the logical pixels in `part`, premultiplied
// ARGB both, each channel the area-weighted mean.
QImage Filtered(const QImage& part, const Taps& across, const Taps& down, int logicalWidth, int logicalHeight) {
  const int width = static_cast<int>(across.start.size()) - 1;
  const int height = static_cast<int>(down.start.size()) - 1;
  const int rows = part.height();
  // Across first, each channel summed with its weights: at most 255 times the widget's width.
  std::vector<std::uint32_t> sums(static_cast<std::size_t>(rows) * static_cast<std::size_t>(width) * 4);
  for (int y = 0; y < rows; ++y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(part.constScanLine(y));
    std::uint32_t* to = &sums[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4];
    for (int x = 0; x < width; ++x, to += 4) {
      std::uint32_t a = 0, r = 0, g = 0, b = 0;
      for (int k = across.start[static_cast<std::size_t>(x)]; k < across.start[static_cast<std::size_t>(x) + 1]; ++k) {
        const std::uint32_t p = line[across.source[static_cast<std::size_t>(k)]];
        const std::uint32_t w = across.weight[static_cast<std::size_t>(k)];
        a += (p >> 24) * w;
        r += ((p >> 16) & 0xFF) * w;
        g += ((p >> 8) & 0xFF) * w;
        b += (p & 0xFF) * w;
      }
      to[0] = a, to[1] = r, to[2] = g, to[3] = b;
    }
  }
  QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
  const std::uint64_t whole = static_cast<std::uint64_t>(logicalWidth) * static_cast<std::uint64_t>(logicalHeight);
  std::vector<std::uint64_t> column(static_cast<std::size_t>(width) * 4);
  for (int y = 0; y < height; ++y) {
    std::fill(column.begin(), column.end(), 0);
    for (int k = down.start[static_cast<std::size_t>(y)]; k < down.start[static_cast<std::size_t>(y) + 1]; ++k) {
      const std::uint32_t* from = &sums[static_cast<std::size_t>(down.source[static_cast<std::size_t>(k)]) *
                                        static_cast<std::size_t>(width) * 4];
      const std::uint64_t w = down.weight[static_cast<std::size_t>(k)];
      for (std::size_t c = 0; c < column.size(); ++c) column[c] += from[c] * w;
    }
    auto* line = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const std::uint64_t* s = &column[static_cast<std::size_t>(x) * 4];
      const auto mean = [&](int c) { return static_cast<std::uint32_t>((s[c] + whole / 2) / whole); };
      line[x] = mean(0) << 24 | mean(1) << 16 | mean(2) << 8 | mean(3);
    }
  }
  return out;
}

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
  QPaintEngine* engine = device->paintEngine();
  if (engine && engine->isActive()) return false;

  // Where the widget lies in the window, in device pixels; neighbours round to the same edges,
  // as Qt rounds the edges of the region it paints.
  const qreal ratio = device->devicePixelRatio();
  const QPointF at = -QPointF(redirection);
  const QPoint topLeft = (at * ratio).toPoint();
  const QPoint end = ((at + QPointF(widget->width(), widget->height())) * ratio).toPoint();
  QRect wanted(topLeft, end - QPoint(1, 1));
  if (wanted.isEmpty()) return true;
  if (auto* self = dynamic_cast<TShrinksItself*>(widget)) {
    QPainter painter(device);
    if (self->PaintShrunk(painter, wanted)) return true;
  }
  // Only the device pixels Qt paints now (its clip, in device pixels), and only the part of the
  // widget they show: a tile moving across the panel repaints a strip of it, not all of it.
  if (engine && !engine->systemClip().isEmpty()) wanted &= engine->systemClip().boundingRect();
  if (wanted.isEmpty()) return true;
  wanted.translate(-topLeft);
  const Taps across = Spread(widget->width(), end.x() - topLeft.x(), wanted.left(), wanted.right() + 1);
  const Taps down = Spread(widget->height(), end.y() - topLeft.y(), wanted.top(), wanted.bottom() + 1);
  const QRect part(across.from, down.from, across.to - across.from, down.to - down.from);

  QImage full(part.size(), QImage::Format_ARGB32_Premultiplied);
  if (widget->property(kFillsBackground).toBool())
    full.fill(widget->palette().color(widget->backgroundRole()));
  else
    full.fill(Qt::transparent);
  d->setRedirected(&full, part.topLeft());
  painting_ = true;
  QPaintEvent partEvent(part);
  QCoreApplication::sendEvent(widget, &partEvent);
  painting_ = false;
  d->setRedirected(device, redirection);

  const QImage shrunk = Filtered(full, across, down, widget->width(), widget->height());
  QPainter painter(device);  // the device's clip is the region being painted, in device pixels
  painter.drawImage(topLeft + wanted.topLeft(), shrunk);
  return true;
}
