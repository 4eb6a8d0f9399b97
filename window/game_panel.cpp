#include "game_panel.h"

#include "field_accessible.h"
#include "keyboard_play.h"
#include "play.h"
#include "touch_input.h"
#include "utessaro.h"

TGamePanel MakeGamePanel(QWidget* parent) {
  InstallFieldAccessibility();  // before the field exists
  TGamePanel panel;
  panel.form = new Tmemory(parent);
  panel.play = new TPlay(panel.form);
  // The keys see the field's events before the form's routing, and a finger's before both.
  panel.keys = new TKeyboardPlay(panel.form, panel.play);
  new TTouchInput(panel.form);  // a finger's tap turns a tile
  return panel;
}
