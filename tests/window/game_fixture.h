#pragma once
// A shown game window on the offscreen platform, driven through its QWindow so that Qt's own
// mouse delivery (implicit grab, double clicks) runs as it does for a player.

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include <memory>

#include "drop_geometry.h"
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

class Game {
 public:
  Game() : w(std::make_unique<Tmemory>()) {
    w->ShowMessage = [this](const QString& text) {
      messages << text;
      labelAtMessage = w->L1->text();
    };
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) qFatal("window not exposed");
  }
  Tmemory& operator*() { return *w; }
  Tmemory* operator->() { return w.get(); }

  QWindow* win() { return w->windowHandle(); }
  void press(Qt::MouseButton b, QPoint p) { QTest::mousePress(win(), b, {}, p); }
  void release(Qt::MouseButton b, QPoint p) { QTest::mouseRelease(win(), b, {}, p); }
  void move(QPoint p) { QTest::mouseMove(win(), p); }

  // Picks the tile up at the given point inside it, drags it in steps and releases the
  // pointer at `to` (client pixels).
  void drag(int tile, QPoint grab, QPoint to) {
    const QPoint from = TilePos(*w, tile) + grab;
    press(Qt::LeftButton, from);
    for (int step = 1; step <= 4; ++step) move(from + (to - from) * step / 4);
    release(Qt::LeftButton, to);
  }
  // Drags the tile so that its top-left lands on the cell's top-left (grabbed at its centre).
  void place(int tile, int column, int row) { drag(tile, {38, 38}, CellPlace(column, row) + QPoint(38, 38)); }
  void turn(int tile, int times = 1) {
    for (int i = 0; i < times; ++i) {
      const QPoint at = TilePos(*w, tile) + QPoint(38, 38);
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
          w->board.PlaceTile(c, r, 20);
          w->board.SetCellEdges(c, r, colour, colour, colour, colour);
        }
  }
  // Every tile back into the tray, unturned, the board empty.
  bool trayIsFresh() {
    for (int n = 1; n <= tessaro::kTileCount; ++n)
      if (TilePos(*w, n) != TrayPlace(n) || !(w->I[n]->picture() == tessaro::DrawTile(tessaro::kTiles[n - 1])))
        return false;
    for (auto t : w->board.Board)
      if (t != 0) return false;
    return w->Selected == 0;
  }

  std::unique_ptr<Tmemory> w;
  QStringList messages;
  QString labelAtMessage;
};

}  // namespace game
