#pragma once
// The game's two looks. Light is the game as it has always looked: the client panel white, the
// bottom strip light grey, and everything else in the desktop's own palette, untouched. Dark
// gives the window, its menus and dialogs a dark palette and the client panel and the strip dark
// counterparts. In both the tiles, the frame bars and a fixed tile's mark keep their pixels.

#include <QColor>
#include <QPalette>

#include <optional>

#include "edge_color.h"

enum class Look { Light, Dark };

// The keyboard cursor's frame: two bands round the framed place, the outer one dark and the inner
// one light, together TCursor::kRing pixels wide. Whatever lies beneath the frame, one band of at
// least two pixels stands out from it (the light look's single light pixel stands out from the
// tiles' outline, which is only one pixel wide).
struct CursorBands {
  QColor outer;
  QColor inner;
  int innerWidth;  // pixels at scale 1; the outer band takes the rest of the ring
};

// The colours the game draws itself in a look.
struct LookColours {
  tessaro::EdgeColor panel;  // the client panel P8, and the surround of the panel in full screen
  tessaro::EdgeColor strip;  // the bottom strip P7
  // The text of the count L1 and of the task L2. None: the palette's window text, as ever.
  std::optional<QColor> panelText;
  CursorBands cursor;
};

LookColours ColoursOf(Look look);

// The palette of the window, its menus and dialogs; none for the light look, which keeps the
// desktop's own.
std::optional<QPalette> PaletteOf(Look look);

// Gives the application the look's palette: the dark palette, or back to the desktop's own, as
// if none had ever been set. Every widget and dialog is told at once and repaints.
void ApplyPalette(Look look);
