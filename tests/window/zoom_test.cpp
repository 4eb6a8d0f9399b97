// The zoom and full screen of "Ansicht": the window built anew at each scale keeps the play, and
// pointer input at the scaled positions acts on the same client pixels as at 100 %. Runs on a
// screen large enough for every zoom step (big_screen.json), and its largest fit on a 1920 x 1080
// screen (full_hd_screen.json), where that fit lies between two steps.
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <QMenuBar>

#include "game_fixture.h"
#include "help_texts.h"
#include "screen_fit.h"
#include "solvability_label.h"
#include "zoom.h"

using namespace tessaro;
using game::CellPlace;
using game::TrayPlace;

namespace {

// Drives the zoom's current window with native pointer events: device pixels, as the platform
// delivers them at the window's scale.
class Zoomed {
 public:
  Zoomed() {
    zoom.Built = [this](TGameWindow& w) {
      w.form()->ShowMessage = [this](const QString& text) { messages << text; };
    };
    zoom.Start();
    Settle();
  }
  Tmemory& form() { return *zoom.window()->form(); }
  TPlay& play() { return *zoom.window()->play(); }
  QWindow* win() { return zoom.window()->windowHandle(); }
  double scale() { return win()->devicePixelRatio(); }
  // Runs the commands the menu put off, and waits for the window built by them.
  void Settle() {
    QCoreApplication::processEvents();
    if (!QTest::qWaitForWindowExposed(zoom.window())) qFatal("window not exposed");
  }
  QPointF Native(QPoint client) {
    return QPointF(form().P8->mapTo(zoom.window(), client)) * scale();
  }
  void Mouse(QEvent::Type type, Qt::MouseButtons buttons, Qt::MouseButton button, QPoint client) {
    const QPointF at = Native(client);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        win(), ++time_, at, at + QPointF(win()->position()) * scale(), buttons, button, type);
  }
  void Drag(QPoint from, QPoint to) {
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    for (int step = 1; step <= 4; ++step) Mouse(QEvent::MouseMove, Qt::LeftButton, Qt::NoButton, from + (to - from) * step / 4);
    Mouse(QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton, to);
  }
  void RightClick(QPoint at) {
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, at);
    Mouse(QEvent::MouseButtonRelease, Qt::NoButton, Qt::RightButton, at);
    time_ += 1000;  // no double click with the next one
  }
  // Moves whose every point lies on whole device pixels at each step: all multiples of 4.
  void Play() {
    Drag(TrayPlace(7) + QPoint(40, 40), CellPlace(2, 3) + QPoint(36, 40));  // into cell (2, 3)
    RightClick(CellPlace(2, 3) + QPoint(20, 20));                            // turned there, evaluated
    Drag(TrayPlace(11) + QPoint(8, 12), QPoint(600, 520));                    // left lying beside the frame
    RightClick(TrayPlace(3) + QPoint(60, 8));                                 // turned in the tray
  }

  TZoom zoom;
  QStringList messages;
  ulong time_ = 1;
};

PlayState Played(double level) {
  Zoomed z;
  while (z.zoom.Level() < level - 1e-6) z.zoom.ZoomIn();
  while (z.zoom.Level() > level + 1e-6) z.zoom.ZoomOut();
  z.Settle();
  if (std::abs(z.zoom.Level() - level) > 1e-6) qFatal("no zoom step %f", level);
  z.Play();
  return z.play().CaptureState();
}

}  // namespace

class ZoomTest : public QObject {
  Q_OBJECT

