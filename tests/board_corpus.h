#pragma once
// A seeded corpus of boards a player may leave, shared by the hint tests and the solver
// benchmarks: per frame the empty board, completable boards of every fill level, dead ends and
// boards with a mismatch, each with the order its tiles were placed in. Every board is built as
// in play: the tile's picture cut from the sheet, turned and its edges sampled into the cell.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board.h"
#include "picture.h"
#include "solver.h"
#include "tileset.h"

namespace tessaro::fixtures {

// splitmix64, with its own range reduction and shuffle: the standard distributions and
// std::shuffle differ between libraries, and the corpus must not.
class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // A number in [0, n), n > 0.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  template <class T>
  void Shuffle(std::vector<T>& items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) std::swap(items[i], items[Below(i + 1)]);
  }

 private:
  std::uint64_t state_;
};

inline constexpr std::uint64_t kCorpusSeed = 20240921;
inline constexpr int kCells = kColumns * kRows;

constexpr int ColumnOf(int cell) { return cell / kRows + 1; }
constexpr int RowOf(int cell) { return cell % kRows + 1; }

// Every tile's picture in every turn, cut from the sheet and turned as in play; [tile][turns].
inline const std::vector<std::array<Picture, 4>>& TurnedPictures() {
  static const std::vector<std::array<Picture, 4>> pictures = [] {
    const Picture sheet = DrawSheet();
    std::vector<std::array<Picture, 4>> all(kTileCount + 1);
    for (int tile = 1; tile <= kTileCount; ++tile) {
      Picture p(kTileSize, kTileSize);
      CutTile(sheet, tile, p);
      for (int turns = 0; turns < 4; ++turns) {
        all[tile][turns] = p;
        Rotate90(p);
      }
    }
    return all;
  }();
  return pictures;
}

// Puts the tile into the cell (a BoardState::CellIndex) as the game does.
inline void PlaceAsInPlay(BoardState& board, int cell, Placement p) {
  board.PlaceTile(ColumnOf(cell), RowOf(cell), p.tile);
  SampleEdges(TurnedPictures()[p.tile][p.turns], board, ColumnOf(cell), RowOf(cell));
}

// The frame with every tile of the layout placed as in play.
inline BoardState PlacedAsInPlay(const Frame& frame, const Layout& layout) {
  BoardState board = FramedBoard(frame);
  for (int cell = 0; cell < kCells; ++cell)
    if (layout[cell].tile != 0) PlaceAsInPlay(board, cell, layout[cell]);
  return board;
}

// The first completion Enumerate lists in the given order, without counting them all: a plain
// search, unlike the solver's others.
inline Layout FirstListed(const Solver& solver, const BoardState& board, const CellOrder& order) {
  Layout first{};
  solver.Enumerate(board, order, [&](const Layout& added) {
    first = added;
    return false;
  });
  return first;
}

// "tile/turns" per cell, '-' for an empty one, rows top to bottom, two blanks between rows.
inline std::string Describe(const Layout& layout) {
  std::string text;
  for (int i = 0; i < kCells; ++i) {
    const Placement p = layout[kReadingOrder[i]];
    if (i > 0) text += i % kColumns == 0 ? "  " : " ";
    text += p.tile == 0 ? "-" : std::to_string(p.tile) + "/" + std::to_string(p.turns);
  }
  return text;
}

enum class CorpusKind { Empty, Completable, DeadEnd, Mismatch };

struct CorpusBoard {
  std::string name;                    // frame, kind and number
  CorpusKind kind = CorpusKind::Empty;
  Frame frame{};
  Layout layout{};                     // what lies in each cell
  Layout solution{};                   // empty or completable: a solution the layout is part of
  std::vector<int> placedOldestFirst;  // every tile of the layout once
  BoardState board;                    // the layout placed as in play
};

struct CorpusFrame {
  const char* name;
  Frame frame;
};
inline constexpr CorpusFrame kCorpusFrames[] = {
    {"rot", kRedFrame}, {"gelb", kYellowFrame}, {"mehrfarbig", kMixedFrame}};

// A random solution of the frame: a search in reading order that tries each cell's candidates in
// a random order. Its time has a long tail, so it starts afresh with new numbers after a
// thousand steps, which is about twice what it takes on average.
inline Layout RandomSolution(const Solver& solver, const Frame& frame, SplitMix64& random) {
  const std::vector<Orientation>& all = solver.Orientations();
  std::array<int, kCells> pick{};  // orientation per reading-order cell
  std::uint32_t used = 0;
  long budget = 0;
  auto fill = [&](auto& self, int i) -> bool {
    if (i == kCells) return true;
    if (--budget < 0) return false;
    const int column = i % kColumns + 1, row = i / kColumns + 1;
    const EdgeColor left = column == 1 ? frame.left : all[pick[i - 1]].right;
    const EdgeColor top = row == 1 ? frame.top : all[pick[i - kColumns]].bottom;
    std::vector<int> candidates;
    for (int o = 0; o < static_cast<int>(all.size()); ++o)
      if ((used >> all[o].tile & 1) == 0 && all[o].left == left && all[o].top == top &&
          (column < kColumns || all[o].right == frame.right) && (row < kRows || all[o].bottom == frame.bottom))
        candidates.push_back(o);
    random.Shuffle(candidates);
    for (int o : candidates) {
      pick[i] = o;
      used |= 1u << all[o].tile;
      if (self(self, i + 1)) return true;
      used &= ~(1u << all[o].tile);
      if (budget < 0) return false;
    }
    return false;
  };
  do {
    used = 0;
    budget = 1000;
  } while (!fill(fill, 0));
  Layout layout{};
  for (int i = 0; i < kCells; ++i) layout[kReadingOrder[i]] = {all[pick[i]].tile, all[pick[i]].turns};
  return layout;
}

