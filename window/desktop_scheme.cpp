#include "desktop_scheme.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEvent>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformtheme.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "contrast.h"

using Clock = std::chrono::steady_clock;

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
constexpr unsigned kPreferDark = 1;
constexpr unsigned kPreferLight = 2;

tessaro::EdgeColor ToEdge(const QColor& c) { return tessaro::Rgb(c.red(), c.green(), c.blue()); }

// The number inside the answer: ReadOne gives it in a variant, the older Read in a variant inside
// a variant. Anything but a whole number is no answer.
std::optional<unsigned> SchemeValue(QVariant value) {
  for (int depth = 0; depth < 3 && value.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
    value = qvariant_cast<QDBusVariant>(value).variant();
  switch (value.metaType().id()) {
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong: {
      bool ok = false;
      const qlonglong v = value.toLongLong(&ok);
      if (ok && v >= 0 && v <= 0xFFFFFFFFLL) return static_cast<unsigned>(v);
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<QPalette> TDesktopScheme::PlatformPalette() {
  if (const QPlatformTheme* theme = QGuiApplicationPrivate::platformTheme())
    if (const QPalette* palette = theme->palette(QPlatformTheme::SystemPalette)) return *palette;
  return std::nullopt;
}

bool TDesktopScheme::SessionBusNamed() {
  const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  if (!address.isEmpty()) return !address.contains("autolaunch:") && !address.startsWith("disabled:");
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.isEmpty()) return false;
  struct stat socket {};
  return ::stat((runtime + "/bus").constData(), &socket) == 0 && S_ISSOCK(socket.st_mode) && socket.st_uid == ::getuid();
}

TDesktopScheme::TDesktopScheme(QObject* parent, PaletteSource palette, std::chrono::milliseconds budget)
    : QObject(parent), palette_(std::move(palette)), deadline_(Clock::now() + budget) {
  // A new desktop palette comes with a theme change to every window, and the application's own
  // palette changes with it while the program has set none.
  QCoreApplication::instance()->installEventFilter(this);
  if (SessionBusNamed()) {
    portal_ = Portal::Asking;
    // Connecting takes the bus's handshake and Qt's D-Bus set-up, a few milliseconds that the
    // window's building need not wait for.
    connecting_ = std::thread([this] { Connect(); });
  }
  Decide();
}

TDesktopScheme::~TDesktopScheme() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
  if (connecting_.joinable()) connecting_.join();
}

void TDesktopScheme::Connect() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Listening before reading, so that no change between the two is missed. From any sender: a
  // named one would have Qt look its owner up on the bus and wait for it.
  const bool connected = bus.isConnected() && bus.connect(QString(), kPath, kSettings, QStringLiteral("SettingChanged"), this,
                                                          SLOT(SettingChanged(QDBusMessage)));
  // Asked from here, so that the answer is on its way while the window is built.
  std::optional<QDBusPendingCall> call;
  bool patient = false;
  if (connected) call = bus.asyncCall(Question(Method::ReadOne), Timeout(patient));
  {
    const std::lock_guard lock(mutex_);
    connectDone_ = true;
    busConnected_ = connected;
    firstCall_ = std::move(call);
    firstCallPatient_ = patient;
  }
  connectedCv_.notify_all();
  QMetaObject::invokeMethod(this, [this] { Connected(); }, Qt::QueuedConnection);
}

void TDesktopScheme::Connected() {
  if (connectedTaken_) return;
  connectedTaken_ = true;
  connecting_.join();
  if (!busConnected_) {
    portal_ = Portal::NoBus;
    Decide();
    return;
  }
  Watch(Method::ReadOne, *firstCall_, firstCallPatient_);
  firstCall_.reset();
}

QDBusMessage TDesktopScheme::Question(Method method) {
  QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kSettings,
                                                        method == Method::ReadOne ? QStringLiteral("ReadOne") : QStringLiteral("Read"));
  message << kAppearance << kColorScheme;
  return message;
}

