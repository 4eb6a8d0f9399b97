// Hints against the board: every move is applied as the game applies it (a placed tile's
// picture cut from the sheet, turned and sampled into its cell; a taken-back tile's cell
// cleared). Whether a board can be completed is settled by proof: a completion that, placed as in
// play, leaves the board solved, or the exact count (Solver::Complete) finding none. The count
// alone would do, but takes about a second for a nearly empty board in a debug build.
#include "hint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "../board_corpus.h"
#include "board.h"
#include "solver.h"

namespace tessaro {
namespace {

using fixtures::CorpusBoard;
using fixtures::CorpusKind;
using fixtures::Describe;
using fixtures::FirstListed;
using fixtures::PlaceAsInPlay;

constexpr int kCells = kColumns * kRows;

int CellOf(Cell c) { return BoardState::CellIndex(c.column, c.row); }

std::string Show(const HintMove& m) {
  const std::string cell = "(" + std::to_string(m.cell.column) + ", " + std::to_string(m.cell.row) + ")";
  switch (m.kind) {
    case HintMove::Kind::None: return "none";
    case HintMove::Kind::Place: return "place " + std::to_string(m.tile) + "/" + std::to_string(m.turns) + " at " + cell;
    case HintMove::Kind::TakeBack: break;
  }
  return "take back " + std::to_string(m.tile) + " from " + cell;
}

// The last empty cell in reading order, or Solver::kNoCell.
int LastEmpty(const BoardState& board) {
  const auto last = std::find_if(kReadingOrder.rbegin(), kReadingOrder.rend(), [&](int c) { return board.Board[c] == 0; });
  return last == kReadingOrder.rend() ? Solver::kNoCell : *last;
}

// A board in play: the board as the game keeps it, what lies where, and the placement order.
struct Play {
  BoardState board;
  Layout layout{};
  std::vector<int> placed;  // oldest first