// A random part of the solution, count cells of it, and a random order to place them in.
inline std::pair<Layout, std::vector<int>> RandomPart(const Layout& solution, int count, SplitMix64& random) {
  std::vector<int> cells(kCells);
  for (int cell = 0; cell < kCells; ++cell) cells[cell] = cell;
  random.Shuffle(cells);
  Layout kept{};
  std::vector<int> order;
  for (int i = 0; i < count; ++i) {
    kept[cells[i]] = solution[cells[i]];
    order.push_back(solution[cells[i]].tile);
  }
  return {kept, order};
}

// The placements of tiles off the board, in every look, that leave the board in the empty cell
// with mismatches (mismatched true) or without (false).
inline std::vector<Placement> Candidates(const Solver& solver, const BoardState& board, int cell, bool mismatched) {
  std::vector<Placement> found;
  for (const Orientation& o : solver.Orientations()) {
    if (board.FindTile(o.tile) != Cell{}) continue;
    BoardState tried = board;
    PlaceAsInPlay(tried, cell, {o.tile, o.turns});
    if ((tried.CountErrors() > 0) == mismatched) found.push_back({o.tile, o.turns});
  }
  return found;
}

// Per frame: the empty board, then perKind boards of each other kind.
//  - completable: a random part of a random solution, 1 to 15 cells, placed in random order;
//  - dead end: from a random part of up to 8 cells, random tiles put where they match into
//    random empty cells until FindCompletion finds no completion; placed in that order;
//  - mismatch: a random part of 0 to 15 cells and one tile in an empty cell where it mismatches,
//    all placed in random order.
inline std::vector<CorpusBoard> MakeBoardCorpus(const Solver& solver, int perKind = 30,
                                                std::uint64_t seed = kCorpusSeed) {
  SplitMix64 random(seed);
  std::vector<CorpusBoard> corpus;
  auto add = [&](const CorpusFrame& f, CorpusKind kind, const char* what, int number, const Layout& layout,
                 std::vector<int> order, const Layout& solution = {}) {
    corpus.push_back({std::string(f.name) + ", " + what + " " + std::to_string(number), kind, f.frame, layout,
                      solution, std::move(order), PlacedAsInPlay(f.frame, layout)});
  };
  auto emptyCells = [](const Layout& layout) {
    std::vector<int> cells;
    for (int cell = 0; cell < kCells; ++cell)
      if (layout[cell].tile == 0) cells.push_back(cell);
    return cells;
  };
  for (const CorpusFrame& f : kCorpusFrames) {
    add(f, CorpusKind::Empty, "empty", 0, Layout{}, {}, RandomSolution(solver, f.frame, random));
    for (int n = 0; n < perKind; ++n) {
      const Layout solution = RandomSolution(solver, f.frame, random);
      auto [layout, order] = RandomPart(solution, 1 + n % 15, random);
      add(f, CorpusKind::Completable, "completable", n, layout, std::move(order), solution);
    }
    for (int n = 0; n < perKind;) {
      auto [layout, order] = RandomPart(RandomSolution(solver, f.frame, random), random.Below(9), random);
      BoardState board = PlacedAsInPlay(f.frame, layout);
      bool dead = false;
      while (!dead) {
        const std::vector<int> cells = emptyCells(layout);
        if (cells.empty()) break;  // it ended solved: start another
        const int cell = cells[random.Below(static_cast<int>(cells.size()))];
        const std::vector<Placement> fits = Candidates(solver, board, cell, false);
        if (fits.empty()) break;  // cannot happen on a completable board
        const Placement p = fits[random.Below(static_cast<int>(fits.size()))];
        layout[cell] = p;
        order.push_back(p.tile);
        PlaceAsInPlay(board, cell, p);
        dead = !solver.FindCompletion(board);
      }
      if (dead) add(f, CorpusKind::DeadEnd, "dead end", n++, layout, std::move(order));
    }
    for (int n = 0; n < perKind; ++n) {
      auto [layout, order] = RandomPart(RandomSolution(solver, f.frame, random), n % 16, random);
      // A cell with only empty neighbours takes anything, so try the empty cells in random order.
      std::vector<int> cells = emptyCells(layout);
      random.Shuffle(cells);
      std::vector<Placement> clashes;
      int cell = 0;
      for (auto c = cells.begin(); clashes.empty(); ++c)
        clashes = Candidates(solver, PlacedAsInPlay(f.frame, layout), cell = *c, true);
      layout[cell] = clashes[random.Below(static_cast<int>(clashes.size()))];
      order.push_back(layout[cell].tile);
      random.Shuffle(order);
      add(f, CorpusKind::Mismatch, "mismatch", n, layout, std::move(order));
    }
  }
  return corpus;
}

}  // namespace tessaro::fixtures
