#pragma once
// The game window Tmemory: its components, its event handlers, the board and the drag, as the
// described game has them, and what Qt needs done to behave as the toolkit the game was designed
// on (pointer capture, the first show, the label sized to its text, the hidden sheet image).
// Everything this program adds to playing (the history, the Rätsel's fixed tiles, the keys, a
// screen reader, touch, the menu) lies above it and reaches it through its public components and
// handlers; the handlers tell the keeper of the state of play their moves (moves.h).

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

#include "board.h"
#include "components.h"
#include "moves.h"
#include "tileset.h"

class QMouseEvent;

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
  TCountLabel* L1;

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
  // The tile sheet of I25, which every tile is cut from.
  const tessaro::TileSheet& Sheet() const { return sheetImage_->sheet(); }

  // Draws the tile above every other tile and the label, still beneath the bars and the strip.
  void BringToFront(TImage* tile);
  // A tile not in a cell whose top-left lies exactly on a free cell's is entered there, as a
  // drop leaves it; true if it was.
  bool PlaceIfOnFreeCell(int tile);
  // Ends a drag whose input is gone, as a lost capture does: the tile drops where the pointer
  // was last seen.
  void EndDrag();

  // The keeper of the state of play beyond the described game, told every move the handlers
  // make; none (the default) plays the described game alone.
  void SetKeeper(TPlayKeeper* keeper) { keeper_ = keeper; }
  // Readies the panel for a game laid out elsewhere, before it is first shown: its first show
  // starts no game and places the window nowhere, and every tile is cut afresh from the sheet,
  // unturned, for a state of play to be put on it.
  void TakeOverGame();

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PointerEvent(QMouseEvent* event);
  QWidget* TopmostAt(QPoint p) const;
  void CentreOnScreen();
  void StartFirstGame();

  // What a left press hit holds the pointer until the left release: a tile image, which
  // then gets every event, or another component (the client panel for empty space), which
  // swallows them. Ending a drag does not end the capture.
  QWidget* captured_ = nullptr;
  QPoint lastPointer_;     // last pointer position seen, in client-panel pixels
  bool firstShown_ = false;  // the first game is laid out
  bool centred_ = false;     // the window is centred on its screen, at its first show
  TImage* opaqueTile_ = nullptr;       // the tile last taken in hand, the only one marked opaque
  TSheetImage* sheetImage_ = nullptr;  // I[25]
  TPlayKeeper* keeper_ = nullptr;      // told the handlers' moves; none while the panel plays alone
};

// The program's icon MAINICON, for the window and the program.
QIcon MainIcon();

// The program-wide reference to the one window.
extern Tmemory* memory;

// The program's title: the file name it was started under, without folder or anything from
// its first full stop on, every character after the first in lower case.
QString ProgramTitle(const QString& startedAs);
