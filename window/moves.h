#pragma once
// The words every input and every listener of the state of play share: the moves of play, what
// a change of the state of play tells (TPlay::Changed, play.h), and what the described handlers
// tell whoever keeps that state beyond the described game. Nothing here knows a widget.

#include <cstdint>

// A move of the player's or of the game's, whatever input made it.
enum class TMove : std::uint8_t {
  NewGame,     // the button, the menu, a frame choice, or the first game at the first show
  Raetsel,     // a Rätsel started
  Hint,        // the hint's move
  Solution,    // "Lösung zeigen"
  Drop,        // a tile laid down: released by the mouse or a finger, or put down by keys
  Turn,        // a quarter turn where the tile lies: a right press, a tap, D
  Lift,        // a tile taken in hand by keys
  TurnInHand,  // the tile in hand by keys turned
  PutBack,     // the tile in hand by keys put back where and as it was picked up
  None,        // no move of its own: undo, redo, an adopted history
};

// What changed in the state of play, told once the screen shows it and before the move is
// evaluated (the count of a drop, a turn, a hint, undo or redo) and any congratulation shown.
struct TChange {
  enum class Kind : std::uint8_t {
    Begun,    // the first game is laid out: the history's first state
    Step,     // a move made a new step of the history
    NoStep,   // a move that left the history as it was: a drop or new game that changed nothing,
              // or a tile in hand by keys lifted, turned or put back
    Undo,
    Redo,
    Adopted,  // the history of a window this one replaces was taken over
  };
  Kind kind = Kind::NoStep;
  TMove by = TMove::None;  // the move, for Begun, Step and NoStep; None for the others

  // The history or its position changed: everything but NoStep.
  bool HistoryChanged() const { return kind != Kind::NoStep; }
};

// What the described handlers ask of the keeper of the state of play and tell it (TPlay). A panel
// without one plays the described game alone.
class TPlayKeeper {
 public:
  // Whether the tile may be picked up or turned: a Rätsel's fixed tile may not.
  virtual bool MayTake(int tile) const = 0;
  // The tile's picture was turned a quarter clockwise.
  virtual void Turned(int tile) = 0;
  // A move of the described game is over (a drop, a turn, a new game laid out), before its
  // evaluation: the keeper records it and tells its listeners.
  virtual void Done(TMove move) = 0;

 protected:
  ~TPlayKeeper() = default;
};
