#pragma once
// Playing with the keyboard: the playing field reached with F6, its cursor, picking a tile up,
// turning and putting it down, each a move of the state of play (play.h); and what a screen
// reader is told of the tiles, the places of the field and every step, as the field's voice
// (field_accessible.h). The tiles' names follow every change of the state of play, and the count
// changed by the mouse is said as the count label shows it.
//
// A screen reader follows the cursor as the accessible focus, which moves from place to place
// of the field's 40 places (window/field_accessible.h), and hears what each key did from a
// notification the field shows for it. None of it is built while no assistive technology listens.

#include <QObject>
#include <QString>

#include <array>
#include <functional>

#include "board.h"
#include "field_accessible.h"
#include "field_grid.h"
#include "moves.h"

class QKeyEvent;
class QWidget;
class TCursor;
class TPlay;
class TRadio;
class Tmemory;

class TKeyboardPlay : public QObject, public TFieldVoice {
  Q_OBJECT

 public:
  // Plays the form's field by keys, moving its tiles through the play; goes before the form does.
  TKeyboardPlay(Tmemory* form, TPlay* play);
  ~TKeyboardPlay() override;

  bool FieldHasFocus() const;
  tessaro::FieldPlace CursorPlace() const override { return cursorPlace_; }

  // Runs a command of the menu; while the field has the focus, a listening screen reader is then
  // told what it did: what (read after the command), the cursor's place as it now is, the count.
  // what gives an empty text for a command that did nothing to say.
  void Command(const std::function<void()>& run, const std::function<QString()>& what);
  // Tells a listening screen reader, while the field has the focus, a text that changed, such
  // as the live count; the same text twice in a row is told once.
  void Tell(const QString& text);

  // --- what a screen reader is told (field_accessible.h) ---
  QString PlaceName(tessaro::FieldPlace place) const override;
  QString FrameText() const override;
  QString BarName(int bar) const override;
  const QString& Announcement() const override { return announcement_; }
  QPoint PlaceTopLeft(tessaro::FieldPlace place) const override;

 signals:
  // The words of every refusal of a Rätsel's fixed tile, for a sighted player.
  void Refused(const QString& why);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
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

  // A key sent to the playing field, or passing it on its way up from the strip; true if taken.
  bool Key(QKeyEvent* event);
  void FocusIn();
  void FocusOut();
  void EnterField();
  void LeaveField();
  void MoveCursor(tessaro::FieldPlace place);
  void PickUpOrPutDown();
  void TurnByKey();
  // Says at the cursor that the fixed tile there cannot be picked up or turned (why, the sentence
  // before translation, %1 the tile), and tells Refused.
  void RefuseFixed(int tile, const char* why);
  // The topmost tile whose area holds the point, but for the one given.
  int TopmostTileAt(QPoint p, int except) const;
  int TopmostAt(tessaro::FieldPlace place) const;
  QString TileSides(int tile) const;
  // After every change of the state of play: the tiles' names, and a refusal said at the cursor
  // that a new game or new fixed tiles make stale.
  void Follow(TChange change);
  // Brings the tiles' accessible names up to date with their turns and places.
  void NameTiles();
  // The count label shows a count (from the mouse, or after a step).
  void CountShown();
  // Tells a listening screen reader the text, through the field's notification.
  void Announce(const QString& text);
  // Moves the accessible focus to the cursor's place.
  void FocusPlace();

  Tmemory* w_;
  TPlay* play_;
  TCursor* cursor_;
  tessaro::FieldPlace cursorPlace_;  // kept while the field is left and entered again
  QWidget* stripFocus_ = nullptr;    // where the focus was in the strip before F6
  TRadio* choiceAtEntry_ = nullptr;  // the checked frame choice then
  std::array<int, tessaro::kTileCount + 1> namedAs_;  // turns and place each name was given for, -1 for none yet
  QString cursorNote_;               // said with the cursor's place until the cursor moves
  std::uint32_t fixedNoted_ = 0;     // the fixed tiles when the note was last kept
  QString announcement_;
  QString countSaid_;                // the count as last told, so that only a change is told
  QString toldSaid_;                 // what Tell last told
  bool acting_ = false;              // a key or a command is under way and tells its own count
};
