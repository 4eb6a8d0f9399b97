#pragma once
// A shown game window on the offscreen platform, driven through its QWindow so that Qt's own
// mouse delivery (implicit grab, double clicks) runs as it does for a player.

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include <memory>

#include "drop_geometry.h"
#include "game_panel.h"
#include "game_window.h"
#include "keyboard_play.h"
#include "play.h"
#include "tileset.h"
#include "utessaro.h"

namespace game {

inline QPoint TrayPlace(int tile) {
  return {tessaro::SheetColumn(tile) * 80 + 78, tessaro::SheetRow(tile) * 80 + 72};
}
inline QPoint CellPlace(int column, int row) {
  return {tessaro::CellLeft(528, column), tessaro::CellTop(row)};
}
inline QPoint TilePos(const Tmemory& w, int tile) { return w.I[tile]->pos(); }
// A tile's picture as the sheet draws it, turned clockwise the given number of times.
inline tessaro::Picture Turned(int tile, int turns) {
  tessaro::Picture p = tessaro::DrawTile(tessaro::kTiles[tile - 1]);
  for (int i = 0; i < turns; ++i) tessaro::Rotate90(p);
  return p;
}

// Plays a shown window; positions are client-panel pixels wherever the panel lies in it.
class Player {
 public:
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  Tmemory& operator*() { return *form_; }
  Tmemory* operator->() { return form_; }
  // The state of play with its moves, and the keyboard play with what a screen reader is told.
  TPlay& play() { return *play_; }
  TKeyboardPlay& keys() { return *keys_; }

  QWindow* win() { return top_->windowHandle(); }
  void press(Qt::MouseButton b, QPoint p) { QTest::mousePress(win(), b, {}, p + offset_); }
  void release(Qt::MouseButton b, QPoint p) { QTest::mouseRelease(win(), b, {}, p + offset_); }
  void move(QPoint p) { QTest::mouseMove(win(), p + offset_); }

  // Picks the tile up at the given point inside it, drags it in steps and releases the
  // pointer at `to` (client pixels).
  void drag(int tile, QPoint grab, QPoint to) {
    const QPoint from = TilePos(*form_, tile) + grab;
    press(Qt::LeftButton, from);
    for (int step = 1; step <= 4; ++step) move(from + (to - from) * step / 4);
    release(Qt::LeftButton, to);
  }
  // Drags the tile so that its top-left lands on the cell's top-left (grabbed at its centre).
  void place(int tile, int column, int row) { drag(tile, {38, 38}, CellPlace(column, row) + QPoint(38, 38)); }
  void turn(int tile, int times = 1) {
    for (int i = 0; i < times; ++i) {
      const QPoint at = TilePos(*form_, tile) + QPoint(38, 38);
      press(Qt::RightButton, at);
      release(Qt::RightButton, at);
    }
  }
  // Fills every cell but (1, 1) with sides of one colour, straight through the board: a
  // square one drop away from solved, in a frame of that colour.
  void fillAllButTheCorner(tessaro::EdgeColor colour) {
    for (int c = 1; c <= 4; ++c)
      for (int r = 1; r <= 4; ++r)
        if (c * r != 1) {
          form_->board.PlaceTile(c, r, 20);
          form_->board.SetCellEdges(c, r, colour, colour, colour, colour);
        }
  }
  // Every tile back into the tray, unturned, the board empty.
  bool trayIsFresh() {
    for (int n = 1; n <= tessaro::kTileCount; ++n)
      if (TilePos(*form_, n) != TrayPlace(n) || !(form_->I[n]->picture() == tessaro::DrawTile(tessaro::kTiles[n - 1])))
        return false;
    for (auto t : form_->board.Board)
      if (t != 0) return false;
    return form_->Selected == 0;
  }

  QStringList messages;
  QString labelAtMessage;

 protected:
  Player() = default;
  void Show(QWidget* top, const TGamePanel& panel) {
    top_ = top;
    form_ = panel.form();
    play_ = panel.play();
    keys_ = panel.keys();
    form_->ShowMessage = [this](const QString& text) {
      messages << text;
      labelAtMessage = form_->L1->text();
    };
    top_->show();
    if (!QTest::qWaitForWindowExposed(top_)) qFatal("window not exposed");
    offset_ = form_->P8->mapTo(top_, QPoint(0, 0));
  }

 private:
  QWidget* top_ = nullptr;
  Tmemory* form_ = nullptr;
  TPlay* play_ = nullptr;
  TKeyboardPlay* keys_ = nullptr;
  QPoint offset_;  // the client panel's top-left in the window
};

// The game window on its own, with all it plays by but the menu bar, as the tests of the game
// itself drive it.
class Game : public Player {
 public:
  Game() : panel_(nullptr), w(panel_.form()) { Show(w, panel_); }

 private:
  TGamePanel panel_;  // a window of its own, which goes with it

 public:
  Tmemory* const w;
};

// The program's window: the game beneath its menu bar.
class MenuGame : public Player {
 public:
  MenuGame() : top(std::make_unique<TGameWindow>()) { Show(top.get(), top->panel()); }
  std::unique_ptr<TGameWindow> top;
};

}  // namespace game
