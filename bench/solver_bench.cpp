// How long the solver takes: every solution of each frame, the three frames together, the
// completion check on boards a player may leave, and reading the tiles off the sheet.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "board.h"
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

void BM_ReadTilesOffTheSheet(benchmark::State& state) {
  const Picture sheet = DrawSheet();
  for (auto _ : state) {
    Solver solver(sheet);
    benchmark::DoNotOptimize(solver.Orientations().data());
  }
}
BENCHMARK(BM_ReadTilesOffTheSheet)->Unit(benchmark::kMicrosecond);

}  // namespace
