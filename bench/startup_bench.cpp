// Start-up and idle, each measured in fresh processes beside a bare Qt window of the same
// size that this program builds itself: how long from the process's start to the first
// painted frame, how much memory at the peak, and what the program does once it is shown
// and left alone. The program starts copies of itself: the parent measures, each child
// shows one window on the platform Qt is given (offscreen unless QT_QPA_PLATFORM says
// otherwise) and reports through a pipe.
//
// It also gives what the game and the window with one label hold resident at their first
// frame, by kind of mapping. The alternating measurement is repeated in rounds, and the
// ratios beside the window with one label are given for each round, so that a figure at its
// budget's edge shows as such.
//
//   startup_bench [--runs=N] [--rounds=N] [--idle=SECONDS]

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QIcon>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QSocketNotifier>
#include <QWidget>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <string>
#include <vector>

#include "appearance.h"
#include "game_window.h"
#include "language.h"
#include "saved_game.h"
#include "saved_game/saved_play.h"
#include "saved_play.h"
#include "tileset.h"
#include "utessaro.h"
#include "zoom.h"

namespace {

using Clock = std::chrono::steady_clock;

// --- the child ------------------------------------------------------------------------------

int ThreadCount() {
  int count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (const dirent* entry = readdir(tasks))
      if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
  }
  return count;
}

// Asks a child to report, after the first frame, what it holds resident.
constexpr const char* kResidentVariable = "TESSARO_BENCH_RESIDENT";

// "resident <heap and anonymous> <Qt's libraries> <fonts and their caches> <the rest>", in kB,
// summed over the mappings of /proc/self/smaps.
std::string ResidentLine() {
  long kb[4] = {};
  int kind = 3;
  if (FILE* smaps = std::fopen("/proc/self/smaps", "r")) {
    char line[1024];
    while (std::fgets(line, sizeof line, smaps)) {
      unsigned long from = 0, to = 0;
      char path[512] = "";
      if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %511s", &from, &to, path) >= 2 && std::strchr(line, '-') < std::strchr(line, ' ')) {
        const std::string name = path;
        if (name.empty() || name[0] == '[')
          kind = 0;
        else if (name.find("/libQt6") != std::string::npos)
          kind = 1;
        else if (name.find("/fonts/") != std::string::npos || name.find("fontconfig") != std::string::npos)
          kind = 2;
        else
          kind = 3;
        continue;
      }
      long rss = 0;
      if (std::sscanf(line, "Rss: %ld kB", &rss) == 1) kb[kind] += rss;
    }
    std::fclose(smaps);
  }
  char text[96];
  std::snprintf(text, sizeof text, "resident %ld %ld %ld %ld", kb[0], kb[1], kb[2], kb[3]);
  return text;
}

