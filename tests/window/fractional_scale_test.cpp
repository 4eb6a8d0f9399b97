// At a fractional device scale (run at 1.25, 1.5 and 1.75) a tile's drawing is as symmetric as
// its picture: the all-red tile 1, mirrored left-right and top-bottom, equals itself but for
// its white corner dot, in the tray and in a cell. Read from the window's backing store, the
// pixels the screen gets.
#include <QtTest>

#include <QBackingStore>

#include "game_fixture.h"

using namespace tessaro;
using game::CellPlace;
using game::MenuGame;

namespace {

// The device pixels the tile covers: the box of its dark outline near where it should lie.
QRect OutlineBox(const QImage& shot, QRect expected) {
  QRect box;
  const QRect around = expected.adjusted(-3, -3, 3, 3) & shot.rect();
  for (int y = around.top(); y <= around.bottom(); ++y)
    for (int x = around.left(); x <= around.right(); ++x)
      if (qRed(shot.pixel(x, y)) < 250) box |= QRect(x, y, 1, 1);
  return box;
}

// The first pixel that differs from its mirror image, or an empty text.
QString Asymmetry(const QImage& shot, QRect tile, int dot) {
  const auto inDot = [&](int x, int y) {  // any corner: the dot's own, or where a mirror puts it
    const int fromLeft = x - tile.left(), fromTop = y - tile.top();
    const int fromRight = tile.right() - x, fromBottom = tile.bottom() - y;
    return std::min(fromLeft, fromRight) < dot && std::min(fromTop, fromBottom) < dot;
  };
  for (int y = tile.top(); y <= tile.bottom(); ++y)
    for (int x = tile.left(); x <= tile.right(); ++x) {
      if (inDot(x, y)) continue;
      const QRgb here = shot.pixel(x, y);
      const QRgb across = shot.pixel(tile.left() + tile.right() - x, y);
      const QRgb down = shot.pixel(x, tile.top() + tile.bottom() - y);
      if (here != across || here != down)
        return QStringLiteral("(%1, %2) of the tile: %3, mirrored %4 and %5")
            .arg(x - tile.left())
            .arg(y - tile.top())
            .arg(here, 0, 16)
            .arg(across, 0, 16)
            .arg(down, 0, 16);
    }
  return {};
}

}  // namespace

class FractionalScaleTest : public QObject {
  Q_OBJECT

 private slots:
  void tileOneIsDrawnSymmetric() {
    MenuGame g;
    const qreal scale = g.top->devicePixelRatioF();
    QVERIFY2(scale != std::floor(scale), "run at a fractional scale");
    const int dot = static_cast<int>(std::ceil(scale)) + 1;
    const int size = qRound(kTileSize * scale);
    for (const bool inCell : {false, true}) {
      if (inCell) g.place(1, 1, 1);
      g.top->repaint();
      const auto* shot = dynamic_cast<const QImage*>(g.top->backingStore()->paintDevice());
      QVERIFY(shot);
      const QPointF topLeft = QPointF(g->P8->mapTo(g.top.get(), g->I[1]->pos())) * scale;
      const QRect tile = OutlineBox(*shot, QRect(topLeft.toPoint(), QSize(size, size)));
      QCOMPARE(tile.size(), QSize(size, size));
      const QString wrong = Asymmetry(*shot, tile, dot);
      QVERIFY2(wrong.isEmpty(), qPrintable((inCell ? QStringLiteral("in cell (1, 1): ") : QStringLiteral("in the tray: ")) + wrong));
    }
  }
};

QTEST_MAIN(FractionalScaleTest)
#include "fractional_scale_test.moc"
