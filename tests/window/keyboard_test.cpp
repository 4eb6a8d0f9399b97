// Playing with the keyboard: F6 into the field, the cursor, picking up, turning, putting down;
// and what a screen reader is told.
#include <QAccessible>
#include <QMenuBar>
#include <QtTest>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QtGui/private/qguiapplication_p.h>

#include <vector>

#include "../grid_walk.h"
#include "field_cursor.h"
#include "game_fixture.h"
#include "game_window.h"
#include "solvability_label.h"
#include "keyboard_play.h"
#include "solver.h"

using namespace tessaro;
using game::CellPlace;
using game::Game;
using game::MenuGame;
using game::TilePos;
using game::Turned;
using game::TrayPlace;

Q_DECLARE_METATYPE(FieldPlace)

namespace {

void Key(game::Player& g, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(g.win(), static_cast<Qt::Key>(key), modifiers);
}

// Where the test has walked the cursor to, by its own account; every window starts at the tray's
// first place, and each test function drives one window with the keys.
FieldPlace walked;

// An arrow in the field; the walk follows it.
void Step(game::Player& g, int key) {
  QTest::keyClick(g.win(), static_cast<Qt::Key>(key));
  walked = fixtures::AfterArrow(walked, key);
  QCOMPARE(g.keys().CursorPlace(), walked);
}

// Walks the cursor to the place with the arrows, as a player would: across to the right part
// first, then along the row, then up or down. The keys are chosen from where the walk says the
// cursor is, and after each the window must agree.
void GoTo(game::Player& g, FieldPlace to) {
  for (int i = 0; i < 20 && !(walked == to); ++i) {
    int key;
    if (walked.square != to.square)
      key = walked.square ? Qt::Key_Left : Qt::Key_Right;
    else if (walked.column != to.column)
      key = walked.column > to.column ? Qt::Key_Left : Qt::Key_Right;
    else
      key = walked.row > to.row ? Qt::Key_Up : Qt::Key_Down;
    Step(g, key);
  }
  QCOMPARE(walked, to);
}

FieldPlace TrayOf(int tile) { return {false, SheetColumn(tile) + 1, SheetRow(tile) + 1}; }
QRect Framed(QPoint topLeft) {
  return QRect(topLeft, QSize(kTileSize, kTileSize)).adjusted(-TCursor::kRing, -TCursor::kRing, TCursor::kRing, TCursor::kRing);
}

// The first solution of each frame in reading order: (tile, turns) per cell, rows top to bottom.
std::vector<Placement> FirstSolution(const Frame& frame) {
  static const Solver solver;
  std::vector<Placement> plan;
  solver.Enumerate(FramedBoard(frame), [&plan](const Layout& layout) {
    for (int cell : kReadingOrder) plan.push_back(layout[cell]);
    return false;
  });
  return plan;
}

QString Name(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }
// The place the cursor frames, as the field's accessible focus names it; empty while the field
// has no focus.
QString AtCursor(QWidget* field) {
  QAccessibleInterface* place = QAccessible::queryAccessibleInterface(field)->focusChild();
  return place && place->role() == QAccessible::ListItem ? place->text(QAccessible::Name) : QString();
}
QString Description(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description); }


// A listening assistive technology, as far as the window can tell: Qt's accessibility is active
// and every event reaches the handler, which keeps what a screen reader acts on.
class Listener {
 public:
  Listener() {
    heard_ = &said;
    QAccessible::installUpdateHandler(&Listener::Hear);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
  }
  ~Listener() {
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    QAccessible::installUpdateHandler(nullptr);
    heard_ = nullptr;
  }
  // What arrived since the last call: "Fokus: <place>" and "Meldung: <notification>".
  QStringList Take() { return std::exchange(said, {}); }
  QStringList said;

