// Undo and redo through the menu's keys: every step put back exactly, pixels included.
#include <QtTest>

#include <functional>
#include <vector>

#include "../worked_solution.h"
#include "game_fixture.h"

using namespace tessaro;
using game::CellPlace;
using game::MenuGame;
using game::TilePos;
using game::TrayPlace;

namespace {

// Everything a player can see of a game, read off the window's widgets.
struct Look {
  std::vector<QPoint> places;
  std::vector<Picture> pictures;
  BoardState board;
  std::array<EdgeColor, 4> bars{};
  std::array<bool, 3> choices{};
  QString label;
  QImage field;  // the client panel's pixels above the strip: tiles above one another, the label, the frame
};

Look LookAt(Tmemory& w) {
  Look look;
  for (int n = 1; n <= kTileCount; ++n) {
    look.places.push_back(w.I[n]->pos());
    look.pictures.push_back(w.I[n]->picture());
  }
  look.board = w.board;
  look.bars = {w.P1->Color(), w.P2->Color(), w.P3->Color(), w.P4->Color()};
  look.choices = {w.R1->isChecked(), w.R2->isChecked(), w.R3->isChecked()};
  look.label = w.L1->text();
  // The strip shows where the keyboard focus is, which is no part of the game.
  look.field = w.P8->grab(QRect(0, 0, 958, 604)).toImage();
  return look;
}

// The first thing that differs, or an empty text.
QString Difference(const Look& a, const Look& b) {
  for (int n = 0; n < kTileCount; ++n) {
    if (a.places[n] != b.places[n]) return QStringLiteral("place of tile %1").arg(n + 1);
    if (!(a.pictures[n] == b.pictures[n])) return QStringLiteral("picture of tile %1").arg(n + 1);
  }
  if (!(a.board == b.board)) return QStringLiteral("board");
  if (a.bars != b.bars) return QStringLiteral("frame bars");
  if (a.choices != b.choices) return QStringLiteral("checked frame choice");
  if (a.label != b.label) return QStringLiteral("label: %1 against %2").arg(a.label, b.label);
  if (a.field != b.field) return QStringLiteral("pixels of the playing field");
  return {};
}

void Key(MenuGame& g, int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
  QTest::keyClick(g.win(), static_cast<Qt::Key>(key), modifiers);
}
void Undo(MenuGame& g) { Key(g, Qt::Key_Z); }
void Redo(MenuGame& g) { Key(g, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

// A game under way: two tiles in the square, one turned there, one turned in the tray.
void UnderWay(MenuGame& g) {
  g.turn(9, 3);
  g.place(9, 1, 1);
  g.place(5, 2, 2);
  g.turn(5);
  g.turn(3, 2);
}

using Step = std::function<void(MenuGame&)>;

}  // namespace

Q_DECLARE_METATYPE(Step)

class UndoTest : public QObject {
  Q_OBJECT

 private slots:
  void undoPutsBackTheStateBeforeEveryKindOfStepAndRedoTheOneAfter_data() {
    QTest::addColumn<Step>("step");
    auto row = [](const char* name, Step s) { QTest::newRow(name) << s; };
    row("a drop from the tray into a cell", [](MenuGame& g) { g.place(12, 3, 2); });
    row("a drop from one cell into another", [](MenuGame& g) { g.place(9, 4, 4); });
    row("a drop onto an occupied cell", [](MenuGame& g) { g.drag(7, {20, 30}, CellPlace(2, 2) + QPoint(40, 40)); });
    row("a drop outside the square", [](MenuGame& g) { g.drag(5, {10, 10}, {450, 560}); });
    row("a drop beyond the window's edge", [](MenuGame& g) { g.drag(5, {10, 10}, {2000, 300}); });
    row("a turn in the tray", [](MenuGame& g) { g.turn(3); });
    row("a turn in a cell", [](MenuGame& g) { g.turn(9); });
    row("a right press during a drag", [](MenuGame& g) {
      g.press(Qt::LeftButton, TrayPlace(11) + QPoint(30, 30));
      g.move({700, 300});
      g.press(Qt::RightButton, {700, 300});
      g.release(Qt::RightButton, {700, 300});
      g.release(Qt::LeftButton, {700, 300});
    });
    row("\"Neues Spiel\"", [](MenuGame& g) { QTest::mouseClick(g->D1, Qt::LeftButton); });
    row("Ctrl+N", [](MenuGame& g) { Key(g, Qt::Key_N); });
    row("choosing the mixed frame", [](MenuGame& g) { QTest::mouseClick(g->R3, Qt::LeftButton); });
    row("the arrow key moving the frame choice", [](MenuGame& g) { QTest::keyClick(g->R1, Qt::Key_Right); });
  }
  void undoPutsBackTheStateBeforeEveryKindOfStepAndRedoTheOneAfter() {
    QFETCH(Step, step);
    MenuGame g;
    UnderWay(g);
    g->R1->setFocus();
    const Look before = LookAt(*g);
    const std::size_t steps = g.play().History()->Position();
    step(g);
    const Look after = LookAt(*g);
    QVERIFY(!Difference(before, after).isEmpty());
    QCOMPARE(g.play().History()->Position(), steps + 1);

    // Putting a frame back neither reports a choice nor starts a game.
    int choices = 0, newGames = 0;
    for (QRadioButton* r : {g->R1, g->R2, g->R3})
      connect(r, &QAbstractButton::toggled, this, [&choices] { ++choices; });
    connect(g->D1, &QAbstractButton::clicked, this, [&newGames] { ++newGames; });
    Undo(g);
    QCOMPARE(Difference(LookAt(*g), before), QString());
    Redo(g);
    QCOMPARE(Difference(LookAt(*g), after), QString());
    Undo(g);
    Key(g, Qt::Key_Y);  // the other key for redo
    QCOMPARE(Difference(LookAt(*g), after), QString());
    QCOMPARE(choices, 0);
    QCOMPARE(newGames, 0);
    QVERIFY(g.messages.isEmpty());
  }

  void aPressAndReleaseThatChangesNothingIsNoStep() {
    MenuGame g;
    g.place(6, 3, 3);
    const std::size_t steps = g.play().History()->Position();
    g.drag(6, {38, 38}, CellPlace(3, 3) + QPoint(38, 38));  // back into its own cell
    g.drag(2, {5, 5}, TrayPlace(2) + QPoint(5, 5));         // a tray tile let go where it lay
    QTest::mouseClick(g->R1, Qt::LeftButton);                // the checked choice again
    QCOMPARE(g.play().History()->Position(), steps);
    Undo(g);
    QVERIFY(g.trayIsFresh());
    QVERIFY(!g.top->undoAction()->isEnabled());
    QVERIFY(g.top->redoAction()->isEnabled());
  }

  void aNewGameOnAFreshTrayIsNoStep() {
    MenuGame g;
    Key(g, Qt::Key_N);
    QTest::mouseClick(g->D1, Qt::LeftButton);
    QCOMPARE(g.play().History()->Position(), std::size_t{0});
    QVERIFY(!g.top->undoAction()->isEnabled());
  }

  void nothingIsUndoneOrRedoneWhileATileIsInHand() {
    MenuGame g;
    g.place(4, 2, 2);
    g.place(8, 3, 3);
    Undo(g);
    g.press(Qt::LeftButton, TrayPlace(1) + QPoint(38, 38));
    g.move({300, 580});
    const Look holding = LookAt(*g);
    Undo(g);
    Redo(g);
    Key(g, Qt::Key_N);
    g.top->undoAction()->trigger();  // as if chosen from the menu
    QCOMPARE(g->Selected, 1);
    QCOMPARE(Difference(LookAt(*g), holding), QString());
    g.release(Qt::LeftButton, CellPlace(4, 4) + QPoint(38, 38));
    QCOMPARE(g->board.FindTile(1), (Cell{4, 4}));
    Undo(g);
    QCOMPARE(TilePos(*g, 1), TrayPlace(1));
    QCOMPARE(g->board.FindTile(4), (Cell{2, 2}));
  }

  void aStepAfterUndoDropsTheStepsThatCouldBeRedone() {
    MenuGame g;
    g.place(4, 2, 2);
    g.place(8, 3, 3);
    Undo(g);
    QVERIFY(g.top->redoAction()->isEnabled());
    g.turn(8);
    QVERIFY(!g.top->redoAction()->isEnabled());
    Redo(g);
    QCOMPARE(TilePos(*g, 8), TrayPlace(8));
  }

  // The tiles' overlap comes back too: tile 1 picked from beneath tile 5 and moved away.
  void undoPutsATileBackBeneathTheOneThatCoveredIt() {
    MenuGame g;
    g.place(1, 2, 2);
    g.drag(5, {20, 20}, CellPlace(2, 2) + QPoint(60, 60));  // on the occupied cell, over tile 1's lower right
    const Look before = LookAt(*g);
    g.drag(1, {5, 5}, CellPlace(4, 1) + QPoint(5, 5));
    Undo(g);
    QCOMPARE(Difference(LookAt(*g), before), QString());
    const QObjectList& stack = g->P8->children();
    QVERIFY(stack.indexOf(g->I[5]) > stack.indexOf(g->I[1]));
  }

  void redoOntoASolvedSquareCongratulatesOnce() {
    MenuGame g;
    for (int row = 1; row <= 4; ++row)
      for (int column = 1; column <= 4; ++column) {
        const fixtures::Placement p = fixtures::kRedSolution[row - 1][column - 1];
        g.turn(p.tile, p.turns);
        g.place(p.tile, column, row);
      }
    QCOMPARE(g.messages.size(), 1);
    Undo(g);
    QCOMPARE(g->board.FindTile(18), (Cell{0, 0}));
    QCOMPARE(g->L1->text(), QStringLiteral("0 Fehler"));
    QCOMPARE(g.messages.size(), 1);
    Redo(g);
    QCOMPARE(g.messages.size(), 2);
    QCOMPARE(g.labelAtMessage, QStringLiteral("0 Fehler"));
    // A new game thrown away by mistake: its undo brings the solved square back, and says so.
    QTest::mouseClick(g->R2, Qt::LeftButton);
    QVERIFY(g.trayIsFresh());
    Undo(g);
    QCOMPARE(g.messages.size(), 3);
    QVERIFY(g->R1->isChecked());
    QVERIFY(g->board.Evaluate().solved);
  }
};

QTEST_MAIN(UndoTest)
#include "undo_test.moc"
