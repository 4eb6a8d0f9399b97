#pragma once
// An independent referee for Rätsel: counts the completions of a board by plain backtracking over
// the tiles' sides as the drawing table gives them, turned by hand. It shares nothing with the
// solver under test but the table, so a fault in the solver's sampling, turning or counting shows
// as a disagreement.

#include <array>
#include <cstdint>
#include <vector>

#include "board.h"
#include "solver.h"
#include "tileset.h"

namespace tessaro::referee {

struct Look {
  int tile;
  int turns;
  EdgeColor top, right, bottom, left;
};

// A clockwise quarter turn moves each side on: left to top, top to right, right to bottom,
// bottom to left. A turn that shows sides seen before is the same look.
inline std::vector<Look> AllLooks() {
  std::vector<Look> looks;
  for (int tile = 1; tile <= kTileCount; ++tile) {
    const TileSides s = kTiles[static_cast<std::size_t>(tile - 1)];
    Look look{tile, 0, s.top, s.right, s.bottom, s.left};
    const auto first = looks.size();
    for (int turns = 0; turns < 4; ++turns) {
      bool seen = false;
      for (auto i = first; i < looks.size(); ++i)
        seen |= looks[i].top == look.top && looks[i].right == look.right && looks[i].bottom == look.bottom &&
                looks[i].left == look.left;
      if (!seen) looks.push_back(look);
      look = {tile, turns + 1, look.left, look.top, look.right, look.bottom};
    }
  }
  return looks;
}

// The look of a tile in the given turns, whether or not a fewer turns show it too.
inline Look LookOf(int tile, int turns) {
  const TileSides s = kTiles[static_cast<std::size_t>(tile - 1)];
  Look look{tile, 0, s.top, s.right, s.bottom, s.left};
  for (int t = 0; t < turns; ++t) look = {tile, t + 1, look.left, look.top, look.right, look.bottom};
  return look;
}

struct Count {
  int ways = 0;        // stops counting at the limit
  Layout first{};      // the first completion found, the given tiles included
};

// Counts, up to limit, the ways to fill the cells left free in given (tile 0) with tiles not given,
// such that every side matches its neighbour and every outer side its bar.
class Referee {
 public:
  Referee(const Frame& frame, const Layout& given, int limit) : frame_(frame), limit_(limit), looks_(AllLooks()) {
    for (int row = 1; row <= kRows; ++row)
      for (int column = 1; column <= kColumns; ++column) {
        const Placement p = given[static_cast<std::size_t>(BoardState::CellIndex(column, row))];
        if (p.tile == 0) continue;
        grid_[Index(column, row)] = LookOf(p.tile, p.turns);
        filled_[Index(column, row)] = true;
        used_ |= 1u << p.tile;
      }
  }

  Count Run() {
    // The given tiles must fit one another and the frame before anything is added.
    for (int i = 0; i < 16; ++i)
      if (filled_[i] && !Fits(i, grid_[i])) return {};
    Search(0);
    return count_;
  }

 private:
  static int Index(int column, int row) { return (row - 1) * 4 + (column - 1); }

  bool Fits(int i, const Look& l) const {
    const int column = i % 4 + 1, row = i / 4 + 1;
    if (column == 1 ? l.left != frame_.left : filled_[i - 1] && grid_[i - 1].right != l.left) return false;
    if (column == 4 ? l.right != frame_.right : filled_[i + 1] && grid_[i + 1].left != l.right) return false;
    if (row == 1 ? l.top != frame_.top : filled_[i - 4] && grid_[i - 4].bottom != l.top) return false;
    if (row == 4 ? l.bottom != frame_.bottom : filled_[i + 4] && grid_[i + 4].top != l.bottom) return false;
    return true;
  }

  void Search(int i) {
    if (count_.ways >= limit_) return;
    while (i < 16 && filled_[i]) ++i;
    if (i == 16) {
      if (++count_.ways == 1)
        for (int k = 0; k < 16; ++k)
          count_.first[static_cast<std::size_t>(BoardState::CellIndex(k % 4 + 1, k / 4 + 1))] = {grid_[k].tile, grid_[k].turns};
      return;
    }
    for (const Look& l : looks_) {
      if (used_ & (1u << l.tile) || !Fits(i, l)) continue;
      grid_[i] = l;
      filled_[i] = true;
      used_ |= 1u << l.tile;
      Search(i + 1);
      used_ &= ~(1u << l.tile);
      filled_[i] = false;
    }
  }

  Frame frame_;
  int limit_;
  std::vector<Look> looks_;
  std::array<Look, 16> grid_{};  // rows top to bottom, each left to right
  std::array<bool, 16> filled_{};
  std::uint32_t used_ = 0;
  Count count_;
};

inline Count CountCompletions(const Frame& frame, const Layout& given, int limit) {
  return Referee(frame, given, limit).Run();
}

}  // namespace tessaro::referee
