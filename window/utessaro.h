#pragma once
// The game window: its components, its event handlers and the whole state of play.

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "board.h"
#include "components.h"
#include "field_grid.h"
#include "raetsel_code.h"
#include "history.h"
#include "picture.h"
#include "play_state.h"
#include "tileset.h"

class QMouseEvent;
class TKeyboardPlay;

namespace tessaro {
struct HintMove;
struct Raetsel;
struct SolutionPlan;
}  // namespace tessaro

class Tmemory : public QWidget {
 public:
  // A window of its own, or with a parent the client area of a window that adds a menu bar.
  explicit Tmemory(QWidget* parent = nullptr);
  ~Tmemory() override;
  void setVisible(bool visible) override;

  // Components, in creation order of their references.
  TPanel* P8;
  TPanel* P7;
  QPushButton* D1;
  std::array<TImage*, 26> I{};  // I[1]..I[24] the tiles, I[25] holds the tile sheet; I[0] unused
  TPanel* P1;
  TPanel* P2;
  TPanel* P3;
  TPanel* P4;
  QLabel* L2;
  TRadio* R1;
  TRadio* R2;
  TRadio* R3;
  QLabel* L1;

  std::array<TImage*, 25> Tiles{};  // index 1..24, filled at every new game

  // Drag state, in client-panel pixels.
  std::int32_t Selected = 0;  // tile in hand, 0 = none
  std::int32_t DragLeft = 0;  // tile's left at the press, then after every move
  std::int32_t DragTop = 0;
  std::int32_t GrabX = 0;     // pointer inside the tile at the left press
  std::int32_t GrabY = 0;

  tessaro::BoardState board;

  // Shows the congratulation message and returns when it is closed; tests replace it.
  std::function<void(const QString&)> ShowMessage;

