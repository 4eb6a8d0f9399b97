// Turning tiles with the right button.
#include <QtTest>

#include "game_fixture.h"

using namespace tessaro;
using game::CellPlace;
using game::Game;
using game::TilePos;
using game::TrayPlace;

namespace {
Picture Turned(int tile, int times) {
  Picture p = DrawTile(kTiles[tile - 1]);
  for (int i = 0; i < times; ++i) Rotate90(p);
  return p;
}
}  // namespace

class RotateTest : public QObject {
  Q_OBJECT

 private slots:
  void turningInTheTrayCountsNothing() {
    Game g;
    g.place(1, 1, 1);
    g.place(5, 2, 1);  // left yellow against tile 1's red
    const BoardState before = g->board;
    const QString label = g->L1->text();
    g.turn(3);
    QVERIFY(g->I[3]->picture() == Turned(3, 1));
    QCOMPARE(TilePos(*g, 3), TrayPlace(3));
    QCOMPARE(g->board.VSeam, before.VSeam);
    QCOMPARE(g->board.HSeam, before.HSeam);
    QCOMPARE(g->board.Board, before.Board);
    QCOMPARE(g->L1->text(), label);
  }

  void turningInTheSquareMovesEachColourOneEdgeClockwise() {
    Game g;
    g.place(3, 2, 2);  // top red, right light blue, bottom yellow, left light blue
    g.turn(3);
    QCOMPARE(g->board.EdgeSlot(2, 2, Edge::Top), kLightBlue);
    QCOMPARE(g->board.EdgeSlot(2, 2, Edge::Right), kRed);
    QCOMPARE(g->board.EdgeSlot(2, 2, Edge::Bottom), kLightBlue);
    QCOMPARE(g->board.EdgeSlot(2, 2, Edge::Left), kYellow);
    QCOMPARE(TilePos(*g, 3), CellPlace(2, 2));
    QCOMPARE(g->board.FindTile(3), (Cell{2, 2}));
  }

  void fourTurnsGiveBackPictureAndCount() {
    Game g;
    g.place(2, 1, 1);  // bottom and left yellow: the left one mismatches the bar
    g.place(10, 2, 1);
    const QString start = g->L1->text();
    QStringList labels;
    for (int i = 0; i < 4; ++i) {
      g.turn(2);
      labels << g->L1->text();
    }
    QCOMPARE(labels.last(), start);
    QVERIFY(labels[0] != start);  // the recount is written after every turn in the square
    QVERIFY(g->I[2]->picture() == DrawTile(kTiles[1]));
  }

  void turningOnASolvedSquare() {
    Game g;
    QTest::mouseClick(g->R2, Qt::LeftButton);
    g.fillAllButTheCorner(kYellow);
    g.place(4, 1, 1);  // all yellow: completes the square
    QCOMPARE(g.messages.size(), 1);
    g.turn(4);  // one colour all round: same count, shown again
    QCOMPARE(g.messages.size(), 2);
    QCOMPARE(g->L1->text(), QStringLiteral("0 Fehler"));
    // Swap in a tile whose turn breaks a match.
    g.drag(4, {38, 38}, {300, 560});
    g.place(10, 1, 1);  // red top, yellow elsewhere: one mismatch against the yellow top bar
    QCOMPARE(g->L1->text(), QStringLiteral("1 Fehler"));
    g.turn(10);         // red moves to the right, against a yellow neighbour
    QCOMPARE(g->L1->text(), QStringLiteral("1 Fehler"));
    g.turn(10, 3);      // red back at the top
    QCOMPARE(g->L1->text(), QStringLiteral("1 Fehler"));
    QCOMPARE(g.messages.size(), 2);
  }

  void turningAnUnregisteredTileOverTheSquareCountsNothing() {
    Game g;
    g.place(1, 2, 2);
    g.drag(4, {38, 38}, {650, 270});  // onto the occupied cell: lies free above it
    const QString label = g->L1->text();
    const BoardState before = g->board;
    g.turn(4);
    QCOMPARE(g->board.VSeam, before.VSeam);
    QCOMPARE(g->board.HSeam, before.HSeam);
    QCOMPARE(g->L1->text(), label);
  }

  void rightPressDuringALeftDragTurnsTheTileInHandAndEndsTheDrag() {
    Game g;
    g.place(6, 1, 1);
    QCOMPARE(g->L1->text(), QStringLiteral("1 Fehler"));  // its light-blue left against the bar
    g.press(Qt::LeftButton, TilePos(*g, 6) + QPoint(38, 38));
    g.move({300, 650});  // the pointer over the bottom strip, the tile beneath it
    g.press(Qt::RightButton, {300, 650});  // reaches the tile in hand, not the strip
    QVERIFY(g->I[6]->picture() == Turned(6, 1));
    QCOMPARE(g->Selected, 0);
    QCOMPARE(g->L1->text(), QStringLiteral("0 Fehler"));  // scored like a drop
    g.release(Qt::RightButton, {300, 650});
    g.move({650, 270});
    g.release(Qt::LeftButton, {650, 270});
    QCOMPARE(TilePos(*g, 6), QPoint(262, 612));
    QCOMPARE(g->board.FindTile(6), (Cell{0, 0}));
  }

  void theLeftPressHoldsThePointerUntilTheLeftRelease() {
    Game g;
    g.press(Qt::LeftButton, TrayPlace(6) + QPoint(38, 38));
    g.move({300, 560});
    g.press(Qt::RightButton, {300, 560});  // turns tile 6 and ends the drag
    g.release(Qt::RightButton, {300, 560});
    const QPoint onTile2 = TrayPlace(2) + QPoint(20, 20);
    g.move(onTile2);
    QCOMPARE(TilePos(*g, 6), QPoint(262, 522));
    g.press(Qt::RightButton, onTile2);  // the left button still held: this reaches tile 6 again
    g.release(Qt::RightButton, onTile2);
    QVERIFY(g->I[6]->picture() == Turned(6, 2));
    QVERIFY(g->I[2]->picture() == DrawTile(kTiles[1]));
    g.release(Qt::LeftButton, onTile2);
    g.turn(2);  // now nothing holds the pointer
    QVERIFY(g->I[2]->picture() == Turned(2, 1));
    QVERIFY(g->I[6]->picture() == Turned(6, 2));
  }

  void leftThenRightPressOnAnUnmovedTileKeepsItCounted() {
    Game g;
    g.place(6, 1, 1);
    const QPoint at = TilePos(*g, 6) + QPoint(38, 38);
    g.press(Qt::LeftButton, at);
    g.press(Qt::RightButton, at);
    g.release(Qt::RightButton, at);
    g.release(Qt::LeftButton, at);
    QCOMPARE(g->board.FindTile(6), (Cell{1, 1}));
    QCOMPARE(g->board.EdgeSlot(1, 1, Edge::Top), kLightBlue);  // turned: its old left is on top
    QCOMPARE(g->L1->text(), QStringLiteral("2 Fehler"));  // light blue against the top and left bars
  }

  void rightDoubleClickTurnsTwice() {
    Game g;
    QTest::mouseDClick(g.win(), Qt::RightButton, {}, TrayPlace(7) + QPoint(30, 30));
    QVERIFY(g->I[7]->picture() == Turned(7, 2));
  }
};

QTEST_MAIN(RotateTest)
#include "rotate_test.moc"
