#pragma once
// The client panel with what this program adds to playing it, but for the menu bar: the state of
// play (history, turns, the Rätsel's fixed tiles), the keyboard play with what a screen reader is
// told and sees of the field, and touch. The program's window puts its menu bar above it; the
// window tests play it on its own.

class QWidget;
class TKeyboardPlay;
class TPlay;
class Tmemory;

struct TGamePanel {
  Tmemory* form;        // owns the others, which go with it
  TPlay* play;
  TKeyboardPlay* keys;
};

// Builds the panel, a window of its own without a parent.
TGamePanel MakeGamePanel(QWidget* parent);
