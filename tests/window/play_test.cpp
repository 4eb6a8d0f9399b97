// The worked solution of the red frame, played with the mouse.
#include <QtTest>

#include "../worked_solution.h"
#include "game_fixture.h"

using namespace tessaro;
using game::Game;

using tessaro::fixtures::kRedSolution;
using tessaro::fixtures::Placement;

class PlayTest : public QObject {
  Q_OBJECT

 private slots:
  void redFrameSolvedWithDragsAndTurns() {
    Game g;
    for (int row = 1; row <= 4; ++row)
      for (int column = 1; column <= 4; ++column) {
        const Placement p = kRedSolution[row - 1][column - 1];
        g.turn(p.tile, p.turns);  // in the tray: nothing counted yet
        g.place(p.tile, column, row);
        QCOMPARE(g->board.FindTile(p.tile), (Cell{column, row}));
      }
    QCOMPARE(g->L1->text(), QStringLiteral("0 Fehler"));
    QCOMPARE(g.messages, QStringList{QString::fromUtf8(kSolvedMessage)});
    QCOMPARE(g.labelAtMessage, QStringLiteral("0 Fehler"));

    // Undo one turn of tile 14 in (4, 2): the count is what the model says of that board.
    g.turn(14, 3);
    BoardState expect = g->board;
    Picture p = DrawTile(kTiles[13]);
    SampleEdges(p, expect, 4, 2);
    const Evaluation e = expect.Evaluate();
    QVERIFY(e.count > 0);
    QCOMPARE(g->L1->text(), QString::fromStdString(e.label));
    QCOMPARE(g.messages.size(), 1);
  }
};

QTEST_MAIN(PlayTest)
#include "play_test.moc"
