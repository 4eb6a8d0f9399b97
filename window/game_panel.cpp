#include "game_panel.h"

#include "field_accessible.h"
#include "keyboard_play.h"
#include "play.h"
#include "touch_input.h"
#include "utessaro.h"

TGamePanel::TGamePanel(QWidget* parent) : ownsForm_(parent == nullptr) {
  InstallFieldAccessibility();  // before the field exists
  form_ = new Tmemory(parent);
  play_ = new TPlay(form_);
  // The keys see the field's events before the form's routing, and a finger's before both.
  keys_ = new TKeyboardPlay(form_, play_);
  touch_ = new TTouchInput(form_);  // a finger's tap turns a tile
}

TGamePanel::~TGamePanel() {
  delete touch_;
  delete keys_;
  delete play_;
  if (ownsForm_) delete form_;
}