int TDesktopScheme::Timeout(bool& patient) const {
  // Within the start budget a call ends with it, so that FirstAnswer() can wait for the call; a
  // call it has run out on is sent again without that limit.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now());
  patient = left.count() <= 0;
  return patient ? -1 : static_cast<int>(left.count());
}

void TDesktopScheme::Send(Method method) {
  bool patient = false;
  const int timeout = Timeout(patient);
  Watch(method, QDBusConnection::sessionBus().asyncCall(Question(method), timeout), patient);
}

void TDesktopScheme::Watch(Method method, const QDBusPendingCall& call, bool patient) {
  method_ = method;
  call_ = call;
  callPatient_ = patient;
  if (watcher_) watcher_->deleteLater();
  watcher_ = new QDBusPendingCallWatcher(call, this);
  connect(watcher_, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* watcher) {
    if (watcher == watcher_ && call_) Finished(*call_);
  });
}

void TDesktopScheme::Finished(QDBusPendingCall call) {
  call_.reset();
  if (watcher_) watcher_->deleteLater();
  watcher_ = nullptr;
  const QDBusMessage reply = call.reply();
  if (reply.type() == QDBusMessage::ErrorMessage) {
    const QString error = reply.errorName();
    if (method_ == Method::ReadOne && error == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
      Send(Method::Read);  // a portal from before ReadOne
      return;
    }
    if (!callPatient_ && (error == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
                          error == QLatin1String("org.freedesktop.DBus.Error.Timeout"))) {
      Send(method_);  // slower than the start budget: the answer comes later
      return;
    }
    if (changeHeard_) return;
    // A portal without the setting has no preference; anything else is no portal.
    portal_ = error == QLatin1String("org.freedesktop.portal.Error.NotFound") ? Portal::NoPreference : Portal::None;
    Decide();
    return;
  }
  // A change heard meanwhile is at least as new as this answer.
  if (!changeHeard_) TakePortalValue(SchemeValue(reply.arguments().value(0)));
}

void TDesktopScheme::SettingChanged(const QDBusMessage& signal) {
  const QVariantList arguments = signal.arguments();
  if (arguments.size() != 3 || arguments[0] != kAppearance || arguments[1] != kColorScheme) return;
  changeHeard_ = true;
  TakePortalValue(SchemeValue(arguments[2]));
}

void TDesktopScheme::TakePortalValue(std::optional<unsigned> value) {
  portalValue_ = value;
  portal_ = value == kPreferDark || value == kPreferLight ? Portal::Answered : Portal::NoPreference;
  Decide();
}

void TDesktopScheme::FirstAnswer() {
  if (portal_ != Portal::Asking) return;
  {
    std::unique_lock lock(mutex_);
    if (!connectedCv_.wait_until(lock, deadline_, [this] { return connectDone_; })) return;
  }
  Connected();
  // Each call ends with the budget at the latest; one sent after it is not waited for.
  while (portal_ == Portal::Asking && call_ && !callPatient_) {
    QDBusPendingCall call = *call_;
    call.waitForFinished();
    Finished(call);
  }
}

bool TDesktopScheme::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ThemeChange:
    case QEvent::ApplicationPaletteChange:
      // The portal's answer, where there is one, outweighs the palette.
      if (portal_ != Portal::Answered) Decide();
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

void TDesktopScheme::Decide() {
  Scheme scheme = Scheme::Light;
  Source source = Source::Default;
  if (portal_ == Portal::Answered) {
    scheme = portalValue_ == kPreferDark ? Scheme::Dark : Scheme::Light;
    source = Source::Portal;
  } else if (const std::optional<QPalette> palette = palette_ ? palette_() : std::nullopt;
             palette && tessaro::LightOnDark(ToEdge(palette->color(QPalette::Active, QPalette::WindowText)),
                                             ToEdge(palette->color(QPalette::Active, QPalette::Window)))) {
    scheme = Scheme::Dark;
    source = Source::Palette;
  }
  source_ = source;
  if (scheme == scheme_) return;
  scheme_ = scheme;
  emit Changed(scheme);
}
