// The live count: counted on its own thread as Solver::Complete counts, newest board first.
#include "live_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "../board_corpus.h"
#include "picture.h"
#include "tileset.h"

namespace tessaro {
namespace {

const Solver& TheSolver() {
  static const Solver solver;
  return solver;
}

// What the counting thread reported, for the test's thread to wait on.
class Reports {
 public:
  CompletionCounter::Report Sink() {
    return [this](std::uint64_t ticket, std::uint64_t ways) {
      const std::lock_guard lock(mutex_);
      got_.emplace_back(ticket, ways);
      arrived_.notify_all();
    };
  }
  // Waits until the ticket is reported; the reports in the order they came.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> Until(std::uint64_t ticket) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, std::chrono::seconds(60), [&] { return !got_.empty() && got_.back().first == ticket; });
    return got_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> got_;
};

TEST(CompletionCounter, CountsWhatCompleteCountsForEveryCorpusBoard) {
  const std::vector<fixtures::CorpusBoard> corpus = fixtures::MakeBoardCorpus(TheSolver(), 3);
  Reports reports;
  CompletionCounter counter(TheSolver(), reports.Sink());
  std::map<std::uint64_t, std::uint64_t> want;
  for (std::uint64_t ticket = 1; ticket <= corpus.size(); ++ticket) {
    const fixtures::CorpusBoard& b = corpus[ticket - 1];
    want[ticket] = TheSolver().Complete(b.board).ways;
    counter.Count(b.board, ticket);
    // One at a time, so that every board is counted and none is passed over.
    const auto got = reports.Until(ticket);
    ASSERT_EQ(got.back().second, want[ticket]) << b.name;
  }
}

// A count that nobody cancels is the count.
TEST(CompletionCounter, ACountThatIsNotCancelledCountsAsCompleteDoes) {
  const std::atomic<bool> never{false};
  for (const fixtures::CorpusBoard& b : fixtures::MakeBoardCorpus(TheSolver(), 2)) {
    if (b.placedOldestFirst.size() < 3) continue;  // counted by the corpus test above
    EXPECT_EQ(TheSolver().Complete(b.board, never).ways, TheSolver().Complete(b.board).ways) << b.name;
  }
}

TEST(CompletionCounter, ABoardGivenDuringACountReplacesTheOnesStillWaiting) {
  Reports reports;
  CompletionCounter counter(TheSolver(), reports.Sink());
  // The empty mixed frame takes longest: the boards after it cut it short and replace each other.
  counter.Count(FramedBoard(kMixedFrame), 1);
  BoardState red = FramedBoard(kRedFrame);
  for (std::uint64_t ticket = 2; ticket <= 6; ++ticket) counter.Count(red, ticket);
  const auto got = reports.Until(6);
  for (std::size_t i = 1; i < got.size(); ++i) EXPECT_LT(got[i - 1].first, got[i].first) << "never an older board after a newer one";
  EXPECT_LE(got.size(), 3u) << "boards that waited behind a newer one are not counted";
  EXPECT_EQ(got.back().second, 8'329'120u);
}

TEST(CompletionCounter, EndsCleanlyInTheMiddleOfACount) {
  int reported = 0;
  {
    CompletionCounter counter(TheSolver(), [&reported](std::uint64_t, std::uint64_t) { ++reported; });
    counter.Count(FramedBoard(kMixedFrame), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(reported, 0) << "a count cut short by the end is not reported";
}

// The known counts stand in for the solver's, so they must be its counts, and for its tiles only.
TEST(KnownCounts, AreTheSolversCountsOfTheEmptyFramesAndOfOneTileOnThem) {
  const CompletionCounter::Known known = KnownCounts(TheSolver());
  ASSERT_TRUE(known);
  const std::vector<Orientation>& looks = TheSolver().Orientations();
  for (const Frame& frame : {kRedFrame, kYellowFrame, kMixedFrame}) {
    const std::uint64_t solutions = TheSolver().Solve(frame).ways;
    EXPECT_EQ(known(FramedBoard(frame)), solutions);
    for (int cell = 0; cell < fixtures::kCells; ++cell) {
      // Every solution shows exactly one look in each cell, so a cell's counts add up to them all.
      std::uint64_t sum = 0;
      for (std::size_t i = 0; i < looks.size(); ++i) {
        BoardState board = FramedBoard(frame);
        fixtures::PlaceAsInPlay(board, cell, {looks[i].tile, looks[i].turns});
        const std::optional<std::uint64_t> ways = known(board);
        ASSERT_TRUE(ways) << "cell " << cell << ", look " << i;
        sum += *ways;
        // And some of them, in cells of every kind, one by one as the solver counts them.
        if ((cell == 0 || cell == 5 || cell == 15 || cell == 4) && i % 17 == static_cast<std::size_t>(cell) % 17) {
          EXPECT_EQ(*ways, TheSolver().Complete(board).ways) << "cell " << cell << ", look " << i;
        }
      }
      EXPECT_EQ(sum, solutions) << "cell " << cell;
    }
  }
  // Not known: two tiles, a tile whose sides were not read, a frame of other colours.
  BoardState two = FramedBoard(kRedFrame);
  fixtures::PlaceAsInPlay(two, 0, {1, 0});
  fixtures::PlaceAsInPlay(two, 5, {3, 2});
  EXPECT_FALSE(known(two));
  BoardState unread = FramedBoard(kRedFrame);
  unread.PlaceTile(1, 1, 1);
  EXPECT_FALSE(known(unread));
  BoardState blue = FramedBoard({kLightBlue, kLightBlue, kLightBlue, kLightBlue});
  EXPECT_FALSE(known(blue));
  fixtures::PlaceAsInPlay(blue, 5, {24, 0});
  EXPECT_FALSE(known(blue));

  // Tile 2's picture drawn in tile 1's place too: a set of tiles with counts of its own.
  Picture sheet = DrawSheet();
  for (int y = 0; y < kTileSize; ++y)
    for (int x = 0; x < kTileSize; ++x)
      sheet.SetPixel(SheetLeft(1) + x, SheetTop(1) + y, sheet.Pixel(SheetLeft(2) + x, SheetTop(2) + y));
  const Solver other(sheet);
  EXPECT_NE(other.Solve(kRedFrame).ways, TheSolver().Solve(kRedFrame).ways) << "the sheet should change the counts";
  EXPECT_FALSE(KnownCounts(other));
}

// A known board is answered with what is known of it; every other board is counted.
TEST(CompletionCounter, AnswersKnownBoardsWithTheirKnownWays) {
  Reports reports;
  const BoardState red = FramedBoard(kRedFrame);
  const BoardState mixed = FramedBoard(kMixedFrame);
  // A figure no count gives, so that only the known answer can report it.
  CompletionCounter counter(TheSolver(), reports.Sink(), [&](const BoardState& board) -> std::optional<std::uint64_t> {
    if (board == mixed) return 42;
    return std::nullopt;
  });
  counter.Count(mixed, 1);
  ASSERT_EQ(reports.Until(1).back().second, 42u);
  counter.Count(red, 2);
  ASSERT_EQ(reports.Until(2).back().second, 8'329'120u);
  counter.Count(mixed, 3);
  EXPECT_EQ(reports.Until(3).back().second, 42u);
}

// What is known or was counted lately is answered at once, on the caller's thread, and a board
// still waiting to be counted is then no longer wanted.
TEST(CompletionCounter, AnswersAtOnceWhatItKnowsOrHasCounted) {
  const BoardState red = FramedBoard(kRedFrame);
  const BoardState yellow = FramedBoard(kYellowFrame);
  const std::vector<fixtures::CorpusBoard> corpus = fixtures::MakeBoardCorpus(TheSolver(), 1);
  const BoardState& other = std::max_element(corpus.begin(), corpus.end(), [](const auto& a, const auto& b) {
                              return a.placedOldestFirst.size() < b.placedOldestFirst.size();
                            })->board;  // quick to count
  // The counting thread is held in the report of ticket 1 until let go, so that a board can wait.
  std::mutex mutex;
  std::condition_variable changed;
  bool holding = false, letGo = false;
  std::vector<std::uint64_t> tickets;
  CompletionCounter counter(
      TheSolver(),
      [&](std::uint64_t ticket, std::uint64_t) {
        std::unique_lock lock(mutex);
        tickets.push_back(ticket);
        if (ticket == 1) {
          holding = true;
          changed.notify_all();
          changed.wait(lock, [&] { return letGo; });
        }
        changed.notify_all();
      },
      [&](const BoardState& board) -> std::optional<std::uint64_t> {
        if (board == red) return 42;
        return std::nullopt;
      });
  EXPECT_EQ(counter.Answer(red), 42u);
  EXPECT_FALSE(counter.Answer(yellow)) << "not counted yet";
  counter.Count(yellow, 1);
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return holding; }));
  }
  EXPECT_EQ(counter.Answer(yellow), 8'329'120u) << "counted lately";
  counter.Count(other, 2);  // waits while the thread reports ticket 1
  EXPECT_EQ(counter.Answer(red), 42u);
  {
    const std::lock_guard lock(mutex);
    letGo = true;
  }
  changed.notify_all();
  {
    // Time for the thread to count the waiting board, were it still wanted; it is quick.
    std::unique_lock lock(mutex);
    changed.wait_for(lock, std::chrono::milliseconds(500), [&] { return tickets.size() > 1; });
  }
  counter.Count(red, 3);
  std::unique_lock lock(mutex);
  ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return !tickets.empty() && tickets.back() == 3; }));
  EXPECT_EQ(tickets, (std::vector<std::uint64_t>{1, 3})) << "the board waiting when another was answered at once is not counted";
}

