#include "live_count.h"

namespace tessaro {

namespace {
// A count cut short makes the next start from nothing; cut short at every step of a quick hand,
// the counting thread would do nothing else, and compete for the memory with the window. Only
// one that has run this long is cut short: far less than the longest count, far more than most.
constexpr auto kWorthCutting = std::chrono::milliseconds(5);
}  // namespace

CompletionCounter::CompletionCounter(const Solver& solver, Report report)
    : solver_(solver), report_(std::move(report)), thread_([this] { Run(); }) {}

CompletionCounter::~CompletionCounter() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
    newer_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void CompletionCounter::Count(const BoardState& board, std::uint64_t ticket) {
  {
    const std::lock_guard lock(mutex_);
    waiting_.emplace(board, ticket);
    if (std::chrono::steady_clock::now() - started_ >= kWorthCutting) newer_ = true;
  }
  wake_.notify_one();
}

void CompletionCounter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || waiting_.has_value(); });
    if (stop_) return;
    const auto [board, ticket] = *waiting_;
    waiting_.reset();
    newer_ = false;
    started_ = std::chrono::steady_clock::now();
    lock.unlock();
    const std::uint64_t ways = solver_.Complete(board, newer_).ways;
    lock.lock();
    if (stop_) return;
    if (newer_) continue;  // cut short for a newer board, which is waiting
    // Reported without the lock, so that the report may hand in the next board at once.
    lock.unlock();
    report_(ticket, ways);
    lock.lock();
  }
}

std::string LiveCountLabel(std::uint64_t ways, bool solved) {
  if (solved) return "gelöst";
  if (ways == 0) return "Sackgasse";
  // German groups thousands with full stops.
  const std::string digits = std::to_string(ways);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += '.';
    grouped += digits[i];
  }
  return "noch " + grouped + (ways == 1 ? " Lösung" : " Lösungen");
}

}  // namespace tessaro
