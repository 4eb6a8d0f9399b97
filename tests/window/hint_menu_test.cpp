// The hint, the solution and the live count of the ways left, as the menu carries them out.
#include <QDir>
#include <QThread>
#include <QLabel>
#include <QMenuBar>
#include <QtTest>

#include "../worked_solution.h"
#include "game_fixture.h"
#include "hint.h"
#include "live_count.h"
#include "solvability_label.h"

using namespace tessaro;
using game::CellPlace;
using game::MenuGame;
using game::TilePos;
using game::Turned;
using game::TrayPlace;

namespace {

const Solver& TheSolver() {
  static const Solver solver;
  return solver;
}

void Hint(MenuGame& g) { QTest::keyClick(g.win(), Qt::Key_H); }

// A dead end of two tiles in the red frame, laid by drags: tile 1 in (2, 2), then tile 6 turned
// twice in (3, 3).
void LayDeadEnd(MenuGame& g) {
  g.place(1, 2, 2);
  g.turn(6, 2);
  g.place(6, 3, 3);
}

}  // namespace

class HintMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void sixteenHintsSolveANewGameOfEachFrame_data() {
    QTest::addColumn<int>("frame");
    QTest::newRow("roter Rahmen") << 1;
    QTest::newRow("gelber Rahmen") << 2;
    QTest::newRow("mehrfarbiger Rahmen") << 3;
  }
  void sixteenHintsSolveANewGameOfEachFrame() {
    QFETCH(int, frame);
    MenuGame g;
    const QSize size = g.top->size();
    QTest::mouseClick(std::array<QRadioButton*, 3>{g->R1, g->R2, g->R3}[frame - 1], Qt::LeftButton);
    const std::size_t start = g.play().History()->Position();
    for (int i = 1; i <= 16; ++i) {
      Hint(g);
      QCOMPARE(g.play().History()->Position(), start + i);
      // The text names where the tile went, and it lies there, entered and drawn on top.
      const QStringList words = g.top->hintText()->text().split(QLatin1Char(' '));
      QCOMPARE(words.size(), 8);  // "Tipp: Stein 7 nach Zeile 2, Spalte 3"
      const int tile = words[2].toInt(), row = words[5].chopped(1).toInt(), column = words[7].toInt();
      QCOMPARE(g->board.FindTile(tile), (Cell{column, row}));
      QCOMPARE(TilePos(*g, tile), CellPlace(column, row));
      QCOMPARE(g->P8->children().indexOf(g->I[tile]), g->P8->children().indexOf(g->P1) - 1);
      QCOMPARE(g.messages.size(), i == 16 ? 1 : 0);
    }
    QVERIFY(g->board.Evaluate().solved);
    QVERIFY(!g.top->hintAction()->isEnabled());
    QVERIFY(!g.top->solutionAction()->isEnabled());
    Hint(g);
    QCOMPARE(g.play().History()->Position(), start + 16);
    QCOMPARE(g.top->size(), size);  // the texts never change the menu bar's height
    // Every hint is a step of its own.
    for (int i = 0; i < 16; ++i) QTest::keyClick(g.win(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(g.trayIsFresh());
    QVERIFY(g.top->hintText()->text().isEmpty());
  }

  void aHintOnADeadEndTakesATileBackToItsTrayPlace() {
    MenuGame g;
    LayDeadEnd(g);
    const BoardState dead = g->board;
    const HintMove want = NextHint(TheSolver(), dead, std::vector<int>{1, 6});
    QCOMPARE(want.kind, HintMove::Kind::TakeBack);
    // A click on tile 20 draws it on top, and is no step.
    g.press(Qt::LeftButton, TrayPlace(20) + QPoint(38, 38));
    g.release(Qt::LeftButton, TrayPlace(20) + QPoint(38, 38));
    QCOMPARE(g->P8->children().indexOf(g->I[20]), g->P8->children().indexOf(g->P1) - 1);
    Hint(g);
    QCOMPARE(g.top->hintText()->text(), QString::fromUtf8("Sackgasse: Stein %1 zurückgelegt").arg(want.tile));
    QCOMPARE(TilePos(*g, want.tile), TrayPlace(want.tile));
    QCOMPARE(g->P8->children().indexOf(g->I[want.tile]), g->P8->children().indexOf(g->P1) - 1);  // drawn on top
    QVERIFY(g->I[want.tile]->picture() == Turned(want.tile, want.tile == 6 ? 2 : 0));  // it keeps its turns
    QCOMPARE(g->board.FindTile(want.tile), (Cell{0, 0}));
    QVERIFY(TheSolver().Complete(g->board).Completable());
    QCOMPARE(g->L1->text(), QString::fromStdString(ErrorLabel(g->board.CountErrors())));
    // The next step clears the text.
    g.turn(20);
    QVERIFY(g.top->hintText()->text().isEmpty());
    QTest::keyClick(g.win(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(g.win(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(g->board == dead);
  }

  // A tile lying exactly on the cell a take-back frees is entered there, as a drop onto a free
  // cell enters it; one lying on another free cell is not.
  void aTakeBackEntersOnlyATileLyingOnTheCellItFrees() {
    MenuGame g;
    LayDeadEnd(g);
    const HintMove want = NextHint(TheSolver(), g->board, std::vector<int>{1, 6});
    QCOMPARE(want.kind, HintMove::Kind::TakeBack);
    g.place(24, want.cell.column, want.cell.row);  // onto the occupied cell: it lies there, not entered
    QCOMPARE(TilePos(*g, 24), CellPlace(want.cell.column, want.cell.row));
    QCOMPARE(g->board.FindTile(24), (Cell{0, 0}));
    // Left lying on a free cell, as a filled cell emptied by a drag leaves it, above every tile.
  g->I[23]->move(CellPlace(4, 4));
  g->I[23]->stackUnder(g->P1);
    const std::size_t steps = g.play().History()->Position();
    Hint(g);
    QCOMPARE(g->board.FindTile(want.tile), (Cell{0, 0}));
    QCOMPARE(g->board.FindTile(24), want.cell);
    QCOMPARE(g->board.FindTile(23), (Cell{0, 0}));
    QCOMPARE(g.play().History()->Position(), steps + 1);
    QCOMPARE(g->L1->text(), QString::fromStdString(ErrorLabel(g->board.CountErrors())));
  }

  // Two tiles lie exactly on the cell the take-back frees: the one drawn on top is entered.
  void aTakeBackEntersTheTopmostOfTheTilesOnTheCellItFrees_data() {
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    QTest::newRow("24 beneath 23") << 24 << 23;
    QTest::newRow("23 beneath 24") << 23 << 24;
  }
  void aTakeBackEntersTheTopmostOfTheTilesOnTheCellItFrees() {
    QFETCH(int, lower);
    QFETCH(int, upper);
    MenuGame g;
    LayDeadEnd(g);
    const HintMove want = NextHint(TheSolver(), g->board, std::vector<int>{1, 6});
    QCOMPARE(want.kind, HintMove::Kind::TakeBack);
    for (int tile : {lower, upper}) {  // dropped onto the occupied cell, each lies there above the last
      g.place(tile, want.cell.column, want.cell.row);
      QCOMPARE(TilePos(*g, tile), CellPlace(want.cell.column, want.cell.row));
    }
    Hint(g);
    QCOMPARE(g->board.FindTile(upper), want.cell);
    QCOMPARE(g->board.FindTile(lower), (Cell{0, 0}));
    QCOMPARE(TilePos(*g, lower), CellPlace(want.cell.column, want.cell.row));
    QCOMPARE(g->L1->text(), QString::fromStdString(ErrorLabel(g->board.CountErrors())));
  }

  // Which entries can act, after undo and redo of each kind of step.
  void theEntriesFollowUndoAndRedo_data() {
    QTest::addColumn<int>("step");
    QTest::newRow("a drop") << 0;
    QTest::newRow("the drop that solves the square") << 1;
    QTest::newRow("a new game") << 2;
    QTest::newRow("a hint") << 3;
    QTest::newRow("the solution") << 4;
  }
  void theEntriesFollowUndoAndRedo() {
    QFETCH(int, step);
    MenuGame g;
    const auto entries = [&g] {
      return QList<bool>{g.top->undoAction()->isEnabled(), g.top->redoAction()->isEnabled(),
                         g.top->hintAction()->isEnabled(), g.top->solutionAction()->isEnabled()};
    };
    bool solvesIt = step == 1 || step == 4;
    if (step == 1 || step == 2) {  // the worked solution but for its last tile
      for (int k = 0; k < 15; ++k) {
        const fixtures::Placement p = fixtures::kRedSolution[k / 4][k % 4];
        g.turn(p.tile, p.turns);
        g.place(p.tile, k % 4 + 1, k / 4 + 1);
      }
      const fixtures::Placement last = fixtures::kRedSolution[3][3];
      g.turn(last.tile, last.turns);
    }
    if (step == 3 || step == 4) g.place(1, 1, 1);
    const QList<bool> before = entries();
    switch (step) {
      case 0: g.place(5, 2, 3); break;
      case 1: g.place(fixtures::kRedSolution[3][3].tile, 4, 4); break;
      case 2: QTest::keyClick(g.win(), Qt::Key_N, Qt::ControlModifier); break;
      case 3: Hint(g); break;
      case 4: g.top->solutionAction()->trigger(); break;
    }
    const QList<bool> after = entries();
    QCOMPARE(after, (QList<bool>{true, false, !solvesIt, !solvesIt}));
    QTest::keyClick(g.win(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(entries(), (QList<bool>{before[0], true, true, true}));
    QCOMPARE(g.top->hintText()->text(), QString());
    QTest::keyClick(g.win(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(entries(), after);
    QCOMPARE(g.top->hintText()->text(), QString());
  }

  // The corner's text lasts until the next step, undo or redo: a move that changes nothing, a
  // turn of nothing and an undo with nothing to undo leave it.
  void theHintsTextOutlastsWhatIsNoStep() {
    MenuGame g;
    Hint(g);
    const QString said = g.top->hintText()->text();
    QVERIFY(said.startsWith(QStringLiteral("Tipp: ")));
    const QPoint tray5 = TrayPlace(5) + QPoint(38, 38);
    g.press(Qt::LeftButton, tray5);  // picked up and put back where it lay
    g.release(Qt::LeftButton, tray5);
    QCOMPARE(g.top->hintText()->text(), said);
    g.drag(5, {38, 38}, {200, 560});
    QVERIFY(g.top->hintText()->text().isEmpty());
  }

  // A command with a tile in hand by keys acts as it does once the tile is back: the same
  // window without the pick-up is the twin it must match.
  void everyCommandFirstPutsATileInHandByKeysBack_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("Neues Spiel") << 0;
    QTest::newRow(qPrintable(QString::fromUtf8("Rückgängig"))) << 1;
    QTest::newRow("Wiederholen") << 2;
    QTest::newRow("Tipp") << 3;
    QTest::newRow(qPrintable(QString::fromUtf8("Lösung zeigen"))) << 4;
    QTest::newRow(qPrintable(QString::fromUtf8("Lösbarkeit anzeigen"))) << 5;
  }
  void everyCommandFirstPutsATileInHandByKeysBack() {
    QFETCH(int, command);
    MenuGame keys, twin;
    for (MenuGame* g : {&keys, &twin}) {
      LayDeadEnd(*g);
      if (command == 2) g->top->undoAction()->trigger();  // a step to redo
    }
    keys.top->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(keys.top.get()));
    // Tile 1 out of its cell (2, 2): with it gone the board could be completed, so a hint that
    // acted on the board as it then is would place a tile instead of taking one back.
    QTest::keyClick(keys.win(), Qt::Key_F6);
    for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
      QTest::keyClick(keys.win(), static_cast<Qt::Key>(key));
    QCOMPARE(keys.keys().CursorPlace(), (FieldPlace{true, 2, 2}));
    QTest::keyClick(keys.win(), Qt::Key_Return);
    QCOMPARE(keys.play().KeyTile(), 1);
    const PlayState laid = twin.play().CaptureState();
    for (MenuGame* g : {&keys, &twin}) {
      QAction* const actions[] = {g->top->newGameAction(), g->top->undoAction(), g->top->redoAction(),
                                  g->top->hintAction(),    g->top->solutionAction(), g->top->solvabilityAction()};
      actions[command]->trigger();
    }
    QCOMPARE(keys.play().KeyTile(), 0);
    if (command != 5) QVERIFY(!twin.play().CaptureState().SamePlay(laid));  // the command did act
    QVERIFY(keys.play().CaptureState().SamePlay(twin.play().CaptureState()));
    QCOMPARE(keys->L1->text(), twin->L1->text());
    QCOMPARE(keys.top->hintText()->text(), twin.top->hintText()->text());
    QCOMPARE(keys.play().History()->Position(), twin.play().History()->Position());
    QCOMPARE(keys.messages, twin.messages);
    if (command == 5) QTRY_COMPARE(keys.top->solvability()->text(), twin.top->solvability()->text());
  }

  void showingTheSolutionKeepsWhatCanStayAndIsOneStep_data() {
    QTest::addColumn<bool>("deadEnd");
    QTest::newRow("completable") << false;
    QTest::newRow("dead end") << true;
  }
  void showingTheSolutionKeepsWhatCanStayAndIsOneStep() {
    QFETCH(bool, deadEnd);
    MenuGame g;
    std::vector<int> order;
    if (deadEnd) {
      LayDeadEnd(g);
      order = {1, 6};
    } else {
      for (int column = 1; column <= 3; ++column) {
        const fixtures::Placement p = fixtures::kRedSolution[0][column - 1];
        g.turn(p.tile, p.turns);
        g.place(p.tile, column, 1);
        order.push_back(p.tile);
      }
    }
    const BoardState before = g->board;
    const SolutionPlan plan = PlanSolution(TheSolver(), before, order);
    QCOMPARE(plan.takenBack.empty(), !deadEnd);
    const std::size_t steps = g.play().History()->Position();
    g.top->solutionAction()->trigger();
    QVERIFY(g->board.Evaluate().solved);
    QCOMPARE(g.messages.size(), 1);
    QCOMPARE(g.play().History()->Position(), steps + 1);
    QCOMPARE(g.top->hintText()->text(), QString::fromStdString(SolutionLabel(plan)));
    for (int tile : order) {
      const bool taken = std::find(plan.takenBack.begin(), plan.takenBack.end(), tile) != plan.takenBack.end();
      const Cell was = before.FindTile(tile);
      if (taken) continue;
      QCOMPARE(g->board.FindTile(tile), was);
    }
    QTest::keyClick(g.win(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(g->board == before);
  }

  void theLiveCountShowsTheWaysLeftForTheBoardOnScreenOnly() {
    MenuGame g;
    TSolvability& count = *g.top->solvability();
    QStringList shown;
    bool stale = false;
    count.CountShown = [&](const BoardState& board) {
      shown << count.text();
      stale = stale || !(board == g->board);
    };
    auto expected = [&] {
      return QString::fromStdString(LiveCountLabel(TheSolver().Complete(g->board).ways, g->board.Evaluate().solved));
    };
    g.place(4, 2, 2);
    g.turn(4);
    QVERIFY(!count.Counting());  // while off, no counting thread
    QVERIFY(count.text().isEmpty());

    g.top->solvabilityAction()->trigger();
    QVERIFY(count.Counting());
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(count.text(), expected());
    // Steps faster than the counts: only the last board's count may show.
    g.place(1, 1, 1);
    Hint(g);
    g.drag(1, {5, 5}, {450, 300});
    QTest::keyClick(g.win(), Qt::Key_Z, Qt::ControlModifier);  // tile 1 back into its cell
    QCOMPARE(g->board.TileAt(1, 1), 1);
    QCOMPARE(count.text(), QString::fromUtf8("…"));
    QTRY_COMPARE(count.text(), expected());
    QVERIFY(!stale);
    // A dead end, and a solved square.
    QTest::mouseClick(g->D1, Qt::LeftButton);
    LayDeadEnd(g);
    QTRY_COMPARE(count.text(), QStringLiteral("Sackgasse"));
    g.top->solutionAction()->trigger();
    QTRY_COMPARE(count.text(), QString::fromUtf8("gelöst"));
    QVERIFY(!stale);

    g.top->solvabilityAction()->trigger();
    QVERIFY(count.text().isEmpty());
    QVERIFY(!count.Counting());  // off again: the thread is gone
    const int seen = static_cast<int>(shown.size());
    g.turn(9);
    QTest::qWait(50);
    QCOMPARE(shown.size(), seen);
  }

  // Switched while the mouse holds a tile, the count stays as it was, and so does its check mark.
  void theCountIsNotSwitchedWhileATileIsInHand_data() {
    QTest::addColumn<bool>("shownBefore");
    QTest::newRow("off") << false;
    QTest::newRow("on") << true;
  }
  void theCountIsNotSwitchedWhileATileIsInHand() {
    QFETCH(bool, shownBefore);
    MenuGame g;
    TSolvability& count = *g.top->solvability();
    g.place(1, 1, 1);
    if (shownBefore) {
      g.top->solvabilityAction()->trigger();
      QTRY_VERIFY(count.text() != QString::fromUtf8("…"));
    }
    const QString before = count.text();
    g.press(Qt::LeftButton, TrayPlace(2) + QPoint(38, 38));
    g.move({300, 580});
    g.top->solvabilityAction()->trigger();  // as if chosen from the menu
    QCOMPARE(g.top->solvabilityAction()->isChecked(), shownBefore);
    QCOMPARE(count.Shown(), shownBefore);
    QCOMPARE(count.text(), before);
    g.release(Qt::LeftButton, {300, 580});
  }

  // The count of a board that has been left again arrives after it was left: it is never shown.
  // The window is held still while the counting thread finishes, so that the count of the board
  // left waits in the queue when the next board comes.
  void theCountOfABoardLeftIsNeverShown() {
    MenuGame g;
    TSolvability& count = *g.top->solvability();
    // The worked solution laid tile by tile: two boards in a row whose counts differ.
    int laid = 0;
    std::uint64_t ways = 0, next = 0;
    for (;; ++laid) {
      const fixtures::Placement p = fixtures::kRedSolution[laid / 4][laid % 4];
      BoardState board = g->board;
      ways = TheSolver().Complete(board).ways;
      g.turn(p.tile, p.turns);
      g.place(p.tile, laid % 4 + 1, laid / 4 + 1);
      next = TheSolver().Complete(g->board).ways;
      if (laid >= 6 && next != ways) break;
      QVERIFY(laid < 14);
    }
    QTest::keyClick(g.win(), Qt::Key_Z, Qt::ControlModifier);  // back to the board before the last tile
    g.top->solvabilityAction()->trigger();
    const QString want = QString::fromStdString(LiveCountLabel(ways, false));
    QTRY_COMPARE(count.text(), want);
    QStringList shown;
    count.CountShown = [&](const BoardState&) { shown << count.text(); };
    g.play().Redo();        // the last tile again, counted at once on the counting thread
    QThread::msleep(300);  // its count is done and waits to be shown
    g.play().Undo();        // the board before it, before the count can be shown
    QTRY_COMPARE(count.text(), want);
    QTest::qWait(50);
    QCOMPARE(shown, QStringList{want});
  }

  // Closed in the middle of a count, of two tiles in the mixed frame (the empty frames and those
  // with one tile are known without counting): the counting thread ends with the window, and
  // nothing is reported once it is closed.
  void closingTheWindowDuringACountEndsCleanly() {
    const auto threads = [] { return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); };
    auto g = std::make_unique<MenuGame>();
    const auto before = threads();
    QTest::mouseClick((*g)->R3, Qt::LeftButton);
    g->place(1, 1, 1);
    g->place(2, 4, 4);
    g->top->solvabilityAction()->trigger();
    QCOMPARE(threads(), before + 1);
    QCOMPARE(g->top->solvability()->text(), QString::fromUtf8("…"));
    auto reported = std::make_shared<int>(0);
    g->top->solvability()->CountShown = [reported](const BoardState&) { ++*reported; };
    g->top->close();
    g.reset();
    QCOMPARE(threads(), before);
    QTest::qWait(200);  // a report from the counting thread would land here if it still came
    QCOMPARE(*reported, 0);
  }
};

QTEST_MAIN(HintMenuTest)
#include "hint_menu_test.moc"
