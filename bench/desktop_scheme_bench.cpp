// What asking the desktop for its scheme costs at start-up, in fresh processes, since the first
// connection to a bus is most of it: with no session bus (as in CI and the other benchmarks), with
// a private bus and nothing on it that answers as the portal does, and with a fake portal that
// answers at once. Each alone, and around the building of the game's window, which the asking
// thread overlaps: then what is left is the wait just before the first frame.
//
//   desktop_scheme_bench [--runs=N]

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "desktop_scheme.h"
#include "game_window.h"
#include "utessaro.h"

namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double ProcessCpuUs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto us = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec); };
  return us(usage.ru_utime) + us(usage.ru_stime);
}

bool Mapped(const char* library) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// Ends the event loop once the first frame is painted.
class FirstFrame : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
      painted_ = true;
      QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  bool painted_ = false;
};

// The game window shown as the program shows it, up to its first frame, with or without asking
// the desktop first: on a real desktop Qt's accessibility bridge connects to the session bus as the
// window is shown, so the connection is paid either way.
int Shown(int& argc, char** argv, bool ask) {
  QApplication app(argc, argv);
  const Clock::time_point t0 = Clock::now();
  std::unique_ptr<TDesktopScheme> scheme;
  if (ask) scheme = std::make_unique<TDesktopScheme>();
  TGameWindow window;
  memory = window.form();
  if (scheme) scheme->FirstAnswer();
  FirstFrame frame;
  window.show();
  app.installEventFilter(&frame);
  app.exec();
  std::printf("%.1f 0 0 %.1f %.1f %d 1\n", std::chrono::duration<double, std::micro>(Clock::now() - t0).count(),
              std::chrono::duration<double, std::micro>(Clock::now() - t0).count(), ProcessCpuUs(),
              scheme ? static_cast<int>(scheme->PortalState()) : -1);
  std::fflush(stdout);
  return 0;
}

// --- the child: "scheme", "game" or "game+scheme" ------------------------------------------------

int Child(int& argc, char** argv, const std::string& kind) {
  if (kind == "shown" || kind == "shown+scheme") return Shown(argc, argv, kind == "shown+scheme");
  QApplication app(argc, argv);
  const bool dbusLoaded = Mapped("libQt6DBus.so");  // before anything of this program runs
  const double cpu0 = ThreadCpuUs();
  const Clock::time_point t0 = Clock::now();
  std::unique_ptr<TDesktopScheme> scheme;
  if (kind != "game") scheme = std::make_unique<TDesktopScheme>();
  const Clock::time_point t1 = Clock::now();
  const double cpu1 = ThreadCpuUs();
  std::unique_ptr<TGameWindow> window;
  if (kind != "scheme") {
    window = std::make_unique<TGameWindow>();
    memory = window->form();
  }
  const Clock::time_point t2 = Clock::now();
  const double cpu2 = ThreadCpuUs();
  if (scheme) scheme->FirstAnswer();
  const Clock::time_point t3 = Clock::now();
  const double cpu3 = ThreadCpuUs();
  const auto us = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
  std::printf("%.1f %.1f %.1f %.1f %.1f %d %d\n", us(t1 - t0), us(t3 - t2), (cpu1 - cpu0) + (cpu3 - cpu2), us(t3 - t0),
              ProcessCpuUs(), scheme ? static_cast<int>(scheme->PortalState()) : -1, dbusLoaded ? 1 : 0);
  std::fflush(stdout);
  scheme.reset();
  window.reset();
  return 0;
}

// --- the parent -----------------------------------------------------------------------------------

void DiesWithParent(QProcess& process) {
  process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

void Stop(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(5000);
  }
}

struct Run {
  double constructUs, waitUs, threadCpuUs, totalUs, processCpuUs;
  int state, dbusLoaded;
};

Run Measure(const QProcessEnvironment& env, const char* kind) {
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  DiesWithParent(child);
  child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--child=") + QLatin1String(kind)});
  if (!child.waitForFinished(30000) || child.exitCode() != 0) {
    std::fprintf(stderr, "a child failed\n");
    std::exit(3);
  }
  Run r{};
  if (std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf %lf %lf %lf %d %d", &r.constructUs, &r.waitUs,
                  &r.threadCpuUs, &r.totalUs, &r.processCpuUs, &r.state, &r.dbusLoaded) != 7)
    std::exit(4);
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

