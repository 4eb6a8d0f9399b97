// The tiles, the frame bars and the keyboard cursor at device scales other than 1, read from the
// window's backing store, the pixels the screen gets. At a fractional scale (run at 1.25, 1.5 and
// 1.75) a tile's drawing is as symmetric as its picture: the all-red tile 1, mirrored left-right
// and top-bottom, equals itself but for its white corner dot, in the tray and in a cell; at a
// whole-number scale (2 and 3) each picture pixel is a solid block.
#include <QtTest>

#include <QBackingStore>

#include "field_cursor.h"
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

// The runs of pixels of one colour crossing a line of the shot, from `from` in steps of `step`:
// how many pixels of the colour follow one another from the first one met.
int Thickness(const QImage& shot, QPoint from, QPoint step, QRgb colour, int within) {
  int run = 0;
  bool met = false;
  for (QPoint p = from; within-- > 0 && shot.rect().contains(p); p += step) {
    if ((shot.pixel(p) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
      met = true;
      ++run;
    } else if (met) {
      break;
    }
  }
  return run;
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

  // At a whole-number scale every picture pixel is a solid block of scale x scale device pixels,
  // for every tile, turned or not, in the tray and in a cell (run at 2 and 3).
  void wholeScalesDrawSolidBlocks() {
    MenuGame g;
    const qreal ratio = g.top->devicePixelRatioF();
    if (ratio != std::floor(ratio) || ratio < 2) QSKIP("run at a whole-number scale above 1");
    const int scale = static_cast<int>(ratio);
    g.turn(2);
    g.place(3, 2, 2);
    g.turn(3, 3);
    g.top->repaint();
    const auto* shot = dynamic_cast<const QImage*>(g.top->backingStore()->paintDevice());
    QVERIFY(shot);
    for (int n = 1; n <= kTileCount; ++n) {
      const tessaro::Picture& picture = g->I[n]->picture();
      const QPoint origin = g->P8->mapTo(g.top.get(), g->I[n]->pos()) * scale;
      for (int y = 0; y < picture.Height() * scale; ++y)
        for (int x = 0; x < picture.Width() * scale; ++x) {
          const QRgb want = qRgb(RedOf(picture.Pixel(x / scale, y / scale)), GreenOf(picture.Pixel(x / scale, y / scale)),
                                 BlueOf(picture.Pixel(x / scale, y / scale)));
          if ((shot->pixel(origin + QPoint(x, y)) & 0xFFFFFF) != (want & 0xFFFFFF))
            QFAIL(qPrintable(QStringLiteral("tile %1, device pixel (%2, %3)").arg(n).arg(x).arg(y)));
        }
    }
  }

  // The frame's four bars are equally thick along their whole length, and so are the four sides
  // of the keyboard cursor's black and white frame, wherever it stands.
  void barsAndCursorAreEven() {
    MenuGame g;
    const qreal scale = g.top->devicePixelRatioF();
    const auto device = [&](QPoint client) { return (QPointF(g->P8->mapTo(g.top.get(), client)) * scale).toPoint(); };
    g.top->repaint();
    const auto* shot = dynamic_cast<const QImage*>(g.top->backingStore()->paintDevice());
    QVERIFY(shot);
    const QRgb red = qRgb(255, 0, 0);
    const int bar = qRound(8 * scale);
    QSet<int> seen;
    for (int along = 170; along <= 450; along += 7) {
      seen << Thickness(*shot, device({520, along}), {1, 0}, red, 40)    // left bar, across
           << Thickness(*shot, device({830, along}), {1, 0}, red, 40)    // right bar
           << Thickness(*shot, device({along + 380, 145}), {0, 1}, red, 40)  // top bar, down
           << Thickness(*shot, device({along + 380, 455}), {0, 1}, red, 40);  // bottom bar
    }
    QCOMPARE(seen, QSet<int>{bar});

    // The cursor at places of the full tray, over a tile whose outline ends the white band, each
    // side crossed at three points.
    QTest::keyClick(g.win(), Qt::Key_F6);
    QVERIFY(g.keys().FieldHasFocus());
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    QSet<int> blacks, whites;
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left,
                              Qt::Key_Down, Qt::Key_Right, Qt::Key_Right}) {
      QTest::keyClick(g.win(), key);
      g.top->repaint();
      shot = dynamic_cast<const QImage*>(g.top->backingStore()->paintDevice());
      QVERIFY(shot);
      QVERIFY(!g.keys().CursorPlace().square);
      const QPoint p = g.keys().PlaceTopLeft(g.keys().CursorPlace());
      const int ring = TCursor::kRing;
      for (const int along : {20, 38, 56}) {
        // Each side crossed from outside inwards: the black first, then (from the ring's edge) the white.
        const std::array<std::pair<QPoint, QPoint>, 4> crossings{{{{-ring - 3, along}, {1, 0}},
                                                                 {{kTileSize + ring + 2, along}, {-1, 0}},
                                                                 {{along, -ring - 3}, {0, 1}},
                                                                 {{along, kTileSize + ring + 2}, {0, -1}}}};
        for (const auto& [start, step] : crossings) {
          const QPoint from = device(p + start);
          blacks << Thickness(*shot, from, step, black, 20);
          const QPoint edge = device(p + start + step * 4);  // inside the black
          whites << Thickness(*shot, edge, step, white, 20);
        }
      }
    }
    QCOMPARE(blacks, QSet<int>{qRound((TCursor::kRing - 1) * scale)});
    QCOMPARE(whites.size(), 1);
  }
};

QTEST_MAIN(FractionalScaleTest)
#include "fractional_scale_test.moc"
