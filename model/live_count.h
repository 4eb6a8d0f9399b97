#pragma once
// The live count of the ways left to finish the board: counted on a thread of its own, so that
// the game never waits for it, and told in German.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "board.h"
#include "solver.h"

namespace tessaro {

// Counts, with Solver::Complete, the newest board it has been given. A board given while another
// has been counted for a while cuts that count short, unreported; it replaces any board still
// waiting.
class CompletionCounter {
 public:
  // Gets each finished count with the ticket its board came with; called on the counting thread.
  using Report = std::function<void(std::uint64_t ticket, std::uint64_t ways)>;

  // Starts the counting thread; the solver must outlive the counter.
  CompletionCounter(const Solver& solver, Report report);
  // Ends the thread: a count under way is cut short, and not reported.
  ~CompletionCounter();
  CompletionCounter(const CompletionCounter&) = delete;
  CompletionCounter& operator=(const CompletionCounter&) = delete;

  void Count(const BoardState& board, std::uint64_t ticket);

 private:
  void Run();

  const Solver& solver_;
  Report report_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::pair<BoardState, std::uint64_t>> waiting_;  // the board to count next, with its ticket
  bool stop_ = false;
  std::atomic<bool> newer_{false};  // the count under way is no longer wanted
  std::chrono::steady_clock::time_point started_;  // of the count under way; guarded by mutex_
  std::thread thread_;  // last, so that it starts once everything it uses is there
};

// "noch 8.329.120 Lösungen", "noch 1 Lösung", "Sackgasse" when there is none, "gelöst" for a
// solved square.
std::string LiveCountLabel(std::uint64_t ways, bool solved);

}  // namespace tessaro
