// Which look the desktop prefers, asked of a fake portal on a private session bus, of the palette
// where no portal answers, and with no bus at all.
//
//   desktop_scheme_test bus     a bus of its own, started here, named in DBUS_SESSION_BUS_ADDRESS
//   desktop_scheme_test socket  the same bus only at $XDG_RUNTIME_DIR/bus, the address unset
//   desktop_scheme_test nobus   no bus: the address unset, no socket, an X display named
//   desktop_scheme_test theme dark|light
//                               the platform theme's own palette, as kde_palette_test.py sets it up

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <sys/prctl.h>

#include <csignal>
#include <memory>

#include "desktop_scheme.h"
#include "private_bus.h"

using namespace std::chrono_literals;
using Scheme = TDesktopScheme::Scheme;
using Source = TDesktopScheme::Source;
using Portal = TDesktopScheme::Portal;

namespace {

QPalette Palette(QColor window, QColor text) {
  QPalette p(Qt::gray);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  return p;
}
const QPalette kLightPalette = Palette(QColor(239, 239, 239), Qt::black);
const QPalette kDarkPalette = Palette(QColor(49, 54, 59), QColor(252, 252, 252));  // Breeze Dark's

TDesktopScheme::PaletteSource Fixed(const QPalette& palette) {
  return [palette] { return std::optional<QPalette>(palette); };
}

// Whether Qt's D-Bus connection thread has been started in this process: it is, by the first use
// of a bus, and only then can libdbus have autolaunched one.
bool DBusThreadRunning() {
  for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
    if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "QDBusConnection") return true;
  }
  return false;
}

// Long enough for the first answer even on a loaded machine: what is tested here is where the
// answer comes from, not how fast.
constexpr std::chrono::milliseconds kPatient = 10s;

}  // namespace

// --- with a bus --------------------------------------------------------------------------------

class PortalTest : public QObject {
  Q_OBJECT

 public:
  explicit PortalTest(QString address) : address_(std::move(address)) {}

 private slots:
  void theFirstAnswerIsThePortals_data() {
    QTest::addColumn<QStringList>("portal");
    QTest::addColumn<bool>("darkPalette");
    QTest::addColumn<Scheme>("scheme");
    QTest::addColumn<Source>("source");
    QTest::addColumn<Portal>("state");
    QTest::addColumn<QStringList>("asked");
    const QStringList readOne{QStringLiteral("ReadOne")};
    QTest::newRow("prefers dark") << QStringList{"--scheme=1"} << false << Scheme::Dark << Source::Portal << Portal::Answered << readOne;
    QTest::newRow("prefers light, over a dark palette")
        << QStringList{"--scheme=2"} << true << Scheme::Light << Source::Portal << Portal::Answered << readOne;
    QTest::newRow("no preference, light palette")
        << QStringList{"--scheme=0"} << false << Scheme::Light << Source::Default << Portal::NoPreference << readOne;
    QTest::newRow("no preference, dark palette")
        << QStringList{"--scheme=0"} << true << Scheme::Dark << Source::Palette << Portal::NoPreference << readOne;
    QTest::newRow("a value it does not describe")
        << QStringList{"--scheme=7"} << false << Scheme::Light << Source::Default << Portal::NoPreference << readOne;
    QTest::newRow("no such setting, dark palette")
        << QStringList{"--missing"} << true << Scheme::Dark << Source::Palette << Portal::NoPreference << readOne;
    QTest::newRow("only Read, dark") << QStringList{"--old", "--scheme=1"} << false << Scheme::Dark << Source::Portal
                                     << Portal::Answered << QStringList{"ReadOne", "Read"};
    QTest::newRow("only Read, light") << QStringList{"--old", "--scheme=2"} << true << Scheme::Light << Source::Portal
                                      << Portal::Answered << QStringList{"ReadOne", "Read"};
  }
  void theFirstAnswerIsThePortals() {
    QFETCH(QStringList, portal);
    QFETCH(bool, darkPalette);
    QFETCH(Scheme, scheme);
    QFETCH(Source, source);
    QFETCH(Portal, state);
    QFETCH(QStringList, asked);
    FakePortal fake(address_, portal);
    TDesktopScheme desktop(nullptr, Fixed(darkPalette ? kDarkPalette : kLightPalette), kPatient);
    QSignalSpy changed(&desktop, &TDesktopScheme::Changed);
    desktop.FirstAnswer();
    QCOMPARE(desktop.PortalState(), state);
    QCOMPARE(desktop.Current(), scheme);
    QCOMPARE(desktop.From(), source);
    QCOMPARE(FakePortal::Asked(), asked);
    // Nothing more arrives later: the answer was the whole of it.
    QCoreApplication::processEvents();
    QCOMPARE(changed.count(), scheme == (darkPalette ? Scheme::Dark : Scheme::Light) ? 0 : 1);
  }

