// The window and the rules fit a screen too small for the natural size (small_screen.json,
// 1280 x 720): the first window is scaled down to fit with its frame, and the rules scroll.
#include <QtTest>

#include <QAbstractScrollArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>

#include "game_fixture.h"
#include "screen_fit.h"
#include "zoom.h"

using screenfit::FittingFactor;
using screenfit::PlaceInside;
using screenfit::Reaching;

class ScreenFitTest : public QObject {
  Q_OBJECT

 private slots:
  void theFactorIsTheLargestThatFits_data() {
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<double>("ceiling");
    QTest::addColumn<double>("expected");  // within 1/1024 below
    QTest::newRow("fits") << QSize(958, 739) << QMargins(1, 22, 1, 1) << QSize(1280, 1024) << 1.0 << 1.0;
    QTest::newRow("exactly") << QSize(958, 739) << QMargins(1, 22, 1, 1) << QSize(960, 762) << 1.0 << 1.0;
    QTest::newRow("one pixel short") << QSize(958, 739) << QMargins(1, 22, 1, 1) << QSize(960, 761) << 1.0 << 738.0 / 739;
    QTest::newRow("1366 x 768 under a bar") << QSize(958, 739) << QMargins(1, 22, 1, 1) << QSize(1366, 736) << 1.0
                                            << 713.0 / 739;
    QTest::newRow("by the width") << QSize(958, 739) << QMargins(4, 4, 4, 4) << QSize(800, 1200) << 1.0 << 792.0 / 958;
    QTest::newRow("scale 1.5, 1920 x 1080") << QSize(1437, 1109) << QMargins(1, 22, 1, 1) << QSize(1920, 1080) << 1.0
                                            << 1057.0 / 1109;
    QTest::newRow("as large as the ceiling") << QSize(958, 739) << QMargins() << QSize(3840, 2400) << 3.0 << 3.0;
  }
  void theFactorIsTheLargestThatFits() {
    QFETCH(QSize, natural);
    QFETCH(QMargins, frame);
    QFETCH(QSize, area);
    QFETCH(double, ceiling);
    QFETCH(double, expected);
    const double f = FittingFactor(natural, frame, area, ceiling);
    QVERIFY2(f <= expected + 1e-9 && f > expected - 1.0 / 512, qPrintable(QString::number(f, 'f', 6)));
    QVERIFY(std::ceil(natural.height() * f - 1e-9) + frame.top() + frame.bottom() <= area.height());
  }

  // At a fractional scale above 1 a logical position lands on every one or two device pixels;
  // a window fitted to the last pixel could not be put where its whole frame lies inside.
  void aFittedWindowLeavesRoomToBePlaced_data() {
    QTest::addColumn<double>("unit");  // device pixels per logical pixel at factor 1
    QTest::addColumn<int>("spare");    // device pixels left over at the largest factor
    QTest::newRow("scale 1") << 1.0 << 0;
    QTest::newRow("scale 2, a whole number") << 2.0 << 0;
    QTest::newRow("scale 1.5") << 1.5 << 1;
    QTest::newRow("scale 2.5") << 2.5 << 2;
  }
  void aFittedWindowLeavesRoomToBePlaced() {
    QFETCH(double, unit);
    QFETCH(int, spare);
    const QSize logical(958, 739);
    const QSizeF natural = QSizeF(logical) * unit;
    const QSize area(4000, static_cast<int>(739 * unit * 0.95));
    const double f = FittingFactor(natural, {}, area, 1.0, unit);
    const int height = static_cast<int>(std::ceil(natural.height() * f - 1e-9));
    QVERIFY2(height + spare <= area.height(), qPrintable(QStringLiteral("%1 of %2").arg(height).arg(area.height())));
    QVERIFY2(height + spare + 2 * unit > area.height(), "far smaller than fits");
  }

