#pragma once
// The playing field as a screen reader sees it: "Spielfeld", described by its frame, with its
// widgets (the tiles, the count, the bars, the strip) and, after them, the 40 places of the
// keyboard's cursor grid as list items, which take the accessible focus as the cursor moves,
// and one notification that says what the last key did. The bars are named by their colour.
// The interfaces are made only when an assistive technology (or a test) asks for them.

#include "field_grid.h"

class QWidget;

// Installs, once, the factory that gives the field and its bars these interfaces.
void InstallFieldAccessibility();

// Moves the accessible focus to the place, as a screen reader follows it.
void FocusPlaceInField(QWidget* field, tessaro::FieldPlace place);
// Shows the field's notification, which says the keyboard play's last announcement.
void AnnounceInField(QWidget* field);
