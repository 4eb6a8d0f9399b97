// The model's hot paths, each beside the cheapest thing that does the same amount of work:
// the quarter turn beside a plain copy of its 23,104 bytes, sampling beside four bare reads,
// the recount beside one pass over the 80 seam slots.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "board.h"
#include "figures.h"
#include "picture.h"
#include "tileset.h"

using namespace tessaro;

namespace {

constexpr std::size_t kPictureBytes = static_cast<std::size_t>(kTileSize) * kTileSize * 4;  // 23,104

void BM_PlainCopy(benchmark::State& state) {
  const std::vector<std::uint32_t> from(kPictureBytes / 4, 0xFF0000FFu);
  std::vector<std::uint32_t> to(kPictureBytes / 4);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kPictureBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPictureBytes));
}
BENCHMARK(BM_PlainCopy);

void BM_Rotate90(benchmark::State& state) {
  Picture picture = DrawTile(kTiles[1]);
  for (auto _ : state) {
    Rotate90(picture);
    benchmark::DoNotOptimize(picture.Data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPictureBytes));
}
BENCHMARK(BM_Rotate90);

// A board with all 16 cells filled from the tile set, in a red frame.
BoardState FullBoard() {
  BoardState board;
  board.ResetBoard(kRed, kRed, kRed, kRed);
  for (int column = 1; column <= kColumns; ++column)
    for (int row = 1; row <= kRows; ++row) {
      const int tile = BoardState::CellIndex(column, row) + 1;
      const TileSides& s = kTiles[tile - 1];
      board.PlaceTile(column, row, tile);
      board.SetCellEdges(column, row, s.left, s.right, s.top, s.bottom);
    }
  return board;
}

// The floor of sampling: four pixel reads straight from row memory into four slots.
void BM_FourPixelReads(benchmark::State& state) {
  const Picture picture = DrawTile(kTiles[6]);
  EdgeColor side[4];
  for (auto _ : state) {
    for (const SamplePoint& p : kSamplePoints)
      side[static_cast<int>(p.edge)] = static_cast<EdgeColor>(picture.Row(p.y)[p.x] & ~Picture::kOpaque);
    benchmark::DoNotOptimize(side);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FourPixelReads);

void BM_SampleEdges(benchmark::State& state) {
  const Picture picture = DrawTile(kTiles[6]);
  BoardState board = FullBoard();
  for (auto _ : state) {
    SampleEdges(picture, board, 2, 3);
    benchmark::DoNotOptimize(board);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SampleEdges);

// The floor of a recount: one pass over the 80 seam slots.
void BM_SeamSlotPass(benchmark::State& state) {
  const BoardState board = FullBoard();
  for (auto _ : state) {
    benchmark::DoNotOptimize(board);
    int sum = 0;
    for (EdgeColor c : board.VSeam) sum += c != kNoEdge;
    for (EdgeColor c : board.HSeam) sum += c != kNoEdge;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_SeamSlotPass);

void BM_CountErrors(benchmark::State& state) {
  const BoardState board = FullBoard();
  for (auto _ : state) {
    benchmark::DoNotOptimize(board);
    int count = board.CountErrors();
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_CountErrors);

void BM_Evaluate(benchmark::State& state) {
  const BoardState board = FullBoard();
  for (auto _ : state) {
    benchmark::DoNotOptimize(board);
    Evaluation e = board.Evaluate();
    benchmark::DoNotOptimize(e);
  }
}
BENCHMARK(BM_Evaluate);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto* copy = reporter.Find("BM_PlainCopy");
  const auto* turn = reporter.Find("BM_Rotate90");
  const auto* reads = reporter.Find("BM_FourPixelReads");
  const auto* sample = reporter.Find("BM_SampleEdges");
  const auto* pass = reporter.Find("BM_SeamSlotPass");
  const auto* count = reporter.Find("BM_CountErrors");
  const auto* evaluate = reporter.Find("BM_Evaluate");
  // CPU time: on a shared machine it leaves out the time other programs hold the processor.
  std::printf("\nModel figures (CPU time per call, beside its floor):\n");
  if (copy && turn)
    bench::PrintBudget("Rotate90, 76 x 76", turn->cpu_ns, "ns", copy->cpu_ns, "plain copy, 23,104 B",
                               3 * copy->cpu_ns, "<= 3x floor");
  if (copy && turn) std::printf("  %-44s %10.2fx\n", "Rotate90 / plain copy", turn->cpu_ns / copy->cpu_ns);
  if (reads && sample)
    std::printf("  %-44s %10.3f ns  floor %-30s %10.3f ns\n", "SampleEdges", sample->cpu_ns, "four pixel reads",
                reads->cpu_ns);
  if (pass && count)
    std::printf("  %-44s %10.3f ns  floor %-30s %10.3f ns\n", "CountErrors, full board", count->cpu_ns,
                "one pass over 80 slots", pass->cpu_ns);
  if (count && evaluate)
    std::printf("  %-44s %10.3f ns  floor %-30s %10.3f ns\n", "Evaluate, full board", evaluate->cpu_ns,
                "CountErrors", count->cpu_ns);
  return 0;
}