  void withoutAPortalThePaletteDecides_data() {
    QTest::addColumn<bool>("darkPalette");
    QTest::newRow("light palette") << false;
    QTest::newRow("dark palette") << true;
  }
  void withoutAPortalThePaletteDecides() {
    QFETCH(bool, darkPalette);
    TDesktopScheme desktop(nullptr, Fixed(darkPalette ? kDarkPalette : kLightPalette), kPatient);
    desktop.FirstAnswer();
    QCOMPARE(desktop.PortalState(), Portal::None);
    QCOMPARE(desktop.Current(), darkPalette ? Scheme::Dark : Scheme::Light);
    QCOMPARE(desktop.From(), darkPalette ? Source::Palette : Source::Default);
  }

  void aChangeWhileRunningIsFollowed() {
    FakePortal fake(address_, {"--scheme=2"});
    bool darkPalette = false;
    TDesktopScheme desktop(nullptr, [&darkPalette] { return std::optional<QPalette>(darkPalette ? kDarkPalette : kLightPalette); }, kPatient);
    desktop.FirstAnswer();
    QCOMPARE(desktop.Current(), Scheme::Light);
    QSignalSpy changed(&desktop, &TDesktopScheme::Changed);

    FakePortal::Call(QStringLiteral("Set"), {1u});
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(changed.takeFirst().at(0).value<Scheme>(), Scheme::Dark);
    QCOMPARE(desktop.From(), Source::Portal);
    // Other settings, and the same key of another group, change nothing.
    FakePortal::Call(QStringLiteral("SetOther"));
    FakePortal::Call(QStringLiteral("Set"), {2u});
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(changed.takeFirst().at(0).value<Scheme>(), Scheme::Light);
    // While the portal has a preference the palette does not count.
    darkPalette = true;
    QEvent paletteChange(QEvent::ApplicationPaletteChange);
    QCoreApplication::sendEvent(qApp, &paletteChange);
    QCOMPARE(desktop.Current(), Scheme::Light);
    // Without one it does.
    FakePortal::Call(QStringLiteral("Set"), {0u});
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(desktop.Current(), Scheme::Dark);
    QCOMPARE(desktop.From(), Source::Palette);
    QCOMPARE(desktop.PortalState(), Portal::NoPreference);
  }

  void aPortalSlowerThanTheBudgetIsNotWaitedForButHeard() {
    FakePortal fake(address_, {"--scheme=1", "--delay=1500"});
    TDesktopScheme desktop(nullptr, Fixed(kLightPalette), 100ms);
    QSignalSpy changed(&desktop, &TDesktopScheme::Changed);
    desktop.FirstAnswer();
    // Back before the answer: the window opens in the palette's look.
    QCOMPARE(desktop.PortalState(), Portal::Asking);
    QCOMPARE(desktop.Current(), Scheme::Light);
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 10000);
    QCOMPARE(desktop.Current(), Scheme::Dark);
    QCOMPARE(desktop.PortalState(), Portal::Answered);
  }

  void aChangeHeardBeforeTheAnswerOutweighsIt() {
    // The portal is asked while light, changes to dark and says so, then answers "light" late.
    FakePortal fake(address_, {"--scheme=2", "--stale", "--then=1", "--delay=300"});
    TDesktopScheme desktop(nullptr, Fixed(kLightPalette), kPatient);
    QSignalSpy changed(&desktop, &TDesktopScheme::Changed);
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(desktop.Current(), Scheme::Dark);
    QTest::qWait(600);  // the stale answer has come and gone
    QCOMPARE(desktop.Current(), Scheme::Dark);
    QCOMPARE(changed.count(), 1);
  }

  void withoutFirstAnswerTheAnswerStillArrives() {
    FakePortal fake(address_, {"--scheme=1"});
    TDesktopScheme desktop(nullptr, Fixed(kLightPalette), kPatient);
    QSignalSpy changed(&desktop, &TDesktopScheme::Changed);
    QTRY_COMPARE(desktop.Current(), Scheme::Dark);
    QCOMPARE(changed.count(), 1);
  }

 private:
  QString address_;
};

// --- without a bus -----------------------------------------------------------------------------

class NoBusTest : public QObject {
  Q_OBJECT