 private slots:
  void theViewMenuFollowsTheGameMenu() {
    Zoomed z;
    const QList<QAction*> bar = z.zoom.window()->menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar[1]->text(), QStringLiteral("&Ansicht"));
    QCOMPARE(bar[2], z.zoom.window()->helpMenu()->menuAction());
    struct Entry {
      QAction* action;
      const char* text;
      QList<QKeySequence> keys;
    };
    const Entry entries[] = {
        {z.zoom.zoomInAction(), "Ver&größern\tStrg++", {QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))}},
        {z.zoom.zoomOutAction(), "Ver&kleinern\tStrg+-", {QKeySequence(QStringLiteral("Ctrl+-"))}},
        {z.zoom.zoomResetAction(), "&Originalgröße\tStrg+0", {QKeySequence(QStringLiteral("Ctrl+0"))}},
        {z.zoom.fullScreenAction(), "&Vollbild\tF11", {QKeySequence(QStringLiteral("F11"))}},
    };
    for (const Entry& e : entries) {
      QCOMPARE(e.action->text(), QString::fromUtf8(e.text));
      QCOMPARE(e.action->shortcuts(), e.keys);
    }
    QVERIFY(z.zoom.fullScreenAction()->isCheckable());
    QVERIFY(!z.zoom.zoomResetAction()->isEnabled());  // at 100 % already
  }

  void theRulesTellOfZoomFullScreenAndTouch() {
    for (const char* part : {"Vergrößern", "Strg++", "Verkleinern", "Originalgröße", "Strg+0", "Vollbild", "F11",
                             "Touchscreen", "Antippen", "zweiter Finger"})
      QVERIFY2(RulesText().contains(QString::fromUtf8(part)), part);
  }

  void everyStepPlaysAsAtTheNaturalSize_data() {
    QTest::addColumn<double>("level");
    for (double level : TZoom::kSteps)
      if (level != 1.0) QTest::newRow(qPrintable(QStringLiteral("%1 %").arg(level * 100))) << level;
  }
  void everyStepPlaysAsAtTheNaturalSize() {
    static const PlayState natural = Played(1.0);
    QFETCH(double, level);
    const PlayState zoomed = Played(level);
    QVERIFY(zoomed.SamePlay(natural));
    QCOMPARE(zoomed.stacking, natural.stacking);
    QVERIFY(natural.board.TileAt(2, 3) == 7);  // the drop landed where it should
  }

  void theKeysStepAndCtrl0GivesBackTheNaturalPixels() {
    QImage plain;
    {
      // Today's window, the same moves, at the natural scale.
      game::MenuGame g;
      g.drag(7, {40, 40}, CellPlace(2, 3) + QPoint(36, 40));
      g.turn(7);
      plain = g->P8->grab().toImage();
    }
    Zoomed z;
    z.Drag(TrayPlace(7) + QPoint(40, 40), CellPlace(2, 3) + QPoint(36, 40));
    z.RightClick(CellPlace(2, 3) + QPoint(20, 20));
    const std::size_t steps = z.play().History()->Position();
    const QString count = z.form().L1->text();
    QTest::keyClick(z.win(), Qt::Key_Plus, Qt::ControlModifier);
    z.Settle();
    QCOMPARE(z.zoom.Level(), 1.25);
    QCOMPARE(z.scale(), 1.25);
    QTest::keyClick(z.win(), Qt::Key_Equal, Qt::ControlModifier);
    z.Settle();
    QCOMPARE(z.zoom.Level(), 1.5);
    QTest::keyClick(z.win(), Qt::Key_Minus, Qt::ControlModifier);
    z.Settle();
    QCOMPARE(z.zoom.Level(), 1.25);
    // The history came along: the steps so far, undo and all.
    QCOMPARE(z.play().History()->Position(), steps);
    QVERIFY(z.zoom.window()->undoAction()->isEnabled());
    QCOMPARE(z.form().L1->text(), count);
    QTest::keyClick(z.win(), Qt::Key_0, Qt::ControlModifier);
    z.Settle();
    QCOMPARE(z.zoom.Level(), 1.0);
    QCOMPARE(z.scale(), 1.0);
    QCOMPARE(z.zoom.window()->size(), QSize(958, 720 + z.zoom.window()->menuBar()->height()));
    QCOMPARE(z.form().P8->grab().toImage(), plain);
    z.zoom.window()->undoAction()->trigger();
    QCOMPARE(z.play().History()->Position(), steps - 1);
    QVERIFY(z.messages.isEmpty());
  }

  void theHintTextAndTheCountComeAlong() {
    Zoomed z;
    z.zoom.window()->hintAction()->trigger();
    const QString hint = z.zoom.window()->hintText()->text();
    QVERIFY(!hint.isEmpty());
    z.zoom.window()->solvabilityAction()->setChecked(true);
    z.zoom.ZoomIn();
    z.Settle();
    QCOMPARE(z.zoom.window()->hintText()->text(), hint);
    QVERIFY(z.zoom.window()->solvabilityAction()->isChecked());
    QTRY_VERIFY(!z.zoom.window()->solvability()->text().isEmpty());
    // The next step of the player's own clears the hint's text, as always.
    z.Drag(TrayPlace(20) + QPoint(40, 40), QPoint(440, 520));
    QVERIFY(z.zoom.window()->hintText()->text().isEmpty());
  }

  void nothingWhileATileIsInHand() {
    Zoomed z;
    z.Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, TrayPlace(5) + QPoint(40, 40));
    QTest::keyClick(z.win(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(z.win(), Qt::Key_F11);
    z.Settle();
    QCOMPARE(z.zoom.Level(), 1.0);
    QVERIFY(!z.zoom.IsFullScreen());
    QVERIFY(!z.zoom.fullScreenAction()->isChecked());
    QCOMPARE(z.form().Selected, 5);
    z.Mouse(QEvent::MouseButtonRelease, Qt::NoButton, Qt::LeftButton, CellPlace(1, 1) + QPoint(40, 40));
    QCOMPARE(z.form().board.TileAt(1, 1), 5);
  }

  // The largest size that fits is a step of its own where it lies between two: zooming in ends
  // there, and a step out and in again comes back to exactly it.
  void zoomingInEndsAtTheLargestFit() {
    Zoomed z;
    const double fit = z.zoom.FittingLevel();
    const bool between = std::find(std::begin(TZoom::kSteps), std::end(TZoom::kSteps), fit) == std::end(TZoom::kSteps);
    if (z.win()->screen()->size() == QSize(1920, 1080))
      QVERIFY2(between && fit > 1.25 && fit < 1.5, qPrintable(QString::number(fit)));  // about 146 %
    std::vector<double> levels{z.zoom.Level()};
    while (z.zoom.zoomInAction()->isEnabled()) {
      QTest::keyClick(z.win(), Qt::Key_Plus, Qt::ControlModifier);
      z.Settle();
      QVERIFY2(z.zoom.Level() > levels.back(), "zooming in did not grow the window");
      levels.push_back(z.zoom.Level());
    }
    QCOMPARE(z.zoom.Level(), fit);
    QCOMPARE(z.zoom.FittingLevel(), fit);  // the same, however often the window is built anew
    // Every step on the way, then the fit.
    for (std::size_t i = 0; i + 1 < levels.size(); ++i)
      QVERIFY(std::find(std::begin(TZoom::kSteps), std::end(TZoom::kSteps), levels[i]) != std::end(TZoom::kSteps));
    const QSize atFit = z.zoom.window()->size() * z.scale();
    const QRect screen = z.win()->screen()->availableGeometry();
    // The frame is placed once the window manager has framed the window, a little after it shows.
    QTRY_VERIFY_WITH_TIMEOUT(screen.contains(z.zoom.window()->frameGeometry()), 5000);
    QTest::keyClick(z.win(), Qt::Key_Minus, Qt::ControlModifier);
    z.Settle();
    QCOMPARE(z.zoom.Level(), levels.size() > 1 ? levels[levels.size() - 2] : fit);
    QTest::keyClick(z.win(), Qt::Key_Plus, Qt::ControlModifier);
    z.Settle();
    QCOMPARE(z.zoom.Level(), fit);
    QCOMPARE(z.zoom.window()->size() * z.scale(), atFit);
    QVERIFY(!z.zoom.zoomInAction()->isEnabled());
  }

  // Full screen from a zoomed window gives that zoom back.
  void leavingFullScreenGivesBackTheZoom() {
    Zoomed z;
    QTest::keyClick(z.win(), Qt::Key_Plus, Qt::ControlModifier);
    z.Settle();
    QCOMPARE(z.zoom.Level(), 1.25);
    const QSize zoomed = z.zoom.window()->size();
    z.Drag(TrayPlace(7) + QPoint(40, 40), CellPlace(2, 3) + QPoint(36, 40));
    QTest::keyClick(z.win(), Qt::Key_F11);
    z.Settle();
    QVERIFY(z.zoom.IsFullScreen());
    QVERIFY(z.zoom.Level() != 1.25);
    QTest::keyClick(z.win(), Qt::Key_F11);
    z.Settle();
    QVERIFY(!z.zoom.IsFullScreen());
    QCOMPARE(z.zoom.Level(), 1.25);
    QCOMPARE(z.scale(), 1.25);
    QCOMPARE(z.zoom.window()->size(), zoomed);
    QCOMPARE(z.form().board.TileAt(2, 3), 7);
    // And again through Escape, with a step in between.
    QTest::keyClick(z.win(), Qt::Key_Plus, Qt::ControlModifier);
    z.Settle();
    QCOMPARE(z.zoom.Level(), 1.5);
    QTest::keyClick(z.win(), Qt::Key_F11);
    z.Settle();
    QTest::keyClick(z.win(), Qt::Key_Escape);
    z.Settle();
    QCOMPARE(z.zoom.Level(), 1.5);
  }

  void fullScreenCentresThePanelAndEscapeLeavesIt() {
    Zoomed z;
    QTest::keyClick(z.win(), Qt::Key_F11);
    z.Settle();
    QVERIFY(z.zoom.IsFullScreen());
    QVERIFY(z.zoom.fullScreenAction()->isChecked());
    QVERIFY(z.zoom.window()->isFullScreen());
    // As large as fits: the menu bar and the panel fill the screen's height (or its width).
    const QSize screen = z.win()->screen()->geometry().size() * z.scale();
    const QSize used = QSize(958, 720 + z.zoom.window()->menuBar()->height()) * z.scale();
    QVERIFY2(used.width() <= screen.width() + 1 && used.height() <= screen.height() + 1, "larger than the screen");
    QVERIFY2(used.width() >= screen.width() - 4 || used.height() >= screen.height() - 4,
             qPrintable(QStringLiteral("%1 x %2 on %3 x %4").arg(used.width()).arg(used.height()).arg(screen.width()).arg(screen.height())));
    // Centred beneath the menu bar, white around it.
    const QRect panel(z.form().P8->mapTo(z.zoom.window(), QPoint(0, 0)), QSize(958, 720));
    const QRect below = z.zoom.window()->rect().adjusted(0, z.zoom.window()->menuBar()->height(), 0, 0);
    QVERIFY(std::abs(panel.center().x() - below.center().x()) <= 1);
    QVERIFY(std::abs(panel.center().y() - below.center().y()) <= 1);
    // The pointer still acts on client pixels.
    z.Drag(TrayPlace(7) + QPoint(40, 40), CellPlace(2, 3) + QPoint(36, 40));
    QCOMPARE(z.form().board.TileAt(2, 3), 7);
    // Escape with a tile in hand by keys puts it back and stays in full screen.
    QTest::keyClick(z.win(), Qt::Key_F6);
    QTest::keyClick(z.win(), Qt::Key_Return);
    QCOMPARE(z.play().KeyTile(), 1);
    QTest::keyClick(z.win(), Qt::Key_Escape);
    z.Settle();
    QCOMPARE(z.play().KeyTile(), 0);
    QVERIFY(z.zoom.IsFullScreen());
    QTest::keyClick(z.win(), Qt::Key_Escape);
    z.Settle();
    QVERIFY(!z.zoom.IsFullScreen());
    QCOMPARE(z.zoom.Level(), 1.0);
    QCOMPARE(z.form().board.TileAt(2, 3), 7);
  }
};

QTEST_MAIN(ZoomTest)
#include "zoom_test.moc"
