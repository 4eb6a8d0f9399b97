#pragma once
// The live count of the ways left to finish the board: counted on a thread of its own, so that
// the game never waits for it, and told in German.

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
// is being counted waits for that count and replaces any board still waiting before it.
class CompletionCounter {
 public:
  // Gets each finished count with the ticket its board came with; called on the counting thread.
  using Report = std::function<void(std::uint64_t ticket, std::uint64_t ways)>;

  // Starts the counting thread; the solver must outlive the counter.
  CompletionCounter(const Solver& solver, Report report);
  // Ends the thread: a count under way is finished, but not reported.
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
  std::thread thread_;  // last, so that it starts once everything it uses is there
};

// "noch 8.329.120 Lösungen", "noch 1 Lösung", "Sackgasse" when there is none, "gelöst" for a
// solved square.
std::string LiveCountLabel(std::uint64_t ways, bool solved);

}  // namespace tessaro