  void aPositionLandsInsideWhereOneCan_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("landing");  // the device coordinate the answer lands on
    // The title bar 20 pixels tall under a 32-pixel bar, at 1.5 scaled to fit: 38 lands on 53.
    QTest::newRow("scale 1.39, one pixel to spare") << 1.3883514 << 52 << 52 << 53 << 53;
    QTest::newRow("scale 1.39, the wanted one") << 1.3883514 << 53 << 52 << 60 << 53;
    QTest::newRow("scale 1.5, none lands between") << 1.5 << 52 << 52 << 52 << 53;
    QTest::newRow("below 1, every pixel") << 0.7834778 << 300 << 290 << 310 << 300;
  }
  void aPositionLandsInsideWhereOneCan() {
    QFETCH(double, scale);
    QFETCH(int, wanted);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, landing);
    const auto device = [scale](int logical) { return qRound(logical * scale); };
    const int logical = Reaching(wanted, low, high, qRound(wanted / scale), 4, device);
    QCOMPARE(device(logical), landing);
  }

  void theWholeFrameLiesInTheWorkArea_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("expected");
    // Room enough: centred as always.
    QTest::newRow("1280 x 1024") << QSize(958, 739) << QMargins(1, 22, 1, 1) << QRect(0, 0, 1280, 1024) << QPoint(161, 142);
    // Centred, the title bar would lie under the top bar.
    QTest::newRow("top bar") << QSize(958, 700) << QMargins(1, 22, 1, 1) << QRect(0, 32, 1366, 736) << QPoint(204, 54);
    QTest::newRow("bottom panel") << QSize(958, 733) << QMargins(1, 22, 1, 1) << QRect(0, 0, 1280, 756) << QPoint(161, 22);
    // Too large: the title bar and the left edge stay in view.
    QTest::newRow("too large") << QSize(958, 739) << QMargins(1, 22, 1, 1) << QRect(0, 0, 900, 720) << QPoint(1, 22);
  }
  void theWholeFrameLiesInTheWorkArea() {
    QFETCH(QSize, window);
    QFETCH(QMargins, frame);
    QFETCH(QRect, area);
    QFETCH(QPoint, expected);
    QCOMPARE(PlaceInside(window, frame, area), expected);
  }

  void theFirstWindowIsScaledDownToFit() {
    TZoom zoom;
    zoom.Start();
    QVERIFY(QTest::qWaitForWindowExposed(zoom.window()));
    // Once the frame is known, the window is placed, or built once more for its real size.
    const QRect screen = zoom.window()->screen()->availableGeometry();
    QTRY_VERIFY(zoom.IsPlaced());
    QTRY_VERIFY2(zoom.window()->isVisible() && screen.contains(zoom.window()->frameGeometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4").arg(zoom.window()->frameGeometry().x()).arg(zoom.window()->frameGeometry().y()).arg(zoom.window()->frameGeometry().width()).arg(zoom.window()->frameGeometry().height())));
    QVERIFY(zoom.Level() < 1);
    QVERIFY(zoom.window()->windowHandle()->devicePixelRatio() < 1);
    // Everything the game works with stays in client pixels.
    QCOMPARE(zoom.window()->form()->size(), QSize(958, 720));
    // The frame choice at the foot of the panel is on the screen.
    Tmemory* form = zoom.window()->form();
    QVERIFY(screen.contains(QRect(form->R3->mapToGlobal(QPoint(0, 0)), form->R3->size())));
    // Nothing larger than fits.
    QVERIFY(!zoom.zoomInAction()->isEnabled());
    QVERIFY(!zoom.zoomResetAction()->isEnabled());
    zoom.ZoomIn();
    QVERIFY(zoom.Level() < 1);
  }

  void theRulesScrollAndTheirButtonStaysInView() {
    TZoom zoom;
    zoom.Start();
    QVERIFY(QTest::qWaitForWindowExposed(zoom.window()));
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      seen = true;
      const QRect screen = box->screen()->availableGeometry();
      QVERIFY(box->frameGeometry().height() <= screen.height());
      QVERIFY(screen.contains(box->frameGeometry()));
      auto* scroll = box->findChild<QAbstractScrollArea*>();  // the rules' text view
      QVERIFY(scroll);
      QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
      QVERIFY(box->text().contains(QStringLiteral("Ziel")));
      QAbstractButton* ok = box->button(QMessageBox::Ok);
      QVERIFY(ok && ok->isVisible());
      QVERIFY(box->rect().contains(QRect(ok->mapTo(box, QPoint(0, 0)), ok->size())));
      box->accept();
    });
    zoom.window()->rulesAction()->trigger();
    QVERIFY(seen);
  }
};

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_test.moc"
