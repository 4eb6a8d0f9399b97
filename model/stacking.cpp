#include "stacking.h"

#include <cassert>

namespace tessaro {

StackMoves RestackMoves(const Stacking& now, const Stacking& wanted) {
  constexpr std::size_t n = std::tuple_size_v<Stacking>;
  // Where each item of wanted stands now.
  std::array<int, 256> position{};
  position.fill(-1);
  for (std::size_t i = 0; i < n; ++i) position[now[i]] = static_cast<int>(i);
  std::array<int, n> at{};
  for (std::size_t i = 0; i < n; ++i) {
    at[i] = position[wanted[i]];
    assert(at[i] >= 0 && "both stackings hold the same items");
  }

  // The longest increasing run of at[], by its length ending at each index and its predecessor.
  std::array<int, n> length{}, previous{};
  std::size_t best = 0;
  for (std::size_t i = 0; i < n; ++i) {
    length[i] = 1;
    previous[i] = -1;
    for (std::size_t j = 0; j < i; ++j)
      if (at[j] < at[i] && length[j] + 1 > length[i]) {
        length[i] = length[j] + 1;
        previous[i] = static_cast<int>(j);
      }
    if (length[i] > length[best]) best = i;
  }
  std::array<bool, n> stays{};
  for (int i = static_cast<int>(best); i >= 0; i = previous[static_cast<std::size_t>(i)])
    stays[static_cast<std::size_t>(i)] = true;

  StackMoves result;
  for (std::size_t i = n; i-- > 0;) {
    if (stays[i]) continue;
    result.moves[result.count++] = {wanted[i], i + 1 < n ? wanted[i + 1] : kStackTop};
  }
  return result;
}

}  // namespace tessaro