 private:
  static void Hear(QAccessibleEvent* event) {
    QAccessibleInterface* what = event->accessibleInterface();
    if (!heard_ || !what) return;
    if (event->type() == QAccessible::Focus && what->role() == QAccessible::ListItem)
      heard_->append(QStringLiteral("Fokus: ") + what->text(QAccessible::Name));
    else if (event->type() == QAccessible::ObjectShow && what->role() == QAccessible::Notification)
      heard_->append(QStringLiteral("Meldung: ") + what->text(QAccessible::Name));
  }
  static QStringList* heard_;
};
QStringList* Listener::heard_ = nullptr;
}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { walked = {}; }

  void eachFramesSolutionPlayedWithKeysAloneGivesTheBoardsTheMouseGives_data() {
    QTest::addColumn<int>("frame");
    QTest::newRow("roter Rahmen") << 0;
    QTest::newRow("gelber Rahmen") << 1;
    QTest::newRow("mehrfarbiger Rahmen") << 2;
  }
  void eachFramesSolutionPlayedWithKeysAloneGivesTheBoardsTheMouseGives() {
    QFETCH(int, frame);
    const std::vector<Placement> plan = FirstSolution(std::array{kRedFrame, kYellowFrame, kMixedFrame}[frame]);
    QCOMPARE(plan.size(), std::size_t{16});
    Game keys, mouse;
    keys->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(keys.w));
    // The frame with the arrows on the checked choice, then into the field.
    for (int i = 0; i < frame; ++i) Key(keys, Qt::Key_Right);
    if (frame) QTest::mouseClick(std::array<QRadioButton*, 3>{mouse->R1, mouse->R2, mouse->R3}[frame], Qt::LeftButton);
    Key(keys, Qt::Key_F6);
    QVERIFY(keys.keys().FieldHasFocus());
    for (int k = 0; k < 16; ++k) {
      const Placement p = plan[static_cast<std::size_t>(k)];
      const FieldPlace cell{true, k % 4 + 1, k / 4 + 1};
      GoTo(keys, TrayOf(p.tile));
      for (int t = 0; t < p.turns; ++t) Key(keys, Qt::Key_D);
      Key(keys, Qt::Key_Return);
      QCOMPARE(keys.play().KeyTile(), p.tile);
      GoTo(keys, cell);
      Key(keys, Qt::Key_Return);
      QCOMPARE(keys.play().KeyTile(), 0);
      mouse.turn(p.tile, p.turns);
      mouse.place(p.tile, cell.column, cell.row);
      QVERIFY2(keys->board == mouse->board, qPrintable(QStringLiteral("after tile %1").arg(p.tile)));
      QCOMPARE(TilePos(*keys, p.tile), CellPlace(cell.column, cell.row));
      QCOMPARE(keys->L1->text(), mouse->L1->text());
      QCOMPARE(keys.messages.size(), k == 15 ? 1 : 0);
    }
    QCOMPARE(keys.messages, mouse.messages);
  }

  // The grid's edges and crossings, each walked to and then crossed with one arrow.
  void theArrowsWalkTheGridOfPlaces_data() {
    QTest::addColumn<FieldPlace>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<FieldPlace>("to");
    const auto row = [](const char* name, FieldPlace from, int key, FieldPlace to) { QTest::newRow(name) << from << key << to; };
    row("tray, first place, Up: stays", {false, 1, 1}, Qt::Key_Up, {false, 1, 1});
    row("tray, first place, Left: stays", {false, 1, 1}, Qt::Key_Left, {false, 1, 1});
    row("tray, within a column", {false, 3, 2}, Qt::Key_Down, {false, 3, 3});
    row("tray, within a row", {false, 2, 5}, Qt::Key_Right, {false, 3, 5});
    row("tray, last row, Down: stays", {false, 2, 6}, Qt::Key_Down, {false, 2, 6});
    row("tray's last column into the square", {false, 4, 3}, Qt::Key_Right, {true, 1, 3});
    row("from tray row 5 into the square's last row", {false, 4, 5}, Qt::Key_Right, {true, 1, 4});
    row("from tray row 6 into the square's last row", {false, 4, 6}, Qt::Key_Right, {true, 1, 4});
    row("square's first column back to the tray", {true, 1, 2}, Qt::Key_Left, {false, 4, 2});
    row("square, last column, Right: stays", {true, 4, 2}, Qt::Key_Right, {true, 4, 2});
    row("square, last row, Down: stays", {true, 2, 4}, Qt::Key_Down, {true, 2, 4});
    row("square, first row, Up: stays", {true, 3, 1}, Qt::Key_Up, {true, 3, 1});
    row("square, within a row", {true, 2, 3}, Qt::Key_Left, {true, 1, 3});
    row("square, within a column", {true, 4, 1}, Qt::Key_Down, {true, 4, 2});
  }
  void theArrowsWalkTheGridOfPlaces() {
    QFETCH(FieldPlace, from);
    QFETCH(int, key);
    QFETCH(FieldPlace, to);
    Game g;
    g->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g.w));
    Key(g, Qt::Key_F6);
    GoTo(g, from);
    Key(g, key);
    QCOMPARE(g.keys().CursorPlace(), to);
    auto* cursor = g->findChild<QWidget*>(QStringLiteral("cursor"));
    QCOMPARE(cursor->geometry(), Framed(to.square ? CellPlace(to.column, to.row) : QPoint(78 + 80 * (to.column - 1), 72 + 80 * (to.row - 1))));
    const QString place = QStringLiteral("%1, Zeile %2, Spalte %3: ")
                              .arg(to.square ? QStringLiteral("Zielquadrat") : QStringLiteral("Ablage"))
                              .arg(to.row)
                              .arg(to.column);
    QVERIFY2(AtCursor(g->P8).startsWith(place), qPrintable(AtCursor(g->P8)));
  }

  // Where a tile lies after each kind of move, as its name tells it: tile 9 (oben Rot, rechts
  // Rot, unten Rot, links Blau as drawn) starts in cell (2, 2).
  void aTilesNameFollowsEveryMove_data() {
    QTest::addColumn<int>("move");
    QTest::addColumn<QString>("where");
    QTest::newRow("within its row") << 0 << QStringLiteral("in Zeile 2, Spalte 4");
    QTest::newRow("within its column") << 1 << QStringLiteral("in Zeile 4, Spalte 2");
    QTest::newRow("picked up by keys, then Escape") << 2 << QStringLiteral("in Zeile 2, Spalte 2");
    QTest::newRow("picked up by keys, carried, then Escape") << 3 << QStringLiteral("in Zeile 2, Spalte 2");
    QTest::newRow("put down by keys on a tray place") << 4 << QStringLiteral("in der Ablage");
    QTest::newRow("between two tray rows") << 5 << QStringLiteral("lose im Spielfeld");
    QTest::newRow("between two tray columns") << 6 << QStringLiteral("lose im Spielfeld");
    QTest::newRow("on the tray's last place") << 7 << QStringLiteral("in der Ablage");
    QTest::newRow("a pixel off a tray place") << 8 << QStringLiteral("lose im Spielfeld");
  }
  void aTilesNameFollowsEveryMove() {
    QFETCH(int, move);
    QFETCH(QString, where);
    Game g;
    g->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g.w));
    g.place(9, 2, 2);
    const QString sides = Name(g->I[9]).section(QLatin1Char(';'), 0, 0);
    QCOMPARE(sides, QStringLiteral("Stein 9: oben Rot, rechts Rot, unten Rot, links Blau"));
    // Tile 9 grabbed at its top-left pixel, so that it lands where the pointer is let go.
    const auto dropAt = [&g](QPoint topLeft) { g.drag(9, {0, 0}, topLeft); };
    switch (move) {
      case 0: g.place(9, 4, 2); break;
      case 1: g.place(9, 2, 4); break;
      case 2:
      case 3:
      case 4:
        Key(g, Qt::Key_F6);
        GoTo(g, {true, 2, 2});
        Key(g, Qt::Key_Return);
        QCOMPARE(Name(g->I[9]), sides + QStringLiteral("; in der Hand"));
        if (move == 3) GoTo(g, {true, 3, 3});
        if (move == 4) {
          GoTo(g, {false, 4, 6});
          Key(g, Qt::Key_Return);
        } else {
          Key(g, Qt::Key_Escape);
        }
        break;
      case 5: dropAt({158, 72 + 40}); break;
      case 6: dropAt({158 + 40, 152}); break;
      case 7: dropAt({318, 472}); break;
      case 8: dropAt({159, 152}); break;
    }
    QCOMPARE(g.play().KeyTile(), 0);
    QCOMPARE(Name(g->I[9]), sides + QStringLiteral("; ") + where);
    QCOMPARE(Description(g->I[9]), Name(g->I[9]));
  }

  void theCursorFramesItsPlaceAndKeepsItWhileTheFieldIsLeft() {
    Game g;
    g->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g.w));
    auto* cursor = g->findChild<QWidget*>(QStringLiteral("cursor"));
    QVERIFY(cursor);
    QVERIFY(!cursor->isVisible());
    Key(g, Qt::Key_F6);
    QVERIFY(cursor->isVisible());
    QCOMPARE(g.keys().CursorPlace(), (FieldPlace{false, 1, 1}));
    QCOMPARE(cursor->geometry(), Framed(TrayPlace(1)));
    for (int i = 0; i < 4; ++i) Step(g, Qt::Key_Right);
    Step(g, Qt::Key_Down);
    QCOMPARE(g.keys().CursorPlace(), (FieldPlace{true, 1, 2}));
    QCOMPARE(cursor->geometry(), Framed(CellPlace(1, 2)));
    // Above every tile, and above the frame bars it reaches over.
    QCOMPARE(g->children().indexOf(cursor), g->children().size() - 1);
    Key(g, Qt::Key_Tab);
    QVERIFY(!cursor->isVisible());
    Key(g, Qt::Key_F6);
    QCOMPARE(g.keys().CursorPlace(), (FieldPlace{true, 1, 2}));
    QVERIFY(cursor->isVisible());
  }

  // From the field back to the strip, where the arrows move the frame choice again.
  void f6TabAndShiftTabLeaveTheFieldToWhereTheFocusWas_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("F6") << int(Qt::Key_F6);
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab);
  }
  void f6TabAndShiftTabLeaveTheFieldToWhereTheFocusWas() {
    QFETCH(int, key);
    Game g;
    g->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g.w));
    const QImage before = g->grab().toImage();
    QCOMPARE(QApplication::focusWidget(), g->R1);
    Key(g, Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), g->P8);
    Key(g, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget(), g->R1);
    QCOMPARE(g->grab(QRect(0, 0, 958, 604)).toImage(), before.copy(0, 0, 958, 604));  // no cursor left behind
    Key(g, Qt::Key_Right);
    QVERIFY(g->R2->isChecked());
    QCOMPARE(g->P1->Color(), kYellow);
    // And from the button back to the button.
    Key(g, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), g->D1);
    Key(g, Qt::Key_F6);
    Key(g, Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), g->D1);
  }

  // A frame choice the mouse pressed without checking it has the focus, and gets it back; once
  // the frame has changed meanwhile, the choice now checked gets it, as Tab would reach it.
  void leavingTheFieldFindsTheFrameChoiceThatHasTheFocus() {
    MenuGame g;
    g.top->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g.top.get()));
    const QPoint onR2 = g->R2->mapTo(g->P8, QPoint(8, 8));
    g.press(Qt::LeftButton, onR2);
    g.move(onR2 + QPoint(0, 40));
    g.release(Qt::LeftButton, onR2 + QPoint(0, 40));
    QCOMPARE(QApplication::focusWidget(), g->R2);
    QVERIFY(g->R1->isChecked());
    Key(g, Qt::Key_F6);
    Key(g, Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), g->R2);

    Key(g, Qt::Key_F6);
    Key(g, Qt::Key_N, Qt::ControlModifier);  // a new game keeps the frame
    Key(g, Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), g->R2);
    QTest::mouseClick(g->R3, Qt::LeftButton);
    Key(g, Qt::Key_F6);
    Key(g, Qt::Key_Z, Qt::ControlModifier);  // back to the red frame
    QVERIFY(g->R1->isChecked());
    Key(g, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), g->R1);
  }

  void theCursorIsDrawnOnlyWhileTheFieldHasTheFocus() {
    Game g;
    g->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g.w));
    QWidget* cursor = g->findChild<QWidget*>(QStringLiteral("cursor"));
    QVERIFY(!cursor->isVisible());
    const QRect field(0, 0, 958, 604);  // above the strip, which shows where the focus is
    const QImage before = g->grab(field).toImage();
    Key(g, Qt::Key_F6);
    const QImage framed = g->grab(field).toImage();
    for (int i = 0; i < TCursor::kRing; ++i) {
      // White next to the tile, black beyond.
      QCOMPARE(framed.pixelColor(TrayPlace(1) + QPoint(-1 - i, 30)), i == 0 ? QColor(Qt::white) : QColor(Qt::black));
    }
    QCOMPARE(framed.pixelColor(TrayPlace(1) + QPoint(1, 1)), before.pixelColor(TrayPlace(1) + QPoint(1, 1)));  // the tile shows through
    Key(g, Qt::Key_F6);
    QVERIFY(!cursor->isVisible());
    QCOMPARE(g->grab(field).toImage(), before);
  }

  void pickUpTakesTheTopmostTileAtTheCursor() {
    Game g;
    g.drag(5, {10, 10}, {100, 90});  // tile 5 now lies over tile 1's centre
    QCOMPARE(TilePos(*g, 5), QPoint(90, 80));
    g->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g.w));
    Key(g, Qt::Key_F6);
    Key(g, Qt::Key_Return);
    QCOMPARE(g.play().KeyTile(), 5);
    QCOMPARE(TilePos(*g, 5), TrayPlace(1));  // it travels with the cursor, lying at its place
    Step(g, Qt::Key_Down);
    QCOMPARE(TilePos(*g, 5), TrayPlace(5));
    Step(g, Qt::Key_Up);
    Step(g, Qt::Key_Right);  // over tile 2
    Key(g, Qt::Key_Return);  // a tray place takes it, above tile 2
    QCOMPARE(g.play().KeyTile(), 0);
    QCOMPARE(TilePos(*g, 5), TrayPlace(2));
    Key(g, Qt::Key_Return);
    QCOMPARE(g.play().KeyTile(), 5);
  }

  void anOccupiedCellRefusesTheTileAFreeOneTakesIt() {
    Game g;
    g.place(3, 1, 1);
    g->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g.w));
    Key(g, Qt::Key_F6);
    Key(g, Qt::Key_Return);  // tile 1
    GoTo(g, {true, 1, 1});
    Key(g, Qt::Key_Return);
    QCOMPARE(g.play().KeyTile(), 1);
    QCOMPARE(g->board.TileAt(1, 1), 3);
    Step(g, Qt::Key_Right);
    Key(g, Qt::Key_Return);
    QCOMPARE(g.play().KeyTile(), 0);
    QCOMPARE(g->board.FindTile(1), (Cell{2, 1}));
    QCOMPARE(g->L1->text(), QString::fromStdString(ErrorLabel(g->board.CountErrors())));
  }

  void escapePutsTheTileBackWithItsPlaceAndTurns() {
    Game g;
    g.turn(9, 3);
    g.place(9, 2, 3);
    const QImage field = g->P8->grab(QRect(0, 0, 958, 604)).toImage();
    const BoardState board = g->board;
    g->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g.w));
    Key(g, Qt::Key_F6);
    GoTo(g, {true, 2, 3});
    const std::size_t steps = g.play().History()->Position();
    Key(g, Qt::Key_Return);
    QCOMPARE(g->board.FindTile(9), (Cell{0, 0}));
    Key(g, Qt::Key_D);
    Key(g, Qt::Key_D);
    Step(g, Qt::Key_Left);
    Step(g, Qt::Key_Up);
    Key(g, Qt::Key_Escape);
    QCOMPARE(g.play().KeyTile(), 0);
    QCOMPARE(TilePos(*g, 9), CellPlace(2, 3));
    QVERIFY(g->I[9]->picture() == Turned(9, 3));
    QVERIFY(g->board == board);
    QCOMPARE(g.play().History()->Position(), steps);
    Key(g, Qt::Key_F6);  // the cursor's frame gone, the field is as it was
    QCOMPARE(g->P8->grab(QRect(0, 0, 958, 604)).toImage(), field);
  }

  void dTurnsTheTileAtTheCursorAsARightPressDoes() {
    Game keys, mouse;
    for (Game* g : {&keys, &mouse}) g->place(2, 1, 1);
    keys->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(keys.w));
    Key(keys, Qt::Key_F6);
    GoTo(keys, {true, 1, 1});
    Key(keys, Qt::Key_D);
    mouse.turn(2);
    QVERIFY(keys->board == mouse->board);
    QCOMPARE(keys->L1->text(), mouse->L1->text());
    GoTo(keys, {false, 3, 1});  // in the tray: the picture turns, nothing is counted
    Key(keys, Qt::Key_D);
    QVERIFY(keys->I[3]->picture() == Turned(3, 1));
    QVERIFY(keys->board == mouse->board);
  }

  // What a place says: where it is, then the topmost tile whose area holds its centre with its
  // sides as drawn now, or "leer"; at the cursor also the tile in hand.
  void aPlaceNamesWhatLiesThere_data() {
    QTest::addColumn<int>("setup");
    QTest::addColumn<FieldPlace>("place");
    QTest::addColumn<QString>("name");
    const QString tile4 = QStringLiteral("Stein 4, oben Gelb, rechts Gelb, unten Gelb, links Gelb");
    QTest::newRow("an empty cell") << 0 << FieldPlace{true, 1, 1} << QStringLiteral("Zielquadrat, Zeile 1, Spalte 1: leer");
    QTest::newRow("a tray place") << 0 << FieldPlace{false, 3, 1}
                                  << QStringLiteral("Ablage, Zeile 1, Spalte 3: Stein 3, oben Rot, rechts Blau, unten Gelb, links Blau");
    QTest::newRow("a tile in a cell, turned") << 1 << FieldPlace{true, 2, 2}
                                              << QStringLiteral("Zielquadrat, Zeile 2, Spalte 2: Stein 9, oben Blau, rechts Rot, unten Rot, links Rot");
    QTest::newRow("stacked: the tile on top, not the cell's") << 2 << FieldPlace{true, 2, 2}
                                                              << QStringLiteral("Zielquadrat, Zeile 2, Spalte 2: ") + tile4;
    QTest::newRow("stacked in the tray") << 3 << FieldPlace{false, 1, 1} << QStringLiteral("Ablage, Zeile 1, Spalte 1: ") + tile4;
    QTest::newRow("the tray place it left") << 3 << FieldPlace{false, 4, 1} << QStringLiteral("Ablage, Zeile 1, Spalte 4: leer");
    QTest::newRow("in hand: what lies beneath, then the tile") << 4 << FieldPlace{false, 1, 1}
                                                               << QStringLiteral("Ablage, Zeile 1, Spalte 1: Stein 1, oben Rot, rechts Rot, unten Rot, links Rot; in der Hand: ") + tile4;
    QTest::newRow("in hand over an empty place") << 5 << FieldPlace{false, 4, 1}
                                                 << QStringLiteral("Ablage, Zeile 1, Spalte 4: leer; in der Hand: ") + tile4;
  }
  void aPlaceNamesWhatLiesThere() {
    QFETCH(int, setup);
    QFETCH(FieldPlace, place);
    QFETCH(QString, name);
    Game g;
    g->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g.w));
    if (setup == 1 || setup == 2) {
      g.turn(9);
      g.place(9, 2, 2);
    }
    if (setup == 2) g.place(4, 2, 2);  // the cell is taken: tile 4 lies on it, above tile 9
    if (setup >= 3) g.drag(4, {0, 0}, TrayPlace(1));  // exactly onto tile 1
    Key(g, Qt::Key_F6);
    if (setup == 4) Key(g, Qt::Key_Return);
    if (setup == 5) {
      Key(g, Qt::Key_Return);
      GoTo(g, {false, 4, 1});
    }
    GoTo(g, place);
    QCOMPARE(AtCursor(g->P8), name);
    // The same child of the field, whether the focus is on it or not.
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(g->P8);
    const int index = field->indexOfChild(field->focusChild());
    QCOMPARE(field->child(index)->text(QAccessible::Name), name);
    QCOMPARE(field->child(index)->role(), QAccessible::ListItem);
    QVERIFY(field->child(index)->state().focused);
  }

  // The field lists its 40 places after its widgets, in reading order; the bars say their
  // colour, the field its frame.
  void theFieldListsItsPlacesAndNamesItsFrame() {
    Game g;
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(g->P8);
    const int places = field->childCount() - 41;
    QVERIFY(places > 24);
    QVERIFY(field->child(places - 1)->object());  // the last widget
    QVERIFY(field->child(places)->text(QAccessible::Name).startsWith(QStringLiteral("Ablage, Zeile 1, Spalte 1: ")));
    QVERIFY(field->child(places + 23)->text(QAccessible::Name).startsWith(QStringLiteral("Ablage, Zeile 6, Spalte 4: ")));
    QVERIFY(field->child(places + 24)->text(QAccessible::Name).startsWith(QStringLiteral("Zielquadrat, Zeile 1, Spalte 1: ")));
    QVERIFY(field->child(places + 39)->text(QAccessible::Name).startsWith(QStringLiteral("Zielquadrat, Zeile 4, Spalte 4: ")));
    QCOMPARE(field->child(places + 40)->role(), QAccessible::Notification);
    QCOMPARE(field->child(places + 41), nullptr);
    for (int k = 0; k <= 40; ++k) {
      QCOMPARE(field->indexOfChild(field->child(places + k)), places + k);
      QCOMPARE(field->child(places + k)->parent(), field);
    }
    QVERIFY(!field->child(places)->state().focused);  // the field has no focus
    QTest::mouseClick(g->R3, Qt::LeftButton);
    QCOMPARE(Description(g->P8), QStringLiteral("Rahmen: oben Rot, rechts Gelb, unten Gelb, links Rot"));
    QCOMPARE(Name(g->P1), QStringLiteral("Rahmen links: Rot"));
    QCOMPARE(Name(g->P2), QStringLiteral("Rahmen rechts: Gelb"));
    QCOMPARE(Name(g->P3), QStringLiteral("Rahmen oben: Rot"));
    QCOMPARE(Name(g->P4), QStringLiteral("Rahmen unten: Gelb"));
  }

  // With a screen reader listening, the focus follows the cursor place by place, and every key
  // is answered once by the field's notification; a step from the menu too.
  void aListeningScreenReaderHearsEveryKey() {
    MenuGame g;
    g.top->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g.top.get()));
    Listener ear;
    const QString tile2 = QStringLiteral("Stein 2, oben Rot, rechts Rot, unten Gelb, links Gelb");
    const QString fokus = QStringLiteral("Fokus: "), meldung = QStringLiteral("Meldung: ");
    Key(g, Qt::Key_F6);
    QTRY_COMPARE(ear.said, QStringList{fokus + QStringLiteral("Ablage, Zeile 1, Spalte 1: Stein 1, oben Rot, rechts Rot, unten Rot, links Rot")});
    ear.Take();
    const struct {
      int key;
      Qt::KeyboardModifiers modifiers;
      QString said;
    } steps[] = {
        {Qt::Key_Up, {}, meldung + QStringLiteral("Rand")},
        {Qt::Key_Right, {}, fokus + QStringLiteral("Ablage, Zeile 1, Spalte 2: ") + tile2},
        {Qt::Key_Return, {}, meldung + QStringLiteral("Stein 2 aufgenommen")},
        {Qt::Key_Right, {}, fokus + QStringLiteral("Ablage, Zeile 1, Spalte 3: Stein 3, oben Rot, rechts Blau, unten Gelb, links Blau; in der Hand: ") + tile2},
        {Qt::Key_Right, {}, fokus + QStringLiteral("Ablage, Zeile 1, Spalte 4: Stein 4, oben Gelb, rechts Gelb, unten Gelb, links Gelb; in der Hand: ") + tile2},
        {Qt::Key_Right, {}, fokus + QStringLiteral("Zielquadrat, Zeile 1, Spalte 1: leer; in der Hand: ") + tile2},
        {Qt::Key_Return, {}, meldung + QStringLiteral("Zielquadrat, Zeile 1, Spalte 1: ") + tile2 + QStringLiteral(", 1 Fehler")},
        {Qt::Key_D, {}, meldung + QStringLiteral("Stein 2: oben Gelb, rechts Rot, unten Rot, links Gelb, 2 Fehler")},
        {Qt::Key_Right, {}, fokus + QStringLiteral("Zielquadrat, Zeile 1, Spalte 2: leer")},
        {Qt::Key_Return, {}, meldung + QStringLiteral("leer")},
        {Qt::Key_Escape, {}, QString()},  // nothing in hand: nothing to say
        {Qt::Key_Left, {}, fokus + QStringLiteral("Zielquadrat, Zeile 1, Spalte 1: Stein 2, oben Gelb, rechts Rot, unten Rot, links Gelb")},
        {Qt::Key_Return, {}, meldung + QStringLiteral("Stein 2 aufgenommen")},
        {Qt::Key_Right, {}, fokus + QStringLiteral("Zielquadrat, Zeile 1, Spalte 2: leer; in der Hand: Stein 2, oben Gelb, rechts Rot, unten Rot, links Gelb")},
        {Qt::Key_Escape, {}, meldung + QString::fromUtf8("zurückgelegt")},
        {Qt::Key_Z, Qt::ControlModifier, meldung + QString::fromUtf8("Rückgängig: Zielquadrat, Zeile 1, Spalte 2: leer, 1 Fehler")},
        {Qt::Key_Y, Qt::ControlModifier, meldung + QStringLiteral("Wiederholen: Zielquadrat, Zeile 1, Spalte 2: leer, 2 Fehler")},
    };
    for (const auto& step : steps) {
      Key(g, step.key, step.modifiers);
      QCOMPARE(ear.Take(), step.said.isEmpty() ? QStringList{} : QStringList{step.said});
    }
    Key(g, Qt::Key_H);
    const QStringList hint = ear.Take();
    QCOMPARE(hint.size(), 1);
    QCOMPARE(hint.front(), meldung + g.top->hintText()->text() + QStringLiteral(", ") + g->L1->text());
    QCOMPARE(hint.front(), meldung + QString::fromUtf8("Sackgasse: Stein 2 zurückgelegt, 0 Fehler"));  // yellow against red
    Key(g, Qt::Key_H);
    QCOMPARE(ear.Take(), QStringList{meldung + g.top->hintText()->text() + QStringLiteral(", 0 Fehler")});
    QVERIFY(g.top->hintText()->text().startsWith(QStringLiteral("Tipp: Stein ")));
    // A tile in hand over an occupied cell.
    const int hinted = g->board.TileAt(1, 1);
    QVERIFY(hinted != 0);
    Key(g, Qt::Key_Left);
    QCOMPARE(ear.Take().size(), 1);
    Key(g, Qt::Key_Left);
    Key(g, Qt::Key_Return);
    QCOMPARE(ear.Take(), (QStringList{fokus + QStringLiteral("Ablage, Zeile 1, Spalte 4: Stein 4, oben Gelb, rechts Gelb, unten Gelb, links Gelb"),
                                      meldung + QStringLiteral("Stein 4 aufgenommen")}));
    Key(g, Qt::Key_Right);
    QVERIFY2(ear.Take().join(QString()).contains(QStringLiteral("; in der Hand: Stein 4")), "the tile in hand over the cell");
    Key(g, Qt::Key_Return);
    QCOMPARE(ear.Take(), QStringList{meldung + QStringLiteral("Feld belegt")});
    QCOMPARE(g.play().KeyTile(), 4);
    Key(g, Qt::Key_Escape);
    QCOMPARE(ear.Take(), QStringList{meldung + QString::fromUtf8("zurückgelegt")});
    // The solution from the menu, and a new game by its key.
    g.top->solutionAction()->trigger();
    QCOMPARE(ear.Take(), QStringList{meldung + g.top->hintText()->text() + QStringLiteral(", 0 Fehler")});
    QVERIFY(g.top->hintText()->text().startsWith(QString::fromUtf8("Lösung: ")));
    Key(g, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(ear.Take(), QStringList{meldung + QStringLiteral("Neues Spiel: Zielquadrat, Zeile 1, Spalte 1: leer, 0 Fehler")});
    // A count changed by the mouse while the field keeps the focus is said alone.
    g.place(4, 4, 4);
    QVERIFY(g.keys().FieldHasFocus());
    QCOMPARE(ear.Take(), QStringList{meldung + g->L1->text()});
    // The live count, shown, is said as it arrives, once.
    ear.Take();
    g.top->solvabilityAction()->setChecked(true);
    QTRY_VERIFY(!ear.said.isEmpty());
    QCOMPARE(ear.Take(), QStringList{meldung + g.top->solvability()->text()});
    QCOMPARE(g.top->solvability()->text(), QStringLiteral("Sackgasse"));  // tile 4's yellow against the red bars
    // Outside the field, nothing is said for it.
    Key(g, Qt::Key_F6);
    ear.Take();
    Key(g, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ear.Take(), QStringList{});
  }

  // With nobody listening, nothing is built or sent for a screen reader.
  void withoutAListenerNothingIsToldOrBuilt() {
    MenuGame g;
    g.top->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g.top.get()));
    Key(g, Qt::Key_F6);
    for (int key : {Qt::Key_Right, Qt::Key_Return, Qt::Key_Up, Qt::Key_D, Qt::Key_Escape}) Key(g, key);
    Key(g, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!QAccessible::isActive());
    QCOMPARE(g.keys().Announcement(), QString());
  }

  // A mouse press or a menu command first puts the tile back, then acts.
  void theMouseAndTheMenuPutATileInHandByKeysBackFirst() {
    MenuGame g;
    g.top->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g.top.get()));
    g.place(4, 2, 2);
    Key(g, Qt::Key_F6);
    Key(g, Qt::Key_Return);  // tile 1
    Step(g, Qt::Key_Down);
    g.turn(6);  // a right press on tile 6, which tile 1 now covers
    QCOMPARE(g.play().KeyTile(), 0);
    QCOMPARE(TilePos(*g, 1), TrayPlace(1));
    QVERIFY(g->I[6]->picture() == Turned(6, 1));

    Key(g, Qt::Key_F6);  // the click took the focus nowhere: still in the field
    if (!g.keys().FieldHasFocus()) Key(g, Qt::Key_F6);
    QVERIFY(g.keys().FieldHasFocus());
    GoTo(g, {true, 2, 2});
    Key(g, Qt::Key_Return);  // tile 4 out of its cell
    QCOMPARE(g->board.TileAt(2, 2), 0);
    Key(g, Qt::Key_Z, Qt::ControlModifier);  // back into its cell, then the turn of tile 6 undone
    QCOMPARE(g.play().KeyTile(), 0);
    QCOMPARE(g->board.TileAt(2, 2), 4);
    QVERIFY(g->I[6]->picture() == Turned(6, 0));
    Key(g, Qt::Key_Return);
    g.play().Undo();  // nothing to undo but the drop of tile 4: the tile in hand goes back first, then that
    QCOMPARE(g.play().KeyTile(), 0);
    QCOMPARE(g->board.FindTile(4), (Cell{0, 0}));
    QCOMPARE(TilePos(*g, 4), TrayPlace(4));
    Key(g, Qt::Key_Y, Qt::ControlModifier);
    Key(g, Qt::Key_Return);
    Key(g, Qt::Key_H);  // the hint plays on from the board with tile 4 in its cell
    QCOMPARE(g.play().KeyTile(), 0);
    QCOMPARE(g->board.TileAt(2, 2), 4);
    QCOMPARE(g.play().History()->Position(), std::size_t{2});  // the drop and the hint; the turn was undone
  }

  // The names a screen reader reads. (That they are announced when they change cannot be seen
  // here: Qt passes the news on only while an assistive technology listens, and none does.)
  void screenReadersAreToldTheTilesTheCountAndTheCursor() {
    MenuGame g;
    g.top->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g.top.get()));
    QCOMPARE(Name(g->I[2]), QStringLiteral("Stein 2: oben Rot, rechts Rot, unten Gelb, links Gelb; in der Ablage"));
    QCOMPARE(Description(g->I[2]), Name(g->I[2]));
    g.turn(2);
    QCOMPARE(Name(g->I[2]), QStringLiteral("Stein 2: oben Gelb, rechts Rot, unten Rot, links Gelb; in der Ablage"));
    g.place(2, 3, 2);
    QCOMPARE(Name(g->I[2]), QStringLiteral("Stein 2: oben Gelb, rechts Rot, unten Rot, links Gelb; in Zeile 2, Spalte 3"));
    g.place(4, 4, 1);  // yellow against the red bars
    QCOMPARE(Name(g->L1), QStringLiteral("2 Fehler"));
    Key(g, Qt::Key_Z, Qt::ControlModifier);
    Key(g, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Name(g->I[2]), QStringLiteral("Stein 2: oben Gelb, rechts Rot, unten Rot, links Gelb; in der Ablage"));

    QCOMPARE(AtCursor(g->P8), QString());
    Key(g, Qt::Key_F6);
    QCOMPARE(Name(g->P8), QStringLiteral("Spielfeld"));
    QCOMPARE(Description(g->P8), QStringLiteral("Rahmen: oben Rot, rechts Rot, unten Rot, links Rot"));
    QCOMPARE(AtCursor(g->P8), QStringLiteral("Ablage, Zeile 1, Spalte 1: Stein 1, oben Rot, rechts Rot, unten Rot, links Rot"));
    Step(g, Qt::Key_Right);
    QCOMPARE(AtCursor(g->P8), QStringLiteral("Ablage, Zeile 1, Spalte 2: Stein 2, oben Gelb, rechts Rot, unten Rot, links Gelb"));
    Key(g, Qt::Key_D);  // tile 2, a second turn
    QCOMPARE(Name(g->I[2]), QStringLiteral("Stein 2: oben Gelb, rechts Gelb, unten Rot, links Rot; in der Ablage"));
    Key(g, Qt::Key_Return);
    QCOMPARE(AtCursor(g->P8), QStringLiteral("Ablage, Zeile 1, Spalte 2: leer; in der Hand: Stein 2, oben Gelb, rechts Gelb, unten Rot, links Rot"));
    QCOMPARE(Name(g->I[2]), QStringLiteral("Stein 2: oben Gelb, rechts Gelb, unten Rot, links Rot; in der Hand"));
    Key(g, Qt::Key_D);
    Key(g, Qt::Key_D);
    QCOMPARE(Name(g->I[2]), QStringLiteral("Stein 2: oben Rot, rechts Rot, unten Gelb, links Gelb; in der Hand"));
    GoTo(g, {true, 4, 4});
    Key(g, Qt::Key_Return);
    QCOMPARE(Name(g->I[2]), QStringLiteral("Stein 2: oben Rot, rechts Rot, unten Gelb, links Gelb; in Zeile 4, Spalte 4"));
    QCOMPARE(Description(g->I[2]), Name(g->I[2]));

    // Anywhere but a cell or a tray place: lying loose, on a cell that was taken, or off the window.
    const QString tile3 = QStringLiteral("Stein 3: oben Rot, rechts Blau, unten Gelb, links Blau; ");
    g.drag(3, {38, 38}, {450, 560});
    QCOMPARE(Name(g->I[3]), tile3 + QStringLiteral("lose im Spielfeld"));
    g.place(3, 4, 4);
    QCOMPARE(TilePos(*g, 3), CellPlace(4, 4));
    QCOMPARE(Name(g->I[3]), tile3 + QStringLiteral("lose im Spielfeld"));
    g.drag(3, {38, 38}, {1200, 300});
    QCOMPARE(Name(g->I[3]), tile3 + QString::fromUtf8("außerhalb des Fensters"));
    QCOMPARE(Description(g->I[3]), Name(g->I[3]));
    Key(g, Qt::Key_Return);  // tile 2 picked up from cell (4, 4)
    GoTo(g, {false, 4, 6});
    Key(g, Qt::Key_Return);  // onto tile 24's tray place
    QCOMPARE(Name(g->I[2]), QStringLiteral("Stein 2: oben Rot, rechts Rot, unten Gelb, links Gelb; in der Ablage"));
  }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
