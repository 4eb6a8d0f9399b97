#pragma once
// Whether the desktop prefers a light or a dark look, and when that changes.
//
// Asked, in this order: the freedesktop portal's setting org.freedesktop.appearance color-scheme
// (GNOME, KDE and others answer it: 1 prefer dark, 2 prefer light, 0 no preference); where no
// portal answers, or it has no preference, the lightness of the desktop's own Qt palette (a
// desktop whose Qt theme is dark); else light. Both are followed while the game runs: the portal's
// SettingChanged signal, and a new desktop palette.
//
// The interface thread never waits for the bus beyond a short budget. Without a session bus named
// in the environment (none in CI and the benchmarks), nothing of D-Bus is touched and the answer
// is there at once. With one, a thread of its own connects to it and asks the portal while the
// window is being built; just before the window is first shown, FirstAnswer() waits what is left
// of the budget for the portal's answer, so that a dark desktop never sees a white window first.
// A later answer, and every change, arrives as Changed().

#include <QObject>
#include <QPalette>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <QDBusPendingCall>

class QDBusPendingCallWatcher;
class QDBusMessage;

class TDesktopScheme : public QObject {
  Q_OBJECT

 public:
  enum class Scheme { Light, Dark };
  // Where the scheme in force comes from.
  enum class Source {
    Default,  // neither the portal nor the palette said dark
    Palette,  // the desktop's Qt palette is dark
    Portal,   // the portal prefers light or dark
  };
  // What has been heard of the portal so far.
  enum class Portal {
    NoBus,         // no session bus to ask: not connected to, so none is started either
    Asking,        // connecting or waiting for the answer
    None,          // nothing on the bus answers as the portal does
    NoPreference,  // it answered 0, or a value it does not describe, or has no such setting
    Answered,      // it prefers light or dark
  };
  Q_ENUM(Scheme)
  Q_ENUM(Source)
  Q_ENUM(Portal)

  // How long start-up may wait for the portal, counted from the start of asking. A portal that is
  // running answers in a millisecond or two; one that is started on demand may take seconds, and
  // its answer then comes after the first frame.
  static constexpr std::chrono::milliseconds kStartBudget{200};

  // The desktop's own palette, or none where the desktop has none of its own.
  using PaletteSource = std::function<std::optional<QPalette>()>;
  // The platform theme's palette, which the application's palette is made from while the
  // program sets none of its own.
  static std::optional<QPalette> PlatformPalette();

  // Starts asking at once. Needs the application object.
  explicit TDesktopScheme(QObject* parent = nullptr, PaletteSource palette = PlatformPalette,
                          std::chrono::milliseconds budget = kStartBudget);
  ~TDesktopScheme() override;

  // Waits until the portal has answered or the start budget is spent, whichever is first; then
  // Current() is what the first frame should show. Returns at once when there is no bus.
  void FirstAnswer();

  Scheme Current() const { return scheme_; }
  Source From() const { return source_; }
  Portal PortalState() const { return portal_; }

  // A session bus that can be connected to without starting one: DBUS_SESSION_BUS_ADDRESS, unless
  // it asks for autolaunch (which runs dbus-launch, a new bus on the X display) or names no bus at
  // all ("disabled:", an address no transport takes, which says there is none), or else the
  // user's bus socket $XDG_RUNTIME_DIR/bus, where libdbus looks when the address is unset.
  static bool SessionBusNamed();

 signals:
  void Changed(TDesktopScheme::Scheme scheme);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  // The portal's SettingChanged(group, key, value), taken whole: Qt matches a slot with typed
  // arguments by their metatypes' names, which are not all known until Qt's D-Bus types are.
  void SettingChanged(const QDBusMessage& signal);

 private:
  enum class Method { ReadOne, Read };
  void Connect();  // on the asking thread
  void Connected();
  static QDBusMessage Question(Method method);
  int Timeout(bool& patient) const;  // for a call sent now, in ms; -1 once the budget is spent
  void Send(Method method);
  void Watch(Method method, const QDBusPendingCall& call, bool patient);
  void Finished(QDBusPendingCall call);
  void TakePortalValue(std::optional<unsigned> value);
  void Decide();

  PaletteSource palette_;
  Scheme scheme_ = Scheme::Light;
  Source source_ = Source::Default;
  Portal portal_ = Portal::NoBus;
  std::optional<unsigned> portalValue_;  // 1 dark, 2 light; anything else is no preference
  bool changeHeard_ = false;             // a SettingChanged came: an answer to a read is older

  std::chrono::steady_clock::time_point deadline_;  // of the start budget
  // Between the asking thread and this one.
  std::mutex mutex_;
  std::condition_variable connectedCv_;
  bool connectDone_ = false;
  bool busConnected_ = false;
  std::optional<QDBusPendingCall> firstCall_;  // ReadOne, sent by the asking thread
  bool firstCallPatient_ = false;
  std::thread connecting_;
  bool connectedTaken_ = false;  // this thread has gone on from the connection

  Method method_ = Method::ReadOne;
  std::optional<QDBusPendingCall> call_;
  bool callPatient_ = false;  // the call in flight was sent without the start budget's limit
  QDBusPendingCallWatcher* watcher_ = nullptr;
};
