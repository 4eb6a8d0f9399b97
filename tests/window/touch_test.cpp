// Playing by touch through Qt Test's touch events on a touch screen, which take Qt's own path
// from an unhandled touch to the left button: a finger drags as the left button does, a tap
// turns as a right press does, a second finger is ignored, a cancelled touch drops the tile.
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <QPointingDevice>
#include <QStyleHints>

#include "game_fixture.h"
#include "raetsel.h"
#include "raetsel_play.h"

using namespace tessaro;
using game::CellPlace;
using game::MenuGame;
using game::TilePos;
using game::TrayPlace;

namespace {

QPointingDevice* TouchScreen() {
  static QPointingDevice* device = QTest::createTouchDevice();
  return device;
}

// Touches a shown game; positions are client-panel pixels.
class Finger {
 public:
  explicit Finger(MenuGame& g) : g_(g), offset_(g->P8->mapTo(g.top.get(), QPoint(0, 0))) {}
  void Down(QPoint p, int id = 0) { QTest::touchEvent(g_.win(), TouchScreen()).press(id, p + offset_); }
  void Move(QPoint p, int id = 0) { QTest::touchEvent(g_.win(), TouchScreen()).move(id, p + offset_); }
  void Up(QPoint p, int id = 0) { QTest::touchEvent(g_.win(), TouchScreen()).release(id, p + offset_); }
  void Drag(QPoint from, QPoint to) {
    Down(from);
    for (int step = 1; step <= 4; ++step) Move(from + (to - from) * step / 4);
    Up(to);
  }
  void Tap(QPoint p) {
    Down(p);
    Up(p + QPoint(1, 1));  // a finger is never quite still
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);  // no double tap with the next
  }

 private:
  MenuGame& g_;
  QPoint offset_;
};

}  // namespace

class TouchTest : public QObject {
  Q_OBJECT

 private slots:
  void aFingerDragsAsTheLeftButtonDoes() {
    MenuGame touched, clicked;
    Finger finger(touched);
    finger.Drag(TrayPlace(6) + QPoint(30, 40), CellPlace(3, 2) + QPoint(38, 38));
    finger.Drag(TrayPlace(9) + QPoint(12, 50), QPoint(640, 520));
    clicked.drag(6, {30, 40}, CellPlace(3, 2) + QPoint(38, 38));
    clicked.drag(9, {12, 50}, QPoint(640, 520));
    QCOMPARE(touched->board.TileAt(3, 2), 6);
    QVERIFY(touched.play().CaptureState().SamePlay(clicked.play().CaptureState()));
    QCOMPARE(touched.play().CaptureState().stacking, clicked.play().CaptureState().stacking);
    QCOMPARE(touched.play().History()->Position(), clicked.play().History()->Position());
    QCOMPARE(touched->Selected, 0);
  }

  void aTapTurnsTheTileWhereItLies() {
    MenuGame g;
    Finger finger(g);
    const QPoint before = TilePos(*g, 4);
    finger.Tap(TrayPlace(4) + QPoint(38, 38));
    QCOMPARE(g.play().Turns(4), 1);
    QCOMPARE(TilePos(*g, 4), before);  // turned, not moved
    QCOMPARE(g.play().History()->Position(), std::size_t{1});
    // Two taps in quick succession are two turns, as two right clicks are.
    finger.Down(TrayPlace(4) + QPoint(20, 20));
    finger.Up(TrayPlace(4) + QPoint(20, 20));
    finger.Down(TrayPlace(4) + QPoint(20, 20));
    finger.Up(TrayPlace(4) + QPoint(20, 20));
    QCOMPARE(g.play().Turns(4), 3);
    QVERIFY(g.messages.isEmpty());
  }

  void aTapOnATileInACellIsEvaluated() {
    MenuGame g;
    Finger finger(g);
    // Tile 1 is all red; the square one turn of it away from solved.
    g.fillAllButTheCorner(kRed);
    g.place(1, 1, 1);
    QCOMPARE(g.messages.size(), 1);
    const std::size_t steps = g.play().History()->Position();
    finger.Tap(CellPlace(1, 1) + QPoint(38, 38));
    QCOMPARE(g.play().Turns(1), 1);
    QCOMPARE(g.play().History()->Position(), steps + 1);
    QCOMPARE(g.messages.size(), 2);  // evaluated: still solved
  }

