#pragma once
// Putting widgets back into an earlier overlap with few moves. Every move of a widget in the
// stack costs the window a recomputation of what it covers, so undo moves only the widgets that
// are out of place, not everything above the first of them.

#include <array>
#include <cstddef>
#include <cstdint>

#include "play_state.h"

namespace tessaro {

// One move: item goes directly beneath beneath, or to the top when beneath is kStackTop.
struct StackMove {
  std::uint8_t item = 0;
  int beneath = 0;
  friend bool operator==(const StackMove&, const StackMove&) = default;
};
inline constexpr int kStackTop = -1;

struct StackMoves {
  std::array<StackMove, std::tuple_size_v<Stacking>> moves{};
  std::size_t count = 0;
  const StackMove* begin() const { return moves.data(); }
  const StackMove* end() const { return moves.data() + count; }
};

// The moves, in the order to make them, that turn the stacking now into wanted; both list the
// same items, bottom first. The items of a longest run that already stands in wanted's order
// stay; each other one is laid beneath its successor in wanted, from the top down, so that
// successor already stands where it belongs.
StackMoves RestackMoves(const Stacking& now, const Stacking& wanted);

}  // namespace tessaro