// Watches every event of the application once its window is shown: reports the first painted
// frame, and from then on counts timer events and the event loop's wake-ups.
class Watcher : public QObject {
 public:
  Watcher(int reportFd, int controlFd) : reportFd_(reportFd), controlFd_(controlFd) {
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] { ++sleeps_; });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Timer) ++timerEvents_;
    if (!framed_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
      framed_ = true;
      // Painting and flushing the frame finish before any posted call runs.
      QMetaObject::invokeMethod(this, &Watcher::FramePainted, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  void Report(const std::string& line) const {
    const std::string text = line + "\n";
    if (write(reportFd_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::_Exit(4);
  }

  void FramePainted() {
    Report("frame");
    if (std::getenv(kResidentVariable)) Report(ResidentLine());
    if (controlFd_ < 0) {
      QCoreApplication::quit();
      return;
    }
    // Idle from here until the parent writes to the control pipe.
    timerEvents_ = 0;
    sleeps_ = 0;
    getrusage(RUSAGE_SELF, &before_);
    notifier_ = std::make_unique<QSocketNotifier>(controlFd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &Watcher::IdleOver);
  }

  void IdleOver() {
    notifier_->setEnabled(false);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const int timerEvents = timerEvents_;
    const int sleeps = sleeps_ - 1;  // the parent's own wake-up does not count
    int registered = 0;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QObjectList objects{qApp};
    for (QWidget* w : QApplication::allWidgets()) objects.append(w);
    for (QObject* o : qApp->findChildren<QObject*>()) objects.append(o);
    for (QObject* o : objects) registered += static_cast<int>(dispatcher->registeredTimers(o).size());
    char line[160];
    std::snprintf(line, sizeof line, "idle %d %d %d %ld %ld %d", timerEvents, registered, sleeps,
                  after.ru_nvcsw - before_.ru_nvcsw, after.ru_nivcsw - before_.ru_nivcsw, ThreadCount());
    Report(line);
    QCoreApplication::quit();
  }

  int reportFd_;
  int controlFd_;
  bool framed_ = false;
  int timerEvents_ = 0;
  int sleeps_ = 0;
  rusage before_{};
  std::unique_ptr<QSocketNotifier> notifier_;
};

// Shows the game window as the program starts it, in the language the environment asks for,
// through the zoom and its fit ("program"), the game window built directly ("game"), the
// described panel alone, Tmemory without anything this program adds to it ("form"), a bare
// window of the client panel's size ("bare"), or that window with one line in the game's font
// ("text"): the share of any window that shows text, which the bare one does not pay.
int RunWindow(int argc, char** argv, const std::string& kind, int reportFd, int controlFd) {
  QApplication app(argc, argv);
  Watcher watcher(reportFd, controlFd);
  std::unique_ptr<QWidget> window;
  std::unique_ptr<TAppearance> appearance;
  std::unique_ptr<TZoom> zoom;
  std::unique_ptr<TSavedPlay> saved;
  if (kind == "program" || kind == "resumed" || kind == "midgame") {
    // As the program starts: the saved game read (none; one of 1,000 steps ending in a new game
    // for "resumed"; the same in the middle of a game for "midgame"), the look asked of the
    // desktop, then the zoom, which fits the window to the screen.
    QApplication::setApplicationName(ProgramTitle(QString::fromLocal8Bit(argv[0])));
    QApplication::setWindowIcon(MainIcon());
    UseLanguage(SystemLanguage());  // as the environment asks: German loads nothing, English its translations
    saved = std::make_unique<TSavedPlay>();
    appearance = std::make_unique<TAppearance>();
    QObject::connect(saved.get(), &TSavedPlay::SettingsTaken, appearance.get(),
                     [look = appearance.get()](const tessaro::SavedSettings& settings) { look->SetChoice(settings.appearance); });
    QObject::connect(appearance.get(), &TAppearance::ChoiceChanged, saved.get(), &TSavedPlay::SetAppearance);
    zoom = std::make_unique<TZoom>();
    appearance->Attach(*zoom);
    saved->Begin(*zoom);
  } else if (kind == "game" || kind == "form") {
    QApplication::setApplicationName(ProgramTitle(QString::fromLocal8Bit(argv[0])));
    QApplication::setWindowIcon(MainIcon());
    if (kind == "game") {
      auto top = std::make_unique<TGameWindow>();
      memory = top->form();
      window = std::move(top);
    } else {
      auto form = std::make_unique<Tmemory>();
      memory = form.get();
      window = std::move(form);
    }
  } else {
    window = std::make_unique<QWidget>();
    window->setFixedSize(958, 720);
    if (kind == "text") {
      QFont font(QStringLiteral("Verdana"));
      font.setPixelSize(12);
      window->setFont(font);
      (new QLabel(QStringLiteral("0 Fehler"), window.get()))->move(792, 480);
    }
  }
  if (window) window->show();
  // Watching from here on: the window is painted in the event loop, and the thousands of
  // events of building a window with many widgets would each pass the filter first, a cost of
  // the bench, not of the window.
  app.installEventFilter(&watcher);
  return app.exec();
}

// The first decode of the sheet and cut of the 24 tiles in a fresh process, in microseconds,
// after what the program does before it: the application and its icon are set up.
int RunSheet(int argc, char** argv, int reportFd) {
  QApplication app(argc, argv);
  QApplication::setWindowIcon(MainIcon());
  const Clock::time_point start = Clock::now();
  const tessaro::TileSheet sheet = LoadTileSheet();
  std::vector<tessaro::Picture> tiles(tessaro::kTileCount, tessaro::Picture(tessaro::kTileSize, tessaro::kTileSize));
  for (int n = 1; n <= tessaro::kTileCount; ++n) tessaro::CutTile(sheet, n, tiles[static_cast<std::size_t>(n - 1)]);
  const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  const std::string line = std::to_string(us) + "\n";
  return write(reportFd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 4;
}

// --- the parent -----------------------------------------------------------------------------

// The data folders the children read: one holding a saved game of 1,000 steps, one empty.
std::string gResumedHome, gMidGameHome, gEmptyHome;

// A saved game of 1,000 steps in the folder's tessaro/saved-game: tiles laid into cells and
// anywhere, and turned, as a long game has them; ending in a new game when fresh, so that the
// window shows what the described start shows and only the reading is told apart.
void WriteLongGame(const QString& home, bool fresh) {
  tessaro::fixtures::SavedPlay play;
  for (int i = 0; play.history().Size() <= (fresh ? 999u : 1000u); ++i) {
    const int tile = i % tessaro::kTileCount + 1;
    switch (i % 3) {
      case 0: play.DropInCell(tile, i / 3 % 4 + 1, i / 12 % 4 + 1); break;
      case 1: play.Turn(tile); break;
      default: play.Drop(tile, 420 + i % 90, 480 + i % 70); break;
    }
  }
  if (fresh) play.NewGame(tessaro::kRedFrame);
  QDir().mkpath(home + QStringLiteral("/tessaro"));
  QFile file(home + QStringLiteral("/tessaro/saved-game"));
  const std::string text = tessaro::WriteSavedGame(play.history(), {});
  if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) std::exit(8);
}

struct Child {
  pid_t pid = -1;
  int report = -1;   // read end
  int control = -1;  // write end, or -1
  Clock::time_point started;
};

Child Start(const char* kind, bool idle) {
  int report[2], control[2] = {-1, -1};
  if (pipe(report) != 0 || (idle && pipe(control) != 0)) std::exit(5);
  Child child;
  child.started = Clock::now();
  child.pid = fork();
  if (child.pid == 0) {
    close(report[0]);
    if (idle) close(control[1]);
    // Each child reads the saved game of its kind: one of 1,000 steps, or none.
    setenv("XDG_DATA_HOME",
           (std::strcmp(kind, "resumed") == 0 ? gResumedHome : std::strcmp(kind, "midgame") == 0 ? gMidGameHome : gEmptyHome).c_str(), 1);
    const std::string kindArg = std::string("--child=") + kind;
    const std::string reportArg = "--report=" + std::to_string(report[1]);
    const std::string controlArg = "--control=" + std::to_string(control[0]);
    char* args[] = {const_cast<char*>("startup_bench"), const_cast<char*>(kindArg.c_str()),
                    const_cast<char*>(reportArg.c_str()), const_cast<char*>(controlArg.c_str()), nullptr};
    execv("/proc/self/exe", args);
    std::_Exit(127);
  }
  close(report[1]);
  if (idle) close(control[0]);
  child.report = report[0];
  child.control = control[1];
  return child;
}

std::string ReadLine(int fd) {
  std::string line;
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

struct Usage {
  long peakKb = 0;
  double cpuMs = 0;  // user and system, from the start to the end of the process
};

// Waits for the child to end and gives what it used.
Usage Finish(Child& child) {
  close(child.report);
  if (child.control >= 0) close(child.control);
  int status = 0;
  rusage usage{};
  wait4(child.pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "a child ended with status %d\n", status);
    std::exit(6);
  }
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return {usage.ru_maxrss, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

struct StartupRun {
  double ms;
  long peakKb;
  double cpuMs;
};

StartupRun MeasureStartup(const char* kind) {
  Child child = Start(kind, false);
  if (ReadLine(child.report) != "frame") std::exit(7);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - child.started).count();
  const Usage usage = Finish(child);
  return {ms, usage.peakKb, usage.cpuMs};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// What the child holds resident at its first frame, by kind of mapping.
std::array<long, 4> Resident(const char* kind) {
  setenv(kResidentVariable, "1", 1);
  Child child = Start(kind, false);
  unsetenv(kResidentVariable);
  if (ReadLine(child.report) != "frame") std::exit(7);
  std::array<long, 4> kb{};
  if (std::sscanf(ReadLine(child.report).c_str(), "resident %ld %ld %ld %ld", &kb[0], &kb[1], &kb[2], &kb[3]) != 4)
    std::exit(9);
  Finish(child);
  return kb;
}

std::string IdleLine(const char* kind, int seconds) {
  Child child = Start(kind, true);
  if (ReadLine(child.report) != "frame") std::exit(7);
  sleep(static_cast<unsigned>(seconds));
  if (write(child.control, "x", 1) != 1) std::exit(8);
  const std::string line = ReadLine(child.report);
  Finish(child);
  return line;
}

// Start-up time, CPU and peak memory of every kind, one vector per kind.
struct Runs {
  std::vector<std::vector<double>> ms, cpu, kb;
  explicit Runs(std::size_t kinds) : ms(kinds), cpu(kinds), kb(kinds) {}
};

std::string Spread(const std::vector<double>& values) {
  char text[96];
  std::snprintf(text, sizeof text, "min %.3fx  median %.3fx  max %.3fx", *std::min_element(values.begin(), values.end()),
                Median(values), *std::max_element(values.begin(), values.end()));
  return text;
}

int RunParent(int runs, int rounds, int idleSeconds) {
  // Offscreen, on a screen the game fits at its natural size: Qt's default one, 800 x 600, would
  // have it built a second time, scaled down.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || std::strcmp(platform, "offscreen") == 0)
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" TESSARO_BIG_SCREEN, 1);
  // Folders of the bench's own for what the program reads and keeps.
  QTemporaryDir homes;
  gEmptyHome = (homes.path() + QStringLiteral("/empty")).toStdString();
  gResumedHome = (homes.path() + QStringLiteral("/resumed")).toStdString();
  QDir().mkpath(QString::fromStdString(gEmptyHome));
  gMidGameHome = (homes.path() + QStringLiteral("/midgame")).toStdString();
  WriteLongGame(QString::fromStdString(gResumedHome), true);
  WriteLongGame(QString::fromStdString(gMidGameHome), false);
  const QString runtime = homes.path() + QStringLiteral("/runtime");
  QDir().mkpath(runtime);
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  setenv("XDG_RUNTIME_DIR", runtime.toStdString().c_str(), 1);
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
    setenv(variable, (homes.path() + QStringLiteral("/") + QString::fromLatin1(variable)).toStdString().c_str(), 1);
  constexpr std::array<const char*, 7> kKinds = {"game", "bare", "text", "form", "program", "resumed", "midgame"};
  constexpr std::size_t kGame = 0, kText = 2, kForm = 3, kProgram = 4, kResumed = 5, kMidGame = 6;
  // One of each first, so that all find the libraries and fonts in the page cache.
  for (const char* kind : kKinds) MeasureStartup(kind);
  Runs all(kKinds.size());
  // Per round, the game's ratio of medians beside the window with one label.
  std::vector<double> timeRatios, cpuRatios, memoryRatios, panelCpuRatios;
  // Per round, the program's ratio of medians beside the described panel alone: what the additions add.
  std::vector<double> addedTime, addedCpu, addedMemory;
  // Per round, the program resuming a saved game of 1,000 steps beside the program without one.
  std::vector<double> resumedTime, resumedCpu, resumedMemory, midGameTime, midGameCpu, midGameMemory;
  for (int round = 0; round < rounds; ++round) {
    Runs these(kKinds.size());
    for (int i = 0; i < runs; ++i)
      // Turning the order round keeps any drift of the machine out of the ratios.
      for (std::size_t k = 0; k < kKinds.size(); ++k) {
        const std::size_t kind = (k + static_cast<std::size_t>(i)) % kKinds.size();
        const StartupRun run = MeasureStartup(kKinds[kind]);
        for (Runs* r : {&these, &all}) {
          r->ms[kind].push_back(run.ms);
          r->cpu[kind].push_back(run.cpuMs);
          r->kb[kind].push_back(static_cast<double>(run.peakKb));
        }
      }
    timeRatios.push_back(Median(these.ms[kGame]) / Median(these.ms[kText]));
    cpuRatios.push_back(Median(these.cpu[kGame]) / Median(these.cpu[kText]));
    memoryRatios.push_back(Median(these.kb[kGame]) / Median(these.kb[kText]));
    panelCpuRatios.push_back(Median(these.cpu[kForm]) / Median(these.cpu[kText]));
    addedTime.push_back(Median(these.ms[kProgram]) / Median(these.ms[kForm]));
    addedCpu.push_back(Median(these.cpu[kProgram]) / Median(these.cpu[kForm]));
    addedMemory.push_back(Median(these.kb[kProgram]) / Median(these.kb[kForm]));
    resumedTime.push_back(Median(these.ms[kResumed]) / Median(these.ms[kProgram]));
    resumedCpu.push_back(Median(these.cpu[kResumed]) / Median(these.cpu[kProgram]));
    resumedMemory.push_back(Median(these.kb[kResumed]) / Median(these.kb[kProgram]));
    midGameTime.push_back(Median(these.ms[kMidGame]) / Median(these.ms[kProgram]));
    midGameCpu.push_back(Median(these.cpu[kMidGame]) / Median(these.cpu[kProgram]));
    midGameMemory.push_back(Median(these.kb[kMidGame]) / Median(these.kb[kProgram]));
  }
  const std::vector<double>& gameMs = all.ms[0];
  const std::vector<double>& bareMs = all.ms[1];
  const std::vector<double>& gameKb = all.kb[0];
  const std::vector<double>& bareKb = all.kb[1];
  const std::vector<std::vector<double>>& ms = all.ms;
  const std::vector<std::vector<double>>& kb = all.kb;
  std::vector<double> sheetUs;
  for (int i = 0; i < runs; ++i) {
    Child child = Start("sheet", false);
    sheetUs.push_back(std::atof(ReadLine(child.report).c_str()));
    Finish(child);
  }

  const double timeRatio = Median(gameMs) / Median(bareMs);
  const double memoryRatio = Median(gameKb) / Median(bareKb);
  std::printf("Start-up to the first painted frame, %d rounds of %d runs of each, alternating (%s platform):\n", rounds,
              runs, std::getenv("QT_QPA_PLATFORM"));
  std::printf("  %-26s median %8.2f ms  (min %8.2f, max %8.2f)   peak memory median %8.0f kB\n", "game window",
              Median(gameMs), *std::min_element(gameMs.begin(), gameMs.end()),
              *std::max_element(gameMs.begin(), gameMs.end()), Median(gameKb));
  std::printf("  %-26s median %8.2f ms  (min %8.2f, max %8.2f)   peak memory median %8.0f kB\n",
              "the described panel alone", Median(ms[3]), *std::min_element(ms[3].begin(), ms[3].end()),
              *std::max_element(ms[3].begin(), ms[3].end()), Median(kb[3]));
  std::printf("  %-26s median %8.2f ms  (min %8.2f, max %8.2f)   peak memory median %8.0f kB\n",
              "bare Qt window, 958 x 720", Median(bareMs), *std::min_element(bareMs.begin(), bareMs.end()),
              *std::max_element(bareMs.begin(), bareMs.end()), Median(bareKb));
  std::printf("  %-26s median %8.2f ms  (min %8.2f, max %8.2f)   peak memory median %8.0f kB\n",
              "the same with one label", Median(ms[2]), *std::min_element(ms[2].begin(), ms[2].end()),
              *std::max_element(ms[2].begin(), ms[2].end()), Median(kb[2]));
  std::printf("  %-44s %10.3fx  budget <= 1.10x  %s\n", "start-up time, ratio of medians", timeRatio,
              timeRatio <= 1.10 ? "kept" : "MISSED");
  std::printf("  %-44s %10.3fx  budget <= 1.10x  %s\n", "peak memory, ratio of medians", memoryRatio,
              memoryRatio <= 1.10 ? "kept" : "MISSED");
  const double textRatio = Median(gameMs) / Median(ms[2]);
  std::printf("  %-44s %10.3fx  budget <= 1.10x  %s   (%.3fx memory)\n", "start-up beside the window with one label",
              textRatio, textRatio <= 1.10 ? "kept" : "MISSED", Median(gameKb) / Median(kb[2]));
  std::printf("  %-44s CPU median %.2f ms, the window with one label %.2f ms\n", "the whole process, user and system",
              Median(all.cpu[kGame]), Median(all.cpu[kText]));
  std::printf("Beside the window with one label, the ratio of medians of each round:\n");
  const double timeMedian = Median(timeRatios), cpuMedian = Median(cpuRatios), memoryMedian = Median(memoryRatios);
  std::printf("  %-30s %s  budget <= 1.10x  %s\n", "start-up to the first frame", Spread(timeRatios).c_str(),
              timeMedian <= 1.10 ? "kept" : "MISSED");
  std::printf("  %-30s %s  budget <= 1.10x  %s\n", "CPU of the whole process", Spread(cpuRatios).c_str(),
              cpuMedian <= 1.10 ? "kept" : "MISSED");
  std::printf("  %-30s %s  budget <= 1.05x  %s\n", "peak memory", Spread(memoryRatios).c_str(),
              memoryMedian <= 1.05 ? "kept" : "MISSED");
  // The described panel alone, without anything the program adds to it: how much of the budget
  // the panel's own components and texts take.
  std::printf("  %-30s %s\n", "CPU, the described panel", Spread(panelCpuRatios).c_str());
  std::printf("  %-44s %+10.2f ms  %+.0f kB\n", "what the game window adds to the panel", Median(gameMs) - Median(ms[3]),
              Median(gameKb) - Median(kb[3]));
  // Everything the program adds to the described panel (the menu bar, the zoom's fit, the state of
  // play, the keys, a screen reader's view, touch), through the program's real start.
  std::printf("The program beside the described panel alone, the ratio of medians of each round:\n");
  std::printf("  %-30s %s\n", "start-up to the first frame", Spread(addedTime).c_str());
  std::printf("  %-30s %s  budget <= 1.03x  %s\n", "CPU of the whole process", Spread(addedCpu).c_str(),
              Median(addedCpu) <= 1.03 ? "kept" : "MISSED");
  std::printf("  %-30s %s  budget <= 1.02x  %s\n", "peak memory", Spread(addedMemory).c_str(),
              Median(addedMemory) <= 1.02 ? "kept" : "MISSED");
  std::printf("  %-44s CPU median %.2f ms, the panel alone %.2f ms; peak %.0f kB, %.0f kB\n", "the program",
              Median(all.cpu[kProgram]), Median(all.cpu[kForm]), Median(kb[kProgram]), Median(kb[kForm]));
  std::printf("  %-44s %+10.2f ms  %+.0f kB   (%.3fx, %.3fx memory)\n", "what the zoom and its fit add, the program",
              Median(ms[4]) - Median(gameMs), Median(kb[4]) - Median(gameKb), Median(ms[4]) / Median(gameMs),
              Median(kb[4]) / Median(gameKb));
  std::printf("Resuming a saved game of 1,000 steps that ends in a new game, beside the program without one,\n"
              "the ratio of medians of each round:\n");
  std::printf("  %-30s %s  budget <= 1.02x  %s\n", "start-up to the first frame", Spread(resumedTime).c_str(),
              Median(resumedTime) <= 1.02 ? "kept" : "MISSED");
  std::printf("  %-30s %s  budget <= 1.02x  %s\n", "CPU of the whole process", Spread(resumedCpu).c_str(),
              Median(resumedCpu) <= 1.02 ? "kept" : "MISSED");
  std::printf("  %-30s %s\n", "peak memory", Spread(resumedMemory).c_str());
  std::printf("  %-44s %.2f ms, CPU %.2f ms, peak %.0f kB\n", "the program resuming, medians", Median(ms[kResumed]),
              Median(all.cpu[kResumed]), Median(kb[kResumed]));
  std::printf("The same game left in its middle (tiles turned and in cells, each drawn of its own), beside the\n"
              "program without a saved game:\n");
  std::printf("  %-30s %s\n", "start-up to the first frame", Spread(midGameTime).c_str());
  std::printf("  %-30s %s\n", "CPU of the whole process", Spread(midGameCpu).c_str());
  std::printf("  %-30s %s\n", "peak memory", Spread(midGameMemory).c_str());
  const double sheet = Median(sheetUs);
  std::printf("  %-44s %10.1f us (min %.1f)  budget <= 2000 us  %s\n",
              "decode the sheet and cut 24 tiles, first call", sheet,
              *std::min_element(sheetUs.begin(), sheetUs.end()), sheet <= 2000 ? "kept" : "MISSED");

  std::printf("\nResident at the first frame, one run each, kB:\n");
  std::printf("  %-26s %12s %12s %12s %12s %12s\n", "", "heap, anon.", "Qt libs", "fonts", "the rest", "all");
  std::array<long, 4> text{};
  for (const char* kind : {"text", "form", "game", "program"}) {
    const std::array<long, 4> kb = Resident(kind);
    if (std::strcmp(kind, "text") == 0) text = kb;
    const char* name = std::strcmp(kind, "text") == 0   ? "the window with one label"
                       : std::strcmp(kind, "form") == 0 ? "the described panel alone"
                       : std::strcmp(kind, "game") == 0 ? "game window"
                                                        : "the program";
    std::printf("  %-26s %12ld %12ld %12ld %12ld %12ld\n", name, kb[0], kb[1], kb[2], kb[3], kb[0] + kb[1] + kb[2] + kb[3]);
    if (std::strcmp(kind, "text") != 0)
      std::printf("  %-26s %+12ld %+12ld %+12ld %+12ld %+12ld\n", "  beside the one label", kb[0] - text[0], kb[1] - text[1],
                  kb[2] - text[2], kb[3] - text[3], kb[0] + kb[1] + kb[2] + kb[3] - text[0] - text[1] - text[2] - text[3]);
  }

  std::printf("\nIdle for %d s after the first frame, no input:\n", idleSeconds);
  std::printf("  %-26s %12s %12s %12s %12s %12s %8s\n", "", "timer events", "timers set", "loop wakes",
              "vol. switch", "invol. sw.", "threads");
  for (const char* kind : {"game", "bare"}) {
    int timers = 0, registered = 0, wakes = 0, threads = 0;
    long voluntary = 0, involuntary = 0;
    const std::string line = IdleLine(kind, idleSeconds);
    std::sscanf(line.c_str(), "idle %d %d %d %ld %ld %d", &timers, &registered, &wakes, &voluntary, &involuntary,
                &threads);
    std::printf("  %-26s %12d %12d %12d %12ld %12ld %8d\n",
                std::strcmp(kind, "game") == 0 ? "game window" : "bare Qt window", timers, registered, wakes,
                voluntary, involuntary, threads);
  }
  return 0;
}

int IntArg(const char* arg, const char* name, int fallback) {
  const std::size_t n = std::strlen(name);
  return std::strncmp(arg, name, n) == 0 ? std::atoi(arg + n) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  std::string kind;
  int report = -1, control = -1, runs = 21, rounds = 3, idle = 5;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--child=", 8) == 0) kind = argv[i] + 8;
    report = IntArg(argv[i], "--report=", report);
    control = IntArg(argv[i], "--control=", control);
    runs = IntArg(argv[i], "--runs=", runs);
    rounds = IntArg(argv[i], "--rounds=", rounds);
    idle = IntArg(argv[i], "--idle=", idle);
  }
  if (kind.empty()) return RunParent(std::max(runs, 1), std::max(rounds, 1), std::max(idle, 1));
  // The child's own arguments mean nothing to Qt.
  int qtArgc = 1;
  if (kind == "sheet") return RunSheet(qtArgc, argv, report);
  return RunWindow(qtArgc, argv, kind, report, control);
}
