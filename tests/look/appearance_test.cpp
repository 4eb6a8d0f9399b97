// The look chosen in "Ansicht" ▸ "Erscheinungsbild", given to the program's window as the zoom
// builds it: the light look leaves every pixel as it is, the dark one reaches the panel, the
// strip, the count's kept drawings, the cursor, full screen's surround and every rebuilt window
// while the tiles and bars keep theirs; "Wie der Desktop" follows a fake portal on a private bus.
//
//   appearance_test nobus   no session bus: the choices, the pixels, the rebuilt windows
//   appearance_test bus     a private bus with the fake portal answering, changing and absent
//   appearance_test theme dark|light
//                           the platform theme's own palette, as kde_palette_test.py sets it up

#include <QActionGroup>
#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <qpa/qplatformbackingstore.h>
#include <qpa/qwindowsysteminterface.h>

#include <cmath>
#include <map>

#include "appearance.h"
#include "contrast.h"
#include "desktop_scheme.h"
#include "field_cursor.h"
#include "game_window.h"
#include "keyboard_play.h"
#include "play.h"
#include "private_bus.h"
#include "text_contrast.h"
#include "utessaro.h"
#include "zoom.h"

using tessaro::Appearance;
using tessaro::ContrastRatio;
using tessaro::EdgeColor;

namespace {

// The program's window as main() builds it: the look, then the zoom with its first window.
struct Game {
  explicit Game(Appearance choice) : appearance(choice) {
    appearance.Attach(zoom);
    zoom.Built = [](TGameWindow& w) { w.form()->ShowMessage = [](const QString&) {}; };
    zoom.Start();
    Settle();
  }
  // Without the look at all: the game as it was before the looks.
  explicit Game(std::nullptr_t) : appearance(Appearance::Light) {
    zoom.Built = [](TGameWindow& w) { w.form()->ShowMessage = [](const QString&) {}; };
    zoom.Start();
    Settle();
  }
  void Settle() {
    QCoreApplication::processEvents();
    if (!QTest::qWaitForWindowExposed(zoom.window())) qFatal("window not exposed");
    QCoreApplication::processEvents();
  }
  Tmemory& form() { return *zoom.window()->form(); }
  // What the window put on the screen.
  QImage Screen() {
    QCoreApplication::processEvents();
    return zoom.window()->backingStore()->handle()->toImage().copy();
  }
  // A component's place in the window's device pixels; at a scale that is not a whole number,
  // only the device pixels it covers whole.
  QRect Place(QWidget* w) {
    const double scale = zoom.window()->devicePixelRatioF();
    const QRectF exact(QPointF(w->mapTo(zoom.window(), QPoint(0, 0))) * scale, QSizeF(w->size()) * scale);
    if (scale == std::floor(scale)) return exact.toRect();
    return QRect(QPoint(int(std::ceil(exact.left())), int(std::ceil(exact.top()))),
                 QPoint(int(std::floor(exact.right())) - 1, int(std::floor(exact.bottom())) - 1));
  }
  void Choose(Appearance choice) {
    QAction* entry = appearance.Entry(choice);
    if (!entry) qFatal("no entry");
    entry->trigger();
    QCoreApplication::processEvents();
  }

  TAppearance appearance;
  TZoom zoom;
};

QRgb MostOf(const QImage& image, QRect area) {
  std::map<QRgb, int> count;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++count[image.pixel(x, y) | 0xFF000000u];
  return std::max_element(count.begin(), count.end(), [](auto a, auto b) { return a.second < b.second; })->first;
}

bool Same(const QImage& a, const QImage& b, QRect area) { return a.copy(area) == b.copy(area); }

// The parts of the field that keep their pixels in every look: the tiles in the tray and the
// four bars.
QList<QRect> FieldParts(Game& g) {
  QList<QRect> parts;
  for (int n = 1; n <= 24; ++n) parts << g.Place(g.form().I[n]);
  for (TPanel* bar : {g.form().P1, g.form().P2, g.form().P3, g.form().P4}) parts << g.Place(bar);
  return parts;
}

}  // namespace

// --- without a bus ---------------------------------------------------------------------------

class AppearanceTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
  void cleanup() { ApplyPalette(Look::Light); }

  void theEntriesOfferThreeLooksTheDesktopsFirst() {
    Game g(Appearance::Desktop);
    QMenu* view = g.zoom.viewMenu();
    QVERIFY(!view->findChild<QMenu*>(QStringLiteral("appearance")));  // nothing of it at start-up
    emit view->aboutToShow();
    auto* menu = view->findChild<QMenu*>(QStringLiteral("appearance"));
    QVERIFY(menu);
    QCOMPARE(view->actions().last(), menu->menuAction());
    QCOMPARE(menu->title(), QStringLiteral("&Erscheinungsbild"));
    QStringList texts;
    for (QAction* a : menu->actions()) texts << a->text();
    QCOMPARE(texts, (QStringList{"&Wie der Desktop", "&Hell", "&Dunkel"}));
    for (QAction* a : menu->actions()) QVERIFY(a->isCheckable() && a->actionGroup() && a->actionGroup()->isExclusive());
    QVERIFY(g.appearance.Entry(Appearance::Desktop)->isChecked());
    QCOMPARE(g.appearance.Choice(), Appearance::Desktop);
    QCOMPARE(g.appearance.Current(), Look::Light);  // no bus, a light palette

    QSignalSpy chosen(&g.appearance, &TAppearance::ChoiceChanged);
    g.Choose(Appearance::Dark);
    g.Choose(Appearance::Dark);  // the same again: nothing
    g.Choose(Appearance::Light);
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen[0][0].value<Appearance>(), Appearance::Dark);
    QCOMPARE(chosen[1][0].value<Appearance>(), Appearance::Light);
    QVERIFY(g.appearance.Entry(Appearance::Light)->isChecked());
    QVERIFY(!g.appearance.Entry(Appearance::Dark)->isChecked());
    // Set from outside, as a kept choice is, the menu shows it.
    g.appearance.SetChoice(Appearance::Dark);
    QVERIFY(g.appearance.Entry(Appearance::Dark)->isChecked());
    QCOMPARE(chosen.count(), 3);
  }

  void theLightLookIsTodaysWindowToThePixel() {
    const QPalette before = QApplication::palette();
    QImage today;
    {
      Game g(nullptr);
      today = g.Screen();
    }
    for (Appearance choice : {Appearance::Light, Appearance::Desktop}) {
      Game g(choice);
      QCOMPARE(g.Screen(), today);
      QCOMPARE(QApplication::palette().resolveMask(), before.resolveMask());
      QVERIFY(!QCoreApplication::testAttribute(Qt::AA_SetPalette));
      // And after the dark look and back.
      g.Choose(Appearance::Dark);
      QVERIFY(g.Screen() != today);
      g.Choose(choice == Appearance::Light ? Appearance::Light : Appearance::Desktop);
      QCOMPARE(g.Screen(), today);
      QCOMPARE(QApplication::palette().resolveMask(), before.resolveMask());
    }
  }

  void theDarkLookReachesEveryPartTheGameDraws_data() {
    QTest::addColumn<bool>("atStart");
    QTest::newRow("chosen before the start") << true;
    QTest::newRow("chosen while playing") << false;
  }
  void theDarkLookReachesEveryPartTheGameDraws() {
    QFETCH(bool, atStart);
    QImage light;
    {
      Game g(Appearance::Light);
      light = g.Screen();
    }
    Game g(atStart ? Appearance::Dark : Appearance::Light);
    if (!atStart) g.Choose(Appearance::Dark);
    const LookColours dark = ColoursOf(Look::Dark);
    const QImage shot = g.Screen();
    QCOMPARE(g.form().P8->Color(), dark.panel);
    QCOMPARE(g.form().P7->Color(), dark.strip);
    QCOMPARE(QApplication::palette().color(QPalette::Window), PaletteOf(Look::Dark)->color(QPalette::Window));
    for (QRect part : FieldParts(g)) QVERIFY2(Same(shot, light, part), qPrintable(QStringLiteral("%1,%2").arg(part.x()).arg(part.y())));
    // The panel between the tray and the frame, and the strip left of its texts.
    const QRect between = g.Place(g.form().P8).adjusted(400, 0, 0, 0);
    QCOMPARE(Edge(shot.pixel(between.left(), between.top() + 100)), dark.panel);
    QCOMPARE(Edge(shot.pixel(g.Place(g.form().P7).left() + 10, g.Place(g.form().P7).top() + 10)), dark.strip);
    // Every text of the panel over the colour beneath it, the menu bar's too.
    const auto readable = [&](const QImage& image, QRect area, const char* what) {
      const double ratio = TextContrast(image, area);
      QVERIFY2(ratio >= tessaro::kTextContrast, qPrintable(QStringLiteral("%1: %2 : 1").arg(QLatin1String(what)).arg(ratio)));
    };
    readable(shot, g.Place(g.form().L1), "count");
    QCOMPARE(Edge(MostOf(shot, g.Place(g.form().L1))), dark.panel);
    readable(shot, g.Place(g.form().L2).intersected(g.Place(g.form().P7)).adjusted(0, 0, -200, -10), "task");
    for (QWidget* w : std::initializer_list<QWidget*>{g.form().R1, g.form().R2, g.form().R3, g.form().D1})
      readable(shot, g.Place(w).adjusted(18, 0, 0, 0), qPrintable(w->objectName()));
    QMenuBar* bar = g.zoom.window()->menuBar();
    const double scale = g.zoom.window()->devicePixelRatioF();
    for (QAction* menu : bar->actions())
      readable(shot, QRectF(QRectF(bar->actionGeometry(menu)).topLeft() * scale, QSizeF(bar->actionGeometry(menu).size()) * scale).toRect(),
               "menu bar");

    // The count's kept drawings are of the dark panel: a new count, and the first one again.
    g.form().L1->ShowCount(3, QStringLiteral("3 Fehler"));
    QImage counted = g.Screen();
    readable(counted, g.Place(g.form().L1), "count 3");
    QCOMPARE(Edge(MostOf(counted, g.Place(g.form().L1))), dark.panel);
    g.Choose(Appearance::Light);
    g.form().L1->ShowCount(0, QStringLiteral("0 Fehler"));
    counted = g.Screen();
    QVERIFY(Same(counted, light, g.Place(g.form().L1)));
  }

  void theCursorsBandsStandOutOnEveryKindOfPlace() {
    Game g(Appearance::Dark);
    if (g.zoom.window()->devicePixelRatioF() != 1) QSKIP("the bands are counted in pixels at scale 1");
    auto* cursor = g.form().findChild<TCursor*>(QStringLiteral("cursor"));
    QVERIFY(cursor);
    const CursorBands bands = ColoursOf(Look::Dark).cursor;
    QCOMPARE(cursor->Bands().inner, bands.inner);
    QCOMPARE(cursor->Bands().innerWidth, bands.innerWidth);
    TGameWindow* w = g.zoom.window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QVERIFY(cursor->isVisible());
    // Over a tile in the tray, then over an empty cell of the square, whose ring lies on the bars.
    for (int rights : {0, 4}) {
      for (int i = 0; i < rights; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
      const QImage shot = g.Screen();
      const QRect ring = g.Place(cursor);
      for (int x = 0; x < TCursor::kRing; ++x) {
        const QColor expected = x < TCursor::kRing - bands.innerWidth ? bands.outer : bands.inner;
        QCOMPARE(QColor(shot.pixel(ring.left() + x, ring.center().y())), expected);
        QCOMPARE(QColor(shot.pixel(ring.center().x(), ring.top() + x)), expected);
      }
      // The light band stands out from what lies around and inside the ring.
      for (QPoint beside : {ring.topLeft() - QPoint(1, 0), ring.center()})
        QVERIFY(ContrastRatio(Edge(bands.inner), Edge(shot.pixel(beside))) >= tessaro::kGraphicContrast);
    }
    g.Choose(Appearance::Light);
    QCOMPARE(cursor->Bands().innerWidth, ColoursOf(Look::Light).cursor.innerWidth);
  }

  void everyRebuiltWindowTakesTheLook() {
    Game g(Appearance::Dark);
    const LookColours dark = ColoursOf(Look::Dark);
    g.zoom.ZoomIn();
    g.Settle();
    QVERIFY(g.zoom.Level() > 1);
    QCOMPARE(g.form().P8->Color(), dark.panel);
    QCOMPARE(g.form().P7->Color(), dark.strip);
    QVERIFY(g.appearance.Entry(Appearance::Dark)->isChecked());  // the new window's own entries
    g.zoom.SetFullScreen(true);
    g.Settle();
    auto* back = g.zoom.window()->findChild<QWidget*>(QStringLiteral("full_screen_back"));
    QVERIFY(back);
    const QImage shot = g.Screen();
    QCOMPARE(Edge(shot.pixel(2, shot.height() - 3)), dark.panel);  // the surround's corner
    g.Choose(Appearance::Light);
    QCOMPARE(Edge(g.Screen().pixel(2, shot.height() - 3)), tessaro::kWhite);
    g.Choose(Appearance::Dark);
    QCOMPARE(Edge(g.Screen().pixel(2, shot.height() - 3)), dark.panel);
    g.zoom.SetFullScreen(false);
    g.zoom.ZoomReset();
    g.Settle();
    QCOMPARE(g.form().P8->Color(), dark.panel);
  }
};

