// The solver against the board itself: every completion it returns is placed as in play (the
// picture cut from the sheet, turned, its edges sampled into the cell) and scored, and its
// counts are checked against a brute-force search through the board and across search orders.
#include "solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "../board_corpus.h"
#include "board.h"
#include "picture.h"
#include "tileset.h"

namespace tessaro {
namespace {

constexpr int kCells = kColumns * kRows;

using fixtures::FirstListed;
using fixtures::TurnedPictures;

int ColumnOf(int cell) { return cell / kRows + 1; }
int RowOf(int cell) { return cell % kRows + 1; }

void Place(BoardState& board, int cell, Placement p) {
  board.PlaceTile(ColumnOf(cell), RowOf(cell), p.tile);
  SampleEdges(TurnedPictures()[p.tile][p.turns], board, ColumnOf(cell), RowOf(cell));
}

// Placements in reading order (rows top to bottom); tile 0 leaves the cell empty.
using Rows = std::array<Placement, kCells>;

Layout FromRows(const Rows& rows) {
  Layout layout{};
  for (int i = 0; i < kCells; ++i) layout[kReadingOrder[i]] = rows[i];
  return layout;
}

BoardState Placed(const Frame& frame, const Layout& layout) {
  BoardState board = FramedBoard(frame);
  for (int cell = 0; cell < kCells; ++cell)
    if (layout[cell].tile != 0) Place(board, cell, layout[cell]);
  return board;
}

std::string Describe(const Layout& layout) {
  std::string text;
  for (int cell : kReadingOrder)
    text += layout[cell].tile == 0 ? "- " : std::to_string(layout[cell].tile) + "/" + std::to_string(layout[cell].turns) + " ";
  return text;
}

const Rows kWorkedRed = {{{1, 0}, {2, 3}, {5, 0}, {9, 3},
                          {6, 3}, {3, 2}, {15, 0}, {14, 1},
                          {19, 3}, {17, 0}, {12, 1}, {10, 1},
                          {7, 2}, {21, 0}, {23, 2}, {18, 2}}};

// Keeps the cells whose bit is set in keep (bit i = reading-order cell i).
Layout Keep(const Layout& layout, std::uint32_t keep) {
  Layout kept{};
  for (int i = 0; i < kCells; ++i)
    if (keep >> i & 1) kept[kReadingOrder[i]] = layout[kReadingOrder[i]];
  return kept;
}

constexpr std::uint32_t kTopRow = 0x000F;
constexpr std::uint32_t kTopTwoRows = 0x00FF;

struct NamedFrame {
  const char* name;
  Frame frame;
  std::uint64_t solutions;  // as a plain one-cell-at-a-time search counts them, in seconds
};
void PrintTo(const NamedFrame& f, std::ostream* out) { *out << f.name; }
const NamedFrame kFrames[] = {
    {"rot", kRedFrame, 8'329'120}, {"gelb", kYellowFrame, 8'329'120}, {"mehrfarbig", kMixedFrame, 66'004'456}};

CellOrder Reversed(CellOrder order) {
  std::reverse(order.begin(), order.end());
  return order;
}
CellOrder ColumnOrder() {
  CellOrder order{};
  for (int cell = 0; cell < kCells; ++cell) order[cell] = cell;  // CellIndex runs down each column
  return order;
}
CellOrder SnakeOrder() {
  CellOrder order = kReadingOrder;
  for (int row = 1; row < kRows; row += 2) std::reverse(order.begin() + row * kColumns, order.begin() + (row + 1) * kColumns);
  return order;
}

struct NamedOrder {
  const char* name;
  CellOrder order;
};
const NamedOrder kOrders[] = {{"reading", kReadingOrder},
                              {"columns", ColumnOrder()},
                              {"reading backwards", Reversed(kReadingOrder)},
                              {"columns backwards", Reversed(ColumnOrder())},
                              {"snake", SnakeOrder()}};

// The turns of each tile that show sides no smaller turn shows, read from the turned pictures.
const std::vector<std::vector<int>>& DistinctTurns() {
  static const std::vector<std::vector<int>> turns = [] {
    std::vector<std::vector<int>> all(kTileCount + 1);
    for (int tile = 1; tile <= kTileCount; ++tile) {
      std::vector<std::array<EdgeColor, 4>> seen;
      for (int t = 0; t < 4; ++t) {
        BoardState b = FramedBoard(kRedFrame);
        Place(b, 0, {tile, t});
        const std::array<EdgeColor, 4> sides = {b.EdgeSlot(1, 1, Edge::Left), b.EdgeSlot(1, 1, Edge::Right),
                                                b.EdgeSlot(1, 1, Edge::Top), b.EdgeSlot(1, 1, Edge::Bottom)};
        if (std::find(seen.begin(), seen.end(), sides) != seen.end()) continue;
        seen.push_back(sides);
        all[tile].push_back(t);
      }
    }
    return all;
  }();
  return turns;
}

// Counts completions the obvious way: each empty cell in reading order gets every free tile in
// every look, through the board itself, backing off as soon as the board counts a mismatch.
std::uint64_t BruteForce(BoardState& board, int from = 0) {
  int i = from;
  while (i < kCells && board.Board[kReadingOrder[i]] != 0) ++i;
  if (i == kCells) return board.Evaluate().solved ? 1 : 0;
  const int cell = kReadingOrder[i];
  std::uint64_t ways = 0;
  for (int tile = 1; tile <= kTileCount; ++tile) {
    if (board.FindTile(tile) != Cell{0, 0}) continue;
    for (int turns : DistinctTurns()[tile]) {
      Place(board, cell, {tile, turns});
      if (board.CountErrors() == 0) ways += BruteForce(board, i + 1);
      board.ClearCell(ColumnOf(cell), RowOf(cell));
    }
  }
  return ways;
}

// Places each completion the solver lists for board and checks what the game would say of it.
// Returns how many there were.
std::uint64_t CheckEveryCompletion(const Solver& solver, const Frame& frame, const Layout& placed) {
  const BoardState board = Placed(frame, placed);
  BoardState whole = board;  // the empty cells are overwritten by each completion in turn
  std::vector<std::array<std::uint8_t, kCells>> seen;
  Layout firstListed{};
  const std::uint64_t listed = solver.Enumerate(board, [&](const Layout& added) {
    if (seen.empty()) firstListed = added;
    std::array<std::uint8_t, kCells> key{};
    std::uint32_t tiles = 0;
    bool fillsTheEmptyCells = true;
    for (int cell = 0; cell < kCells; ++cell) {
      fillsTheEmptyCells = fillsTheEmptyCells && (added[cell].tile == 0) != (placed[cell].tile == 0);
      const Placement p = added[cell].tile != 0 ? added[cell] : placed[cell];
      if (added[cell].tile != 0) Place(whole, cell, p);
      tiles |= 1u << p.tile;
      key[cell] = static_cast<std::uint8_t>(p.tile * 4 + p.turns);
    }
    seen.push_back(key);
    const Evaluation e = whole.Evaluate();
    if (fillsTheEmptyCells && std::popcount(tiles) == kCells && e.label == "0 Fehler" && e.solved) return true;
    ADD_FAILURE() << "not a completion: " << Describe(added) << "(" << e.label << (e.solved ? ", solved)" : ")");
    return false;
  });
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "a completion is listed twice";
  const Completion counted = solver.Complete(board);
  EXPECT_EQ(counted.ways, listed);
  if (listed > 0) {
    EXPECT_EQ(Describe(counted.first), Describe(firstListed)) << "the count's first is the list's first";
  }
  return listed;
}

class SolverTest : public ::testing::Test {
 public:
  static const Solver& TheSolver() {
    static const Solver solver;
    return solver;
  }
};

TEST_F(SolverTest, EachTileOnceInEveryLookItHasWithItsFewestTurns) {
  const std::vector<Orientation>& all = TheSolver().Orientations();
  for (int tile = 1; tile <= kTileCount; ++tile) {
    SCOPED_TRACE(tile);
    std::vector<int> turns;
    for (const Orientation& o : all) {
      if (o.tile != tile) continue;
      turns.push_back(o.turns);
      // The sides are the ones the turned picture shows on the board.
      BoardState b = FramedBoard(kRedFrame);
      Place(b, 0, {tile, o.turns});
      EXPECT_EQ(o.left, b.EdgeSlot(1, 1, Edge::Left));
      EXPECT_EQ(o.right, b.EdgeSlot(1, 1, Edge::Right));
      EXPECT_EQ(o.top, b.EdgeSlot(1, 1, Edge::Top));
      EXPECT_EQ(o.bottom, b.EdgeSlot(1, 1, Edge::Bottom));
    }
    // One look for the single-coloured tiles, two for those with two opposite pairs.
    const std::vector<int> expect = tile == 1 || tile == 4 || tile == 24    ? std::vector<int>{0}
                                    : tile == 12 || tile == 13 || tile == 21 ? std::vector<int>{0, 1}
                                                                             : std::vector<int>{0, 1, 2, 3};
    EXPECT_EQ(turns, expect);
  }
  EXPECT_EQ(all.size(), 3u * 1 + 3u * 2 + 18u * 4);
}

TEST_F(SolverTest, WorkedRedSolutionIsTheFirstInReadingOrder) {
  const Completion red = TheSolver().Solve(kRedFrame);
  EXPECT_EQ(Describe(red.first), Describe(FromRows(kWorkedRed)));
  // And it is among the completions of its own top two rows.
  bool found = false;
  TheSolver().Enumerate(Placed(kRedFrame, Keep(FromRows(kWorkedRed), kTopTwoRows)), [&](const Layout& added) {
    found = found || Describe(added) == Describe(Keep(FromRows(kWorkedRed), ~kTopTwoRows));
    return !found;
  });
  EXPECT_TRUE(found);
}

class FrameTest : public ::testing::TestWithParam<NamedFrame> {};

// Listing all millions of solutions through the board takes minutes in a debug build, so this
// places every completion of a row that starts a solution: the first solution's top row, and
// the top rows of the first solutions in two other orders, which lie elsewhere in the list.
TEST_P(FrameTest, EveryCompletionOfAFirstRowScoresZeroFehlerAndSolved) {
  const Solver& solver = SolverTest::TheSolver();
  for (const CellOrder& order : {kReadingOrder, Reversed(kReadingOrder), ColumnOrder()}) {
    const Layout topRow = Keep(FirstListed(solver, FramedBoard(GetParam().frame), order), kTopRow);
    ASSERT_NE(topRow[kReadingOrder[0]].tile, 0);
    SCOPED_TRACE(Describe(topRow));
    EXPECT_GT(CheckEveryCompletion(solver, GetParam().frame, topRow), 0u);
  }
}

TEST_P(FrameTest, CountsAgreeAcrossSearchOrders) {
  // The search splits between the top and bottom halves, left and right, and bottom and top.
  for (const NamedOrder& o : {kOrders[0], kOrders[1], kOrders[2]})
    EXPECT_EQ(SolverTest::TheSolver().Complete(FramedBoard(GetParam().frame), o.order).ways, GetParam().solutions)
        << o.name;
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameTest, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<NamedFrame>& info) { return std::string(info.param.name); });

TEST_F(SolverTest, PartialBoardCountsAgreeAcrossSearchOrders) {
  // One tile in the corner, then one in the middle.
  for (const Layout& placed : {Keep(FromRows(kWorkedRed), 0x0001), Keep(FromRows(kWorkedRed), 0x0020)}) {
    SCOPED_TRACE(Describe(placed));
    const BoardState board = Placed(kRedFrame, placed);
    const std::uint64_t ways = TheSolver().Complete(board).ways;
    EXPECT_GT(ways, 0u);
    for (const NamedOrder& o : kOrders) EXPECT_EQ(TheSolver().Complete(board, o.order).ways, ways) << o.name;
  }
}

struct PartialCase {
  const char* name;
  Frame frame;
  Rows rows;
  std::uint64_t ways;
};

// The worked solution's first cells in reading order, the rest empty.
Rows WorkedStart(int cells) {
  Rows r{};
  std::copy_n(kWorkedRed.begin(), cells, r.begin());
  return r;
}
// The worked solution with reading-order cell i changed.
Rows WorkedWith(int i, Placement p) {
  Rows r = kWorkedRed;
  r[i] = p;
  return r;
}

const PartialCase kPartialCases[] = {
    {"the worked solution's top two rows", kRedFrame, WorkedStart(8), 16},
    {"the worked solution less its last tile", kRedFrame, WorkedStart(15), 1},
    {"the whole worked solution", kRedFrame, kWorkedRed, 1},
    {"the worked solution with one tile turned once more", kRedFrame, WorkedWith(5, {3, 3}), 0},
    {"the worked solution's top row in the yellow frame: mismatched at once", kYellowFrame, WorkedStart(4), 0},
    // The corner needs red left and top, light blue right and yellow below: only tile 18
    // unturned, and that lies in the middle.
    {"a dead end: the top-left corner fits only a tile placed elsewhere", kRedFrame,
     Rows{{{}, {21, 0}, {}, {}, {2, 2}, {}, {}, {}, {}, {}, {18, 0}}}, 0},
    {"a frame colour that no tile shows", {kWhite, kWhite, kWhite, kWhite}, Rows{}, 0},
};

TEST_F(SolverTest, PartialBoardsAgreeWithBruteForce) {
  for (const PartialCase& c : kPartialCases) {
    SCOPED_TRACE(c.name);
    BoardState board = Placed(c.frame, FromRows(c.rows));
    const Completion found = TheSolver().Complete(board);
    EXPECT_EQ(found.ways, c.ways);
    EXPECT_EQ(found.Completable(), c.ways > 0);
    EXPECT_EQ(BruteForce(board), c.ways);
  }
}

TEST_F(SolverTest, DeadEndThatNoSingleCellGivesAway) {
  // Tile 1 in cell (2, 2) and tile 6 turned twice in cell (3, 3) match everything around them,
  // and each empty cell on its own still takes some free tile, yet no filling exists (a plain
  // one-cell-at-a-time search agrees, in seconds).
  Layout placed{};
  placed[BoardState::CellIndex(2, 2)] = {1, 0};
  placed[BoardState::CellIndex(3, 3)] = {6, 2};
  const BoardState board = Placed(kRedFrame, placed);
  ASSERT_EQ(board.CountErrors(), 0);
  for (int cell = 0; cell < kCells; ++cell) {
    if (placed[cell].tile != 0) continue;
    bool fits = false;
    for (int tile = 2; tile <= kTileCount && !fits; ++tile)
      for (int turns = 0; turns < 4 && !fits && tile != 6; ++turns) {
        BoardState one = board;
        Place(one, cell, {tile, turns});
        fits = one.CountErrors() == 0;
      }
    EXPECT_TRUE(fits) << "cell " << cell;
  }
  for (const NamedOrder& o : kOrders) EXPECT_EQ(TheSolver().Complete(board, o.order).ways, 0u) << o.name;
}

// Places a free tile in a free cell, in a turn where it matches what lies there already,
// chosen at random among all such. Returns whether there was one.
bool PlaceMatching(const Frame& frame, Layout& placed, std::mt19937& random) {
  struct Move {
    int cell;
    Placement p;
  };
  std::vector<Move> moves;
  for (int cell = 0; cell < kCells; ++cell)
    for (int tile = 1; tile <= kTileCount; ++tile)
      for (int turns = 0; turns < 4; ++turns)
        if (placed[cell].tile == 0 && std::none_of(placed.begin(), placed.end(), [&](Placement p) { return p.tile == tile; }))
          moves.push_back({cell, {tile, turns}});
  std::shuffle(moves.begin(), moves.end(), random);
  const BoardState board = Placed(frame, placed);
  for (const Move& m : moves) {
    BoardState tried = board;
    Place(tried, m.cell, m.p);
    if (tried.CountErrors() != 0) continue;
    placed[m.cell] = m.p;
    return true;
  }
  return false;
}

// Empties a random rectangle of at least least and at most most cells.
void EmptyRectangle(Layout& placed, int least, int most, std::mt19937& random) {
  int width, height;
  do {
    width = 1 + static_cast<int>(random() % kColumns);
    height = 1 + static_cast<int>(random() % kRows);
  } while (width * height < least || width * height > most);
  const int left = 1 + static_cast<int>(random() % (kColumns - width + 1));
  const int top = 1 + static_cast<int>(random() % (kRows - height + 1));
  for (int column = left; column < left + width; ++column)
    for (int row = top; row < top + height; ++row) placed[BoardState::CellIndex(column, row)] = {};
}

// Seeded random boards of three kinds: a solution with a rectangle of up to 8 cells emptied
// (always completable); the same with one free tile then dropped in where it matches (either);
// eight random tiles placed where they match (mostly dead ends). Up to 8 empty cells, which the
// brute force still manages, and where the solver both searches plainly and splits its search.
TEST_F(SolverTest, RandomPartialBoardsAgreeWithBruteForce) {
  const unsigned seed = 20240917;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  for (int round = 0; round < 45; ++round) {
    const int kind = round % 3;
    const NamedFrame& f = kFrames[round / 3 % 3];
    Layout placed{};
    if (kind < 2) {
      const CellOrder& order = kOrders[random() % std::size(kOrders)].order;
      placed = FirstListed(TheSolver(), FramedBoard(f.frame), order);
      EmptyRectangle(placed, 1, 8, random);
      if (kind == 1) PlaceMatching(f.frame, placed, random);
    } else {
      for (int count = 0; count < 8; ++count) ASSERT_TRUE(PlaceMatching(f.frame, placed, random)) << "round " << round;
    }
    SCOPED_TRACE(std::string(f.name) + ": " + Describe(placed));
    BoardState board = Placed(f.frame, placed);
    const std::uint64_t expect = BruteForce(board);
    EXPECT_EQ(TheSolver().Complete(board).ways, expect);
    EXPECT_EQ(TheSolver().Complete(board, kOrders[2].order).ways, expect);
    if (kind == 0) {
      EXPECT_GT(expect, 0u);
    }
  }
}

// Bigger holes, too many for the brute force but enough for the count to split its search: the
// count must equal the completions listed one at a time, each of which must score as solved.
TEST_F(SolverTest, RandomBiggerHolesCountWhatIsListed) {
  const unsigned seed = 20240918;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  for (int round = 0; round < 12; ++round) {
    const NamedFrame& f = kFrames[round % 3];
    Layout placed = FirstListed(TheSolver(), FramedBoard(f.frame), kOrders[random() % std::size(kOrders)].order);
    EmptyRectangle(placed, 9, 12, random);
    if (round % 2 == 1) PlaceMatching(f.frame, placed, random);
    SCOPED_TRACE(std::string(f.name) + ": " + Describe(placed));
    CheckEveryCompletion(TheSolver(), f.frame, placed);
  }
}

TEST_F(SolverTest, CountsFirstIsEnumeratesFirstAndEnumerateStopsWhenAsked) {
  // Boards with enough empty cells for the count to split its search.
  Layout mixedCorner{};
  mixedCorner[BoardState::CellIndex(4, 4)] = {4, 0};  // all yellow, against the yellow bars
  const BoardState boards[] = {Placed(kRedFrame, Keep(FromRows(kWorkedRed), 0x0021)), Placed(kMixedFrame, mixedCorner),
                               Placed(kRedFrame, Keep(FromRows(kWorkedRed), 0x1248))};
  for (const BoardState& board : boards)
    for (const NamedOrder& o : kOrders) {
      SCOPED_TRACE(o.name);
      std::uint64_t visited = TheSolver().Enumerate(board, o.order, [](const Layout&) { return false; });
      EXPECT_EQ(visited, 1u);
      EXPECT_EQ(Describe(TheSolver().Complete(board, o.order).first), Describe(FirstListed(TheSolver(), board, o.order)));
    }
}

}  // namespace
}  // namespace tessaro