  // Handlers.
  void FormActivate(QObject* sender);
  void R1C(QObject* sender);
  void R3C(QObject* sender);
  void I1D(TImage* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void I1M(TImage* sender, Qt::KeyboardModifiers shift, int x, int y);
  void I1U(TImage* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

  // Board operations that read the window.
  void SampleEdges(int tile, int column, int row);
  void Evaluate();

  // The window's component with the given name, letters compared without regard to case.
  QWidget* FindComponent(const QString& name) const;

  // --- the history of play ---
  // A tile is in hand: every step is finished only when it is put down.
  bool InDrag() const { return Selected != 0; }
  bool CanUndo() const { return history_ && history_->CanUndo(); }
  bool CanRedo() const { return history_ && history_->CanRedo(); }
  // Put back the state before the last step, or after the next one, and evaluate it as a move
  // does. Nothing happens while the mouse holds a tile or when there is no such step; a tile in
  // hand by keys goes back first.
  void Undo();
  void Redo();
  // The state of play as the window shows it.
  tessaro::PlayState CaptureState() const;
  // Puts every tile, the frame and the board as the state has them; does not evaluate.
  void ApplyState(const tessaro::PlayState& state);
  // Clockwise quarter turns of the tile's picture since it was last cut from the sheet.
  int Turns(int tile) const { return turns_.at(static_cast<std::size_t>(tile)); }
  // Empty until the first game is laid out.
  const std::optional<tessaro::PlayHistory>& History() const { return history_; }
  // Called after every change of the history: a step, an undo, a redo.
  std::function<void()> HistoryChanged;
  // Takes over the history of a window this one replaces, before it is first shown: shows its
  // current step and its count, starts no game and evaluates nothing anew.
  void Adopt(const tessaro::PlayHistory& history);
  // Ends a drag whose input is gone, as a lost capture does: the tile drops where the pointer
  // was last seen.
  void EndDrag() { EndDragAtLastPointer(); }

  // --- moves the game makes for the player ---
  // Carries out a hint as the player would make it: the tile turned as it says and put into its
  // cell, or taken back to its tray place, drawn above the others. One step, then evaluated.
  void CarryOut(const tessaro::HintMove& move);
  // Takes the plan's tiles back and puts its others in, as one step, then evaluated.
  void ShowSolution(const tessaro::SolutionPlan& plan);
  // The tile sheet every tile is cut from.
  const tessaro::TileSheet& Sheet() const;

  // --- playing with the keyboard (keyboard_play.h) ---
  TKeyboardPlay& Keys() const { return *keys_; }
  // F6 takes the focus from the bottom strip into the playing field, where a cursor frames one
  // place; F6, Tab or Shift+Tab take it back to where it was in the strip.
  bool FieldHasFocus() const;
  tessaro::FieldPlace CursorPlace() const;
  // The tile in hand by keys, 0 for none. It lies at the cursor's place.
  int KeyTile() const;
  // Puts the tile in hand by keys back as it lay when it was picked up; nothing if there is none.
  void PutBackKeyTile();
  // Top-left of a place of the playing field, in client-panel pixels.
  QPoint PlaceTopLeft(tessaro::FieldPlace place) const;
  // For the keyboard play: the topmost tile whose area holds the point, but for the one given;
  // the tile taken off the board and brought to the front at a point; carried to a point; put
  // down, into the cell if one is given, as one step, evaluated; turned a quarter while in hand;
  // turned where it lies, as a right press does; the frame choice the bars' colours check.
  int TopmostTileAt(QPoint p, int except = 0) const;
  void LiftTile(int tile, QPoint at);
  void CarryTile(int tile, QPoint at);
  void LayDownTile(int tile, std::optional<tessaro::Cell> cell);
  void TurnTileInHand(int tile);
  void TurnTileAt(int tile);
  TRadio* CheckedFrameChoice() const;

  // --- Rätsel (raetsel_play.h) ---
  // Starts a Rätsel as one step, as a new game in its frame does (the frame choice checked
  // quietly), with its fixed tiles turned in their cells. A fixed tile refuses to be picked up or
  // turned until a new game ends the Rätsel.
  void StartRaetsel(const tessaro::Raetsel& raetsel);
  bool IsFixed(int tile) const { return tile >= 1 && tile <= tessaro::kTileCount && ((fixed_ >> (tile - 1)) & 1) != 0; }
  std::uint32_t FixedTiles() const { return fixed_; }  // bit n - 1 for tile n
  // The Rätsel being played; number 0 outside one.
  const tessaro::RaetselCode& RaetselPlayed() const { return raetsel_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PointerEvent(QMouseEvent* event);
  QWidget* TopmostAt(QPoint p) const;
  void EndDragAtLastPointer();
  bool PlaceIfOnFreeCell(int tile);
  void CentreOnScreen();
  void StartFirstGame();
  void BringToFront(TImage* tile);
  // Writes the label text into L1 and sizes L1 to it.
  void ShowErrorCount(int count, const std::string& label);
  // Ends a move: a new step of the history if the state of play changed.
  void RecordStep();
  // Puts the step that undo or redo moved to on the screen and evaluates it.
  void ShowStep(const tessaro::PlayState& step);
  tessaro::Stacking CurrentStacking() const;
  // Puts the tiles and the label into the given overlap, moving only those that need it.
  void Restack(const tessaro::Stacking& order);
  void TurnTo(int tile, int turns);
  void PutInCell(int tile, tessaro::Cell cell, int turns);
  // Takes a tile off the board to its tray place; returns the cell it left.
  tessaro::Cell PutInTray(int tile);
  TRadio* ChoiceFor(const std::array<tessaro::EdgeColor, 4>& bars) const;
  void SetFixedTiles(std::uint32_t fixed, const tessaro::RaetselCode& code);

  // What a left press hit holds the pointer until the left release: a tile image, which
  // then gets every event, or another component (the client panel for empty space), which
  // swallows them. Ending a drag does not end the capture.
  QWidget* captured_ = nullptr;
  QPoint lastPointer_;     // last pointer position seen, in client-panel pixels
  bool firstShown_ = false;  // the first game is laid out
  bool centred_ = false;     // the window is centred on its screen, at its first show
  std::array<QSize, 41> errorLabelSizes_;  // L1's size for each count 0..40, invalid until first shown
  TImage* opaqueTile_ = nullptr;           // the tile last taken in hand, the only one marked opaque
  TSheetImage* sheetImage_ = nullptr;      // I[25]
  std::array<std::uint8_t, tessaro::kTileCount + 1> turns_{};  // per tile, 0..3; [0] unused
  std::optional<tessaro::PlayHistory> history_;

  TKeyboardPlay* keys_ = nullptr;
  std::uint32_t fixed_ = 0;           // the Rätsel's fixed tiles, bit n - 1 for tile n
  tessaro::RaetselCode raetsel_{};    // the Rätsel being played, number 0 for none
};

// The program's icon MAINICON, for the window and the program.
QIcon MainIcon();

// The program-wide reference to the one window.
extern Tmemory* memory;

// The program's title: the file name it was started under, without folder or anything from
// its first full stop on, every character after the first in lower case.
QString ProgramTitle(const QString& startedAs);