TEST(CountMemory, RecallsTheBoardsUsedLastUpToItsCapacity) {
  const std::vector<fixtures::CorpusBoard> corpus = fixtures::MakeBoardCorpus(TheSolver(), 1);
  ASSERT_GE(corpus.size(), 4u);
  const BoardState& a = corpus[0].board;
  const BoardState& b = corpus[1].board;
  const BoardState& c = corpus[2].board;
  const BoardState& d = corpus[3].board;
  CountMemory memory(3);
  EXPECT_FALSE(memory.Recall(a));
  memory.Remember(a, 1);
  memory.Remember(b, 2);
  memory.Remember(c, 3);
  EXPECT_EQ(memory.Recall(a), 1u);  // a now the most recently used, b the least
  memory.Remember(d, 4);
  EXPECT_FALSE(memory.Recall(b)) << "the board used longest ago goes first";
  EXPECT_EQ(memory.Recall(a), 1u);
  EXPECT_EQ(memory.Recall(c), 3u);
  EXPECT_EQ(memory.Recall(d), 4u);
  memory.Remember(c, 30);
  EXPECT_EQ(memory.Recall(c), 30u) << "a board remembered again has its new ways";
}

TEST(LiveCountLabel, GroupsThousandsAndNamesTheEnds) {
  struct Case {
    std::uint64_t ways;
    bool solved;
    const char* label;
  };
  const Case cases[] = {{8'329'120, false, "noch 8.329.120 Lösungen"},
                        {66'004'456, false, "noch 66.004.456 Lösungen"},
                        {1'000, false, "noch 1.000 Lösungen"},
                        {999, false, "noch 999 Lösungen"},
                        {2, false, "noch 2 Lösungen"},
                        {1, false, "noch 1 Lösung"},
                        {0, false, "Sackgasse"},
                        {1, true, "gelöst"}};
  for (const Case& c : cases) EXPECT_EQ(LiveCountLabel(c.ways, c.solved), c.label) << c.ways;
}

}  // namespace
}  // namespace tessaro
