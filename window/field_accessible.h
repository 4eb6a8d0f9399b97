#pragma once
// The playing field as a screen reader sees it: "Spielfeld", described by its frame, with its
// widgets (the tiles, the count, the bars, the strip) and, after them, the 40 places of the
// keyboard's cursor grid as list items, which take the accessible focus as the cursor moves,
// and one notification that says what the last key did. The bars are named by their colour.
// The interfaces are made only when an assistive technology (or a test) asks for them.
//
// What they say comes from the field's voice (the keyboard play), an object beside the client
// panel named kFieldVoiceName; until there is one, the field and its places say nothing of their own.

#include <QPoint>
#include <QString>

#include "field_grid.h"

class QWidget;

// What the field says of itself.
inline constexpr const char* kFieldVoiceName = "fieldVoice";
class TFieldVoice {
 public:
  // The last text told, empty before the first.
  virtual const QString& Announcement() const = 0;
  // A place of the field: where it is, the topmost tile lying there with its sides, and while
  // the cursor is there the tile in hand and a refusal just said.
  virtual QString PlaceName(tessaro::FieldPlace place) const = 0;
  virtual tessaro::FieldPlace CursorPlace() const = 0;
  // Top-left of a place, in client-panel pixels.
  virtual QPoint PlaceTopLeft(tessaro::FieldPlace place) const = 0;
  // The frame's colours, "Rahmen: oben Rot, rechts Gelb, unten Gelb, links Rot".
  virtual QString FrameText() const = 0;
  // The bar's name, "Rahmen oben: Rot"; bar 0..3 is left, right, top, bottom.
  virtual QString BarName(int bar) const = 0;

 protected:
  ~TFieldVoice() = default;
};

// Installs, once, the factory that gives the field and its bars these interfaces; before the
// field exists, since a listening screen reader may ask for its view at once.
void InstallFieldAccessibility();

// Moves the accessible focus to the place, as a screen reader follows it.
void FocusPlaceInField(QWidget* field, tessaro::FieldPlace place);
// Shows the field's notification, which says the keyboard play's last announcement.
void AnnounceInField(QWidget* field);