const char* StateName(int state) {
  static const char* const names[] = {"no bus", "asking", "no portal", "no preference", "answered"};
  return state >= 0 && state < 5 ? names[state] : "-";
}

int Parent(int& argc, char** argv, int runs) {
  QCoreApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  QTemporaryDir dir;
  const QString runtime = dir.filePath(QStringLiteral("runtime"));
  QDir().mkpath(runtime);
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
  base.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
  base.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  for (const char* kind : {"DATA", "CONFIG", "STATE", "CACHE"}) {
    const QString path = dir.filePath(QString::fromLatin1(kind).toLower());
    QDir().mkpath(path);
    base.insert(QStringLiteral("XDG_%1_HOME").arg(QLatin1String(kind)), path);
  }
  if (!base.contains(QStringLiteral("QT_QPA_PLATFORM"))) base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

  // A bus of this program's own, on which no service can be started.
  const QString config = dir.filePath(QStringLiteral("bus.conf"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return 5;
  file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                            "<busconfig><type>session</type><listen>unix:path=%1</listen><auth>EXTERNAL</auth>\n"
                            "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                            "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                 .arg(dir.filePath(QStringLiteral("bus")))
                 .toUtf8());
  file.close();
  QProcess daemon;
  DiesWithParent(daemon);
  daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                               QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
  if (!daemon.waitForReadyRead(10000)) return 6;
  QProcessEnvironment withBus = base;
  withBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(daemon.readLine().trimmed()));

  struct Case {
    const char* name;
    const QProcessEnvironment* env;
    bool portal;
  };
  const Case cases[] = {{"no session bus", &base, false}, {"a bus, no portal on it", &withBus, false}, {"a bus and a portal", &withBus, true}};
  std::printf("Asking the desktop for its scheme, fresh processes, medians of %d runs (%s platform):\n", runs,
              qPrintable(base.value(QStringLiteral("QT_QPA_PLATFORM"))));
  std::printf("  %-24s %-12s %12s %12s %14s %14s %14s  %s\n", "", "", "constructor", "first answer", "interface CPU",
              "start to answer", "process CPU", "portal");
  for (const Case& c : cases) {
    QProcess portal;
    if (c.portal) {
      portal.setProcessEnvironment(*c.env);
      DiesWithParent(portal);
      portal.start(QStringLiteral(TESSARO_FAKE_PORTAL), {QStringLiteral("--scheme=1")});
      if (!portal.waitForReadyRead(10000)) return 7;
    }
    // Shown, on a real platform, where there is a bus: without one, Qt's own connection would have
    // libdbus autolaunch a bus for every window.
    const bool real = base.value(QStringLiteral("QT_QPA_PLATFORM")) != QLatin1String("offscreen");
    std::vector<const char*> kinds{"scheme", "game", "game+scheme"};
    if (real && c.env == &withBus) kinds.insert(kinds.end(), {"shown", "shown+scheme"});
    for (const char* kind : kinds) {
      std::vector<double> construct, wait, cpu, total, process;
      int state = -1, loaded = 0;
      Measure(*c.env, kind);  // the libraries into the page cache
      for (int i = 0; i < runs; ++i) {
        const Run r = Measure(*c.env, kind);
        construct.push_back(r.constructUs);
        wait.push_back(r.waitUs);
        cpu.push_back(r.threadCpuUs);
        total.push_back(r.totalUs);
        process.push_back(r.processCpuUs);
        state = r.state;
        loaded = r.dbusLoaded;
      }
      std::printf("  %-24s %-12s %9.1f us %9.1f us %11.1f us %11.1f us %11.1f us  %s%s\n", c.name, kind, Median(construct),
                  Median(wait), Median(cpu), Median(total), Median(process), StateName(state),
                  loaded ? "" : "  (libQt6DBus not loaded by Qt)");
    }
    Stop(portal);
  }
  std::printf("  (constructor and first answer: wall time on the interface thread; interface CPU: its processor time in\n"
              "   both; start to answer: from the constructor to the answer, the window's building included, and for\n"
              "   the shown window to its first frame; process CPU: the whole process, every thread, until then)\n");
  Stop(daemon);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 21;
  std::string child;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--child=", 8) == 0) child = argv[i] + 8;
    if (std::strncmp(argv[i], "--runs=", 7) == 0) runs = std::max(1, std::atoi(argv[i] + 7));
  }
  // The program's own arguments mean nothing to Qt.
  int qtArgc = 1;
  return child.empty() ? Parent(qtArgc, argv, runs) : Child(qtArgc, argv, child);
}
