/*
 * Tests SavedGameLog, which is started on a play history with Reset and then kept in step with
 * Follow after each change, against WriteSavedGame, which writes a whole history at once. Each
 * test drives a SavedPlay fixture and calls Follow after every change. It then compares the text
 * of a Snapshot with what the writer gives for the same history and settings. Further checks cover
 * earlier snapshots keeping their text while play goes on, a log reset from text it was read from,
 * a history it never followed, and the bounds kMaxSavedSteps and kMaxSavedRaetsel.
 */
#include "saved_game_log.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "saved_play.h"
#include "solver.h"

namespace tessaro {
namespace {

using fixtures::SameHistory;
using fixtures::SavedPlay;

// One solver for the whole run, built on first use and shared by every MakeRaetsel call below.
const Solver& TheSolver() {
  static const Solver solver;
  return solver;
}

// Caches each Raetsel under the text FormatRaetselCode gives its code, so a code is made once per
// run. The returned reference stays valid as more are added, since std::map does not move its
// elements on insert.
const Raetsel& RaetselOf(const RaetselCode& code) {
  static std::map<std::string, Raetsel> made;
  const std::string name = FormatRaetselCode(code);
  if (!made.count(name)) made.emplace(name, MakeRaetsel(TheSolver(), code));
  return made.at(name);
}

// Copying form of RaetselOf, in the shape ReadSavedGame takes for making each Rätsel a text names.
Raetsel Make(const RaetselCode& code) { return RaetselOf(code); }

// Three codes of different frames and levels that RandomMove may start.
const RaetselCode kCodes[] = {{RaetselFrame::Rot, RaetselLevel::Schwer, 4711},
                              {RaetselFrame::Mehrfarbig, RaetselLevel::Mittel, 3},
                              {RaetselFrame::Gelb, RaetselLevel::Leicht, 12}};

// One random move of the player's, or an undo or redo, as the window would make it.
void RandomMove(SavedPlay& play, std::mt19937& random) {
  // Maps the generator's output into 0 to n-1 by modulo. Every n passed below is positive.
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // Bit tile-1 of fixed marks tile as fixed. The loop redraws until it finds a tile that is free
  // to move.
  int tile = 1 + pick(kTileCount);
  while ((play.state().fixed >> (tile - 1)) & 1) tile = 1 + pick(kTileCount);  // a fixed tile does not move
  // Of the 20 cases: 2 undo, 1 redo, 2 turn, 1 lift, 1 free drop, 1 that starts a new game one
  // time in 8, 1 that starts a Rätsel one time in 10, and the remaining 11 drop into a cell.
  switch (pick(20)) {
    case 0:
    case 1:
      if (play.history().CanUndo()) play.Undo();
      break;
    case 2:
      if (play.history().CanRedo()) play.Redo();
      break;
    case 3:
    case 4: play.Turn(tile); break;
    case 5: play.LiftAndPutBack(tile); break;
    // Places run from -1000 to 1999 across and from -600 to 1399 down, so negative places are made
    // too.
    case 6: play.Drop(tile, pick(3000) - 1000, pick(2000) - 600); break;
    case 7:
      // Red, yellow and mixed frames each come with chance 1/3: red on the first draw, and yellow
      // or mixed on the second.
      if (pick(8) == 0) play.NewGame(pick(3) == 0 ? kRedFrame : pick(2) == 0 ? kYellowFrame : kMixedFrame);
      break;
    case 8:
      if (pick(10) == 0) play.StartRaetsel(RaetselOf(kCodes[pick(3)]));
      break;
    // Both cell coordinates run from 1 to 4.
    default: play.DropInCell(tile, 1 + pick(4), 1 + pick(4)); break;
  }
}

TEST(SavedGameLog, FollowsEveryChangeAsTheWriterWritesTheWhole) {
  // The seed is fresh each run and shown on failure, so a failing sequence can be replayed by
  // fixing it.
  const std::uint32_t seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  SavedPlay play;
  SavedGameLog log;
  log.Reset(play.history());
  const SavedSettings settings{1.5, true, false, 10, false};
  // Snapshots taken along the way, which must read as they did whatever happens after them.
  std::vector<std::pair<SavedGameSnapshot, std::string>> taken;
  for (int move = 0; move < 800; ++move) {
    RandomMove(play, random);
    log.Follow(play.history());
    const std::string text = log.Snapshot(settings).Text();
    // The followed text must equal the writer's after every single move, not only at the end.
    ASSERT_EQ(text, WriteSavedGame(play.history(), settings)) << "after move " << move;
    // Moves 0, 37, 74 and so on keep a snapshot together with the text it showed then, for the
    // check after the loop.
    if (move % 37 == 0) taken.emplace_back(log.Snapshot(settings), text);
    // Every 100th move the text is also read back, so it must be readable and give the same
    // history, not merely match the writer.
    if (move % 100 == 99) {
      const SavedGameReading reading = ReadSavedGame(text, Make);
      ASSERT_TRUE(reading.game) << "line " << reading.line << " after move " << move;
      EXPECT_TRUE(SameHistory(reading.game->history, play.history()));
    }
  }
  // None of the later Follow calls may change what an earlier snapshot reads.
  for (const auto& [snapshot, text] : taken) EXPECT_EQ(snapshot.Text(), text);
}

TEST(SavedGameLog, ASnapshotStaysAsItWasWhilePlayGoesOn) {
  SavedPlay play;
  SavedGameLog log;
  log.Reset(play.history());
  for (int n = 1; n <= 8; ++n) {
    // Tiles 1 to 8 fill two rows of cells: for n = 5 the call gets 1 and 2.
    play.DropInCell(n, (n - 1) % 4 + 1, (n - 1) / 4 + 1);
    log.Follow(play.history());
  }
  const SavedGameSnapshot snapshot = log.Snapshot({});
  const std::string before = snapshot.Text();
  play.Undo();
  log.Follow(play.history());
  play.LiftAndPutBack(2);  // the state shown and the one after it render anew
  log.Follow(play.history());
  play.Turn(3);  // the last piece loses its last records and grows again
  log.Follow(play.history());
  EXPECT_EQ(snapshot.Text(), before);
  // The log itself must have moved on, so the check above does not pass merely because nothing
  // changed.
  EXPECT_NE(log.Snapshot({}).Text(), before);
  // After the undo, the lift and the turn, the log still matches the writer.
  EXPECT_EQ(log.Snapshot({}).Text(), WriteSavedGame(play.history(), {}));
}

TEST(SavedGameLog, TakesUpARecordOfTheTextItWasReadFrom) {
  SavedPlay play;
  // 150 drops of tiles 2 to 24, then 1, 2 and onwards (n % 24 + 1), at growing places, then one
  // undo.
  for (int n = 1; n <= 150; ++n) play.Drop(n % 24 + 1, n * 3, n * 2);
  play.Undo();
  // Settings that are not the defaults, so they must survive the reading too.
  const std::string text = WriteSavedGame(play.history(), {2, false, true, 77, true});
  SavedGameReading reading = ReadSavedGame(text, Make);
  ASSERT_TRUE(reading.game);
  SavedGameLog log;
  // Reset also gets the text the history was read from. Its snapshot, with the read settings, must
  // give back that text unchanged.
  log.Reset(reading.game->history, text);
  EXPECT_EQ(log.Snapshot(reading.game->settings).Text(), text);
  // And it goes on from there as from a history it rendered itself.
  PlayHistory& history = reading.game->history;
  PlayState next = history.Current();
  // A new state with the first tile's left place moved by 5, recorded and followed like any move.
  next.tiles[0].left += 5;
  history.Record(next);
  log.Follow(history);
  EXPECT_EQ(log.Snapshot({}).Text(), WriteSavedGame(history, {}));
}

TEST(SavedGameLog, AnotherHistoryIsWrittenWhole) {
  SavedPlay first, second;
  first.DropInCell(1, 1, 1);
  second.Drop(5, 10, 10);
  second.Drop(6, 20, 20);
  second.Undo();
  SavedGameLog log;
  log.Reset(first.history());
  // The log was reset on first but follows second, an unrelated history, and must still give the
  // writer's text for second.
  log.Follow(second.history());
  EXPECT_EQ(log.Snapshot({}).Text(), WriteSavedGame(second.history(), {}));
}

TEST(SavedGameLog, ALongHistoryKeepsItsNewestSteps) {
  SavedPlay play;
  SavedGameLog log;
  log.Reset(play.history());
  // Three whole pieces and 5 steps beyond kMaxSavedSteps, so the oldest steps cannot all be kept.
  const std::size_t steps = kMaxSavedSteps + 3 * SavedGameLog::kPieceRecords + 5;
  for (std::size_t i = 0; i < steps; ++i) {
    play.Drop(1 + static_cast<int>(i % 3), static_cast<int>(i % 500), static_cast<int>(i / 500));
    log.Follow(play.history());
  }
  // The play history keeps every step plus the starting state; only the saved text is bounded.
  ASSERT_EQ(play.history().Size(), steps + 1);

  // The log's text and the writer's text are both checked against the same bounds.
  for (const std::string& text : {log.Snapshot({}).Text(), WriteSavedGame(play.history(), {})}) {
    const SavedGameReading reading = ReadSavedGame(text, Make);
    ASSERT_TRUE(reading.game) << "line " << reading.line;
    const PlayHistory& kept = reading.game->history;
    EXPECT_LE(kept.Size(), kMaxSavedSteps + 1);
    // Fewer than kPieceRecords states below the bound may be lost.
    EXPECT_GT(kept.Size(), kMaxSavedSteps + 1 - SavedGameLog::kPieceRecords);
    // Kept state i must be state leftOut + i of the whole history, so what is kept is the newest
    // part in order.
    const std::size_t leftOut = play.history().Size() - kept.Size();
    for (std::size_t i = 0; i < kept.Size(); ++i)
      ASSERT_TRUE(kept.At(i).SamePlay(play.history().At(leftOut + i))) << "state " << i;
    // No step is undone here, so the position read back is the last state.
    EXPECT_EQ(kept.Position(), kept.Size() - 1);
  }
  // The log leaves steps out in whole pieces only.
  EXPECT_EQ(log.LeftOut() % SavedGameLog::kPieceRecords, 0u);
}

TEST(SavedGameLog, AFileNamesNoMoreRaetselThanItsBound) {
  SavedPlay play;
  SavedGameLog log;
  log.Reset(play.history());
  // Eight more Rätsel than a file may name, each followed by 30 moves.
  const int codes = static_cast<int>(kMaxSavedRaetsel) + 8;
  for (int number = 1; number <= codes; ++number) {
    play.StartRaetsel(RaetselOf({RaetselFrame::Rot, RaetselLevel::Leicht, number}));
    log.Follow(play.history());
    for (int k = 0; k < 30; ++k) {  // moves of the tiles the Rätsel leaves free
      // Tiles the Rätsel fixes are skipped by stepping to the next number, with kTileCount
      // wrapping to 1.
      int tile = 1 + (number + k) % kTileCount;
      while ((play.state().fixed >> (tile - 1)) & 1) tile = tile % kTileCount + 1;
      play.Drop(tile, 40 + k, 500 + number);
      log.Follow(play.history());
    }
  }
  for (const std::string& text : {log.Snapshot({}).Text(), WriteSavedGame(play.history(), {})}) {
    std::set<std::int32_t> asked;
    // Every Rätsel the text names is asked for while reading, so the set counts the distinct
    // numbers the file keeps.
    const SavedGameReading reading = ReadSavedGame(text, [&](const RaetselCode& code) {
      asked.insert(code.number);
      return RaetselOf(code);
    });
    ASSERT_TRUE(reading.game) << "line " << reading.line;
    EXPECT_LE(asked.size(), kMaxSavedRaetsel);
    // The newest number, the Rätsel in play, must be among those kept.
    EXPECT_TRUE(asked.count(codes));  // the Rätsel being played
    // Older Rätsel may be dropped, but the state shown must read back as it is.
    EXPECT_TRUE(reading.game->history.Current().SamePlay(play.history().Current()));
  }
}

}  // namespace
}  // namespace tessaro
