#pragma once
// The client panel with what this program adds to playing it, but for the menu bar: the state of
// play (history, turns, the Rätsel's fixed tiles), the keyboard play with what a screen reader is
// told and sees of the field, and touch. The program's window puts its menu bar above it; the
// window tests play it on its own.

class QWidget;
class TKeyboardPlay;
class TPlay;
class TTouchInput;
class Tmemory;

class TGamePanel {
 public:
  // Builds the panel in the parent, or as a window of its own without one.
  explicit TGamePanel(QWidget* parent);
  // What was added goes first, while the panel is whole: its filters and listeners would
  // otherwise hear the last events of the panel's components as they go. A panel without a
  // parent goes with it; one with a parent goes with that.
  ~TGamePanel();
  TGamePanel(const TGamePanel&) = delete;
  TGamePanel& operator=(const TGamePanel&) = delete;

  Tmemory* form() const { return form_; }
  TPlay* play() const { return play_; }
  TKeyboardPlay* keys() const { return keys_; }

 private:
  Tmemory* form_;
  TPlay* play_;
  TKeyboardPlay* keys_;
  TTouchInput* touch_;
  bool ownsForm_;  // built without a parent
};
