#pragma once
// Playing by touch. Qt hands a touch the game does not take to it as the left button, so a
// finger already drags a tile as the mouse does. This adds what a finger cannot do with one
// button: a tap, a touch released within the platform's drag distance before its press-and-hold
// interval, turns the tile as a right press does. A finger's press therefore waits until it
// moves that far or is held that long, and is then the left press it was, at the point it
// touched. A touch the system cancels ends the drag as a lost capture does.

#include <QEvent>
#include <QObject>

#include <memory>

class QMouseEvent;
class QWindow;
class Tmemory;

class TTouchInput : public QObject {
 public:
  // Watches the form's client panel; the mouse passes untouched. Goes before the form does.
  explicit TTouchInput(Tmemory* form);
  ~TTouchInput() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Handles a mouse event Qt made from a touch; true when it is held back or replaced.
  bool FromTouch(QMouseEvent* event);
  void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons);
  void Forget();

  Tmemory* form_;
  QWindow* window_ = nullptr;            // the window whose touches are watched for a cancel
  std::unique_ptr<QMouseEvent> press_;   // the held-back press of a finger; null when none waits
  bool sending_ = false;                 // our own events pass
};