// --- with a bus ------------------------------------------------------------------------------

class DesktopTest : public QObject {
  Q_OBJECT

 public:
  explicit DesktopTest(QString address) : address_(std::move(address)) {}

 private slots:
  void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
  void cleanup() { ApplyPalette(Look::Light); }

  void theFirstWindowShowsThePortalsLook_data() {
    QTest::addColumn<QStringList>("portal");
    QTest::addColumn<Look>("look");
    QTest::newRow("prefers dark") << QStringList{"--scheme=1"} << Look::Dark;
    QTest::newRow("prefers light") << QStringList{"--scheme=2"} << Look::Light;
    QTest::newRow("no preference") << QStringList{"--scheme=0"} << Look::Light;
  }
  void theFirstWindowShowsThePortalsLook() {
    QFETCH(QStringList, portal);
    QFETCH(Look, look);
    FakePortal fake(address_, portal);
    Game g(Appearance::Desktop);
    QCOMPARE(g.appearance.Desktop()->PortalState(),
             look == Look::Dark || portal[0] == "--scheme=2" ? TDesktopScheme::Portal::Answered : TDesktopScheme::Portal::NoPreference);
    QCOMPARE(g.appearance.Current(), look);
    QCOMPARE(g.form().P8->Color(), ColoursOf(look).panel);
    QCOMPARE(Edge(g.Screen().pixel(g.Place(g.form().P8).left() + 450, g.Place(g.form().P8).top() + 20)), ColoursOf(look).panel);
  }

