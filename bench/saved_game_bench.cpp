// The saved game against its budgets: reading a history of 10,000 steps (under 50 ms), reading
// one of 1,000 as the start-up does, handing the file over after a step as the interface thread
// sees it (under 0.1 ms), and the time until it is on disk (under 1 s). Timed by the clock over
// many runs, each figure the median beside the worst; in folders of its own.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "game_store.h"
#include "saved_game.h"
#include "saved_game_log.h"
#include "saved_game/saved_play.h"
#include "solver.h"

namespace {

using namespace tessaro;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

const Solver& TheSolver() {
  static const Solver solver;
  return solver;
}

// A history as a player makes it: mostly tiles put into cells or laid down and turned, now and
// then a new game, and in the second kind a Rätsel now and then.
fixtures::SavedPlay Play(std::size_t steps, int raetsel, std::uint32_t seed) {
  fixtures::SavedPlay play;
  std::mt19937 random(seed);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::size_t raetselEvery = raetsel > 0 ? steps / static_cast<std::size_t>(raetsel) : 0;
  int started = 0;
  while (play.history().Size() < steps + 1) {
    const std::size_t at = play.history().Size();
    if (raetselEvery && at % raetselEvery == 0 && started < raetsel) {
      play.StartRaetsel(MakeRaetsel(TheSolver(), {RaetselFrame::Rot, RaetselLevel::Mittel, 1000 + started++}));
      continue;
    }
    int tile = 1 + pick(kTileCount);
    while ((play.state().fixed >> (tile - 1)) & 1) tile = 1 + pick(kTileCount);
    switch (pick(100)) {
      case 0: play.NewGame(pick(2) ? kRedFrame : kMixedFrame); break;
      default:
        if (pick(4) == 0)
          play.Turn(tile);
        else if (pick(3) == 0)
          play.Drop(tile, pick(900), pick(600));
        else
          play.DropInCell(tile, 1 + pick(4), 1 + pick(4));
    }
  }
  return play;
}

struct Spread {
  double median = 0, worst = 0, p99 = 0;
};
Spread Of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v.back(), v[std::min(v.size() - 1, v.size() * 99 / 100)]};
}

void Line(const char* what, const Spread& s, const char* unit, double budget) {
  std::printf("  %-52s median %9.4f %s  p99 %9.4f  worst %9.4f  budget < %g %s  %s\n", what, s.median, unit, s.p99, s.worst,
              budget, unit, s.worst < budget ? "kept" : s.median < budget ? "kept in the median" : "MISSED");
}

// Reading the text, each run with its Rätsel made afresh as at a start.
Spread Reading(const std::string& text, int runs, double* cpu) {
  std::vector<double> wall, used;
  for (int r = 0; r < runs; ++r) {
    const auto start = Clock::now();
    const double startCpu = ThreadCpuMs();
    const SavedGameReading reading = ReadSavedGame(text, [](const RaetselCode& code) { return MakeRaetsel(TheSolver(), code); });
    used.push_back(ThreadCpuMs() - startCpu);
    wall.push_back(Ms(Clock::now() - start));
    if (!reading.game) {
      std::printf("refused at line %zu\n", reading.line);
      std::exit(1);
    }
  }
  if (cpu) *cpu = Of(used).median;
  return Of(wall);
}

}  // namespace

