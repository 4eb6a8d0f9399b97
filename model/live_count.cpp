#include "live_count.h"

#include <algorithm>

namespace tessaro {

namespace {
// A count cut short makes the next start from nothing; cut short at every step of a quick hand,
// the counting thread would do nothing else, and compete for the memory with the window. Only
// one that has run this long is cut short: far less than the longest count, far more than most.
constexpr auto kWorthCutting = std::chrono::milliseconds(5);
}  // namespace

CompletionCounter::CompletionCounter(const Solver& solver, Report report, std::vector<CountedBoard> known)
    : solver_(solver), report_(std::move(report)), known_(std::move(known)), thread_([this] { Run(); }) {}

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
    const std::optional<std::uint64_t> recalled = Recall(board);
    const std::uint64_t ways = recalled ? *recalled : solver_.Complete(board, newer_).ways;
    lock.lock();
    if (stop_) return;
    if (newer_ && !recalled) continue;  // cut short for a newer board, which is waiting
    if (!recalled) remembered_.Remember(board, ways);
    // Reported without the lock, so that the report may hand in the next board at once.
    lock.unlock();
    report_(ticket, ways);
    lock.lock();
  }
}

std::optional<std::uint64_t> CompletionCounter::Recall(const BoardState& board) {
  for (const CountedBoard& k : known_)
    if (k.board == board) return k.ways;
  return remembered_.Recall(board);
}

std::optional<std::uint64_t> CountMemory::Recall(const BoardState& board) {
  const auto it = std::find_if(boards_.begin(), boards_.end(), [&](const CountedBoard& b) { return b.board == board; });
  if (it == boards_.end()) return std::nullopt;
  std::rotate(it, it + 1, boards_.end());
  return boards_.back().ways;
}

void CountMemory::Remember(const BoardState& board, std::uint64_t ways) {
  if (capacity_ == 0) return;
  if (Recall(board)) {
    boards_.back().ways = ways;
    return;
  }
  if (boards_.size() == capacity_) boards_.erase(boards_.begin());
  boards_.push_back({board, ways});
}

namespace {
// Told apart by every orientation's tile, turns and sides (FNV-1a over them).
std::uint64_t TilesFingerprint(const Solver& solver) {
  std::uint64_t hash = 0xCBF29CE484222325u;
  auto mix = [&hash](std::uint64_t value) {
    for (int byte = 0; byte < 8; ++byte) {
      hash ^= (value >> (8 * byte)) & 0xFF;
      hash *= 0x100000001B3u;
    }
  };
  for (const Orientation& o : solver.Orientations()) {
    mix(static_cast<std::uint64_t>(o.tile) << 8 | static_cast<std::uint64_t>(o.turns));
    mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(o.left)) << 32 | static_cast<std::uint32_t>(o.right));
    mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(o.top)) << 32 | static_cast<std::uint32_t>(o.bottom));
  }
  return hash;
}
constexpr std::uint64_t kDrawnTilesFingerprint = 0x3B7A2AD0DA408BABu;
}  // namespace

std::vector<CountedBoard> KnownCounts(const Solver& solver) {
  if (TilesFingerprint(solver) != kDrawnTilesFingerprint) return {};
  // As Solver::Solve counts them; the red and the yellow frame mirror each other's colours.
  return {{FramedBoard(kRedFrame), 8'329'120}, {FramedBoard(kYellowFrame), 8'329'120}, {FramedBoard(kMixedFrame), 66'004'456}};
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
