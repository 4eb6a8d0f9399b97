#pragma once
// The state of play beyond the described game, and the moves every input makes.
//
// TPlay keeps what this program adds to the panel's own state: the history of play and its
// application to the screen, each tile's turns, how the tiles overlap, the Rätsel being played
// with its fixed tiles, and the tile a player holds by keys. The mouse and touch move tiles
// through the described handlers, which tell it their moves; the keyboard play, the hint, the
// solution, the Rätsel, undo and redo and the zoom move them through its moves. After every move
// it says what changed through one signal, Changed, which the tiles' names, the menu's entries,
// the corner's texts, the live count and the title listen to.

#include <QObject>
#include <QPoint>

#include <array>
#include <cstdint>
#include <optional>

#include "board.h"
#include "history.h"
#include "moves.h"
#include "play_state.h"
#include "raetsel_code.h"

class TRadio;
class Tmemory;

namespace tessaro {
class Solver;
struct HintMove;
struct Raetsel;
struct SolutionPlan;
}  // namespace tessaro

class TPlay : public QObject, public TPlayKeeper {
  Q_OBJECT

 public:
  // Keeps the form's state of play from now on; the form tells it its moves. It must go before
  // the form does.
  explicit TPlay(Tmemory* form);
  ~TPlay() override;

  // --- the state of play ---
  // Empty until the first game is laid out.
  const std::optional<tessaro::PlayHistory>& History() const { return history_; }
  bool CanUndo() const { return history_ && history_->CanUndo(); }
  bool CanRedo() const { return history_ && history_->CanRedo(); }
  // The mouse holds a tile: every step is finished only when it is put down.
  bool InDrag() const;
  // Clockwise quarter turns of the tile's picture since it was last cut from the sheet.
  int Turns(int tile) const { return turns_.at(static_cast<std::size_t>(tile)); }
  bool IsFixed(int tile) const { return tile >= 1 && tile <= tessaro::kTileCount && ((fixed_ >> (tile - 1)) & 1) != 0; }
  std::uint32_t FixedTiles() const { return fixed_; }  // bit n - 1 for tile n
  // The Rätsel being played; number 0 outside one.
  const tessaro::RaetselCode& RaetselPlayed() const { return raetsel_; }
  // The tile in hand by keys, 0 for none.
  int KeyTile() const { return keyTile_; }
  // The state of play as the window shows it.
  tessaro::PlayState CaptureState() const;
  // The frame choice the bars' colours check.
  TRadio* CheckedFrameChoice() const;

  // --- moves ---
  // By keys: the tile taken off the board and in hand, brought to the front, at a point; carried
  // to a point; put down where it is, into the cell if one is given, as a drop is (one step,
  // evaluated); turned a quarter in hand. Lift only when no tile is in hand by keys.
  void Lift(int tile, QPoint at);
  void Carry(QPoint at);
  void LayDown(std::optional<tessaro::Cell> cell);
  void TurnInHand();
  // Puts the tile in hand by keys back as it lay when it was picked up; nothing if there is none.
  void PutBack();
  // Turns the tile where it lies, as a right press on it does.
  void TurnWhereItLies(int tile);
  // Puts every tile, the frame and the board as the state has them; does not evaluate.
  void ApplyState(const tessaro::PlayState& state);
  // Starts a Rätsel as one step, as a new game in its frame does (the frame choice checked
  // quietly), with its fixed tiles turned in their cells and their sides the solver's. A fixed
  // tile refuses to be picked up or turned until a new game ends the Rätsel.
  void StartRaetsel(const tessaro::Raetsel& raetsel, const tessaro::Solver& solver);
  // Put back the state before the last step, or after the next one, and evaluate it as a move
  // does. Nothing happens while the mouse holds a tile or when there is no such step; a tile in
  // hand by keys goes back first.
  void Undo();
  void Redo();
  // Takes over the history of a window this one replaces, before it is first shown: shows its
  // current step and its count, starts no game and evaluates nothing anew.
  void Adopt(const tessaro::PlayHistory& history);
  // Carries out a hint as the player would make it: the tile turned as it says and put into its
  // cell, or taken back to its tray place, drawn above the others. One step, then evaluated.
  void CarryOut(const tessaro::HintMove& move);
  // Takes the plan's tiles back and puts its others in, as one step, then evaluated.
  void ShowSolution(const tessaro::SolutionPlan& plan);

 signals:
  // After every move and every change of the history, once the screen shows it and before the
  // move is evaluated and any congratulation shown.
  void Changed(TChange change);

 private:
  // What the described handlers tell.
  bool MayTake(int tile) const override { return !IsFixed(tile); }
  void Turned(int tile) override;
  void Done(TMove move) override;

  // Ends a move: a new step of the history if the state of play changed; told either way.
  void Record(TMove move);
  // Puts the step that undo or redo moved to on the screen, tells it and evaluates it.
  void ShowStep(const tessaro::PlayState& step, TChange::Kind kind);
  tessaro::Stacking CurrentStacking() const;
  // Puts the tiles and the label into the given overlap, moving only those that need it.
  void Restack(const tessaro::Stacking& order);
  void TurnTo(int tile, int turns);
  void PutInCell(int tile, tessaro::Cell cell, int turns);
  // Takes a tile off the board to its tray place; returns the cell it left.
  tessaro::Cell PutInTray(int tile);
  void SetFixedTiles(std::uint32_t fixed, const tessaro::RaetselCode& code);

  Tmemory* form_;
  std::optional<tessaro::PlayHistory> history_;
  std::array<std::uint8_t, tessaro::kTileCount + 1> turns_{};  // per tile, 0..3; [0] unused
  std::uint32_t fixed_ = 0;         // the Rätsel's fixed tiles, bit n - 1 for tile n
  tessaro::RaetselCode raetsel_{};  // the Rätsel being played, number 0 for none
  int keyTile_ = 0;                 // the tile in hand by keys, 0 = none
  tessaro::PlayState pickedUpFrom_;  // the state of play before it was picked up
};
