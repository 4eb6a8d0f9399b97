/*
 * Holds back each left press Qt makes from a finger on the client panel, then decides from what
 * follows whether it was a tap, a drag or a hold. A move past the drag distance replays the kept
 * press where it began and lets the move through. A release before the hold interval becomes a
 * right press and release; a later one passes behind the replayed left press. Replayed events pass
 * this filter by `sending_`, and a touch cancel on the window drops the kept press and ends any
 * drag.
 */
#include "touch_input.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QStyleHints>
#include <QWindow>

#include "utessaro.h"

namespace {

bool IsTouch(const QMouseEvent& event) {
  const QPointingDevice* device = event.pointingDevice();
  return device && device->type() == QInputDevice::DeviceType::TouchScreen;
}

}  // namespace

TTouchInput::TTouchInput(Tmemory* form) : QObject(form), form_(form) {
  // Installed after the form's and the keyboard play's filters, so it sees the panel's events
  // first: a finger's press held back reaches neither.
  form_->P8->installEventFilter(this);
}

TTouchInput::~TTouchInput() = default;

bool TTouchInput::eventFilter(QObject* watched, QEvent* event) {
  // The window's events are only watched, never held back.
  if (watched == window_) {
    if (event->type() == QEvent::TouchCancel) {
      Forget();
      if (form_->Selected != 0) form_->EndDrag();
    }
    return false;
  }
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      return !sending_ && IsTouch(*mouse) && FromTouch(mouse);
    }
    default: return false;
  }
}

bool TTouchInput::FromTouch(QMouseEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (event->button() != Qt::LeftButton) return false;
      // The filter goes on the window at the first finger press that finds a window handle, and
      // only once.
      if (!window_ && form_->window()->windowHandle()) {
        window_ = form_->window()->windowHandle();
        window_->installEventFilter(this);
      }
      // Kept as a plain left press even when Qt made a double click, so the form always sees a
      // press.
      press_ = std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                                             event->globalPosition(), Qt::LeftButton, Qt::LeftButton,
                                             event->modifiers(), event->pointingDevice());
      press_->setTimestamp(event->timestamp());
      return true;
    case QEvent::MouseMove:
      if (!press_) return false;
      // With a drag distance of 10, a press at (100, 100) and a move to (104, 105) differ by 9 and
      // are swallowed; a move to (106, 105) replays the press first.
      if ((event->position() - press_->position()).manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
        return true;  // still a tap
      Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);  // a drag from where it began
      Forget();
      return false;
    case QEvent::MouseButtonRelease: {
      if (!press_) return false;
      // A tap's own left release is swallowed; after a hold it passes, so the form sees a left
      // press and release.
      const bool tap = event->timestamp() - press_->timestamp() <
                       static_cast<quint64>(QGuiApplication::styleHints()->mousePressAndHoldInterval());
      if (tap) {
        Send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
        Send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
      } else {
        Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);  // held: pressed and let go
      }
      Forget();
      return tap;
    }
    default: return false;
  }
}

void TTouchInput::Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent event(type, press_->position(), press_->scenePosition(), press_->globalPosition(), button, buttons,
                    press_->modifiers(), press_->pointingDevice());
  event.setTimestamp(press_->timestamp());
  // `sendEvent` delivers at once, so the flag lets through only this event's own pass through the
  // filter.
  sending_ = true;
  QCoreApplication::sendEvent(form_->P8, &event);
  sending_ = false;
}

void TTouchInput::Forget() { press_.reset(); }