  // Applies the move as the game does, after checking it is a move the game allows.
  void Apply(const HintMove& move) {
    const int cell = CellOf(move.cell);
    if (move.kind == HintMove::Kind::Place) {
      EXPECT_EQ(board.Board[cell], 0) << "placed into an occupied cell";
      EXPECT_EQ(board.FindTile(move.tile), Cell{}) << "placed a tile that is on the board";
      PlaceAsInPlay(board, cell, {move.tile, move.turns});
      layout[cell] = {move.tile, move.turns};
      placed.push_back(move.tile);
    } else if (move.kind == HintMove::Kind::TakeBack) {
      EXPECT_EQ(board.Board[cell], move.tile) << "took back a tile from a cell it is not in";
      board.ClearCell(move.cell.column, move.cell.row);
      EXPECT_EQ(board.FindTile(move.tile), Cell{}) << "the tile is still on the board";
      layout[cell] = {};
      std::erase(placed, move.tile);
    }
  }
};

Play PlayOf(const CorpusBoard& b) { return {b.board, b.layout, b.placedOldestFirst}; }

// A tile put down by hand, in the order of a case's list.
struct Put {
  int column, row, tile, turns;
};
Play Built(const Frame& frame, const std::vector<Put>& puts) {
  Play play{FramedBoard(frame), {}, {}};
  for (const Put& p : puts) play.Apply({HintMove::Kind::Place, p.tile, {p.column, p.row}, p.turns});
  return play;
}

// The board and its completion placed as in play.
BoardState Filled(BoardState board, const Layout& fill) {
  for (int cell = 0; cell < kCells; ++cell)
    if (fill[cell].tile != 0) PlaceAsInPlay(board, cell, fill[cell]);
  return board;
}

// True if fill puts a tile into exactly the empty cells, none of them on the board already or
// twice, and the result is solved.
testing::AssertionResult CompletesTheBoard(const BoardState& board, const Layout& fill) {
  std::uint32_t tiles = 0;
  for (int cell = 0; cell < kCells; ++cell) {
    const int tile = fill[cell].tile != 0 ? fill[cell].tile : board.Board[cell];
    if ((fill[cell].tile != 0) == (board.Board[cell] != 0))
      return testing::AssertionFailure() << "cell " << cell << " is filled twice or not at all";
    tiles |= 1u << tile;
  }
  if (std::popcount(tiles) != kCells) return testing::AssertionFailure() << "a tile is used twice";
  if (!Filled(board, fill).Evaluate().solved) return testing::AssertionFailure() << "not solved: " << Describe(fill);
  return testing::AssertionSuccess();
}

// The search order that starts with cell and goes on in reading order.
CellOrder LeadingWith(int cell) {
  CellOrder order = kReadingOrder;
  const auto at = std::find(order.begin(), order.end(), cell);
  std::rotate(order.begin(), at, at + 1);
  return order;
}

// The tiles off the board that fit the empty cell, counted through the board: each in every
// turn is put into the cell as in play, and fits if no seam mismatches then.
int FittingThroughTheBoard(const BoardState& board, int cell) {
  int fitting = 0;
  for (int tile = 1; tile <= kTileCount; ++tile) {
    if (board.FindTile(tile) != Cell{}) continue;
    bool fits = false;
    for (int turns = 0; turns < 4 && !fits; ++turns) {
      BoardState tried = board;
      PlaceAsInPlay(tried, cell, {tile, turns});
      fits = tried.CountErrors() == 0;
    }
    fitting += fits;
  }
  return fitting;
}

// Whether the board can be completed, proven one way or the other.
bool Completable(const Solver& solver, const BoardState& board) {
  if (const std::optional<Layout> found = solver.FindCompletion(board)) {
    EXPECT_TRUE(CompletesTheBoard(board, *found));
    return true;
  }
  EXPECT_EQ(solver.Complete(board).ways, 0u) << "FindCompletion missed a completion";
  return false;
}

// The take-back the rule names: the most recent tile whose removal leaves a completable board,
// else the most recent.
int RulesTakeBack(const Solver& solver, const Play& play) {
  for (auto it = play.placed.rbegin(); it != play.placed.rend(); ++it) {
    BoardState without = play.board;
    without.ReleaseTile(*it);
    if (Completable(solver, without)) return *it;
  }
  return play.placed.back();
}

class HintTest : public ::testing::Test {
 public:
  static const Solver& TheSolver() {
    static const Solver solver;
    return solver;
  }
  static const std::vector<CorpusBoard>& Corpus() {
    static const std::vector<CorpusBoard> corpus = fixtures::MakeBoardCorpus(TheSolver());
    return corpus;
  }
  static std::string Trace(const CorpusBoard& b) {
    return "seed " + std::to_string(fixtures::kCorpusSeed) + ", " + b.name + ": " + Describe(b.layout);
  }
};

bool OfACompletableKind(const CorpusBoard& b) {
  return b.kind == CorpusKind::Empty || b.kind == CorpusKind::Completable;
}

TEST_F(HintTest, CorpusHoldsWhatItsNamesSay) {
  for (const CorpusBoard& b : Corpus()) {
    SCOPED_TRACE(Trace(b));
    if (OfACompletableKind(b)) {
      // Its solution is the proof.
      for (int cell = 0; cell < kCells; ++cell) {
        if (b.layout[cell].tile != 0) {
          EXPECT_EQ(b.layout[cell], b.solution[cell]) << "cell " << cell;
        }
      }
      EXPECT_TRUE(fixtures::PlacedAsInPlay(b.frame, b.solution).Evaluate().solved) << Describe(b.solution);
    } else {
      EXPECT_EQ(TheSolver().Complete(b.board).ways, 0u);
    }
    EXPECT_EQ(b.board.CountErrors() > 0, b.kind == CorpusKind::Mismatch);
    std::vector<int> onBoard, listed = b.placedOldestFirst;
    for (std::int32_t tile : b.board.Board)
      if (tile != 0) onBoard.push_back(tile);
    std::sort(onBoard.begin(), onBoard.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, onBoard) << "the placement order names each tile on the board once";
  }
}

// A completion exactly where the count has one (the corpus holds the proofs), and a real one.
TEST_F(HintTest, FindCompletionAgreesWithTheCountOnTheCorpus) {
  for (const CorpusBoard& b : Corpus()) {
    SCOPED_TRACE(Trace(b));
    const std::optional<Layout> found = TheSolver().FindCompletion(b.board);
    ASSERT_EQ(found.has_value(), OfACompletableKind(b));
    if (!found) continue;
    EXPECT_TRUE(CompletesTheBoard(b.board, *found));
    // Led by the last empty cell in reading order, it puts there what the first completion
    // listed in an order led by that cell does.
    const int lead = LastEmpty(b.board);
    if (lead == Solver::kNoCell) continue;
    const std::optional<Layout> led = TheSolver().FindCompletion(b.board, lead);
    ASSERT_TRUE(led.has_value());
    EXPECT_TRUE(CompletesTheBoard(b.board, *led));
    EXPECT_EQ((*led)[lead], FirstListed(TheSolver(), b.board, LeadingWith(lead))[lead]) << "lead " << lead;
  }
}

// With no steps of its own the search leaves every board to the count, and answers as before:
// the count's first completion in the order that starts with the lead cell.
TEST_F(HintTest, FindCompletionLeftToTheCountAnswersTheSame) {
  for (const CorpusBoard& b : Corpus()) {
    if (b.placedOldestFirst.size() < 4) continue;  // a debug build counts those for a second each
    SCOPED_TRACE(Trace(b));
    const int lead = LastEmpty(b.board);
    const std::optional<Layout> counted = TheSolver().FindCompletion(b.board, lead, 0);
    ASSERT_EQ(counted.has_value(), OfACompletableKind(b));
    if (!counted) continue;
    EXPECT_TRUE(CompletesTheBoard(b.board, *counted));
    const CellOrder order = lead == Solver::kNoCell ? kReadingOrder : LeadingWith(lead);
    EXPECT_EQ(Describe(*counted), Describe(TheSolver().Complete(b.board, order).first));
    if (lead != Solver::kNoCell) {
      EXPECT_EQ((*counted)[lead], (*TheSolver().FindCompletion(b.board, lead))[lead]);
    }
  }
}

// Following the hints from any board ends in the solved square within 16 moves plus one per
// tile on the board, and every move is one the game allows. A take-back comes only where the
// count finds no completion, and never after a placement; so once the board can be completed
// every move places a tile, and every board from then on is part of the solved square at the
// end: it stays completable.
TEST_F(HintTest, RepeatedHintsSolveEveryCorpusBoard) {
  for (const CorpusBoard& b : Corpus()) {
    SCOPED_TRACE(Trace(b));
    Play play = PlayOf(b);
    const std::size_t most = kCells + play.placed.size();
    std::size_t moves = 0;
    bool placing = false;
    for (HintMove move; (move = NextHint(TheSolver(), play.board, play.placed)).kind != HintMove::Kind::None;) {
      SCOPED_TRACE("move " + std::to_string(moves) + ": " + Show(move) + " on " + Describe(play.layout));
      ASSERT_LT(moves++, most);
      if (move.kind == HintMove::Kind::TakeBack) {
        EXPECT_FALSE(placing) << "a take-back after a placement";
        EXPECT_EQ(TheSolver().Complete(play.board).ways, 0u) << "a take-back from a completable board";
      }
      placing = move.kind == HintMove::Kind::Place;
      play.Apply(move);
    }
    EXPECT_TRUE(play.board.Evaluate().solved) << Describe(play.layout);
    EXPECT_EQ(moves > 0, !b.board.Evaluate().solved);
  }
}

// Boards that cannot be completed and the tile the hint takes back. In the dead ends, 21 unturned
// right of the red frame's top-left corner and 2 turned twice below it leave the corner a cell
// that only tile 18 unturned fits.
struct TakeBackCase {
  const char* name;
  Frame frame;
  std::vector<Put> puts;  // in the order placed
  int takeBack;
};
const std::array<TakeBackCase, 7> kTakeBacks = {{
    {"the last tile took the corner's only tile", kRedFrame, {{2, 1, 21, 0}, {1, 2, 2, 2}, {3, 3, 18, 0}}, 18},
    {"the last tile closed the corner off", kRedFrame, {{3, 3, 18, 0}, {2, 1, 21, 0}, {1, 2, 2, 2}}, 2},
    {"an older tile took the corner's only tile; the last lies far off",
     kRedFrame,
     {{2, 1, 21, 0}, {1, 2, 2, 2}, {3, 3, 18, 0}, {4, 4, 9, 1}},
     18},
    // The bottom-right corner, between 23 turned once above and 3 turned twice to its left, only
    // fits tile 6 unturned, which lies beside 18; each corner needs a tile of its own back.
    {"two dead corners: no single removal helps, so the last tile goes",
     kRedFrame,
     {{2, 1, 21, 0}, {1, 2, 2, 2}, {3, 3, 18, 0}, {2, 3, 6, 0}, {4, 3, 23, 1}, {3, 4, 3, 2}},
     3},
    {"the same, placed in another order",
     kRedFrame,
     {{3, 4, 3, 2}, {2, 1, 21, 0}, {3, 3, 18, 0}, {1, 2, 2, 2}, {4, 3, 23, 1}, {2, 3, 6, 0}},
     6},
    {"a yellow tile against the red bars, then one that fits", kRedFrame, {{1, 1, 4, 0}, {4, 4, 1, 0}}, 4},
    {"two tiles against the bars: no single removal helps", kRedFrame, {{1, 1, 4, 0}, {4, 4, 24, 0}}, 24},
}};

TEST_F(HintTest, TakesBackTheMostRecentTileWhoseRemovalHelpsElseTheMostRecent) {
  for (const TakeBackCase& c : kTakeBacks) {
    SCOPED_TRACE(c.name);
    const Play play = Built(c.frame, c.puts);
    SCOPED_TRACE(Describe(play.layout));
    ASSERT_EQ(TheSolver().Complete(play.board).ways, 0u);
    EXPECT_EQ(RulesTakeBack(TheSolver(), play), c.takeBack) << "the case names the rule's tile";
    const HintMove move = NextHint(TheSolver(), play.board, play.placed);
    EXPECT_EQ(Show(move), Show({HintMove::Kind::TakeBack, c.takeBack, play.board.FindTile(c.takeBack), 0}));
  }
}

TEST_F(HintTest, TakeBackOnTheCorpusIsTheOneTheRuleNames) {
  for (const CorpusBoard& b : Corpus()) {
    if (OfACompletableKind(b)) continue;
    SCOPED_TRACE(Trace(b));
    const HintMove move = NextHint(TheSolver(), b.board, b.placedOldestFirst);
    ASSERT_EQ(move.kind, HintMove::Kind::TakeBack);
    EXPECT_EQ(move.tile, RulesTakeBack(TheSolver(), PlayOf(b)));
    EXPECT_EQ(move.cell, b.board.FindTile(move.tile));
  }
}

struct CellCase {
  const char* name;
  Frame frame;
  std::vector<Put> puts;
  Cell cell;    // where the hint goes
  int fitting;  // how many tiles fit it, the fewest of any empty cell
  int tied;     // empty cells that as few tiles fit
};
const std::array<CellCase, 6> kCellCases = {{
    {"empty red frame: the four corners tie", kRedFrame, {}, {1, 1}, 7, 4},
    {"empty mixed frame: the red and the yellow corner tie", kMixedFrame, {}, {1, 1}, 7, 2},
    // 1 (all red) in the red corner and 4 (all yellow) in the yellow one: the cells beside them
    // tie, and the one right of the red corner comes before the one below it in reading order
    // though not in the board's own column-major order.
    {"mixed frame, both corners taken: reading order breaks the tie",
     kMixedFrame,
     {{1, 1, 1, 0}, {4, 4, 4, 0}},
     {2, 1},
     6,
     4},
    // Four tiles of the worked solution around cell (3, 3) leave it one tile; (4, 4), closed
    // in by two of them and the bars, has one too but comes later.
    {"the worked solution around (3, 3)",
     kRedFrame,
     {{3, 2, 15, 0}, {2, 3, 17, 0}, {4, 3, 10, 1}, {3, 4, 23, 2}},
     {3, 3},
     1,
     2},
    {"the last cell in reading order, closed in by two tiles and the bars, before the open corners",
     kRedFrame,
     {{4, 3, 10, 1}, {3, 4, 23, 2}},
     {4, 4},
     1,
     1},
    // Below 23 turned once, the bottom-right corner takes 6, 7 or 9 in some turn; right of 10,
    // the top-left corner takes 2, 5 or 7. With 9 on the board the bottom-right corner goes first.
    {"a tile on the board fits nowhere else",
     kRedFrame,
     {{2, 1, 10, 0}, {4, 3, 23, 1}, {2, 3, 9, 0}},
     {4, 4},
     2,
     1},
}};

TEST_F(HintTest, PlacesInTheCellFewestTilesFitFirstInReadingOrderAndKeepsItCompletable) {
  for (const CellCase& c : kCellCases) {
    SCOPED_TRACE(c.name);
    Play play = Built(c.frame, c.puts);
    ASSERT_TRUE(Completable(TheSolver(), play.board));
    // The case's figures, counted through the board.
    int fewest = INT_MAX, tied = 0, first = -1;
    for (int cell : kReadingOrder) {
      if (play.board.Board[cell] != 0) continue;
      const int fitting = FittingThroughTheBoard(play.board, cell);
      if (fitting < fewest) {
        fewest = fitting;
        tied = 0;
        first = cell;
      }
      tied += fitting == fewest;
    }
    EXPECT_EQ(fewest, c.fitting);
    EXPECT_EQ(tied, c.tied);
    EXPECT_EQ(first, CellOf(c.cell));

    const HintMove move = NextHint(TheSolver(), play.board, play.placed);
    ASSERT_EQ(move.kind, HintMove::Kind::Place) << Show(move);
    EXPECT_EQ(move.cell, c.cell) << Show(move);
    // The lowest tile, then turns, that any completion puts there: the first completion listed
    // in an order that starts with the cell.
    const Placement expect = FirstListed(TheSolver(), play.board, LeadingWith(CellOf(c.cell)))[CellOf(c.cell)];
    EXPECT_EQ(Show(move), Show({HintMove::Kind::Place, expect.tile, c.cell, expect.turns}));
    play.Apply(move);
    EXPECT_TRUE(Completable(TheSolver(), play.board));
  }
}

// The first empty cell in reading order that the fewest tiles fit, counted through the board.
int MostConstrained(const BoardState& board) {
  int fewest = INT_MAX, first = -1;
  for (int cell : kReadingOrder) {
    if (board.Board[cell] != 0) continue;
    const int fitting = FittingThroughTheBoard(board, cell);
    if (fitting < fewest) {
      fewest = fitting;
      first = cell;
    }
  }
  return first;
}

TEST_F(HintTest, PlacesOnTheCorpusTheFirstTileAnyCompletionPutsIntoTheMostConstrainedCell) {
  for (const CorpusBoard& b : Corpus()) {
    if (!OfACompletableKind(b)) continue;
    SCOPED_TRACE(Trace(b));
    const HintMove move = NextHint(TheSolver(), b.board, b.placedOldestFirst);
    ASSERT_EQ(move.kind, HintMove::Kind::Place);
    const int cell = CellOf(move.cell);
    EXPECT_EQ(cell, MostConstrained(b.board));
    const Placement expect = FirstListed(TheSolver(), b.board, LeadingWith(cell))[cell];
    EXPECT_EQ(Show(move), Show({HintMove::Kind::Place, expect.tile, move.cell, expect.turns}));
  }
}

// The plan is what the hints do: their take-backs, then their placements, which complete the
// board and leave every other tile where and as it lies.
TEST_F(HintTest, PlanSolutionIsWhatTheHintsDo) {
  for (const CorpusBoard& b : Corpus()) {
    SCOPED_TRACE(Trace(b));
    const SolutionPlan plan = PlanSolution(TheSolver(), b.board, b.placedOldestFirst);
    Play play = PlayOf(b);
    std::vector<int> takenBack;
    for (HintMove move; (move = NextHint(TheSolver(), play.board, play.placed)).kind == HintMove::Kind::TakeBack;) {
      ASSERT_LE(takenBack.size(), b.placedOldestFirst.size());
      takenBack.push_back(move.tile);
      play.Apply(move);
    }
    EXPECT_EQ(plan.takenBack, takenBack);
    if (OfACompletableKind(b)) {
      EXPECT_TRUE(plan.takenBack.empty());
    }
    // What is left is the corpus board less the taken tiles, each where and as it lay.
    for (int cell = 0; cell < kCells; ++cell) {
      const Placement p = b.layout[cell];
      const bool taken = std::find(takenBack.begin(), takenBack.end(), p.tile) != takenBack.end();
      EXPECT_EQ(play.layout[cell], taken ? Placement{} : p) << "cell " << cell;
    }
    EXPECT_TRUE(CompletesTheBoard(play.board, plan.fill));
    const BoardState kept = play.board;
    for (HintMove move; (move = NextHint(TheSolver(), play.board, play.placed)).kind == HintMove::Kind::Place;)
      play.Apply(move);
    Layout placed{};
    for (int cell = 0; cell < kCells; ++cell)
      if (kept.Board[cell] == 0) placed[cell] = play.layout[cell];
    EXPECT_EQ(Describe(plan.fill), Describe(placed));
  }
}

TEST_F(HintTest, PlanSolutionOfTheHandMadeDeadEndsStartsWithTheirTakeBack) {
  for (const TakeBackCase& c : kTakeBacks) {
    SCOPED_TRACE(c.name);
    const Play play = Built(c.frame, c.puts);
    const SolutionPlan plan = PlanSolution(TheSolver(), play.board, play.placed);
    ASSERT_FALSE(plan.takenBack.empty());
    EXPECT_EQ(plan.takenBack.front(), c.takeBack);
    BoardState kept = play.board;
    for (int tile : plan.takenBack) kept.ReleaseTile(tile);
    EXPECT_TRUE(CompletesTheBoard(kept, plan.fill));
  }
}

TEST_F(HintTest, SolvedSquareGetsNoHintAndAFullBoardWithAMismatchATakeBack) {
  fixtures::SplitMix64 random(fixtures::kCorpusSeed);
  for (const fixtures::CorpusFrame& f : fixtures::kCorpusFrames) {
    SCOPED_TRACE(f.name);
    Layout solution = fixtures::RandomSolution(TheSolver(), f.frame, random);
    const auto [all, order] = fixtures::RandomPart(solution, kCells, random);
    BoardState board = fixtures::PlacedAsInPlay(f.frame, all);
    ASSERT_TRUE(board.Evaluate().solved) << Describe(all);
    EXPECT_EQ(NextHint(TheSolver(), board, order).kind, HintMove::Kind::None);
    const SolutionPlan plan = PlanSolution(TheSolver(), board, order);
    EXPECT_TRUE(plan.takenBack.empty());
    EXPECT_EQ(Describe(plan.fill), Describe(Layout{}));
    // The top-left tile turned once more.
    solution[0].turns = (solution[0].turns + 1) % 4;
    board = fixtures::PlacedAsInPlay(f.frame, solution);
    if (board.CountErrors() == 0) continue;  // a tile that looks the same turned
    EXPECT_EQ(NextHint(TheSolver(), board, order).kind, HintMove::Kind::TakeBack);
  }
}

// The game asks for hints on its own thread while a worker counts: on two threads at once, each
// hinting and counting over the corpus, the answers are those given one at a time. (Boards of
// fewer than four tiles are not counted: a debug build takes a second for each.)
TEST_F(HintTest, HintsAndCountsOnTwoThreadsAtOnceAgreeWithThoseGivenAlone) {
  struct Answers {
    std::vector<std::string> hints;
    std::vector<std::uint64_t> ways;
  };
  auto answer = [&](Answers& a) {
    for (const CorpusBoard& b : Corpus()) {
      a.hints.push_back(Show(NextHint(TheSolver(), b.board, b.placedOldestFirst)));
      a.ways.push_back(b.placedOldestFirst.size() < 4 ? 0 : TheSolver().Complete(b.board).ways);
    }
  };
  Answers alone, first, second;
  answer(alone);
  std::thread worker([&] { answer(first); });
  answer(second);
  worker.join();
  for (const Answers* a : {&first, &second}) {
    EXPECT_EQ(a->hints, alone.hints);
    EXPECT_EQ(a->ways, alone.ways);
  }
}

// What the game says of each kind of move.
TEST(HintLabel, NamesTheTileAndWhereItWent) {
  EXPECT_EQ(HintLabel({HintMove::Kind::Place, 7, {3, 2}, 1}), "Tipp: Stein 7 nach Zeile 2, Spalte 3");
  EXPECT_EQ(HintLabel({HintMove::Kind::TakeBack, 12, {1, 4}, 0}), "Sackgasse: Stein 12 zurückgelegt");
  EXPECT_EQ(HintLabel({}), "");
  SolutionPlan plan;
  plan.fill[0] = {5, 0};
  EXPECT_EQ(SolutionLabel(plan), "Lösung: 1 Stein gelegt");
  plan.fill[3] = {9, 2};
  plan.takenBack = {12};
  EXPECT_EQ(SolutionLabel(plan), "Lösung: 1 Stein zurückgelegt, 2 gelegt");
  plan.takenBack = {12, 4};
  EXPECT_EQ(SolutionLabel(plan), "Lösung: 2 Steine zurückgelegt, 2 gelegt");
}

}  // namespace
}  // namespace tessaro
