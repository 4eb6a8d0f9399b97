#pragma once
// The history of play as a list of whole states and a position in it: a move appends a state and
// drops those after the position, undo and redo only move the position. There are no inverse
// moves to get wrong, and a state is a few hundred bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "play_state.h"

namespace tessaro {

class PlayHistory {
 public:
  // A history whose first state is start; nothing to undo.
  explicit PlayHistory(const PlayState& start);

  // Takes the state after a move. If it differs in play from the current state it becomes a new
  // step after it, and the steps that could have been redone are dropped; returns true. If not,
  // there was no step: only its stacking replaces the current one, and it returns false.
  bool Record(const PlayState& state);

  bool CanUndo() const { return at_ > 0; }
  bool CanRedo() const { return at_ + 1 < entries_.size(); }
  // Moves back one step and returns the state before it. Only when CanUndo().
  const PlayState& Undo();
  // Moves forward one step and returns the state after it. Only when CanRedo().
  const PlayState& Redo();

  const PlayState& Current() const { return entries_[at_].state; }
  // The state after the given number of steps from the first, 0..Size() - 1.
  const PlayState& At(std::size_t step) const { return entries_.at(step).state; }
  std::size_t Position() const { return at_; }  // steps from the first state to the current one
  std::size_t Size() const { return entries_.size(); }
  // Makes room for the given number of states, so that a history read from a file is built
  // without moving the states already recorded.
  void Reserve(std::size_t states) { entries_.reserve(states); }

  // The tiles on the current board, oldest first. A tile counts as placed by the step that last
  // put it into its cell or turned it there; tiles placed by the same step go in the order of
  // their cells (column outer, row inner).
  std::vector<int> PlacementOrder() const;

 private:
  struct Entry {
    PlayState state;
    std::array<std::uint32_t, kColumns * kRows> since{};  // per cell: the step whose tile and turns it still shows
  };
  std::vector<Entry> entries_;
  std::size_t at_ = 0;
};

}  // namespace tessaro
