#pragma once
// A pseudo-random generator of the game's own, so that a seed gives the same numbers with every
// compiler and standard library: the standard's engines are fixed, but its distributions are
// not, and a Rätsel code must name the same puzzle everywhere and in every later version.
//
// The generator is SplitMix64 (Steele, Lea and Flood, 2014): a 64-bit counter stepped by the
// golden ratio and mixed by two multiply-xorshift rounds.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace tessaro {

class SplitMix64 {
 public:
  explicit constexpr SplitMix64(std::uint64_t seed) : state_(seed) {}

  constexpr std::uint64_t Next() {
    state_ += 0x9E3779B97F4A7C15u;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

  // A number in 0..bound-1, each equally likely: draws that fall into the incomplete last round
  // of bound values are drawn again. bound must be at least 1.
  constexpr std::uint64_t Below(std::uint64_t bound) {
    // 2^64 mod bound, the count of draws that would favour the small results.
    const std::uint64_t skip = (0 - bound) % bound;
    std::uint64_t draw = Next();
    while (draw < skip) draw = Next();
    return draw % bound;
  }

  // Puts the items into an order each of whose arrangements is equally likely (Fisher and Yates).
  template <class T, std::size_t N>
  constexpr void Shuffle(std::span<T, N> items) {
    for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[Below(i)]);
  }

 private:
  std::uint64_t state_;
};

}  // namespace tessaro
