#pragma once
// The live count of the ways left to finish the board: counted on a thread of its own, so that
// the game never waits for it, and told in German.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "board.h"
#include "solver.h"

namespace tessaro {

// A board with its number of ways to finish it.
struct CountedBoard {
  BoardState board;
  std::uint64_t ways = 0;
};

// The ways of the boards counted last, up to a given number of boards; the one used longest ago
// goes first.
class CountMemory {
 public:
  explicit CountMemory(std::size_t capacity) : capacity_(capacity) {}
  // The ways remembered for the board, which then counts as used just now; or nothing.
  std::optional<std::uint64_t> Recall(const BoardState& board);
  void Remember(const BoardState& board, std::uint64_t ways);

 private:
  std::size_t capacity_;
  std::vector<CountedBoard> boards_;  // most recently used last
};

// Counts, with Solver::Complete, the newest board it has been given. A board given while another
// has been counted for a while cuts that count short, unreported; it replaces any board still
// waiting. A board counted before, among the last kRemembered, or one whose count it was made
// knowing, is answered at once.
class CompletionCounter {
 public:
  // Gets each finished count with the ticket its board came with; called on the counting thread.
  using Report = std::function<void(std::uint64_t ticket, std::uint64_t ways)>;

  // Enough for a player's steps back and forth over a game; each costs a few hundred bytes.
  static constexpr std::size_t kRemembered = 64;

  // The ways known for a board without counting them, or nothing.
  using Known = std::function<std::optional<std::uint64_t>(const BoardState& board)>;

  // Starts the counting thread; the solver must outlive the counter. A board known is answered
  // with the ways known; known may be empty.
  CompletionCounter(const Solver& solver, Report report, Known known = {});
  // Ends the thread: a count under way is cut short, and not reported.
  ~CompletionCounter();
  CompletionCounter(const CompletionCounter&) = delete;
  CompletionCounter& operator=(const CompletionCounter&) = delete;

  void Count(const BoardState& board, std::uint64_t ticket);
  // The ways of a board known beforehand or counted lately, at once, on the calling thread;
  // nothing if it has to be counted. A count under way for an older board is then cut short.
  std::optional<std::uint64_t> Answer(const BoardState& board);

 private:
  void Run();
  std::optional<std::uint64_t> Recall(const BoardState& board);  // with mutex_ held
  // The count under way is no longer wanted: cut short unless it is about done; mutex_ held.
  void CutShortIfWorthIt();

  const Solver& solver_;
  Report report_;
  const Known known_;
  CountMemory remembered_{kRemembered};  // guarded by mutex_
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::pair<BoardState, std::uint64_t>> waiting_;  // the board to count next, with its ticket
  bool stop_ = false;
  std::atomic<bool> newer_{false};  // the count under way is no longer wanted
  std::chrono::steady_clock::time_point started_;  // of the count under way; guarded by mutex_
  std::thread thread_;  // last, so that it starts once everything it uses is there
};

// The counts that take longest, known beforehand when the solver's tiles are those the drawing
// rule makes (told by their sides): of each empty frame, and of each frame with one tile on it
// as in play (tools/count_one_tile counted them). Empty for other tiles.
CompletionCounter::Known KnownCounts(const Solver& solver);

// "noch 8.329.120 Lösungen", "noch 1 Lösung", "Sackgasse" when there is none, "gelöst" for a
// solved square.
std::string LiveCountLabel(std::uint64_t ways, bool solved);

}  // namespace tessaro
