// Writes the live count's table of boards with one tile on them, as C++, to standard output:
//   count_one_tile > model/one_tile_counts.inc
// For each frame, each cell and each look of each tile, the ways Solver::Complete counts to
// finish the frame with that tile placed there as in play; a tile that mismatches has none.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "board.h"
#include "solver.h"

using namespace tessaro;

int main() {
  const Solver solver;
  const std::vector<Orientation>& looks = solver.Orientations();
  const Frame frames[] = {kRedFrame, kYellowFrame, kMixedFrame};
  std::printf("// Written by tools/count_one_tile (count_one_tile > model/one_tile_counts.inc); do not edit.\n");
  std::printf("// The ways to finish a frame with one tile on it, as Solver::Complete counts them, by frame\n");
  std::printf("// (red, yellow, mixed), cell (BoardState::CellIndex) and look (Solver::Orientations()).\n");
  std::printf("inline constexpr std::size_t kOneTileLooks = %zu;\n", looks.size());
  std::printf("inline constexpr std::uint32_t kOneTileCounts[3][%d][kOneTileLooks] = {\n", kColumns * kRows);
  for (const Frame& frame : frames) {
    std::printf("    {\n");
    for (int cell = 0; cell < kColumns * kRows; ++cell) {
      const auto [column, row] = BoardState::CellAt(cell);
      std::printf("        {");
      for (std::size_t i = 0; i < looks.size(); ++i) {
        const Orientation& o = looks[i];
        BoardState board = FramedBoard(frame);
        board.PlaceTile(column, row, o.tile);
        board.SetCellEdges(column, row, o.left, o.right, o.top, o.bottom);
        const std::uint64_t ways = solver.Complete(board).ways;
        if (ways > UINT32_MAX) return 1;
        std::printf("%s%llu", i == 0 ? "" : ", ", static_cast<unsigned long long>(ways));
      }
      std::printf("},\n");
    }
    std::printf("    },\n");
  }
  std::printf("};\n");
  return 0;
}
