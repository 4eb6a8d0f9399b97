/*
 * Tests for BestTimes, the per-table lists of solve times kept fastest first and cut to ten. Each
 * table is a frame with an optional level, and one "newest" mark is shared by all tables. Add
 * checks the time and date ranges and returns a rank and whether the time is a new best. TableOf
 * maps a play state to its table. Write and ReadBestTimes turn the lists into header-versioned
 * text and back, skipping damaged lines one at a time and reporting a status for the file as a
 * whole.
 */
#include "best_times.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raetsel.h"

namespace tessaro {
namespace {

constexpr BestTable kRotLeicht{RaetselFrame::Rot, RaetselLevel::Leicht};
constexpr BestTable kGelbSchwer{RaetselFrame::Gelb, RaetselLevel::Schwer};
// The table without a level; EachSolveFindsItsTable shows TableOf choosing it for a mixed frame
// that was not started as a Rätsel.
constexpr BestTable kMixedFree{RaetselFrame::Mehrfarbig, std::nullopt};
// A valid day, used wherever the date does not matter.
constexpr BestDate kDay{2025, 3, 14};

// Gives the times in the order Entries returns them, which the tests expect to be fastest first.
std::vector<std::int64_t> Times(const BestTimes& times, const BestTable& table) {
  std::vector<std::int64_t> ms;
  for (const BestTime& e : times.Entries(table)) ms.push_back(e.ms);
  return ms;
}

TEST(BestTimes, AnEntryTellsItsRankAndWhetherItIsANewBest) {
  BestTimes times;
  struct Case {
    std::int64_t ms;
    int rank;
    bool newBest;
  };
  // A tie is placed after the earlier equal time, so it ranks 2 and is not a new best; the cases
  // run in order on one table.
  const Case cases[] = {
      {60000, 1, true},   // the first time is the best
      {90000, 2, false},  // slower
      {45000, 1, true},   // faster than all
      {45000, 2, false},  // as fast as the best is no new best, and goes after it
      {50000, 3, false},
  };
  for (const Case& c : cases) {
    const BestTimes::Entered e = times.Add(kRotLeicht, c.ms, kDay);
    EXPECT_EQ(e.rank, c.rank) << c.ms;
    EXPECT_EQ(e.newBest, c.newBest) << c.ms;
    // The newest mark follows the entry just added.
    EXPECT_EQ(times.NewestRank(kRotLeicht), c.rank);
  }
  EXPECT_EQ(Times(times, kRotLeicht), (std::vector<std::int64_t>{45000, 45000, 50000, 60000, 90000}));
  EXPECT_TRUE(times.Entries(kGelbSchwer).empty());
}

TEST(BestTimes, AFullTableKeepsItsTenFastest) {
  BestTimes times;
  // Fills the table with 1000, 2000 … 10000 ms, ten entries.
  for (int i = 1; i <= 10; ++i) times.Add(kGelbSchwer, i * 1000, kDay);
  // Too slow to enter: nothing changes, the newest stays where it was.
  EXPECT_EQ(times.Add(kGelbSchwer, 10000, kDay).rank, 0);
  EXPECT_EQ(times.Add(kGelbSchwer, 20000, kDay).rank, 0);
  EXPECT_EQ(times.NewestRank(kGelbSchwer), 10);
  // A faster time pushes the slowest out.
  EXPECT_EQ(times.Add(kGelbSchwer, 2500, kDay).rank, 3);
  EXPECT_EQ(Times(times, kGelbSchwer).size(), 10u);
  EXPECT_EQ(Times(times, kGelbSchwer).back(), 9000);
  // The newest mark is one for all tables.
  times.Add(kMixedFree, 300000, kDay);
  // Adding to another table moves the shared mark there, so the earlier table reports 0.
  EXPECT_EQ(times.NewestRank(kGelbSchwer), 0);
  EXPECT_EQ(times.NewestRank(kMixedFree), 1);
}

TEST(BestTimes, NoTimeOrDateOutOfRangeEnters) {
  BestTimes times;
  // A negative time, a time above kMaxBestTimeMs, a day that does not exist and month 13 are each
  // refused with rank 0; a leap day enters only in a leap year.
  EXPECT_EQ(times.Add(kRotLeicht, -1, kDay).rank, 0);
  EXPECT_EQ(times.Add(kRotLeicht, kMaxBestTimeMs + 1, kDay).rank, 0);
  EXPECT_EQ(times.Add(kRotLeicht, 1000, {2025, 2, 29}).rank, 0);
  EXPECT_EQ(times.Add(kRotLeicht, 1000, {2024, 2, 29}).rank, 1);
  EXPECT_EQ(times.Add(kRotLeicht, 1000, {2025, 13, 1}).rank, 0);
}

TEST(BestTimes, EachSolveFindsItsTable) {
  PlayState state;
  const Frame mixed = FrameColours(RaetselFrame::Mehrfarbig);
  state.bars = {mixed.left, mixed.right, mixed.top, mixed.bottom};
  EXPECT_EQ(TableOf(state), (BestTable{RaetselFrame::Mehrfarbig, std::nullopt}));
  state.raetsel = {RaetselFrame::Mehrfarbig, RaetselLevel::Mittel, 8};
  EXPECT_EQ(TableOf(state), (BestTable{RaetselFrame::Mehrfarbig, RaetselLevel::Mittel}));
  // Bars that fit no frame have no table at all.
  state.bars = {kRed, kRed, kRed, kYellow};
  EXPECT_FALSE(TableOf(state));
}

BestTimes SomeTimes() {
  BestTimes times;
  times.Add(kRotLeicht, 83250, {2025, 3, 14});
  times.Add(kRotLeicht, 90120, {2025, 3, 2});
  times.Add(kGelbSchwer, 601000, {2024, 12, 31});
  times.Add(kMixedFree, 241000, {2025, 1, 30});
  times.Add(kRotLeicht, 88000, {2025, 3, 15});
  return times;
}

void ExpectSame(const BestTimes& a, const BestTimes& b) {
  for (RaetselFrame frame : {RaetselFrame::Rot, RaetselFrame::Gelb, RaetselFrame::Mehrfarbig})
    for (std::optional<RaetselLevel> level : {std::optional(RaetselLevel::Leicht), std::optional(RaetselLevel::Mittel),
                                              std::optional(RaetselLevel::Schwer), std::optional<RaetselLevel>()}) {
      const BestTable table{frame, level};
      const auto x = a.Entries(table), y = b.Entries(table);
      EXPECT_TRUE(std::equal(x.begin(), x.end(), y.begin(), y.end()));
      EXPECT_EQ(a.NewestRank(table), b.NewestRank(table));
    }
}

TEST(BestTimes, ANewBestSurvivesWritingAndReadingAgain) {
  BestTimes times = SomeTimes();
  // 70000 beats 83250, so it becomes the new best and its written line carries "newest".
  ASSERT_TRUE(times.Add(kRotLeicht, 70000, {2025, 4, 1}).newBest);
  const std::string text = times.Write();
  EXPECT_EQ(text.substr(0, text.find('\n')), "tessaro-best-times 1");
  EXPECT_NE(text.find("\nrot leicht 70000 2025-04-01 newest\n"), std::string::npos) << text;
  const BestTimesReading reading = ReadBestTimes(text);
  EXPECT_EQ(reading.status, BestTimesStatus::Read);
  EXPECT_EQ(reading.skipped, 0u);
  ExpectSame(reading.times, times);
  EXPECT_EQ(reading.times.Entries(kRotLeicht).front().ms, 70000);
  EXPECT_EQ(reading.times.NewestRank(kRotLeicht), 1);
}

TEST(BestTimes, ABadLineIsSkippedNotTheTable) {
  const std::string good = SomeTimes().Write();
  // Dropping the slowest line leaves 83250 and 88000 in order, and 88000, the last one added,
  // still ranks 2.
  const std::string line = "rot leicht 90120 2025-03-02";  // the slowest of its table
  ASSERT_NE(good.find(line + "\n"), std::string::npos) << good;
  // Unknown colour, unknown level, a sign, a letter among the digits, an impossible day, an
  // unpadded month, extra words, a trailing CR, an empty line and raw bytes each cost only that
  // one line.
  const char* const bad[] = {
      "blau leicht 90120 2025-03-02", "rot schwierig 90120 2025-03-02", "rot leicht -90120 2025-03-02",
      "rot leicht 9o120 2025-03-02",  "rot leicht 90120 2025-02-30",    "rot leicht 90120 2025-3-02",
      "rot leicht 90120 2025-03-02 neu", "rot leicht 90120 2025-03-02 newest more", "rot leicht 90120",
      "rot leicht 90120 2025-03-02\r", "",                              "\x01\x02\xff",
  };
  for (const char* damaged : bad) {
    SCOPED_TRACE(damaged);
    std::string text = good;
    text.replace(text.find(line), line.size(), damaged);
    const BestTimesReading reading = ReadBestTimes(text);
    EXPECT_EQ(reading.status, BestTimesStatus::Read);
    EXPECT_EQ(reading.skipped, 1u);
    EXPECT_EQ(Times(reading.times, kRotLeicht), (std::vector<std::int64_t>{83250, 88000}));
    EXPECT_EQ(Times(reading.times, kGelbSchwer), (std::vector<std::int64_t>{601000}));
    EXPECT_EQ(Times(reading.times, kMixedFree), (std::vector<std::int64_t>{241000}));
    EXPECT_EQ(reading.times.NewestRank(kRotLeicht), 2);
  }
  // A last line cut short may have lost digits, so it is skipped too.
  std::string cut = good;
  // Removes the final newline, so the last line has no terminator.
  cut.pop_back();
  EXPECT_EQ(ReadBestTimes(cut).skipped, 1u);
}

TEST(BestTimes, LinesInAnyOrderAreSortedAndCutToTen) {
  std::string text = "tessaro-best-times 1\n";
  // Twelve lines, slowest first; the day i % 9 + 1 is always a single digit (i = 12 gives 4), so
  // every date is valid.
  for (int i = 12; i >= 1; --i) text += "gelb schwer " + std::to_string(i * 1000) + " 2025-01-0" + std::to_string(i % 9 + 1) + "\n";
  const BestTimesReading reading = ReadBestTimes(text);
  EXPECT_EQ(Times(reading.times, kGelbSchwer),
            (std::vector<std::int64_t>{1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000}));
  EXPECT_EQ(reading.skipped, 0u);  // the two slowest were read, then pushed out
}

TEST(BestTimes, AFileOfOtherTimesIsSaidToBeOne) {
  struct Case {
    std::string text;
    BestTimesStatus status;
  };
  // Empty text, a higher version, version 0, another header, a header with no newline and an
  // oversized text each give their own status.
  const Case cases[] = {
      {"", BestTimesStatus::Empty},
      {"tessaro-best-times 2\nrot leicht 1000 2025-01-01\n", BestTimesStatus::NewerVersion},
      {"tessaro-best-times 10\n", BestTimesStatus::NewerVersion},
      {"tessaro-best-times 0\n", BestTimesStatus::NotBestTimes},
      {"tessaro-saved-game 1\n", BestTimesStatus::NotBestTimes},
      {"tessaro-best-times 1", BestTimesStatus::NotBestTimes},
      {std::string(kMaxBestTimesBytes + 1, 'x'), BestTimesStatus::TooLarge},
  };
  for (const Case& c : cases) {
    const BestTimesReading reading = ReadBestTimes(c.text);
    EXPECT_EQ(reading.status, c.status) << c.text.substr(0, 40);
    // Whatever the status, no entries are kept.
    EXPECT_TRUE(reading.times.Entries(kRotLeicht).empty());
  }
}

}  // namespace
}  // namespace tessaro
