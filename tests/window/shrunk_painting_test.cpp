// Below scale 1 (opened scaled down on a 1024 x 600 screen, netbook_screen.json, and the 75 %
// step): what each step leaves in the window's pixels is exactly what a window built afresh in
// the same state shows, so that nothing of a tile stays where it no longer lies; and each tile
// fills its place in device pixels, with its edges where its neighbours' are, and a fixed tile's
// mark sits at its centre.
#include <QtTest>
#include <qpa/qplatformbackingstore.h>
#include <qpa/qwindowsysteminterface.h>

#include <QBackingStore>

#include <functional>
#include <initializer_list>

#include "game_fixture.h"
#include "raetsel_play.h"
#include "zoom.h"

using game::CellPlace;
using game::TrayPlace;

namespace {

class Shrunk {
 public:
  explicit Shrunk(bool stepDown) {
    zoom.Built = [this](TGameWindow& w) {
      w.form()->ShowMessage = [this](const QString& text) { messages << text; };
    };
    zoom.Start();
    Settle();
    if (stepDown) {
      zoom.ZoomOut();
      Settle();
    }
  }
  Tmemory& form() { return *zoom.window()->form(); }
  TPlay& play() { return *zoom.window()->play(); }
  QWindow* win() { return zoom.window()->windowHandle(); }
  double scale() { return win()->devicePixelRatio(); }
  // Waits for the window the last command built, placed once its frame is known: the first one
  // is built once more for its real frame.
  void Settle() {
    if (!QTest::qWaitFor([&] { return zoom.IsPlaced() && QTest::qWaitForWindowExposed(zoom.window()); }))
      qFatal("no window placed");
    QCoreApplication::processEvents();
  }
  void Mouse(QEvent::Type type, Qt::MouseButtons buttons, Qt::MouseButton button, QPoint client) {
    const QPointF at = QPointF(form().P8->mapTo(zoom.window(), client)) * scale();
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        win(), ++time_, at, at + QPointF(win()->position()) * scale(), buttons, button, type);
    QCoreApplication::processEvents();  // each move painted before the next, as on a screen
  }
  // A drag through the points in the given number of steps each, most of them not a whole
  // number of device pixels.
  void Drag(QPoint from, std::initializer_list<QPoint> through, int steps = 11) {
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    QPoint at = from;
    for (QPoint to : through) {
      for (int step = 1; step <= steps; ++step)
        Mouse(QEvent::MouseMove, Qt::LeftButton, Qt::NoButton, at + (to - at) * step / steps);
      at = to;
    }
    Mouse(QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton, at);
  }
  void RightClick(QPoint at) {
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, at);
    Mouse(QEvent::MouseButtonRelease, Qt::NoButton, Qt::RightButton, at);
    time_ += 1000;  // no double click with the next one
  }
  QImage Drawn() {
    QCoreApplication::processEvents();
    return zoom.window()->backingStore()->handle()->toImage().copy();
  }
  // The window built anew at the same zoom and painted whole: beneath every tile, where the
  // window played on does not paint beneath the one tile marked opaque.
  QImage Afresh() {
    const double level = zoom.Level();
    const bool up = zoom.zoomInAction()->isEnabled();
    up ? zoom.ZoomIn() : zoom.ZoomOut();
    Settle();
    up ? zoom.ZoomOut() : zoom.ZoomIn();
    Settle();
    if (zoom.Level() != level) qFatal("the zoom did not come back to %f", level);
    return Drawn();
  }
  // Where a widget lies in the window's device pixels, each edge rounded on its own.
  QRect DevicePlace(QWidget* w) {
    const QPointF at = QPointF(w->mapTo(zoom.window(), QPoint(0, 0)));
    const QPoint a = (at * scale()).toPoint(), b = ((at + QPointF(w->width(), w->height())) * scale()).toPoint();
    return QRect(a, b - QPoint(1, 1));
  }

  TZoom zoom;
  QStringList messages;
  ulong time_ = 1;
};

