#include "live_count.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace tessaro {

namespace {
// A count cut short makes the next start from nothing; cut short at every step of a quick hand,
// the counting thread would do nothing else, and compete for the memory with the window. Only
// one that has run this long is cut short: far less than the longest count, far more than most.
constexpr auto kWorthCutting = std::chrono::milliseconds(5);
}  // namespace

CompletionCounter::CompletionCounter(const Solver& solver, Report report, Known known)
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
    CutShortIfWorthIt();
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
    const std::optional<std::uint64_t> recalled = Recall(board);
    lock.unlock();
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

void CompletionCounter::CutShortIfWorthIt() {
  if (std::chrono::steady_clock::now() - started_ >= kWorthCutting) newer_ = true;
}

std::optional<std::uint64_t> CompletionCounter::Answer(const BoardState& board) {
  const std::lock_guard lock(mutex_);
  const std::optional<std::uint64_t> ways = Recall(board);
  if (ways) {
    waiting_.reset();  // a board waiting is older, and no longer wanted
    CutShortIfWorthIt();
  }
  return ways;
}

std::optional<std::uint64_t> CompletionCounter::Recall(const BoardState& board) {
  if (known_)
    if (const std::optional<std::uint64_t> ways = known_(board)) return ways;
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

#include "one_tile_counts.inc"
}  // namespace

CompletionCounter::Known KnownCounts(const Solver& solver) {
  if (TilesFingerprint(solver) != kDrawnTilesFingerprint) return {};
  static_assert(std::size(kOneTileCounts[0]) == kColumns * kRows);
  if (solver.Orientations().size() != kOneTileLooks) return {};
  struct Frames {
    std::array<BoardState, 3> empty;
    std::array<std::uint64_t, 3> ways;  // as Solver::Solve counts them
  };
  const Frames frames = {{FramedBoard(kRedFrame), FramedBoard(kYellowFrame), FramedBoard(kMixedFrame)},
                         {8'329'120, 8'329'120, 66'004'456}};
  return [frames, looks = solver.Orientations()](const BoardState& board) -> std::optional<std::uint64_t> {
    int cell = -1;
    for (int c = 0; c < kColumns * kRows; ++c) {
      if (board.Board[c] == 0) continue;
      if (cell >= 0) return std::nullopt;  // more than one tile
      cell = c;
    }
    if (cell < 0) {
      for (std::size_t f = 0; f < frames.empty.size(); ++f)
        if (board == frames.empty[f]) return frames.ways[f];
      return std::nullopt;
    }
    const auto [column, row] = BoardState::CellAt(cell);
    const int tile = board.Board[cell];
    const auto look = std::find_if(looks.begin(), looks.end(), [&](const Orientation& o) {
      return o.tile == tile && o.left == board.EdgeSlot(column, row, Edge::Left) &&
             o.right == board.EdgeSlot(column, row, Edge::Right) && o.top == board.EdgeSlot(column, row, Edge::Top) &&
             o.bottom == board.EdgeSlot(column, row, Edge::Bottom);
    });
    if (look == looks.end()) return std::nullopt;
    // The board must be the frame with that tile and nothing else, bars and seams alike.
    for (std::size_t f = 0; f < frames.empty.size(); ++f) {
      BoardState expected = frames.empty[f];
      expected.PlaceTile(column, row, tile);
      expected.SetCellEdges(column, row, look->left, look->right, look->top, look->bottom);
      if (board == expected) return kOneTileCounts[f][cell][look - looks.begin()];
    }
    return std::nullopt;
  };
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