 private slots:
  void nothingOfDBusIsTouched_data() {
    QTest::addColumn<QByteArray>("address");
    QTest::newRow("address unset, no socket") << QByteArray();
    QTest::newRow("autolaunch asked for") << QByteArray("autolaunch:");
    QTest::newRow("a second address that would autolaunch") << QByteArray("unix:path=/nonexistent;autolaunch:");
    QTest::newRow("no bus, said so") << QByteArray("disabled:");
  }
  void nothingOfDBusIsTouched() {
    QFETCH(QByteArray, address);
    if (address.isEmpty())
      qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
      qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    QVERIFY(!qEnvironmentVariableIsEmpty("DISPLAY"));  // where libdbus would autolaunch a bus
    QVERIFY(!TDesktopScheme::SessionBusNamed());
    TDesktopScheme desktop(nullptr, Fixed(kLightPalette));
    QCOMPARE(desktop.PortalState(), Portal::NoBus);
    desktop.FirstAnswer();
    QCOMPARE(desktop.Current(), Scheme::Light);
    QCOMPARE(desktop.From(), Source::Default);
    QCoreApplication::processEvents();
    QVERIFY(!DBusThreadRunning());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

  void aDarkPaletteGivesDarkAtOnce() {
    TDesktopScheme desktop(nullptr, Fixed(kDarkPalette));
    QCOMPARE(desktop.Current(), Scheme::Dark);
    QCOMPARE(desktop.From(), Source::Palette);
  }

  void aNewPaletteIsFollowedThroughQtsThemeChange() {
    bool dark = false;
    TDesktopScheme desktop(nullptr, [&dark] { return std::optional<QPalette>(dark ? kDarkPalette : kLightPalette); });
    QSignalSpy changed(&desktop, &TDesktopScheme::Changed);
    QWindow window;  // a theme change is told to every window
    dark = true;
    QWindowSystemInterface::handleThemeChange<QWindowSystemInterface::SynchronousDelivery>(nullptr);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(desktop.Current(), Scheme::Dark);
    dark = false;
    QWindowSystemInterface::handleThemeChange<QWindowSystemInterface::SynchronousDelivery>(nullptr);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(desktop.Current(), Scheme::Light);
  }

  void thePlatformPaletteIsReadNotTheProgramsOwn() {
    // The offscreen platform's own palette is light. The dark palette the program sets itself for
    // its dark look must not read as the desktop's.
    const std::optional<QPalette> platform = TDesktopScheme::PlatformPalette();
    QVERIFY(platform);
    TDesktopScheme desktop;
    QCOMPARE(desktop.Current(), Scheme::Light);
    QSignalSpy changed(&desktop, &TDesktopScheme::Changed);
    const QPalette before = QGuiApplication::palette();
    QGuiApplication::setPalette(kDarkPalette);
    QCOMPARE(desktop.Current(), Scheme::Light);
    QCOMPARE(changed.count(), 0);
    QGuiApplication::setPalette(QPalette());
    QCOMPARE(QGuiApplication::palette(), before);
  }
};

// --- the platform's palette ------------------------------------------------------------------------

class ThemeTest : public QObject {
  Q_OBJECT

 public:
  explicit ThemeTest(bool dark) : dark_(dark) {}

 private slots:
  void thePlatformThemesPaletteDecides() {
    TDesktopScheme desktop;  // the platform theme's palette, as the program asks it
    desktop.FirstAnswer();
    QVERIFY(desktop.PortalState() != Portal::Answered);
    QCOMPARE(desktop.Current(), dark_ ? Scheme::Dark : Scheme::Light);
    QCOMPARE(desktop.From(), dark_ ? Source::Palette : Source::Default);
  }

 private:
  bool dark_;
};

int main(int argc, char** argv) {
  // desktop_scheme_test MODE [Qt Test arguments]
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  QStringList rest;
  rest << QString::fromLocal8Bit(argv[0]);
  for (int i = 2; i < argc; ++i) rest << QString::fromLocal8Bit(argv[i]);
  QGuiApplication app(argc, argv);
  if (mode == QLatin1String("theme")) {
    const bool dark = rest.size() > 1 && rest[1] == QLatin1String("dark");
    if (rest.size() > 1) rest.removeAt(1);
    ThemeTest test(dark);
    return QTest::qExec(&test, rest);
  }
  if (mode == QLatin1String("nobus")) {
    NoBusTest test;
    return QTest::qExec(&test, rest);
  }
  if (mode == QLatin1String("bus") || mode == QLatin1String("socket")) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) qFatal("XDG_RUNTIME_DIR is not set");
    const QString socket = QDir(runtime).filePath(mode == QLatin1String("socket") ? QStringLiteral("bus") : QStringLiteral("test-bus"));
    QFile::remove(socket);
    PrivateBus bus(socket);
    if (mode == QLatin1String("bus"))
      qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    else
      qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    PortalTest test(bus.address());
    return QTest::qExec(&test, rest);
  }
  std::fprintf(stderr, "usage: %s bus|socket|nobus|theme dark|light [Qt Test arguments]\n", argv[0]);
  return 2;
}

#include "desktop_scheme_test.moc"
