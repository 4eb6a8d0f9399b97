// Making a Rätsel: the worst over 1,000 numbers per level against its budget of 100 ms, and how
// many tiles each level fixes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "figures.h"
#include "raetsel.h"
#include "solver.h"

namespace {

using namespace tessaro;

const Solver& TheSolver() {
  static const Solver solver;
  return solver;
}

constexpr int kNumbers = 1000;
constexpr RaetselFrame kFrames[] = {RaetselFrame::Rot, RaetselFrame::Gelb, RaetselFrame::Mehrfarbig};

// This thread's processor time in milliseconds: on a shared machine it leaves out the time other
// programs hold the processor, which the wall clock counts into single Rätsel at random.
double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Numbers 1..1000 of the level, the frames taking turns; each Rätsel is timed alone. Reports the
// worst and the median time, each in processor and in wall time, the fewest, median and most
// fixed tiles, and names the slowest code.
void BM_MakeRaetsel(benchmark::State& state, RaetselLevel level) {
  std::vector<std::pair<double, int>> cpu;
  std::vector<double> wall;
  std::vector<int> fixed;
  for (auto _ : state) {
    cpu.clear();
    wall.clear();
    fixed.clear();
    for (int number = 1; number <= kNumbers; ++number) {
      const RaetselCode code{kFrames[number % 3], level, number};
      const auto start = std::chrono::steady_clock::now();
      const double startCpu = ThreadMs();
      const Raetsel r = MakeRaetsel(TheSolver(), code);
      cpu.push_back({ThreadMs() - startCpu, number});
      wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      fixed.push_back(r.FixedCount());
    }
  }
  std::sort(cpu.begin(), cpu.end());
  std::sort(wall.begin(), wall.end());
  std::sort(fixed.begin(), fixed.end());
  state.counters["worst_ms"] = cpu.back().first;
  state.counters["median_ms"] = cpu[cpu.size() / 2].first;
  state.counters["worst_wall_ms"] = wall.back();
  state.counters["fixed_min"] = fixed.front();
  state.counters["fixed_median"] = fixed[fixed.size() / 2];
  state.counters["fixed_max"] = fixed.back();
  const int slowest = cpu.back().second;
  state.SetLabel(FormatRaetselCode({kFrames[slowest % 3], level, slowest}));
}
BENCHMARK_CAPTURE(BM_MakeRaetsel, leicht, RaetselLevel::Leicht)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_MakeRaetsel, mittel, RaetselLevel::Mittel)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_MakeRaetsel, schwer, RaetselLevel::Schwer)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nRätsel figures (1,000 numbers per level, frames in turn; processor time):\n");
  bool kept = true;
  for (const char* level : {"leicht", "mittel", "schwer"}) {
    const auto* f = reporter.Find(std::string("BM_MakeRaetsel/") + level);
    if (!f) continue;
    const std::string what = std::string("making one, worst: ") + level;
    kept &= bench::PrintBudget(what.c_str(), f->counters.at("worst_ms"), "ms", f->counters.at("median_ms"), "the median", 100,
                               "<= 100 ms");
    std::printf("  %-44s %10.3f ms\n", (std::string("the same in wall time: ") + level).c_str(), double(f->counters.at("worst_wall_ms")));
    std::printf("  %-44s %4.0f fewest, %4.0f median, %4.0f most\n", (std::string("fixed tiles: ") + level).c_str(),
                double(f->counters.at("fixed_min")), double(f->counters.at("fixed_median")), double(f->counters.at("fixed_max")));
  }
  return kept ? 0 : 1;
}
