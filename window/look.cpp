#include "look.h"

#include <QGuiApplication>

#include "contrast.h"

using tessaro::Rgb;

namespace {

QColor Grey(int v) { return QColor(v, v, v); }

QPalette DarkPalette() {
  // Backgrounds between the panel's grey and the buttons', texts light enough to keep 4.5 : 1 on
  // every one of them, greyed-out texts too, and the buttons a little lighter than the window,
  // as in the light palette.
  QPalette p;
  const QColor text = Grey(230), greyedOut = Grey(168);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool off = group == QPalette::Disabled;
    p.setColor(group, QPalette::Window, Grey(43));
    p.setColor(group, QPalette::WindowText, off ? greyedOut : text);
    p.setColor(group, QPalette::Base, off ? Grey(43) : Grey(30));
    p.setColor(group, QPalette::AlternateBase, Grey(38));
    p.setColor(group, QPalette::Text, off ? greyedOut : text);
    // A greyed-out button is as flat as the window, so that its text keeps its contrast.
    p.setColor(group, QPalette::Button, off ? Grey(43) : Grey(53));
    p.setColor(group, QPalette::ButtonText, off ? greyedOut : text);
    p.setColor(group, QPalette::BrightText, Qt::white);
    p.setColor(group, QPalette::Light, Grey(90));
    p.setColor(group, QPalette::Midlight, Grey(71));
    p.setColor(group, QPalette::Mid, Grey(42));
    p.setColor(group, QPalette::Dark, Grey(26));
    p.setColor(group, QPalette::Shadow, Grey(10));
    p.setColor(group, QPalette::Highlight, off ? Grey(80) : QColor(0x2D, 0x5F, 0xA8));
    p.setColor(group, QPalette::HighlightedText, off ? Grey(200) : QColor(Qt::white));
    p.setColor(group, QPalette::Link, QColor(0x7D, 0xB7, 0xFF));
    p.setColor(group, QPalette::LinkVisited, QColor(0xC8, 0xA0, 0xFF));
    p.setColor(group, QPalette::ToolTipBase, Grey(43));
    p.setColor(group, QPalette::ToolTipText, text);
    p.setColor(group, QPalette::PlaceholderText, greyedOut);
  }
  return p;
}

}  // namespace

LookColours ColoursOf(Look look) {
  if (look == Look::Light) return {tessaro::kWhite, Rgb(240, 240, 240), std::nullopt, {Qt::black, Qt::white, 1}};
  // The panel dark enough that the red of the tiles and bars stands out from it at least as far as
  // from white (4.17 : 1 against 4.00 : 1); yellow and light blue stand out far more than on white.
  // The strip a step lighter, as white and 240 grey are a step apart. The cursor's light band is
  // two pixels wide, since its dark band hardly shows on the dark panel.
  return {Rgb(30, 30, 30), Rgb(43, 43, 43), Grey(230), {Qt::black, Qt::white, 2}};
}

std::optional<QPalette> PaletteOf(Look look) {
  if (look == Look::Light) return std::nullopt;
  return DarkPalette();
}

void ApplyPalette(Look look) {
  // A palette with no role set, resolved against the desktop's, is the desktop's own palette with
  // nothing marked as set by the program: as if no palette had been set at all.
  const std::optional<QPalette> palette = PaletteOf(look);
  QGuiApplication::setPalette(palette ? *palette : QPalette());
}
