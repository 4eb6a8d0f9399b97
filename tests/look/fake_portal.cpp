// A stand-in for the freedesktop portal's settings, on the session bus it is given: answers
// org.freedesktop.appearance color-scheme as the portals of GNOME and KDE do, and as the tests
// ask it to behave. Prints "ready" once it owns the portal's name.
//
//   fake_portal --scheme=N   the value it gives (1 dark, 2 light, 0 no preference)
//               --old        knows only Read, as portals from before ReadOne
//               --missing    has no such setting
//               --delay=MS   answers that late
//               --stale      answers with the value as it was when asked, but first changes it
//                            to --then=N and says so, as a change under way while asked does
//
// Its control interface org.tessaro.test.FakePortal: Set(u) changes the value and signals it,
// SetOther() signals a change of another setting, Asked() lists the methods called so far.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QTimer>

#include <cstdio>

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kControl = QStringLiteral("org.tessaro.test.FakePortal");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");

QVariant Wrapped(const QVariant& value) { return QVariant::fromValue(QDBusVariant(value)); }

class FakePortal : public QDBusVirtualObject {
 public:
  unsigned scheme = 0;
  bool old = false, missing = false, stale = false;
  unsigned then = 0;
  int delay = 0;

  QString introspect(const QString&) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    QDBusConnection bus = connection;
    const QString method = message.member();
    if (message.interface() == kControl) {
      if (method == QLatin1String("Set")) {
        scheme = message.arguments().value(0).toUInt();
        Signal(bus, kAppearance, kColorScheme, scheme);
      } else if (method == QLatin1String("SetOther")) {
        Signal(bus, kAppearance, QStringLiteral("accent-color"), 1);
        Signal(bus, QStringLiteral("org.gnome.desktop.interface"), kColorScheme, 1);
      } else if (method == QLatin1String("Asked")) {
        bus.send(message.createReply(QVariant(asked_)));
        return true;
      }
      bus.send(message.createReply());
      return true;
    }
    if (message.interface() != kSettings) return false;
    asked_.append(method);
    const bool readOne = method == QLatin1String("ReadOne");
    if ((readOne && old) || (!readOne && method != QLatin1String("Read"))) {
      bus.send(message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method")));
      return true;
    }
    QDBusMessage reply;
    if (message.arguments().value(0) != kAppearance || message.arguments().value(1) != kColorScheme || missing) {
      reply = message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                       QStringLiteral("Requested setting not found"));
    } else {
      // ReadOne: the value in a variant; Read: that variant in another.
      const QVariant value = Wrapped(QVariant(scheme));
      reply = message.createReply(readOne ? value : Wrapped(value));
    }
    if (stale) {
      scheme = then;
      Signal(bus, kAppearance, kColorScheme, scheme);
    }
    QTimer::singleShot(delay, [bus, reply]() mutable { bus.send(reply); });
    return true;
  }

 private:
  static void Signal(QDBusConnection& bus, const QString& group, const QString& key, unsigned value) {
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kSettings, QStringLiteral("SettingChanged"));
    signal << group << key << Wrapped(QVariant(value));
    bus.send(signal);
  }

  QStringList asked_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  FakePortal portal;
  for (const QString& arg : app.arguments().mid(1)) {
    if (arg.startsWith(QLatin1String("--scheme="))) portal.scheme = arg.mid(9).toUInt();
    else if (arg.startsWith(QLatin1String("--then="))) portal.then = arg.mid(7).toUInt();
    else if (arg.startsWith(QLatin1String("--delay="))) portal.delay = arg.mid(8).toInt();
    else if (arg == QLatin1String("--old")) portal.old = true;
    else if (arg == QLatin1String("--missing")) portal.missing = true;
    else if (arg == QLatin1String("--stale")) portal.stale = true;
    else {
      std::fprintf(stderr, "fake_portal: unknown argument %s\n", qPrintable(arg));
      return 2;
    }
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerVirtualObject(kPath, &portal) || !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
    std::fprintf(stderr, "fake_portal: %s\n", qPrintable(bus.lastError().message()));
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  return app.exec();
}
