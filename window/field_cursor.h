#pragma once
// The keyboard cursor: a frame around one place of the playing field, drawn above the tiles and
// the frame bars, and shown only while the field has the keyboard focus.

#include <QWidget>

#include "look.h"

class TCursor : public QWidget {
 public:
  static constexpr int kRing = 4;  // how far the frame reaches out beyond the 76 x 76 place

  explicit TCursor(QWidget* parent);
  // Frames the place whose top-left is at the given point of the parent.
  void Frame(QPoint placeTopLeft);
  // The frame's two bands: the light look's until another look gives its own.
  void SetBands(const CursorBands& bands);
  const CursorBands& Bands() const { return bands_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CursorBands bands_ = ColoursOf(Look::Light).cursor;
};