  void aChangeOfTheDesktopIsFollowedOnlyWhileChosen() {
    FakePortal fake(address_, {"--scheme=2"});
    Game g(Appearance::Desktop);
    QCOMPARE(g.appearance.Current(), Look::Light);
    QSignalSpy looks(&g.appearance, &TAppearance::LookChanged);
    FakePortal::Call(QStringLiteral("Set"), {1u});
    QTRY_COMPARE(g.appearance.Current(), Look::Dark);
    QCOMPARE(g.form().P8->Color(), ColoursOf(Look::Dark).panel);
    // Chosen light, the desktop's change is heard but not shown.
    g.Choose(Appearance::Light);
    FakePortal::Call(QStringLiteral("Set"), {2u});
    FakePortal::Call(QStringLiteral("Set"), {1u});
    QTRY_COMPARE(g.appearance.Desktop()->Current(), TDesktopScheme::Scheme::Dark);
    QCoreApplication::processEvents();
    QCOMPARE(g.appearance.Current(), Look::Light);
    QCOMPARE(g.form().P8->Color(), tessaro::kWhite);
    // Back to the desktop's: dark at once, as it now is.
    g.Choose(Appearance::Desktop);
    QCOMPARE(g.appearance.Current(), Look::Dark);
    FakePortal::Call(QStringLiteral("Set"), {2u});
    QTRY_COMPARE(g.appearance.Current(), Look::Light);
    QCOMPARE(g.form().P8->Color(), tessaro::kWhite);
    QCOMPARE(looks.count(), 4);
  }

