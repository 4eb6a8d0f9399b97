// At a device scale of 2 the layout stays in logical pixels and tiles are drawn crisp.
#include <QtTest>

#include "game_fixture.h"

using namespace tessaro;
using game::Game;

class HiDpiTest : public QObject {
  Q_OBJECT

 private slots:
  void eachPicturePixelIsASolidBlock() {
    Game g;
    QCOMPARE(g->devicePixelRatioF(), 2.0);
    QCOMPARE(g->size(), QSize(958, 720));
    g.place(3, 2, 2);
    g.turn(3);
    const QImage shot = g->grab().toImage();
    QCOMPARE(shot.size(), QSize(1916, 1440));
    const Picture& picture = g->I[3]->picture();
    const QPoint at = game::CellPlace(2, 2) * 2;
    for (int y = 0; y < kTileSize; ++y)
      for (int x = 0; x < kTileSize; ++x)
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) {
            const QColor c = shot.pixelColor(at.x() + 2 * x + dx, at.y() + 2 * y + dy);
            const EdgeColor seen = c.red() | c.green() << 8 | c.blue() << 16;
            // Where the frame bars overlap the tile (none do inside cell (2, 2)), they would win.
            if (seen != picture.Pixel(x, y))
              QFAIL(qPrintable(QStringLiteral("picture pixel (%1, %2) block (%3, %4)").arg(x).arg(y).arg(dx).arg(dy)));
          }
  }
};

QTEST_MAIN(HiDpiTest)
#include "hidpi_test.moc"