QString FirstDifference(const QImage& got, const QImage& want) {
  if (got.size() != want.size()) return QStringLiteral("the sizes differ");
  for (int y = 0; y < got.height(); ++y)
    for (int x = 0; x < got.width(); ++x)
      if (got.pixel(x, y) != want.pixel(x, y))
        return QStringLiteral("at (%1, %2) %3 where a window built afresh shows %4")
            .arg(x)
            .arg(y)
            .arg(got.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
            .arg(want.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
  return {};
}

}  // namespace

class ShrunkPaintingTest : public QObject {
  Q_OBJECT

 private slots:
  void eachStepLeavesWhatAWindowBuiltAfreshShows_data() {
    QTest::addColumn<bool>("stepDown");
    QTest::newRow("opened scaled down") << false;
    QTest::newRow("75 %") << true;
  }
  void eachStepLeavesWhatAWindowBuiltAfreshShows() {
    QFETCH(bool, stepDown);
    Shrunk s(stepDown);
    QVERIFY2(s.scale() < 1, qPrintable(QString::number(s.scale())));
    if (stepDown) QCOMPARE(s.zoom.Level(), 0.75);
    struct Step {
      const char* what;
      std::function<void()> act;
    };
    const Step steps[] = {
        {"a drop into cell (1, 1)", [&] { s.Drag(TrayPlace(1) + QPoint(38, 38), {CellPlace(1, 1) + QPoint(45, 47)}); }},
        {"a drop into cell (2, 1), carried over the bar",
         [&] { s.Drag(TrayPlace(7) + QPoint(30, 20), {CellPlace(2, 1) + QPoint(41, 27)}, 13); }},
        {"a drop beside the square, carried over the count and under the strip",
         [&] { s.Drag(TrayPlace(10) + QPoint(9, 50), {QPoint(800, 470), QPoint(700, 640), QPoint(455, 497)}, 7); }},
        {"a turn in the square", [&] { s.RightClick(CellPlace(1, 1) + QPoint(20, 30)); }},
        {"a turn in the tray", [&] { s.RightClick(TrayPlace(3) + QPoint(50, 9)); }},
        {"undo", [&] { s.zoom.window()->undoAction()->trigger(); }},
        {"undo again", [&] { s.zoom.window()->undoAction()->trigger(); }},
        {"a hint", [&] { s.zoom.window()->hintAction()->trigger(); }},
        {"another hint", [&] { s.zoom.window()->hintAction()->trigger(); }},
    };
    for (const Step& step : steps) {
      step.act();
      const QImage drawn = s.Drawn();
      const QString wrong = FirstDifference(drawn, s.Afresh());
      QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("after %1: %2").arg(QString::fromLatin1(step.what), wrong)));
    }
    QVERIFY(s.messages.isEmpty());
  }

  void eachTileFillsItsPlaceInDevicePixels() {
    Shrunk s(true);
    const QImage drawn = s.Drawn();
    for (int n = 1; n <= tessaro::kTileCount; ++n) {
      const QRect place = s.DevicePlace(s.form().I[n]);
      QVERIFY(std::abs(place.width() - 76 * s.scale()) < 1 && std::abs(place.height() - 76 * s.scale()) < 1);
      // The tile's dark outline on all four edges of its place, white just outside it.
      const auto dark = [&](int x, int y) { return qGray(drawn.pixel(x, y)) < 100; };
      const auto white = [&](int x, int y) { return drawn.pixel(x, y) == qRgb(255, 255, 255); };
      for (int i = 2; i < place.width() - 2; ++i) {
        QVERIFY2(dark(place.left() + i, place.top()) && dark(place.left() + i, place.bottom()),
                 qPrintable(QStringLiteral("tile %1, column %2").arg(n).arg(i)));
        QVERIFY(white(place.left() + i, place.top() - 1) && white(place.left() + i, place.bottom() + 1));
      }
      for (int i = 2; i < place.height() - 2; ++i) {
        QVERIFY2(dark(place.left(), place.top() + i) && dark(place.right(), place.top() + i),
                 qPrintable(QStringLiteral("tile %1, row %2").arg(n).arg(i)));
        QVERIFY(white(place.left() - 1, place.top() + i) && white(place.right() + 1, place.top() + i));
      }
    }
  }

  void aFixedTilesMarkSitsWholeAtItsCentre() {
    Shrunk s(true);
    s.zoom.window()->raetsel()->NextNumber = [] { return 4711; };
    s.zoom.window()->raetsel()->levelAction(tessaro::RaetselLevel::Schwer)->trigger();
    const QImage drawn = s.Drawn();
    int fixed = 0;
    for (int n = 1; n <= tessaro::kTileCount; ++n) {
      if (!s.play().IsFixed(n)) continue;
      ++fixed;
      // The mark's dark dot and its white ring, filtered: the centre of each is the tile's. Away
      // from the tile's edges, where its picture's white corner lies.
      const QRect place = s.DevicePlace(s.form().I[n]);
      const QRect inner = place.adjusted(3, 3, -3, -3);
      const QPointF centre((place.left() + place.right()) / 2.0, (place.top() + place.bottom()) / 2.0);
      struct Part {
        const char* what;
        std::function<bool(QRgb)> is;
      };
      const auto near = [](QRgb c, int grey, int by) {
        return std::abs(qRed(c) - grey) <= by && std::abs(qGreen(c) - grey) <= by && std::abs(qBlue(c) - grey) <= by;
      };
      const Part parts[] = {
          {"dot", [&](QRgb c) { return near(c, 0x20, 8); }},
          {"ring", [&](QRgb c) { return near(c, 0xE0, 0x20); }},
      };
      for (const Part& part : parts) {
        double x = 0, y = 0;
        int count = 0;
        for (int py = inner.top(); py <= inner.bottom(); ++py)
          for (int px = inner.left(); px <= inner.right(); ++px)
            if (part.is(drawn.pixel(px, py))) x += px, y += py, ++count;
        const QString what = QStringLiteral("tile %1, the mark's %2").arg(n).arg(QLatin1String(part.what));
        QVERIFY2(count >= 12, qPrintable(QStringLiteral("%1: %2 pixels").arg(what).arg(count)));
        QVERIFY2(std::abs(x / count - centre.x()) <= 0.5 && std::abs(y / count - centre.y()) <= 0.5,
                 qPrintable(QStringLiteral("%1 at %2, %3, the tile's centre %4, %5")
                                .arg(what).arg(x / count).arg(y / count).arg(centre.x()).arg(centre.y())));
      }
    }
    QVERIFY(fixed > 0);
  }
};

QTEST_MAIN(ShrunkPaintingTest)
#include "shrunk_painting_test.moc"