  void withoutAPortalTheLookIsLight() {
    Game g(Appearance::Desktop);
    QCOMPARE(g.appearance.Desktop()->PortalState(), TDesktopScheme::Portal::None);
    QCOMPARE(g.appearance.Current(), Look::Light);
    QCOMPARE(g.form().P8->Color(), tessaro::kWhite);
  }

 private:
  QString address_;
};

// --- a platform theme's own palette, no portal --------------------------------------------------

class ThemeTest : public QObject {
  Q_OBJECT

 public:
  explicit ThemeTest(bool dark) : dark_(dark) {}

 private slots:
  void initTestCase() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette desktop = *TDesktopScheme::PlatformPalette();
    QCOMPARE(tessaro::LightOnDark(Edge(desktop.color(QPalette::WindowText)), Edge(desktop.color(QPalette::Window))), dark_);
  }

  void theDesktopsLookIsItsPalettes() {
    Game g(Appearance::Desktop);
    QCOMPARE(g.appearance.Current(), dark_ ? Look::Dark : Look::Light);
    QCOMPARE(g.form().P8->Color(), ColoursOf(g.appearance.Current()).panel);
  }

  void theLightLookIsReadableOnEveryDesktop() {
    const QPalette before = QApplication::palette();
    Game g(Appearance::Light);
    const QImage shot = g.Screen();
    QCOMPARE(g.form().P8->Color(), tessaro::kWhite);
    for (QWidget* text : std::initializer_list<QWidget*>{g.form().L1, g.form().L2, g.form().R1}) {
      const QRect area = g.Place(text).adjusted(text == g.form().R1 ? 18 : 0, 0, 0, 0);
      const double ratio = TextContrast(shot, area);
      QVERIFY2(ratio >= tessaro::kTextContrast, qPrintable(QStringLiteral("%1: %2 : 1").arg(text->objectName()).arg(ratio)));
    }
    const QRect menus = g.Place(g.zoom.window()->menuBar()).adjusted(0, 0, -700, 0);
    QVERIFY(TextContrast(shot, menus) >= tessaro::kTextContrast);
    // Where the desktop's own palette suits the white panel, it is left as it is.
    if (!dark_) QCOMPARE(QApplication::palette().resolveMask(), before.resolveMask());
    // And a dialog's text over its window.
    const QPalette now = QApplication::palette();
    QVERIFY(ContrastRatio(Edge(now.color(QPalette::WindowText)), Edge(now.color(QPalette::Window))) >= tessaro::kTextContrast);
    QVERIFY(!tessaro::LightOnDark(Edge(now.color(QPalette::WindowText)), Edge(now.color(QPalette::Window))));
  }

 private:
  bool dark_;
};

int main(int argc, char** argv) {
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  QStringList rest;
  rest << QString::fromLocal8Bit(argv[0]);
  for (int i = 2; i < argc; ++i) rest << QString::fromLocal8Bit(argv[i]);
  if (mode == QLatin1String("bus")) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) qFatal("XDG_RUNTIME_DIR is not set");
    const QString socket = QDir(runtime).filePath(QStringLiteral("test-bus"));
    QFile::remove(socket);
    QApplication app(argc, argv);
    PrivateBus bus(socket);
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    DesktopTest test(bus.address());
    return QTest::qExec(&test, rest);
  }
  if (mode == QLatin1String("theme")) {
    const bool dark = rest.size() > 1 && rest[1] == QLatin1String("dark");
    if (rest.size() > 1) rest.removeAt(1);
    QApplication app(argc, argv);
    ThemeTest test(dark);
    return QTest::qExec(&test, rest);
  }
  if (mode == QLatin1String("nobus")) {
    QApplication app(argc, argv);
    AppearanceTest test;
    return QTest::qExec(&test, rest);
  }
  std::fprintf(stderr, "usage: %s bus|nobus|theme dark|light [Qt Test arguments]\n", argv[0]);
  return 2;
}

#include "appearance_test.moc"
