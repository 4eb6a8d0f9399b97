/*
 * Stores each step's whole PlayState together with, per cell, the step that last put or turned its
 * tile there. PlacementOrder sorts by those steps to give the oldest-first order the hints need.
 */
#include "history.h"

#include <algorithm>
#include <cassert>

namespace tessaro {

PlayHistory::PlayHistory(const PlayState& start) { entries_.push_back({start, {}}); }

bool PlayHistory::Record(const PlayState& state) {
  Entry& current = entries_[at_];
  // A state equal in play adds no step, but its stacking is still copied so the current state
  // shows it.
  if (current.state.SamePlay(state)) {
    current.state.stacking = state.stacking;
    return false;
  }
  entries_.resize(at_ + 1);
  const auto step = static_cast<std::uint32_t>(at_ + 1);
  Entry next{state, {}};
  // before is read only ahead of push_back, which may move the entries.
  const Entry& before = entries_[at_];
  // A cell keeps its step while the same tile lies there in the same turns; otherwise it gets the
  // new one. A tile placed at step 2 and turned at step 4 shows 4. Empty cells stay 0.
  for (std::size_t cell = 0; cell < next.since.size(); ++cell) {
    const std::int32_t tile = state.board.Board[cell];
    if (tile == 0) continue;
    const bool unchanged = before.state.board.Board[cell] == tile &&
                           before.state.tiles[tile - 1].turns == state.tiles[tile - 1].turns;
    next.since[cell] = unchanged ? before.since[cell] : step;
  }
  entries_.push_back(next);
  ++at_;
  return true;
}

const PlayState& PlayHistory::Undo() {
  assert(CanUndo());
  return entries_[--at_].state;
}

const PlayState& PlayHistory::Redo() {
  assert(CanRedo());
  return entries_[++at_].state;
}

std::vector<int> PlayHistory::PlacementOrder() const {
  const Entry& e = entries_[at_];
  std::vector<std::size_t> cells;
  for (std::size_t cell = 0; cell < e.since.size(); ++cell)
    if (e.state.board.Board[cell] != 0) cells.push_back(cell);
  // The stable sort keeps cells with equal steps in index order. Tiles from the first state have
  // step 0 and come first.
  std::stable_sort(cells.begin(), cells.end(), [&](std::size_t a, std::size_t b) { return e.since[a] < e.since[b]; });
  std::vector<int> tiles;
  for (std::size_t cell : cells) tiles.push_back(e.state.board.Board[cell]);
  return tiles;
}

}  // namespace tessaro
