#pragma once
// The keyboard cursor: a frame around one place of the playing field, drawn above the tiles and
// the frame bars, and shown only while the field has the keyboard focus.

#include <QWidget>

class TCursor : public QWidget {
 public:
  static constexpr int kRing = 4;  // how far the frame reaches out beyond the 76 x 76 place

  explicit TCursor(QWidget* parent);
  // Frames the place whose top-left is at the given point of the parent.
  void Frame(QPoint placeTopLeft);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
