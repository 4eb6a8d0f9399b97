// The window while a Rätsel is played: starting one from the menu until it is on the screen, and
// a drop and the repaint of a tile with fixed tiles on the board, each beside the same in the
// described game. Real mouse events on the offscreen platform, as in window_bench.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "drop_geometry.h"
#include "figures.h"
#include "game_window.h"
#include "play.h"
#include "raetsel.h"
#include "raetsel_play.h"
#include "utessaro.h"

using namespace tessaro;

namespace {

using Clock = std::chrono::steady_clock;

TGameWindow* program = nullptr;
Tmemory* window = nullptr;
QPoint panel;   // the client panel's top-left in the window
int stamp = 0;  // event time in ms; presses 600 ms apart never make a double click

void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint p) {
  QWindow* win = program->windowHandle();
  const QPoint at = p + panel;
  qt_handleMouseEvent(win, at, win->mapToGlobal(QPointF(at)), held, button, type, Qt::NoModifier, stamp);
}
void Repaint() { QCoreApplication::processEvents(); }

double Micro(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Medians of single events: on a shared machine a mean carries every time another program ran.
double Median(std::vector<double> v) {
  auto middle = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), middle, v.end());
  return *middle;
}

// The Rätsel rot-schwer-4711 leaves cells (1, 1) and (2, 1) free; tile 4, yellow all round, is
// not in its solution. Alternating between them, every drop changes the label.
void StartRaetsel4711() { program->raetsel()->Start({RaetselFrame::Rot, RaetselLevel::Schwer, 4711}); }
void NewGame() { window->FormActivate(window->D1); }

void DropTile4(benchmark::State& state, bool inRaetsel) {
  inRaetsel ? StartRaetsel4711() : NewGame();
  Repaint();
  std::vector<double> us;
  int drop = 0;
  for (auto _ : state) {
    const QPoint from = window->I[4]->pos() + QPoint(38, 38);
    stamp += 600;
    Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    const QPoint to(CellLeft(window->P1->x(), drop++ % 2 + 1) + 38, CellTop(1) + 38);
    stamp += 1;
    Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
    Repaint();
    const Clock::time_point t0 = Clock::now();
    stamp += 10;
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
    const Clock::time_point t1 = Clock::now();
    Repaint();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    us.push_back(Micro(t1 - t0));
  }
  if (window->board.FindTile(4).column == 0 || (program->play()->FixedTiles() != 0) != inRaetsel)
    state.SkipWithError("the drop did not go as planned");
  state.counters["median_us"] = Median(us);
}
void BM_DropInTheGame(benchmark::State& state) { DropTile4(state, false); }
BENCHMARK(BM_DropInTheGame)->UseManualTime()->Unit(benchmark::kMicrosecond);
void BM_DropInARaetsel(benchmark::State& state) { DropTile4(state, true); }
BENCHMARK(BM_DropInARaetsel)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Painting one tile in a cell: tile 1 of the Rätsel, fixed and marked, beside tile 1 in the
// same cell in the described game.
void RepaintTile1(benchmark::State& state, bool inRaetsel) {
  if (inRaetsel) {
    StartRaetsel4711();
  } else {
    NewGame();
    window->I[1]->move(CellLeft(window->P1->x(), 3), CellTop(1));
  }
  Repaint();
  std::vector<double> us;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    window->I[1]->repaint();
    const Clock::time_point t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    us.push_back(Micro(t1 - t0));
  }
  if (window->I[1]->Fixed() != inRaetsel) state.SkipWithError("tile 1 is not as planned");
  state.counters["median_us"] = Median(us);
}
void BM_RepaintPlainTile(benchmark::State& state) { RepaintTile1(state, false); }
BENCHMARK(BM_RepaintPlainTile)->UseManualTime()->Unit(benchmark::kMicrosecond);
void BM_RepaintFixedTile(benchmark::State& state) { RepaintTile1(state, true); }
BENCHMARK(BM_RepaintFixedTile)->UseManualTime()->Unit(benchmark::kMicrosecond);

// "Neues Rätsel" ▸ "Schwer" chosen, until the Rätsel is on the screen: making it, laying it out,
// recording the step and painting. The numbers 1..200 in turn.
void BM_RaetselFromTheMenu(benchmark::State& state) {
  NewGame();
  Repaint();
  int number = 0;
  program->raetsel()->NextNumber = [&number] { return number % 200 + 1; };
  std::vector<double> us;
  for (auto _ : state) {
    ++number;
    const Clock::time_point t0 = Clock::now();
    program->raetsel()->levelAction(RaetselLevel::Schwer)->trigger();
    Repaint();
    const Clock::time_point t1 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    us.push_back(Micro(t1 - t0));
  }
  state.counters["median_us"] = Median(us);
  state.counters["worst_us"] = *std::max_element(us.begin(), us.end());
}
BENCHMARK(BM_RaetselFromTheMenu)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TGameWindow top;
  program = &top;
  memory = window = top.form();
  window->ShowMessage = [](const QString&) {};
  top.show();
  if (!QTest::qWaitForWindowExposed(&top)) return 1;
  top.activateWindow();
  if (!QTest::qWaitForWindowActive(&top)) return 1;
  panel = window->P8->mapTo(&top, QPoint(0, 0));
  top.solver();  // made once, as at the first hint or count

  bench::FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto counter = [&](const char* name, const char* key) {
    const bench::Figure* f = reporter.Find(name);
    return f && f->counters.count(key) ? static_cast<double>(f->counters.at(key)) : -1.0;
  };
  std::printf("\nThe window in a Rätsel (medians of single events):\n");
  bool kept = true;
  kept &= bench::PrintBudget("drop in a Rätsel: release, I1U, evaluate", counter("BM_DropInARaetsel", "median_us"), "us",
                             counter("BM_DropInTheGame", "median_us"), "the same drop in the game", 20, "<= 20 us");
  kept &= bench::PrintBudget("repaint of a fixed tile, with its mark", counter("BM_RepaintFixedTile", "median_us"), "us",
                             counter("BM_RepaintPlainTile", "median_us"), "the tile unmarked", 50, "<= 50 us");
  kept &= bench::PrintBudget("Neues Rätsel from the menu to the screen", counter("BM_RaetselFromTheMenu", "worst_us") / 1000,
                             "ms", counter("BM_RaetselFromTheMenu", "median_us") / 1000, "its median", 16.7,
                             "<= one frame");
  return kept ? 0 : 1;
}