  // A Rätsel's fixed tile stays as it is under a finger: a tap does not turn it, a drag does not
  // move it, and neither is a step.
  void aFixedTileRefusesAFinger() {
    MenuGame g;
    Finger finger(g);
    const RaetselCode code{RaetselFrame::Rot, RaetselLevel::Schwer, 4711};
    g.top->raetsel()->NextNumber = [] { return 4711; };
    g.top->raetsel()->levelAction(code.level)->trigger();
    const Raetsel r = MakeRaetsel(g.top->solver(), code);
    int cell = 0;
    while (r.fixed[static_cast<std::size_t>(cell)].tile == 0) ++cell;
    const int tile = r.fixed[static_cast<std::size_t>(cell)].tile;
    const QPoint at = TilePos(*g, tile);
    QVERIFY(g.play().IsFixed(tile));
    const std::size_t steps = g.play().History()->Position();
    const PlayState before = g.play().CaptureState();
    finger.Tap(at + QPoint(38, 38));
    finger.Drag(at + QPoint(38, 38), QPoint(640, 520));
    QVERIFY(g.play().CaptureState().SamePlay(before));
    QCOMPARE(g.play().History()->Position(), steps);
    QCOMPARE(g->Selected, 0);
  }

  void aHeldOrMovedFingerIsNoTap() {
    MenuGame g;
    Finger finger(g);
    const int far = QGuiApplication::styleHints()->startDragDistance();
    // Moved as far as the drag distance: a drag of that length.
    finger.Drag(TrayPlace(2) + QPoint(38, 38), TrayPlace(2) + QPoint(38 + far, 38));
    QCOMPARE(g.play().Turns(2), 0);
    QCOMPARE(TilePos(*g, 2), TrayPlace(2) + QPoint(far, 0));
    // Held past the press-and-hold interval: picked up and put down where it was let go.
    finger.Down(TrayPlace(3) + QPoint(38, 38));
    QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 50);
    finger.Up(TrayPlace(3) + QPoint(40, 38));
    QCOMPARE(g.play().Turns(3), 0);
    QCOMPARE(TilePos(*g, 3), TrayPlace(3) + QPoint(2, 0));
    // The mouse's own click stays what it was: no turn.
    g.press(Qt::LeftButton, TrayPlace(5) + QPoint(38, 38));
    g.release(Qt::LeftButton, TrayPlace(5) + QPoint(38, 38));
    QCOMPARE(g.play().Turns(5), 0);
  }

  void aSecondFingerWhileOneDragsIsIgnored() {
    MenuGame g;
    const QPoint offset = g->P8->mapTo(g.top.get(), QPoint(0, 0));
    const QPoint from = TrayPlace(7) + QPoint(38, 38);
    const QPoint to = CellPlace(2, 2) + QPoint(38, 38);
    // One sequence throughout: a finger left still keeps its place only within one.
    QTest::QTouchEventSequence touches = QTest::touchEvent(g.win(), TouchScreen(), false);
    touches.press(0, from + offset).commit();
    touches.move(0, from + QPoint(40, 0) + offset).commit();
    QCOMPARE(g->Selected, 7);
    const QPoint held = TilePos(*g, 7);
    // A second finger on another tile: pressed, moved, lifted.
    touches.stationary(0).press(1, TrayPlace(8) + QPoint(38, 38) + offset).commit();
    QCOMPARE(TilePos(*g, 7), held);
    touches.move(0, to + offset).move(1, QPoint(200, 500) + offset).commit();
    touches.stationary(0).release(1, QPoint(200, 500) + offset).commit();
    QCOMPARE(g->Selected, 7);
    QCOMPARE(TilePos(*g, 8), TrayPlace(8));
    QCOMPARE(g.play().Turns(8), 0);
    touches.release(0, to + offset).commit();
    QCOMPARE(g->board.TileAt(2, 2), 7);
    QCOMPARE(g.play().Turns(7), 0);
  }

  void aCancelledTouchDropsTheTileWhereTheFingerWas() {
    MenuGame g;
    Finger finger(g);
    const QPoint from = TrayPlace(10) + QPoint(38, 38);
    finger.Down(from);
    finger.Move(from + QPoint(100, 20));
    finger.Move(CellPlace(4, 4) + QPoint(38, 38));
    QCOMPARE(g->Selected, 10);
    QWindowSystemInterface::handleTouchCancelEvent<QWindowSystemInterface::SynchronousDelivery>(g.win(), TouchScreen());
    QCOMPARE(g->Selected, 0);
    QCOMPARE(g->board.TileAt(4, 4), 10);
    QCOMPARE(g.play().History()->Position(), std::size_t{1});
    // The next touch starts afresh.
    finger.Tap(CellPlace(4, 4) + QPoint(38, 38));
    QCOMPARE(g.play().Turns(10), 1);
  }
};

QTEST_MAIN(TouchTest)
#include "touch_test.moc"