int main(int argc, char** argv) {
  // Folders of its own: no saved game of a player is read or written.
  QTemporaryDir home;
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
    qputenv(name, QFile::encodeName(home.filePath(QString::fromLatin1(name))));
  QCoreApplication app(argc, argv);

  std::printf("Making the histories...\n");
  const fixtures::SavedPlay described = Play(10000, 0, 1);
  const fixtures::SavedPlay withRaetsel = Play(10000, 10, 2);
  const fixtures::SavedPlay startUp = Play(1000, 0, 3);
  const fixtures::SavedPlay startUpRaetsel = Play(1000, 1, 4);
  const std::string text10k = WriteSavedGame(described.history(), {});
  const std::string text10kR = WriteSavedGame(withRaetsel.history(), {});
  const std::string text1k = WriteSavedGame(startUp.history(), {});
  const std::string text1kR = WriteSavedGame(startUpRaetsel.history(), {});
  std::printf("  files: 10,000 steps %zu B, with 10 Rätsel %zu B; 1,000 steps %zu B, with a Rätsel %zu B\n\n", text10k.size(),
              text10kR.size(), text1k.size(), text1kR.size());

  std::printf("Reading (wall time; CPU in brackets, median):\n");
  double cpu = 0;
  Spread s = Reading(text10k, 40, &cpu);
  Line("10,000 steps of the game without a Rätsel", s, "ms", 50);
  std::printf("  %-52s (%.3f ms CPU)\n", "", cpu);
  s = Reading(text10kR, 20, &cpu);
  Line("10,000 steps with 10 Rätsel, each made to check it", s, "ms", 50);
  std::printf("  %-52s (%.3f ms CPU)\n", "", cpu);
  s = Reading(text1k, 200, &cpu);
  Line("1,000 steps, as at a start", s, "ms", 1);
  std::printf("  %-52s (%.3f ms CPU)\n", "", cpu);
  s = Reading(text1kR, 50, &cpu);
  Line("1,000 steps with a Rätsel, made to check it", s, "ms", 1);
  std::printf("  %-52s (%.3f ms CPU)\n", "", cpu);
  {
    std::vector<double> made;
    for (int r = 0; r < 10; ++r) {
      const auto start = Clock::now();
      const Solver solver;
      made.push_back(Ms(Clock::now() - start));
    }
    Line("a Solver made, which a Rätsel's check needs first", Of(made), "ms", 1);
    SavedGameLog log;
    std::vector<double> taken;
    SavedGameReading reading = ReadSavedGame(text1k, {});
    for (int r = 0; r < 200; ++r) {
      const auto start = Clock::now();
      log.Reset(reading.game->history, text1k);
      taken.push_back(Ms(Clock::now() - start));
    }
    Line("1,000 steps' records taken up by the log", Of(taken), "ms", 1);
  }

  std::printf("\nAfter each step, on the interface thread: the log follows, a snapshot is handed to the store:\n");
  for (const fixtures::SavedPlay* base : {&described, &startUp}) {
    fixtures::SavedPlay play = *base;
    TGameStore store;
    SavedGameLog log;
    log.Reset(play.history());
    store.SaveGame(log.Snapshot({}));
    store.Flush();
    std::vector<double> handOver, handOverCpu, onDisk, followMs;
    std::mt19937 random(9);
    for (int step = 0; step < 2000; ++step) {
      play.Drop(1 + static_cast<int>(random() % 24), static_cast<int>(random() % 900), 500 + static_cast<int>(random() % 90));
      const double startCpu = ThreadCpuMs();
      const auto start = Clock::now();
      log.Follow(play.history());
      SavedGameSnapshot snap = log.Snapshot({1, false, false, step, false});
      const auto mid = Clock::now();
      store.SaveGame(std::move(snap));
      const auto handed = Clock::now();
      handOverCpu.push_back(ThreadCpuMs() - startCpu);
      followMs.push_back(Ms(mid - start));
      handOver.push_back(Ms(handed - start));
      // Every tenth step waits for the disk, to time it; the others follow one another at once,
      // as fast input does, and only the newest waiting text is written.
      if (step % 10 == 0) {
        store.Flush();
        onDisk.push_back(Ms(Clock::now() - handed));
      }
    }
    store.Flush();
    const bool same = [&] {
      QFile file(store.PathOf(TGameStore::File::Game));
      return file.open(QIODevice::ReadOnly) && file.readAll().toStdString() == log.Snapshot({1, false, false, 1999, false}).Text();
    }();
    const std::string name = std::to_string(base->history().Size() - 1) + " steps";
    Line(("hand-over after a step, " + name).c_str(), Of(handOver), "ms", 0.1);
    Line("  of it, the log following and its snapshot", Of(followMs), "ms", 0.1);
    Line("  its processor time, which leaves out other programs", Of(handOverCpu), "ms", 0.1);
    Line(("on disk after the hand-over, " + name).c_str(), Of(onDisk), "ms", 1000);
    if (!same) std::printf("  THE FILE ON DISK IS NOT THE LAST TEXT\n");
  }
  return 0;
}
