// Dragging and dropping with the left button, and how the pointer is routed.
#include <QBackingStore>
#include <QScreen>
#include <QtTest>

#include "game_fixture.h"

using namespace tessaro;
using game::CellPlace;
using game::Game;
using game::TilePos;
using game::TrayPlace;

class DragDropTest : public QObject {
  Q_OBJECT

 private slots:
  // Tile 1 grabbed at (38, 38) and released with the pointer at (px, py).
  void dropLandsWhereTheTablesSay_data() {
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("left_top");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    auto row = [](const char* name, QPoint p, QPoint at, int c, int r) {
      QTest::newRow(name) << p << at << c << r;
    };
    // Horizontal boundaries at y = 200 (row 1).
    row("x 527 left of the bar", {527, 200}, {489, 162}, 0, 0);
    row("x 528 on the bar", {528, 200}, {536, 160}, 1, 1);
    row("x 535 on the bar", {535, 200}, {536, 160}, 1, 1);
    row("x 536", {536, 200}, {536, 160}, 1, 1);
    row("x 610", {610, 200}, {536, 160}, 1, 1);
    row("x 611", {611, 200}, {611, 160}, 2, 1);
    row("x 685", {685, 200}, {611, 160}, 2, 1);
    row("x 686", {686, 200}, {686, 160}, 3, 1);
    row("x 760", {760, 200}, {686, 160}, 3, 1);
    row("x 761", {761, 200}, {761, 160}, 4, 1);
    row("x 828", {828, 200}, {761, 160}, 4, 1);
    row("x 829: left free, top snaps, nothing placed", {829, 200}, {791, 160}, 0, 0);
    row("x 900 with the tile's left beyond the x window too", {900, 200}, {862, 162}, 0, 0);
    // Vertical boundaries at x = 600 (column 1).
    row("y 159 on the top bar", {600, 159}, {562, 121}, 0, 0);
    row("y 160", {600, 160}, {536, 160}, 1, 1);
    row("y 234", {600, 234}, {536, 160}, 1, 1);
    row("y 235", {600, 235}, {536, 235}, 1, 2);
    row("y 459", {600, 459}, {536, 385}, 1, 4);
    row("y 460 counts for row 4", {600, 460}, {536, 385}, 1, 4);
    row("y 461 on the bottom bar", {600, 461}, {562, 423}, 0, 0);
  }
  void dropLandsWhereTheTablesSay() {
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, left_top);
    QFETCH(int, column);
    QFETCH(int, row);
    Game g;
    g.drag(1, {38, 38}, pointer);
    QCOMPARE(TilePos(*g, 1), left_top);
    QCOMPARE(g->Selected, 0);
    if (column) {
      QCOMPARE(g->board.FindTile(1), (Cell{column, row}));
      // Tile 1 is all red; inside the red frame only empty neighbours face it.
      QCOMPARE(g->board.EdgeSlot(column, row, Edge::Left), kRed);
    } else {
      QCOMPARE(g->board.FindTile(1), (Cell{0, 0}));
    }
  }

  // The label's size for each text is measured once and reused; it must still fit the text
  // when a count comes back, and again after the font changes.
  void labelKeepsTheSizeOfItsTextWhenACountComesBack() {
    Game g;
    g.place(4, 1, 1);  // 2 mismatches
    QCOMPARE(g->L1->size(), g->L1->sizeHint());
    g.place(4, 2, 2);  // none: the count of the new game
    QCOMPARE(g->L1->text(), QStringLiteral("0 Fehler"));
    QCOMPARE(g->L1->size(), g->L1->sizeHint());
    QFont larger = g->font();
    larger.setPixelSize(24);
    g->setFont(larger);
    g.place(4, 1, 1);
    QCOMPARE(g->L1->text(), QStringLiteral("2 Fehler"));
    QCOMPARE(g->L1->size(), g->L1->sizeHint());
  }

  // The count label keeps how each text draws over the bare panel: on screen it must look as a
  // plain label with that text does, the first time and when the count comes back; with a tile
  // lying beneath it, it draws over the tile.
  void theCountLooksAsAPlainLabelShowsItForEveryCount() {
    Game g;
    QLabel plain(g->P8);
    plain.setFont(g->L1->font());
    plain.move(600, 520);  // bare panel beneath the square
    plain.show();
    // What the window has drawn: its backing store's own pixels, at any scale.
    auto screen = [&] {
      QTest::qWait(20);
      return dynamic_cast<QImage&>(*g->backingStore()->paintDevice()).convertToFormat(QImage::Format_RGB32);
    };
    const qreal scale = screen().devicePixelRatio();
    auto pixels = [scale](QRect r) { return QRect((QPointF(r.topLeft()) * scale).toPoint(), (QSizeF(r.size()) * scale).toSize()); };
    for (int round = 0; round < 2; ++round)
      for (int count = 0; count <= 40; ++count) {
        const QString text = QString::fromStdString(ErrorLabel(count));
        g->L1->setText(text);
        g->L1->adjustSize();
        plain.setText(text);
        plain.adjustSize();
        const QImage shot = screen();
        const QRect label = g->L1->geometry();
        QCOMPARE(shot.copy(pixels(label)), shot.copy(pixels(QRect(plain.pos(), label.size()))));
      }
    g->I[1]->move(g->L1->pos() - QPoint(10, 10));  // beneath the label, as it was stacked at the start
    const QImage shot = screen();
    const QPoint corner = g->L1->geometry().bottomRight();
    QCOMPARE(QColor(shot.pixel(pixels(QRect(corner, QSize(1, 1))).bottomRight())), QColor(Qt::red));  // tile 1 is all red, and shows round the text
  }

  void dropIsScoredAndTheLabelWrittenEveryTime() {
    Game g;
    g.place(4, 1, 1);  // yellow against red left and top bars
    QCOMPARE(g->L1->text(), QStringLiteral("2 Fehler"));
    g.place(8, 2, 1);  // left side light blue against the yellow of tile 4, top yellow against red
    QCOMPARE(g->L1->text(), QStringLiteral("4 Fehler"));
    // Picking a tile up frees its cell but leaves the label until the release.
    g.press(Qt::LeftButton, TilePos(*g, 8) + QPoint(10, 10));
    QCOMPARE(g->board.TileAt(2, 1), 0);
    QCOMPARE(g->L1->text(), QStringLiteral("4 Fehler"));
    g.move({300, 560});
    g.release(Qt::LeftButton, {300, 560});
    QCOMPARE(g->L1->text(), QStringLiteral("2 Fehler"));
    QVERIFY(g.messages.isEmpty());
  }

  void dropOnAnOccupiedCellLeavesTheTileFreeAndOnTop() {
    Game g;
    g.place(1, 2, 2);
    g.drag(5, {20, 30}, {650, 250});  // over cell (2, 2)
    QCOMPARE(TilePos(*g, 5), QPoint(630, 220));
    QCOMPARE(g->board.FindTile(5), (Cell{0, 0}));
    QCOMPARE(g->board.TileAt(2, 2), 1);
    const QObjectList& stack = g->P8->children();
    QVERIFY(stack.indexOf(g->I[5]) > stack.indexOf(g->I[1]));
    QVERIFY(stack.indexOf(g->I[5]) > stack.indexOf(g->L1));
    QVERIFY(stack.indexOf(g->I[5]) < stack.indexOf(g->P1));
    // A press where they overlap goes to the one on top.
    g.press(Qt::LeftButton, {640, 240});
    QCOMPARE(g->Selected, 5);
    g.release(Qt::LeftButton, {640, 240});
  }

  // A move shifts the tile's pixels on screen and repaints only what it uncovers: after a
  // drag across other tiles and the bars, what the screen shows must be what painting the
  // whole window afresh gives.
  void screenAfterADragMatchesAFreshPaint() {
    Game g;
    g.place(1, 1, 1);
    g.press(Qt::LeftButton, TilePos(*g, 6) + QPoint(38, 38));
    for (int step = 1; step <= 60; ++step) g.move({120 + 11 * step, 110 + 6 * step});  // over tiles, bar P1, the square
    g.release(Qt::LeftButton, {780, 470});
    g.turn(1);
    QCoreApplication::processEvents();
    const QImage screen =
        g->screen()->grabWindow(g.win()->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = g->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(screen.size(), fresh.size());
    for (int y = 0; y < fresh.height(); ++y)
      for (int x = 0; x < fresh.width(); ++x)
        if (screen.pixel(x, y) != fresh.pixel(x, y)) QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
  }

  void pickedUpTileIsDrawnAboveTheLabelAndBeneathTheBars() {
    Game g;
    g.drag(1, {0, 0}, {780, 465});  // covers the label at (792, 480) and the bottom bar's last rows
    const QImage shot = g->grab().toImage();
    auto colour = [](const QColor& c) { return static_cast<EdgeColor>(c.red() | c.green() << 8 | c.blue() << 16); };
    const QRect label = g->L1->geometry();
    for (int y = label.top(); y <= label.bottom(); ++y)
      for (int x = label.left(); x <= label.right(); ++x)
        QCOMPARE(colour(shot.pixelColor(x, y)), TilePixel(x - 780, y - 465, kTiles[0]));
    QCOMPARE(shot.pixelColor(780, 466), QColor(255, 0, 0));  // the bar over the tile's outline
    QCOMPARE(shot.pixelColor(780, 469), QColor(8, 0, 0));    // the outline just below the bar
  }

  void clickWithoutMovementOnATileInTheSquare_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<bool>("neighbourTaken");
    QTest::addColumn<QPoint>("endsAt");
    QTest::addColumn<int>("endColumn");
    QTest::addColumn<int>("endRow");
    QTest::newRow("inside: back into its cell") << 2 << 2 << QPoint(30, 40) << false << CellPlace(2, 2) << 2 << 2;
    QTest::newRow("last pixel column: into the free cell on the right")
        << 2 << 2 << QPoint(75, 40) << false << CellPlace(3, 2) << 3 << 2;
    QTest::newRow("last pixel row: into the free cell below")
        << 2 << 2 << QPoint(40, 75) << false << CellPlace(2, 3) << 2 << 3;
    QTest::newRow("last pixel column, neighbour taken: stays and counts in its own cell")
        << 2 << 2 << QPoint(75, 40) << true << CellPlace(2, 2) << 2 << 2;
    QTest::newRow("column 4, last eight pixels: stays and counts")
        << 4 << 2 << QPoint(70, 40) << false << CellPlace(4, 2) << 4 << 2;
    QTest::newRow("row 4, last pixel row: stays in row 4")
        << 1 << 4 << QPoint(40, 75) << false << CellPlace(1, 4) << 1 << 4;
  }
  void clickWithoutMovementOnATileInTheSquare() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QPoint, click);
    QFETCH(bool, neighbourTaken);
    QFETCH(QPoint, endsAt);
    QFETCH(int, endColumn);
    QFETCH(int, endRow);
    Game g;
    if (neighbourTaken) g.place(2, column + 1, row);
    g.place(1, column, row);  // on top where the two share a pixel column
    const QPoint at = TilePos(*g, 1) + click;
    g.press(Qt::LeftButton, at);
    g.release(Qt::LeftButton, at);
    QCOMPARE(TilePos(*g, 1), endsAt);
    QCOMPARE(g->board.FindTile(1), (Cell{endColumn, endRow}));
    for (Edge e : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom})
      QCOMPARE(g->board.EdgeSlot(endColumn, endRow, e), kRed);
  }

  void aClickOnASolvedSquareShowsTheMessageAgain() {
    Game g;
    QTest::mouseClick(g->R2, Qt::LeftButton);
    g.fillAllButTheCorner(kYellow);
    g.place(4, 1, 1);  // the all-yellow tile completes it
    QCOMPARE(g.messages, QStringList{QString::fromUtf8(kSolvedMessage)});
    QCOMPARE(g.labelAtMessage, QStringLiteral("0 Fehler"));  // the label is written first
    const QPoint at = TilePos(*g, 4) + QPoint(20, 20);
    g.press(Qt::LeftButton, at);
    g.release(Qt::LeftButton, at);
    QCOMPARE(g.messages.size(), 2);
  }

  void middleButtonDoesNothing() {
    Game g;
    g.place(1, 1, 1);
    const BoardState before = g->board;
    const QPoint at = TilePos(*g, 1) + QPoint(30, 30);
    g.press(Qt::MiddleButton, at);
    QCOMPARE(g->Selected, 0);
    g.move(at + QPoint(100, 100));
    g.release(Qt::MiddleButton, at + QPoint(100, 100));
    QCOMPARE(TilePos(*g, 1), CellPlace(1, 1));
    QCOMPARE(g->board.Board, before.Board);
  }

  void anyReleaseDropsTheTileInHand() {
    Game g;
    g.press(Qt::LeftButton, TrayPlace(2) + QPoint(38, 38));
    g.move({650, 270});
    g.press(Qt::MiddleButton, {650, 270});
    g.release(Qt::MiddleButton, {650, 270});
    QCOMPARE(g->Selected, 0);
    QCOMPARE(g->board.FindTile(2), (Cell{2, 2}));
    g.move({300, 300});  // the left button still held: nothing moves
    g.release(Qt::LeftButton, {300, 300});
    QCOMPARE(TilePos(*g, 2), CellPlace(2, 2));
  }

  void rightPressCapturesNothing() {
    // Qt would send the left press to the tile that took the right press; the game must not.
    Game g;
    const QPoint onTile3 = TrayPlace(3) + QPoint(38, 38);
    const QPoint onTile10 = TrayPlace(10) + QPoint(20, 20);
    g.press(Qt::RightButton, onTile3);
    g.move(onTile10);
    g.press(Qt::LeftButton, onTile10);
    QCOMPARE(g->Selected, 10);
    g.move({700, 300});
    g.release(Qt::RightButton, {700, 300});  // the right release drops it
    QCOMPARE(g->board.FindTile(10), (Cell{3, 2}));
    g.release(Qt::LeftButton, {700, 300});
    QCOMPARE(g->board.FindTile(10), (Cell{3, 2}));
    QVERIFY(g->I[3]->picture() == [] { Picture p = DrawTile(kTiles[2]); Rotate90(p); return p; }());
  }

  void pressesOnTheBarsReachNoTile() {
    Game g;
    g.drag(1, {38, 38}, {520, 200});  // tile 1 now lies under the left bar, at left 482
    QCOMPARE(TilePos(*g, 1), QPoint(482, 162));
    g.press(Qt::LeftButton, {530, 200});  // on the bar, over the tile
    QCOMPARE(g->Selected, 0);
    g.move({540, 250});
    g.release(Qt::LeftButton, {540, 250});
    QCOMPARE(TilePos(*g, 1), QPoint(482, 162));
    g.press(Qt::RightButton, {530, 200});
    g.release(Qt::RightButton, {530, 200});
    QVERIFY(g->I[1]->picture() == DrawTile(kTiles[0]));
  }

  void dragThatLeavesTheWindowKeepsFollowingThePointer() {
    Game g;
    const QPoint start = TrayPlace(6) + QPoint(10, 10);
    g.press(Qt::LeftButton, start);
    g.move({-200, 900});
    QCOMPARE(TilePos(*g, 6), QPoint(-210, 890));
    g.move({700, 320});
    g.release(Qt::LeftButton, {700, 320});
    QCOMPARE(g->board.FindTile(6), (Cell{3, 3}));
  }

  void lostReleaseEndsTheDragWhereThePointerWasLastSeen() {
    Game g;
    g.press(Qt::LeftButton, TrayPlace(7) + QPoint(38, 38));
    g.move({620, 420});
    // The release went elsewhere: the next event shows no button held.
    QMouseEvent hover(QEvent::MouseMove, QPointF(100, 580), QPointF(100, 580), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(g->P8, &hover);
    QCOMPARE(g->Selected, 0);
    QCOMPARE(g->board.FindTile(7), (Cell{2, 4}));
    QCOMPARE(TilePos(*g, 7), CellPlace(2, 4));
    g.release(Qt::LeftButton, {100, 580});
  }

  void deactivationMidDragDropsTheTile() {
    Game g;
    g->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g.w));
    g.press(Qt::LeftButton, TrayPlace(9) + QPoint(38, 38));
    g.move({800, 200});
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(g->Selected, 0);
    QCOMPARE(g->board.FindTile(9), (Cell{4, 1}));
    QVERIFY(g.messages.isEmpty());
    g.release(Qt::LeftButton, {800, 200});
  }
};

QTEST_MAIN(DragDropTest)
#include "drag_drop_test.moc"
