#pragma once
// Painting below one device pixel per logical pixel, where the window is scaled down to fit a
// small screen.
//
// Qt 6.4's painter never scales by less than 1 (QPainterPrivate::effectiveDevicePixelRatio),
// while the backing store and the clip it sets are scaled by the true ratio: every widget would
// be drawn at full size into a smaller window and cut by a clip meant for its smaller self.
// While installed, this filter lets each widget paint at full size into an image of its own and
// puts that image, filtered down by area, where the widget lies in the window's device pixels.
// Widgets polished while it is installed draw their background into that image as well.

#include <QObject>

class QPainter;

// Device pixels per logical pixel of what the painter draws on. While a widget paints into its
// full-size image that is 1, though the widget, and the painter's device(), report the window's
// ratio below 1: whatever draws itself at the device's scale asks here, so that it is drawn at
// full size and scaled down once.
qreal PaintedRatio(const QPainter& painter);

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
