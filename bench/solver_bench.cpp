// How long the solver takes: every solution of each frame, the three frames together, the
// completion check on boards a player may leave, and reading the tiles off the sheet; and over a
// corpus of such boards the hint, the plan to a solution, the count and the live count as the
// game runs it, with the count's memory.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <string>
#include <mutex>
#include <thread>
#include <vector>

#include "board.h"
#include "board_corpus.h"
#include "hint.h"
#include "live_count.h"
#include "picture.h"
#include "solver.h"
#include "tileset.h"

using namespace tessaro;

namespace {

const Solver& TheSolver() {
  static const Solver solver;
  return solver;
}

struct NamedFrame {
  const char* name;
  Frame frame;
};
const NamedFrame kFrames[] = {{"rot", kRedFrame}, {"gelb", kYellowFrame}, {"mehrfarbig", kMixedFrame}};

void BM_SolveFrame(benchmark::State& state) {
  const NamedFrame& f = kFrames[state.range(0)];
  std::uint64_t ways = 0;
  for (auto _ : state) {
    ways = TheSolver().Solve(f.frame).ways;
    benchmark::DoNotOptimize(ways);
  }
  state.SetLabel(f.name);
  state.counters["solutions"] = static_cast<double>(ways);
}
BENCHMARK(BM_SolveFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_SolveAllThreeFrames(benchmark::State& state) {
  std::uint64_t ways = 0;
  for (auto _ : state) {
    ways = 0;
    for (const NamedFrame& f : kFrames) ways += TheSolver().Solve(f.frame).ways;
    benchmark::DoNotOptimize(ways);
  }
  state.counters["solutions"] = static_cast<double>(ways);
}
BENCHMARK(BM_SolveAllThreeFrames)->Unit(benchmark::kMillisecond);

struct Tile {
  int column, row, tile, turns;
};
struct NamedBoard {
  const char* name;
  Frame frame;
  std::vector<Tile> tiles;
};
// Boards after a few moves, placed as in play; the tiles come from the worked red solution
// unless said otherwise.
const NamedBoard kBoards[] = {
    {"red, one tile in a corner", kRedFrame, {{1, 1, 1, 0}}},
    {"red, one tile in the middle", kRedFrame, {{2, 2, 3, 2}}},
    {"red, the top row", kRedFrame, {{1, 1, 1, 0}, {2, 1, 2, 3}, {3, 1, 5, 0}, {4, 1, 9, 3}}},
    {"red, a dead end of two tiles", kRedFrame, {{2, 2, 1, 0}, {3, 3, 6, 2}}},
    {"mixed, one yellow tile in the bottom-right corner", kMixedFrame, {{4, 4, 4, 0}}},
    {"red, the top two rows", kRedFrame,
     {{1, 1, 1, 0}, {2, 1, 2, 3}, {3, 1, 5, 0}, {4, 1, 9, 3}, {1, 2, 6, 3}, {2, 2, 3, 2}, {3, 2, 15, 0}, {4, 2, 14, 1}}},
};

BoardState Placed(const NamedBoard& b) {
  const Picture sheet = DrawSheet();
  BoardState board = FramedBoard(b.frame);
  for (const Tile& t : b.tiles) {
    Picture p(kTileSize, kTileSize);
    CutTile(sheet, t.tile, p);
    for (int i = 0; i < t.turns; ++i) Rotate90(p);
    board.PlaceTile(t.column, t.row, t.tile);
    SampleEdges(p, board, t.column, t.row);
  }
  return board;
}

void BM_CompletionCheck(benchmark::State& state) {
  const NamedBoard& b = kBoards[state.range(0)];
  const BoardState board = Placed(b);
  std::uint64_t ways = 0;
  for (auto _ : state) {
    ways = TheSolver().Complete(board).ways;
    benchmark::DoNotOptimize(ways);
  }
  state.SetLabel(b.name);
  state.counters["ways"] = static_cast<double>(ways);
}
BENCHMARK(BM_CompletionCheck)->DenseRange(0, static_cast<int>(std::size(kBoards)) - 1)->Unit(benchmark::kMillisecond);

const std::vector<fixtures::CorpusBoard>& Corpus() {
  static const std::vector<fixtures::CorpusBoard> corpus = fixtures::MakeBoardCorpus(TheSolver());
  return corpus;
}

// Reports the worst and the median board, each board by its median answer across iterations
// (ms: per board, its answers); the label names the worst board.
void ReportEachBoard(benchmark::State& state, std::vector<std::vector<double>>& ms) {
  const std::vector<fixtures::CorpusBoard>& corpus = Corpus();
  std::vector<std::pair<double, std::size_t>> boards;
  for (std::size_t i = 0; i < corpus.size(); ++i) {
    std::nth_element(ms[i].begin(), ms[i].begin() + ms[i].size() / 2, ms[i].end());
    boards.push_back({ms[i][ms[i].size() / 2], i});
  }
  std::sort(boards.begin(), boards.end());
  state.counters["worst_ms"] = boards.back().first;
  state.counters["median_ms"] = boards[boards.size() / 2].first;
  state.counters["boards"] = static_cast<double>(corpus.size());
  state.SetLabel(corpus[boards.back().second].name);
}

// Answers every corpus board once per iteration and reports them.
template <class Answer>
void AnswerEachBoard(benchmark::State& state, Answer answer) {
  const std::vector<fixtures::CorpusBoard>& corpus = Corpus();
  std::vector<std::vector<double>> ms(corpus.size());
  for (auto _ : state)
    for (std::size_t i = 0; i < corpus.size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      answer(corpus[i]);
      ms[i].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  ReportEachBoard(state, ms);
}

// One hint, the take-back search included; the game gives it at a click.
void BM_HintCorpus(benchmark::State& state) {
  AnswerEachBoard(state, [](const fixtures::CorpusBoard& b) {
    benchmark::DoNotOptimize(NextHint(TheSolver(), b.board, b.placedOldestFirst));
  });
}
BENCHMARK(BM_HintCorpus)->Unit(benchmark::kMillisecond);

// The whole way to a solution, as "show the solution" needs it.
void BM_PlanSolutionCorpus(benchmark::State& state) {
  AnswerEachBoard(state, [](const fixtures::CorpusBoard& b) {
    benchmark::DoNotOptimize(PlanSolution(TheSolver(), b.board, b.placedOldestFirst));
  });
}
BENCHMARK(BM_PlanSolutionCorpus)->Unit(benchmark::kMillisecond);

// The count of the remaining solutions, which the game shows after every move.
void BM_CompleteCorpus(benchmark::State& state) {
  AnswerEachBoard(state, [](const fixtures::CorpusBoard& b) {
    benchmark::DoNotOptimize(TheSolver().Complete(b.board).ways);
  });
}
BENCHMARK(BM_CompleteCorpus)->Unit(benchmark::kMillisecond)->Iterations(5);

// The live count as the game runs it, from handing a board in to its report: each pass with a
// fresh counter, as when the count is switched on, so that every board is new to it but the
// empty frames, whose counts it is given.
void BM_LiveCountCorpus(benchmark::State& state) {
  const std::vector<fixtures::CorpusBoard>& corpus = Corpus();
  std::vector<std::vector<double>> ms(corpus.size());
  for (auto _ : state) {
    std::mutex mutex;
    std::condition_variable arrived;
    std::uint64_t reported = 0;
    CompletionCounter counter(
        TheSolver(),
        [&](std::uint64_t ticket, std::uint64_t) {
          const std::lock_guard lock(mutex);
          reported = ticket;
          arrived.notify_one();
        },
        KnownCounts(TheSolver()));
    for (std::size_t i = 0; i < corpus.size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      counter.Count(corpus[i].board, i + 1);
      std::unique_lock lock(mutex);
      arrived.wait(lock, [&] { return reported == i + 1; });
      ms[i].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  ReportEachBoard(state, ms);
}
BENCHMARK(BM_LiveCountCorpus)->Unit(benchmark::kMillisecond)->Iterations(5);

// The buffers a thread keeps for counting once it has counted every corpus board: the heap in use
// before and after, on a thread that has not counted before.
void BM_CountScratchCorpus(benchmark::State& state) {
  double kept = 0;
  for (auto _ : state) {
    std::thread fresh([&] {
      const struct mallinfo2 before = mallinfo2();
      for (const fixtures::CorpusBoard& b : Corpus()) benchmark::DoNotOptimize(TheSolver().Complete(b.board).ways);
      const struct mallinfo2 after = mallinfo2();
      kept = static_cast<double>(after.uordblks + after.hblkhd) - static_cast<double>(before.uordblks + before.hblkhd);
    });
    fresh.join();
  }
  state.counters["scratch_MiB"] = kept / (1024.0 * 1024.0);
}
BENCHMARK(BM_CountScratchCorpus)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReadTilesOffTheSheet(benchmark::State& state) {
  const Picture sheet = DrawSheet();
  for (auto _ : state) {
    Solver solver(sheet);
    benchmark::DoNotOptimize(solver.Orientations().data());
  }
}
BENCHMARK(BM_ReadTilesOffTheSheet)->Unit(benchmark::kMicrosecond);

}  // namespace
