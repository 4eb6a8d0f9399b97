#pragma once
// Painting below one device pixel per logical pixel, where the window is scaled down to fit a
// small screen.
//
// Qt 6.4's painter never scales by less than 1 (QPainterPrivate::effectiveDevicePixelRatio),
// while the backing store and the clip it sets are scaled by the true ratio: every widget would
// be drawn at full size into a smaller window and cut by a clip meant for its smaller self.
// While installed, this filter lets each widget paint the part of it Qt repaints at full size
// into an image of its own and puts that, filtered down by area, where it lies in the window's
// device pixels: each device pixel the mean of the widget's pixels it covers, the same whether
// the widget is painted whole or in parts.
// Widgets polished while it is installed draw their background into that image as well.

#include <QObject>
#include <QRect>

class QPainter;

// Device pixels per logical pixel of what the painter draws on. While a widget paints into its
// full-size image that is 1, though the widget, and the painter's device(), report the window's
// ratio below 1: whatever draws itself at the device's scale asks here, so that it is drawn at
// full size and scaled down once.
qreal PaintedRatio(const QPainter& painter);

// A widget that can draw itself straight into its device pixels below scale 1, giving the
// pixels the filter would make of its full-size painting but without painting and filtering
// each time: a tile from its kept filtered picture, a panel from its colour. `place` is where
// the whole widget lies, in device pixels; the painter draws in device pixels, clipped to what
// is being repainted. Returns false to be painted at full size and filtered after all.
class TShrinksItself {
 public:
  virtual bool PaintShrunk(QPainter& painter, QRect place) = 0;

 protected:
  ~TShrinksItself() = default;
};

class TShrunkPainting : public QObject {
 public:
  // Installs itself on the application; it acts only on windows whose ratio is below 1.
  TShrunkPainting();
  ~TShrunkPainting() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool painting_ = false;  // a widget is painting into its own image
};
