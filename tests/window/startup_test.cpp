// The window as it comes up: components, texts, colours, the first game, keyboard use.
#include <QResource>
#include <QtTest>

#include <span>

#include "game_fixture.h"

using namespace tessaro;
using game::Game;

// Each private slot runs as a separate test against a freshly built Game, so no slot depends on
// the state another one leaves behind.
class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void windowIsFixedSizeWithItsCaption() {
    Game g;
    QCOMPARE(g->windowTitle(), QStringLiteral("Tessaro-Quadrate"));
    QCOMPARE(g->size(), QSize(958, 720));
    // Equal minimum and maximum sizes mean the window cannot be resized, which holds the 958 x 720
    // size checked just above.
    QCOMPARE(g->minimumSize(), g->maximumSize());
    QVERIFY(!(g->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(g->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(g->font().pixelSize(), 12);
  }

  // Each row gives an object name, its parent's object name and its geometry relative to that
  // parent. The four bars frame a 301 x 301 interior: P3 spans x 528..844 (8 + 301 + 8), P1 and P3
  // meet at y 160, and P2 ends at 837 + 8 = 845.
  void componentGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("P8") << "P8" << "memory" << QRect(0, 0, 958, 720);
    QTest::newRow("P1") << "P1" << "P8" << QRect(528, 160, 8, 301);
    QTest::newRow("P2") << "P2" << "P8" << QRect(837, 160, 8, 301);
    QTest::newRow("P3") << "P3" << "P8" << QRect(528, 152, 317, 8);
    QTest::newRow("P4") << "P4" << "P8" << QRect(528, 461, 317, 8);
    QTest::newRow("P7") << "P7" << "P8" << QRect(0, 604, 958, 116);
    QTest::newRow("I25") << "I25" << "P7" << QRect(208, 32, 105, 105);
    QTest::newRow("D1") << "D1" << "P7" << QRect(792, 50, 113, 25);
    QTest::newRow("R1") << "R1" << "P7" << QRect(48, 72, 113, 17);
    QTest::newRow("R2") << "R2" << "P7" << QRect(192, 72, 113, 17);
    QTest::newRow("R3") << "R3" << "P7" << QRect(344, 72, 185, 17);
  }
  void componentGeometry() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, rect);
    Game g;
    // The lookup is given the lower-cased name, while the check after it expects objectName to
    // keep the table's casing, for example "P8" found by "p8".
    QWidget* w = g->FindComponent(name.toLower());
    QVERIFY(w);
    QCOMPARE(w->objectName(), name);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    QCOMPARE(w->geometry(), rect);
  }

  void texts() {
    Game g;
    QCOMPARE(g->D1->text(), QStringLiteral("Neues Spiel"));
    QCOMPARE(g->R1->text(), QStringLiteral("roter Rahmen"));
    QCOMPARE(g->R2->text(), QStringLiteral("gelber Rahmen"));
    QCOMPARE(g->R3->text(), QStringLiteral("mehrfarbiger Rahmen"));
    // The label's text must split on CRLF into exactly three lines, so a lone LF or a trailing
    // break would fail the count.
    const QStringList lines = g->L2->text().split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QString::fromUtf8("Aufgabe: Die kleinen Quadrate sind mit der Maus in das Zielquadrat so zu "
                                         "verschieben, dass stets nur gleiche Farben aneinandertreffen. "));
    QCOMPARE(lines[1], QString::fromUtf8("Die äußeren Felder müssen die Farbe des Rahmens besitzen."));
    QCOMPARE(lines[2], QString::fromUtf8("Ein Klick mit der rechten Maustaste dreht ein Quadrat um 90°."));
    // Each label is as large as its text asks, no more, no less.
    for (QLabel* label : {static_cast<QLabel*>(g->L1), g->L2}) QCOMPARE(label->size(), label->sizeHint());
    QVERIFY(!g->I[25]->isVisible());
  }

  void firstGameIsLaidOut() {
    Game g;
    for (TPanel* bar : {g->P1, g->P2, g->P3, g->P4}) QCOMPARE(bar->Color(), kRed);
    QCOMPARE(g->P7->Color(), 0xF0F0F0);
    QCOMPARE(g->P8->Color(), kWhite);
    QVERIFY(g->R1->isChecked());
    QVERIFY(!g->R2->isChecked() && !g->R3->isChecked());
    QVERIFY(g.trayIsFresh());
    QCOMPARE(g->L1->text(), QStringLiteral("0 Fehler"));
    QCOMPARE(g->L1->pos(), QPoint(792, 480));
    BoardState red;
    // A board reset to red on all four sides supplies the seams a fresh red-framed game should
    // have, so the comparison does not spell them out.
    red.ResetBoard(kRed, kRed, kRed, kRed);
    QCOMPARE(g->board.VSeam, red.VSeam);
    QCOMPARE(g->board.HSeam, red.HSeam);
    // For every n in 1..kTileCount, Tiles[n] must point to the same widget as I[n], both indexed
    // from 1.
    for (int n = 1; n <= kTileCount; ++n) QCOMPARE(g->Tiles[n], g->I[n]);
  }

  void grabShowsTilesBarsAndPanelsPixelExact() {
    Game g;
    const QImage shot = g->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), QSize(958, 720));
    // Packs the pixel's red into bits 0-7, green into 8-15 and blue into 16-23. A pixel of (255,
    // 0, 0) therefore becomes 0x0000FF, and the grey 0xF0F0F0 is the same in either order.
    auto colourAt = [&](int x, int y) { return static_cast<EdgeColor>(qRed(shot.pixel(x, y)) | qGreen(shot.pixel(x, y)) << 8 | qBlue(shot.pixel(x, y)) << 16); };
    for (int n = 1; n <= kTileCount; ++n) {
      const QPoint at = game::TrayPlace(n);
      // Tile n is drawn from kTiles[n - 1] because tiles are numbered from 1 and the table from 0.
      // Every pixel of the tile is compared at its tray position.
      for (int y = 0; y < kTileSize; ++y)
        for (int x = 0; x < kTileSize; ++x)
          if (colourAt(at.x() + x, at.y() + y) != TilePixel(x, y, kTiles[n - 1]))
            QFAIL(qPrintable(QStringLiteral("tile %1 differs at (%2, %3)").arg(n).arg(x).arg(y)));
    }
    struct Area {
      QRect rect;
      EdgeColor colour;
    };
    const Area areas[] = {
        {{528, 152, 317, 8}, kRed},  {{528, 160, 8, 301}, kRed},   {{837, 160, 8, 301}, kRed},
        {{528, 461, 317, 8}, kRed},  {{536, 160, 301, 301}, kWhite}, {{0, 604, 40, 116}, 0xF0F0F0},
        {{0, 0, 958, 72}, kWhite},   {{400, 72, 128, 532}, kWhite},
    };
    // QRect's right() and bottom() are inclusive, hence <=. For {528, 152, 317, 8} this covers x
    // 528..844 and y 152..159.
    for (const Area& a : areas)
      for (int y = a.rect.top(); y <= a.rect.bottom(); ++y)
        for (int x = a.rect.left(); x <= a.rect.right(); ++x)
          if (colourAt(x, y) != a.colour) QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
    // Just outside the bars the client panel is white again.
    QCOMPARE(colourAt(527, 300), kWhite);
    // 845 is the first column past P2, at 837 + 8.
    QCOMPARE(colourAt(845, 300), kWhite);
    // 151 lies one row above P3, and 469 one row below P4, at 461 + 8.
    QCOMPARE(colourAt(600, 151), kWhite);
    QCOMPARE(colourAt(600, 469), kWhite);
  }

  void labelSizesToItsCaptionKeepingItsLeft() {
    Game g;
    const int narrow = g->L1->width();
    g->L1->setText(QStringLiteral("40 Fehler"));
    g->L1->adjustSize();
    QVERIFY(g->L1->width() > narrow);
    // Growing the label to fit the longer caption must keep its left edge at 792, the x checked in
    // the first game.
    QCOMPARE(g->L1->x(), 792);
  }

  void tabReachesOnlyTheCheckedChoiceThenTheButton() {
    Game g;
    g->activateWindow();
    g->R1->setFocus();
    // The key goes to whatever widget holds focus at that moment, so the test follows real Tab
    // navigation rather than a chosen target.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), g->D1);
    QTest::keyClick(g->R1, Qt::Key_Right);  // arrows move the choice: now yellow
    QVERIFY(g->R2->isChecked());
    QCOMPARE(g->P1->Color(), kYellow);
    g->R2->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), g->D1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), g->R2);
    QTest::keyClick(g->R2, Qt::Key_Left);
    QVERIFY(g->R1->isChecked());
    QCOMPARE(g->P1->Color(), kRed);
  }

  void spaceOnTheButtonStartsANewGame() {
    Game g;
    g.place(5, 2, 2);
    QCOMPARE(g->board.TileAt(2, 2), 5);
    g->D1->setFocus();
    QTest::keyClick(g->D1, Qt::Key_Space);
    QVERIFY(g.trayIsFresh());
  }

  void showingAgainStartsNoNewGame() {
    Game g;
    g.place(5, 2, 2);
    g->hide();
    g->show();
    // Waits for the window to be exposed again before minimizing, so the minimize and restore act
    // on a shown window.
    QVERIFY(QTest::qWaitForWindowExposed(g.w));
    g->showMinimized();
    g->showNormal();
    QCOMPARE(g->board.TileAt(2, 2), 5);
    QCOMPARE(game::TilePos(*g, 5), game::CellPlace(2, 2));
  }

  void sheetIsReadInPlaceFromTheProgram() {
    // Were it compressed or unreadable, the game would quietly draw the sheet instead.
    const QResource resource(QStringLiteral(":/assets/tilesheet.bmp"));
    QVERIFY(resource.isValid());
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
    // QResource::size returns a signed 64-bit value, so it is cast to match kSheetBmpSize.
    QCOMPARE(static_cast<std::size_t>(resource.size()), kSheetBmpSize);
    // Open receives a span over the resource's own bytes, which is why the uncompressed check
    // above must pass first.
    QVERIFY(TileSheet::Open(std::span(resource.data(), static_cast<std::size_t>(resource.size()))).has_value());
  }

  void iconIsTheAssetPixelForPixel() {
    const QImage asset(QStringLiteral(TESSARO_ICON_PNG));
    QCOMPARE(asset.size(), QSize(64, 64));
    QCOMPARE(asset.format(), QImage::Format_Indexed8);
    QVERIFY(asset.hasAlphaChannel());
    // Compared premultiplied, as any pixmap holds it.
    const QImage carried = MainIcon().pixmap(64, 64).toImage();
    QCOMPARE(carried.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             asset.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  }

  // The rows show the rule: the folder and everything from the first dot are dropped, the first
  // letter keeps its case, and the rest is lower-cased, so "TESSARO" gives "Tessaro" and "x.y"
  // gives "x".
  void programTitleComesFromTheFileName_data() {
    QTest::addColumn<QString>("startedAs");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/games/tessaro" << "tessaro";
    QTest::newRow("first letter kept, rest lower") << "./Tessaro.Bin.exe" << "Tessaro";
    QTest::newRow("upper case") << "TESSARO" << "Tessaro";
    QTest::newRow("no folder, dot") << "x.y" << "x";
  }
  void programTitleComesFromTheFileName() {
    QFETCH(QString, startedAs);
    QFETCH(QString, title);
    QCOMPARE(ProgramTitle(startedAs), title);
  }
};

// QTEST_MAIN supplies main(), which creates the application object and runs every private slot,
// with data-driven slots running once per row.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
