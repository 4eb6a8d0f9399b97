/*
 * Checks RestackMoves, which returns a short list of moves that turns one stacking into another.
 * Each move takes an item out and puts it back directly beneath another item, or on top. Apply
 * replays the moves on a plain list, so the result can be compared with the wanted order. The
 * random trials also check that the number of moves equals the number of items outside a longest
 * run that both orders share.
 */
#include "stacking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace tessaro {
namespace {

// Items 0 to N-1 from the bottom up; the end of the array is the top.
Stacking Fresh() {
  Stacking s{};
  std::iota(s.begin(), s.end(), std::uint8_t{0});
  return s;
}

// Makes the moves on a list the way a parent widget reorders its children.
Stacking Apply(Stacking s, const StackMoves& moves) {
  std::vector<std::uint8_t> list(s.begin(), s.end());
  for (const StackMove& m : moves) {
    list.erase(std::find(list.begin(), list.end(), m.item));
    // The item is removed first, so the search for beneath never finds the item itself. kStackTop
    // appends it at the end, which is the top. Otherwise it is inserted just before beneath, that
    // is, directly under it.
    const auto to = m.beneath == kStackTop ? list.end() : std::find(list.begin(), list.end(), m.beneath);
    list.insert(to, m.item);
  }
  std::copy(list.begin(), list.end(), s.begin());
  return s;
}

// Moves the item to the top and keeps everything else in order.
Stacking Raised(Stacking s, std::uint8_t item) {
  const auto at = std::find(s.begin(), s.end(), item);
  std::rotate(at, at + 1, s.end());
  return s;
}

TEST(RestackMoves, MovesOnlyWhatIsOutOfPlace) {
  const Stacking fresh = Fresh();
  Stacking reversed = fresh;
  std::reverse(reversed.begin(), reversed.end());
  struct Case {
    const char* name;
    Stacking now, wanted;
    std::size_t moves;
  };
  const Case cases[] = {
      {"the same", fresh, fresh, 0},
      {"one raised, put back beneath the others", Raised(fresh, 4), fresh, 1},
      {"one raised again", fresh, Raised(fresh, 4), 1},
      {"the bottom one raised", fresh, Raised(fresh, 0), 1},
      {"two raised one after the other", fresh, Raised(Raised(fresh, 7), 3), 2},
      {"upside down", fresh, reversed, fresh.size() - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StackMoves moves = RestackMoves(c.now, c.wanted);
    EXPECT_EQ(Apply(c.now, moves), c.wanted);
    EXPECT_EQ(moves.count, c.moves);
  }
  // The raised tile goes straight back beneath the one that stood above it.
  const StackMoves back = RestackMoves(Raised(fresh, 4), fresh);
  // The raised 4 goes back under 5, its old neighbour above.
  EXPECT_EQ(back.moves[0], (StackMove{4, 5}));
}

TEST(RestackMoves, ReachesAnyOrderWithTheFewestMoves) {
  std::mt19937 random(20261217);
  for (int trial = 0; trial < 2000; ++trial) {
    Stacking now = Fresh(), wanted = Fresh();
    std::shuffle(now.begin(), now.end(), random);
    if (trial % 2 == 0) {
      std::shuffle(wanted.begin(), wanted.end(), random);
    } else {  // a few raises, as play makes them
      wanted = now;
      // random() % 4 is 0 to 3, and the loop runs down to 0, so 1 to 4 raises.
      for (int k = random() % 4; k >= 0; --k) wanted = Raised(wanted, wanted[random() % wanted.size()]);
    }
    SCOPED_TRACE(trial);
    const StackMoves moves = RestackMoves(now, wanted);
    ASSERT_EQ(Apply(now, moves), wanted);
    // Fewest: every item outside a longest run in wanted's order must move, and only those do.
    std::vector<int> at;
    // at[i] is the position in now of the i-th item of wanted. Items whose positions rise along
    // wanted already keep their relative order.
    for (std::uint8_t item : wanted) at.push_back(static_cast<int>(std::find(now.begin(), now.end(), item) - now.begin()));
    std::vector<int> tails;
    for (int a : at) {
      // tails[k] holds the smallest last position of any rising run of length k + 1, and
      // tails.size() is the longest run. For at = {2, 0, 1}, tails goes {2}, then {0}, then {0,
      // 1}: length 2, so one move for three items.
      const auto it = std::lower_bound(tails.begin(), tails.end(), a);
      if (it == tails.end()) tails.push_back(a); else *it = a;
    }
    ASSERT_EQ(moves.count, now.size() - tails.size());
  }
}

}  // namespace
}  // namespace tessaro
