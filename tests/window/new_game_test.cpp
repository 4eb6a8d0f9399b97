// New games and the frame choice.
#include <QtTest>

#include "game_fixture.h"

using namespace tessaro;
using game::Game;

namespace {
// Colours of the four bars in left, right, top, bottom order; Bars fills it from P1 to P4 in that
// order, so P1 is the left bar and P2 the right.
struct Frame {
  EdgeColor left, right, top, bottom;
};
Frame Bars(Tmemory& w) { return {w.P1->Color(), w.P2->Color(), w.P3->Color(), w.P4->Color()}; }
// True only when the board's seams and cells equal those of a BoardState freshly reset with the
// same frame, that is, an empty board as a new game in that frame leaves it.
bool SlotsHold(const BoardState& b, Frame f) {
  BoardState expect;
  expect.ResetBoard(f.left, f.right, f.top, f.bottom);
  return b.VSeam == expect.VSeam && b.HSeam == expect.HSeam && b.Board == expect.Board;
}
}  // namespace

// Registers Frame with Qt so it can serve as a data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Frame)

class NewGameTest : public QObject {
  Q_OBJECT

 private slots:
  // The numbers index the radios: 1 is R1, 2 is R2, 3 is R3. Each pair of distinct frames is tried
  // in both directions.
  void choosingAFrameRecoloursAndStartsAfresh_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("choice");
    QTest::addColumn<Frame>("frame");
    const Frame red{kRed, kRed, kRed, kRed}, yellow{kYellow, kYellow, kYellow, kYellow},
        mixed{kRed, kYellow, kRed, kYellow};
    QTest::newRow("red to yellow") << 1 << 2 << yellow;
    QTest::newRow("red to mixed") << 1 << 3 << mixed;
    QTest::newRow("yellow to red") << 2 << 1 << red;
    QTest::newRow("mixed to yellow") << 3 << 2 << yellow;
    QTest::newRow("yellow to mixed") << 2 << 3 << mixed;
    QTest::newRow("mixed to red") << 3 << 1 << red;
  }
  void choosingAFrameRecoloursAndStartsAfresh() {
    QFETCH(int, from);
    QFETCH(int, choice);
    QFETCH(Frame, frame);
    Game g;
    // Slot 0 stays empty so the 1-based row numbers index the array directly.
    TRadio* radios[] = {nullptr, g->R1, g->R2, g->R3};
    // A fresh game already has R1 checked, so only the other starting frames need a click.
    if (from != 1) QTest::mouseClick(radios[from], Qt::LeftButton);
    // Leaves a game under way: a tile in the square, one turned in the tray and one dragged off;
    // the new choice must undo all three.
    g.place(7, 3, 3);
    g.turn(9, 3);
    g.drag(3, {10, 10}, {2000, 2000});  // beyond the window's edge
    QTest::mouseClick(radios[choice], Qt::LeftButton);
    QVERIFY(radios[choice]->isChecked());
    const Frame bars = Bars(*g);
    QCOMPARE(bars.left, frame.left);
    QCOMPARE(bars.right, frame.right);
    QCOMPARE(bars.top, frame.top);
    QCOMPARE(bars.bottom, frame.bottom);
    QVERIFY(SlotsHold(g->board, frame));
    QVERIFY(g.trayIsFresh());
    QCOMPARE(g->L1->text(), QStringLiteral("0 Fehler"));
  }

  // Clicking the radio that is already checked keeps the placed tile and the count.
  void clickingTheCheckedChoiceChangesNothing() {
    Game g;
    QTest::mouseClick(g->R3, Qt::LeftButton);
    g.place(4, 1, 1);  // yellow tile against the red left and top bars
    QCOMPARE(g->L1->text(), QStringLiteral("2 Fehler"));
    QTest::mouseClick(g->R3, Qt::LeftButton);
    QCOMPARE(g->board.TileAt(1, 1), 4);
    QCOMPARE(game::TilePos(*g, 4), game::CellPlace(1, 1));
    QCOMPARE(g->L1->text(), QStringLiteral("2 Fehler"));
  }

  void newGameKeepsTheFrameAndClearsTheCount() {
    Game g;
    QTest::mouseClick(g->R3, Qt::LeftButton);
    g.place(1, 4, 1);  // all red: mismatches the yellow right bar
    QCOMPARE(g->L1->text(), QStringLiteral("1 Fehler"));
    g.turn(2, 3);
    g.drag(24, {5, 5}, {300, 700});  // beneath the bottom strip
    QTest::mouseClick(g->D1, Qt::LeftButton);
    QVERIFY(g->R3->isChecked());
    QVERIFY(SlotsHold(g->board, {kRed, kYellow, kRed, kYellow}));
    QVERIFY(g.trayIsFresh());
    QCOMPARE(g->L1->text(), QStringLiteral("0 Fehler"));
  }

  // The new game arrives between press and release; the later move and release must neither drop
  // tile 6 nor show a message.
  void newGameEndsADragInProgress() {
    Game g;
    g.press(Qt::LeftButton, game::TrayPlace(6) + QPoint(30, 30));
    g.move({600, 300});
    QCOMPARE(g->Selected, 6);
    g->FormActivate(g->D1);  // as "Neues Spiel" reached by keyboard mid-drag
    g.move({700, 300});
    g.release(Qt::LeftButton, {700, 300});
    QVERIFY(g.trayIsFresh());
    QVERIFY(g.messages.isEmpty());
  }

  void lookupIgnoresCase() {
    Game g;
    QCOMPARE(g->FindComponent(QStringLiteral("i7")), g->I[7]);
    QCOMPARE(g->FindComponent(QStringLiteral("I24")), g->I[24]);
    QCOMPARE(g->FindComponent(QStringLiteral("p8")), g->P8);
    // The name must match whole, so "i2" must not find a longer name that begins with it.
    QCOMPARE(g->FindComponent(QStringLiteral("i2")), g->I[2]);  // not I20..I24 by prefix
    QVERIFY(!g->FindComponent(QStringLiteral("i26")));
  }
};

QTEST_MAIN(NewGameTest)
#include "new_game_test.moc"
