#pragma once
// Playing with the keyboard: the playing field reached with F6, its cursor, picking a tile up,
// turning and putting it down; and what a screen reader is told of the tiles, the places of the
// field and every step. The window offers it a few operations (Tmemory's "for the keyboard
// play"); everything else of the keyboard play lives here.
//
// A screen reader follows the cursor as the accessible focus, which moves from place to place
// of the field's 40 places (window/field_accessible.h), and hears what each key did from a
// notification the field shows for it. None of it is built while no assistive technology listens.

#include <QObject>
#include <QString>

#include <array>
#include <functional>

#include "field_grid.h"
#include "play_state.h"

class QKeyEvent;
class QWidget;
class TCursor;
class TRadio;
class Tmemory;

class TKeyboardPlay : public QObject {
 public:
  explicit TKeyboardPlay(Tmemory* window);

  bool FieldHasFocus() const;
  tessaro::FieldPlace CursorPlace() const { return cursorPlace_; }
  int KeyTile() const { return keyTile_; }  // 0 for none; it lies at the cursor's place

  // A key sent to the playing field, or passing it on its way up from the strip; true if taken.
  bool Key(QKeyEvent* event);
  void FocusIn();
  void FocusOut();
  // Puts the tile in hand back as it lay when it was picked up; nothing if there is none.
  void PutBack();
  // A new game, or the window put into a state of play: no tile is in hand any more.
  void Drop();
  // Says at the cursor that the fixed tile there cannot be picked up or turned (what), and tells
  // Refused.
  void RefuseFixed(int tile, const char* what);
  // Called with the words of every refusal, for a sighted player; nothing if unset.
  std::function<void(const QString&)> Refused;
  // The fixed tiles changed: a refusal said at the cursor is stale.
  void FixedTilesChanged();
  // Brings the tiles' accessible names up to date with their turns and places.
  void NameTiles();

  // Runs a command of the menu; while the field has the focus, a listening screen reader is then
  // told what it did: what (read after the command), the cursor's place as it now is, the count.
  // what gives an empty text for a command that did nothing to say.
  void Command(const std::function<void()>& run, const std::function<QString()>& what);
  // The count label shows a new text (from the mouse, or after a step).
  void CountChanged();
  // Tells a listening screen reader, while the field has the focus, a text that changed, such
  // as the live count; the same text twice in a row is told once.
  void Tell(const QString& text);

  // --- what a screen reader is told ---
  struct TileWhere {
    enum Kind { InCell, InTray, Loose, OutsideWindow, InHand };
    Kind kind;
    tessaro::Cell cell{};  // InCell: which
  };
  // In a cell (the one the board has it in, given), on a place of the tray, anywhere else on the
  // client panel or beyond it, or in hand by keys.
  TileWhere WhereTileLies(int tile, tessaro::Cell cell) const;
  // A tile's name: which it is, its sides as it is turned now, where it lies.
  QString TileDescription(int tile, const TileWhere& where) const;
  // A place of the field: where it is, the topmost tile lying there with its sides, and while
  // the cursor is there the tile in hand and a refusal just said.
  QString PlaceName(tessaro::FieldPlace place) const;
  // The frame's colours, "Rahmen: oben Rot, rechts Gelb, unten Gelb, links Rot".
  QString FrameText() const;
  // The bar's name, "Rahmen oben: Rot"; bar 0..3 is left, right, top, bottom.
  QString BarName(int bar) const;
  // The last text told to a screen reader, empty before the first.
  const QString& Announcement() const { return announcement_; }
  QWidget* Field() const;

 private:
  void EnterField();
  void LeaveField();
  void MoveCursor(tessaro::FieldPlace place);
  void PickUpOrPutDown();
  void TurnByKey();
  int TopmostAt(tessaro::FieldPlace place) const;
  QString TileSides(int tile) const;
  // Tells a listening screen reader the text, through the field's notification.
  void Announce(const QString& text);
  // Moves the accessible focus to the cursor's place.
  void FocusPlace();

  Tmemory* w_;
  TCursor* cursor_;
  tessaro::FieldPlace cursorPlace_;  // kept while the field is left and entered again
  QWidget* stripFocus_ = nullptr;    // where the focus was in the strip before F6
  TRadio* choiceAtEntry_ = nullptr;  // the checked frame choice then
  int keyTile_ = 0;                  // the tile in hand by keys, 0 = none
  tessaro::PlayState pickedUpFrom_;  // the state of play before it was picked up
  std::array<int, tessaro::kTileCount + 1> namedAs_;  // turns and place each name was given for, -1 for none yet
  QString cursorNote_;               // said with the cursor's place until the cursor moves
  QString announcement_;
  QString countSaid_;                // the count as last told, so that only a change is told
  QString toldSaid_;                 // what Tell last told
  bool acting_ = false;              // a key or a command is under way and tells its own count
};
