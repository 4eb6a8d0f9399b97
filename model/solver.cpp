#include "solver.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <climits>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include <sys/mman.h>

#include "tileset.h"

namespace tessaro {

namespace {

constexpr int kCells = kColumns * kRows;

// Allocates large buffers on transparent huge pages where the kernel offers them: a counting
// thread's first count of a nearly empty board otherwise spends about as long having its tens
// of megabytes of fresh pages handed over one 4 KiB page at a time as it spends counting.
template <class T>
struct HugePageAllocator {
  using value_type = T;
  static constexpr std::size_t kHugePage = std::size_t{2} << 20;
  HugePageAllocator() = default;
  template <class U>
  HugePageAllocator(const HugePageAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kHugePage) return static_cast<T*>(::operator new(bytes));
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p) throw std::bad_alloc();
    madvise(p, rounded, MADV_HUGEPAGE);  // only advice: where it is refused, small pages serve
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n * sizeof(T) < kHugePage)
      ::operator delete(p);
    else
      std::free(p);
  }
  friend bool operator==(const HugePageAllocator&, const HugePageAllocator&) { return true; }
};
template <class T>
using Buffer = std::vector<T, HugePageAllocator<T>>;
constexpr int kSides = 4;  // in the order of Edge: left, right, top, bottom

constexpr Edge kEdges[kSides] = {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom};
constexpr int kOpposite[kSides] = {1, 0, 3, 2};
constexpr int kStepColumn[kSides] = {-1, 1, 0, 0};
constexpr int kStepRow[kSides] = {0, 0, -1, 1};

constexpr bool Inside(int column, int row) {
  return column >= 1 && column <= kColumns && row >= 1 && row <= kRows;
}

// The colour facing the given side of cell (column, row): its neighbour's side or the bar.
EdgeColor FacingColour(const BoardState& board, int column, int row, int side) {
  const int c = column + kStepColumn[side];
  const int r = row + kStepRow[side];
  if (Inside(c, r)) return board.EdgeSlot(c, r, kEdges[kOpposite[side]]);
  switch (kEdges[side]) {
    case Edge::Left: return board.VSeam[BoardState::VSlot(0, 0, row)];
    case Edge::Right: return board.VSeam[BoardState::VSlot(kColumns, 1, row)];
    case Edge::Top: return board.HSeam[BoardState::HSlot(column, 0, 0)];
    case Edge::Bottom: break;
  }
  return board.HSeam[BoardState::HSlot(column, kRows, 1)];
}

}  // namespace

BoardState FramedBoard(const Frame& frame) {
  BoardState board;
  board.ResetBoard(frame.left, frame.right, frame.top, frame.bottom);
  return board;
}

std::vector<Orientation> SampleOrientations(const Picture& sheet) {
  std::vector<Orientation> result;
  BoardState scratch;
  Picture picture(kTileSize, kTileSize);
  for (int tile = 1; tile <= kTileCount; ++tile) {
    CutTile(sheet, tile, picture);
    const auto first = result.size();
    for (int turns = 0; turns < 4; ++turns) {
      if (turns > 0) Rotate90(picture);
      SampleEdges(picture, scratch, 1, 1);
      const Orientation o = {tile, turns, scratch.EdgeSlot(1, 1, Edge::Left), scratch.EdgeSlot(1, 1, Edge::Right),
                             scratch.EdgeSlot(1, 1, Edge::Top), scratch.EdgeSlot(1, 1, Edge::Bottom)};
      if (o.left == kNoEdge || o.right == kNoEdge || o.top == kNoEdge || o.bottom == kNoEdge)
        throw std::invalid_argument("a tile side reads as no side at all");
      // A turn that shows sides seen before is the same look, not another solution.
      const bool seen = std::any_of(result.begin() + static_cast<std::ptrdiff_t>(first), result.end(), [&](const Orientation& p) {
        return p.left == o.left && p.right == o.right && p.top == o.top && p.bottom == o.bottom;
      });
      if (!seen) result.push_back(o);
    }
  }
  return result;
}

Solver::Solver() : Solver(DrawSheet()) {}

Solver::Solver(const Picture& sheet) : orientations_(SampleOrientations(sheet)) {
  for (const Orientation& o : orientations_)
    for (EdgeColor c : {o.left, o.right, o.top, o.bottom})
      if (std::find(colours_.begin(), colours_.end(), c) == colours_.end()) colours_.push_back(c);
  if (static_cast<int>(colours_.size()) > kMaxColours) throw std::invalid_argument("the tiles show too many colours");
  std::sort(colours_.begin(), colours_.end());

  wildcard_ = static_cast<int>(colours_.size());
  const int base = wildcard_ + 1;
  weight_ = {1, base, base * base, base * base * base};
  const int keys = base * weight_[3];

  auto indexOf = [&](EdgeColor c) {
    return static_cast<std::uint8_t>(std::find(colours_.begin(), colours_.end(), c) - colours_.begin());
  };
  for (const Orientation& o : orientations_) {
    sideIndex_.push_back({indexOf(o.left), indexOf(o.right), indexOf(o.top), indexOf(o.bottom)});
    tileBit_.push_back(1u << (o.tile - 1));
  }

  // Each orientation fits the 16 keys that leave any of its sides open.
  auto keyOf = [&](std::size_t o, int open) {
    int key = 0;
    for (int side = 0; side < kSides; ++side)
      key += ((open >> side) & 1 ? wildcard_ : sideIndex_[o][side]) * weight_[side];
    return key;
  };
  listStart_.assign(static_cast<std::size_t>(keys) + 1, 0);
  for (std::size_t o = 0; o < orientations_.size(); ++o)
    for (int open = 0; open < 1 << kSides; ++open) ++listStart_[keyOf(o, open) + 1];
  for (int k = 0; k < keys; ++k) listStart_[k + 1] += listStart_[k];
  std::vector<std::uint32_t> fill(listStart_.begin(), listStart_.end() - 1);
  listOrientation_.resize(listStart_.back());
  listTileBit_.resize(listStart_.back());
  for (std::size_t o = 0; o < orientations_.size(); ++o)
    for (int open = 0; open < 1 << kSides; ++open) {
      const std::uint32_t at = fill[keyOf(o, open)]++;
      listOrientation_[at] = static_cast<std::uint8_t>(o);
      listTileBit_[at] = tileBit_[o];
    }
  keyTiles_.assign(static_cast<std::size_t>(keys), 0);
  for (int k = 0; k < keys; ++k)
    for (std::uint32_t i = listStart_[k]; i < listStart_[k + 1]; ++i) keyTiles_[k] |= listTileBit_[i];
}


namespace {

// Cells searched one after another. Each side of a cell is either known before the search
// starts (a bar, a placed tile, or open) and folded into the constant part of its key, or it
// faces a cell filled earlier in the same search and is read from there.
struct Link {
  int step;  // where the neighbour was filled
  int side;  // the neighbour's side that faces this cell
  int weight;
};
struct Step {
  int cell = 0;
  int fixedKey = 0;
  int linkCount = 0;
  std::array<Link, kSides> links{};
};
struct Stretch {
  int steps = 0;
  std::array<Step, kCells> step{};
};

// Where one side of a seam between the two stretches of a split search is filled.
struct SeamSide {
  int step;
  int side;
};

constexpr int kOpen = -1;       // the side faces an empty cell
constexpr int kNoColour = -2;   // the side faces a colour that no tile shows
// A plain search that settles the board within this many steps beats a split one, whose tables
// cost a fixed fraction of a millisecond; one that does not may need seconds.
constexpr long kPlainBudget = 1 << 13;
constexpr long long kMaxSeamKeys = 1 << 16;

// Fills table with three blocks of 256 rows of words 64-bit words: row (byte, value) marks the
// tail fillings that use a tile named by a bit of value in that byte of the tile mask.
void BuildClashTable(const std::uint32_t* tailMask, std::uint32_t length, std::size_t words,
                     Buffer<std::uint64_t>& table) {
  // Grown to the size needed and no further: doubling would keep up to twice that, for good.
  if (table.size() < 3 * 256 * words) {
    table.reserve(3 * 256 * words);
    table.resize(3 * 256 * words);
  }
  auto row = [&](int byte, std::uint32_t value) { return table.data() + (byte * 256 + value) * words; };
  // Only the empty rows and the single-tile rows are read before they are written.
  for (int byte = 0; byte < 3; ++byte) {
    std::fill_n(row(byte, 0), words, 0);
    for (int bit = 0; bit < 8; ++bit) std::fill_n(row(byte, 1u << bit), words, 0);
  }
  for (std::uint32_t e = 0; e < length; ++e)
    for (std::uint32_t m = tailMask[e]; m != 0; m &= m - 1) {
      const int tile = std::countr_zero(m);
      row(tile / 8, 1u << (tile % 8))[e / 64] |= std::uint64_t{1} << (e % 64);
    }
  for (int byte = 0; byte < 3; ++byte)
    for (std::uint32_t value = 3; value < 256; ++value) {
      if ((value & (value - 1)) == 0) continue;
      const std::uint64_t* low = row(byte, value & (0u - value));
      const std::uint64_t* rest = row(byte, value & (value - 1));
      std::uint64_t* out = row(byte, value);
      for (std::size_t w = 0; w < words; ++w) out[w] = low[w] | rest[w];
    }
}

// The tail fillings of one seam key, sorted into regions by which of a few often used tiles
// they hold. A prefix filling that holds one of those tiles shares it with every tail filling
// in a region that holds it too, so it skips those regions instead of finding each clash.
constexpr int kMaxSetAside = 3;
constexpr int kRegions = 1 << kMaxSetAside;
constexpr std::uint32_t kWordsPerRegion = 16;  // fewest words a region should have

struct Regions {
  int count = 0;                          // tiles set aside
  std::array<int, kMaxSetAside> tile{};   // their bit numbers in a tile mask
  std::array<std::uint32_t, kRegions> words{};  // region r: words [start[r], start[r] + words[r])
  std::array<std::uint32_t, kRegions> start{};
  std::array<std::uint32_t, kRegions> length{};  // its tail fillings
};

int RegionOf(const Regions& regions, std::uint32_t mask) {
  int r = 0;
  for (int i = 0; i < regions.count; ++i) r |= static_cast<int>((mask >> regions.tile[i]) & 1) << i;
  return r;
}

// Chooses the tiles to set aside, those most often in prefix and tail fillings together, and
// writes the tail masks region by region, each region from a word boundary (gaps hold mask 0).
// Returns the number of words.
std::size_t SortIntoRegions(const std::uint32_t* tail, std::uint32_t tailCount, const std::uint32_t* prefix,
                            std::uint32_t prefixCount, Regions& regions, Buffer<std::uint32_t>& sorted) {
  // How often each tile occurs, by way of how often each byte of the mask does.
  auto tileCounts = [](const std::uint32_t* masks, std::uint32_t count) {
    std::array<std::array<std::uint32_t, 256>, 3> bytes{};
    for (std::uint32_t i = 0; i < count; ++i) {
      ++bytes[0][masks[i] & 0xFF];
      ++bytes[1][(masks[i] >> 8) & 0xFF];
      ++bytes[2][masks[i] >> 16];
    }
    std::array<std::uint64_t, kTileCount> tiles{};
    for (int byte = 0; byte < 3; ++byte)
      for (std::uint32_t value = 1; value < 256; ++value)
        for (std::uint32_t m = value; m != 0; m &= m - 1) tiles[byte * 8 + std::countr_zero(m)] += bytes[byte][value];
    return tiles;
  };
  regions = {};
  // Each region costs every prefix filling a few steps besides its words, so a short list is
  // split into fewer regions, or none.
  int setAside = 0;
  while (setAside < kMaxSetAside && ((tailCount + 63) / 64 >> (setAside + 1)) >= kWordsPerRegion) ++setAside;
  const std::array<std::uint64_t, kTileCount> inTail = setAside > 0 ? tileCounts(tail, tailCount) : std::array<std::uint64_t, kTileCount>{};
  const std::array<std::uint64_t, kTileCount> inPrefix =
      setAside > 0 ? tileCounts(prefix, prefixCount) : std::array<std::uint64_t, kTileCount>{};
  std::array<bool, kTileCount> taken{};
  while (regions.count < setAside) {
    int best = -1;
    for (int t = 0; t < kTileCount; ++t)
      if (!taken[t] && inTail[t] * inPrefix[t] > 0 && (best < 0 || inTail[t] * inPrefix[t] > inTail[best] * inPrefix[best]))
        best = t;
    if (best < 0) break;
    taken[best] = true;
    regions.tile[regions.count++] = best;
  }
  for (std::uint32_t i = 0; i < tailCount; ++i) ++regions.length[RegionOf(regions, tail[i])];
  std::uint32_t words = 0;
  for (int r = 0; r < kRegions; ++r) {
    regions.start[r] = words;
    regions.words[r] = (regions.length[r] + 63) / 64;
    words += regions.words[r];
  }
  sorted.assign(static_cast<std::size_t>(words) * 64, 0);
  std::array<std::uint32_t, kRegions> fill{};
  for (int r = 0; r < kRegions; ++r) fill[r] = regions.start[r] * 64;
  for (std::uint32_t i = 0; i < tailCount; ++i) sorted[fill[RegionOf(regions, tail[i])]++] = tail[i];
  return words;
}

// The popcount instruction makes this loop several times faster; processors without it get
// the portable version.
#if defined(__GNUC__) && defined(__x86_64__)
#define TESSARO_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define TESSARO_POPCOUNT_CLONES
#endif

// Sums, over the prefix fillings, the tail fillings (described by table and regions) that share
// no tile with each; firstAt gets the place of the first prefix filling with a partner.
TESSARO_POPCOUNT_CLONES
std::uint64_t CountPartners(const std::uint32_t* prefixMask, std::uint32_t count, const std::uint64_t* table,
                            std::size_t words, const Regions& regions, std::uint32_t& firstAt) {
  std::uint64_t ways = 0;
  for (std::uint32_t p = 0; p < count; ++p) {
    const std::uint32_t u = prefixMask[p];
    const std::uint64_t* a = table + (u & 0xFF) * words;
    const std::uint64_t* b = table + (256 + ((u >> 8) & 0xFF)) * words;
    const std::uint64_t* c = table + (512 + (u >> 16)) * words;
    if (regions.count == 0) {  // one run of words, none to skip
      std::uint32_t clashes = 0;
      for (std::size_t w = 0; w < words; ++w) clashes += static_cast<std::uint32_t>(std::popcount(a[w] | b[w] | c[w]));
      const std::uint32_t partners = regions.length[0] - clashes;
      if (partners > 0 && ways == 0) firstAt = p;
      ways += partners;
      continue;
    }
    const int held = RegionOf(regions, u);
    std::uint32_t partners = 0;
    for (int r = 0; r < kRegions; ++r) {
      if (r & held) continue;
      std::uint32_t clashes = 0;
      const std::uint32_t end = regions.start[r] + regions.words[r];
      for (std::uint32_t w = regions.start[r]; w < end; ++w)
        clashes += static_cast<std::uint32_t>(std::popcount(a[w] | b[w] | c[w]));
      partners += regions.length[r] - clashes;
    }
    if (partners > 0 && ways == 0) firstAt = p;
    ways += partners;
  }
  return ways;
}

// Buffers kept between counts: allocating them afresh costs more than the count itself.
struct Scratch {
  Buffer<std::uint64_t> tailList, prefixList, table;
  Buffer<std::uint32_t> tailStart, tailMask, prefixStart, prefixMask, firstAt, seen, sorted;
};

}  // namespace

// One search over the empty cells of a board in a given order.
//
// Counting one completion at a time is far too slow for a nearly empty board (a frame has
// millions), so Count splits the order into a prefix and a tail. Every filling of the tail is
// listed with its tiles and the colours it shows across the seams to the prefix; each filling of
// the prefix then needs just the number of listed tail fillings with the same seam colours and no
// tile in common. Per seam colouring those tail fillings are bit positions, and a table per byte
// of the tile mask yields the ones that share a tile with the prefix in three lookups, so the
// number is the list length less one popcount.
class CompletionSearch {
 public:
  CompletionSearch(const Solver& solver, const BoardState& board, const CellOrder& order) : solver_(solver) {
    depthOf_.fill(-1);
    for (int cell : order) {
      assert(cell >= 0 && cell < kCells && depthOf_[cell] == -1 && "order must name each cell once");
      if (board.Board[cell] == 0) {
        depthOf_[cell] = empty_;
        cells_[empty_++] = cell;
      } else {
        depthOf_[cell] = kCells;  // placed: no search fills it
      }
    }
    for (std::int32_t tile : board.Board) {
      assert(tile >= 0 && tile <= kTileCount);
      if (tile != 0) used_ |= 1u << (tile - 1);
    }
    for (int d = 0; d < empty_ && !dead_; ++d) {
      const int cell = cells_[d];
      const auto [column, row] = BoardState::CellAt(cell);
      int known = 0;  // the key with every side that faces an empty cell left open
      for (int side = 0; side < kSides; ++side) {
        const int c = column + kStepColumn[side];
        const int r = row + kStepRow[side];
        int& fixed = fixed_[cell][side];
        fixed = Inside(c, r) && board.TileAt(c, r) == 0 ? kOpen : ColourIndex(FacingColour(board, column, row, side));
        if (fixed == kNoColour) dead_ = true;
        known += (fixed == kOpen ? solver_.wildcard_ : fixed) * solver_.weight_[side];
      }
      key_[cell] = known;
      // A cell that no free tile fits, whatever its empty neighbours get, settles a dead end at once.
      if (!dead_ && !AnyFree(known, used_)) dead_ = true;
    }
  }

  // Checked now and then by a count, which gives up once it reads true.
  void CancelWhen(const std::atomic<bool>* cancel) { cancel_ = cancel; }

  std::uint64_t Count(Layout& first) {
    if (dead_) return 0;
    if (empty_ == 0) return 1;
    const int split = ChooseSplit();
    if (split == 0) return CountPlain(first, LONG_MAX);
    const std::uint64_t ways = CountPlain(first, kPlainBudget);
    if (budget_ >= 0) return ways;
    first = {};
    return CountSplit(split, first);
  }

  enum class Found { Yes, No, GaveUp };

  // Fills the empty cells one at a time, lead first if it is one of them and then always the cell
  // that the fewest free tiles fit, each cell's candidates by tile and then turns, and stops at
  // the first completion, which it writes into found. Gives up after budget steps.
  Found Find(int lead, long budget, Layout& found) {
    if (dead_) return Found::No;
    std::uint32_t unfilled = 0;
    for (int d = 0; d < empty_; ++d) unfilled |= 1u << cells_[d];
    if (lead < 0 || lead >= kCells || (unfilled >> lead & 1) == 0) lead = -1;
    budget_ = budget;
    if (FindFrom(unfilled, used_, lead, found)) return Found::Yes;
    return budget_ < 0 ? Found::GaveUp : Found::No;
  }

  std::uint64_t Visit(const std::function<bool(const Layout&)>& visit) {
    if (dead_) return 0;
    Layout layout{};
    if (empty_ == 0) {
      visit(layout);
      return 1;
    }
    const Stretch all = MakeStretch(cells_.data(), empty_);
    std::uint64_t visited = 0;
    auto leaf = [&](std::uint32_t) {
      ++visited;
      Write(all, layout);
      return visit(layout);
    };
    Walk(all, 0, used_, leaf);
    return visited;
  }

 private:
  int ColourIndex(EdgeColor colour) const {
    if (colour == kNoEdge) return solver_.wildcard_;
    const auto& colours = solver_.colours_;
    const auto it = std::lower_bound(colours.begin(), colours.end(), colour);
    return it != colours.end() && *it == colour ? static_cast<int>(it - colours.begin()) : kNoColour;
  }

  bool AnyFree(int key, std::uint32_t used) const {
    for (std::uint32_t i = solver_.listStart_[key]; i < solver_.listStart_[key + 1]; ++i)
      if ((solver_.listTileBit_[i] & used) == 0) return true;
    return false;
  }

  static constexpr int Neighbour(int cell, int side) {
    const Cell at = BoardState::CellAt(cell);
    return BoardState::CellIndex(at.column + kStepColumn[side], at.row + kStepRow[side]);
  }

  // A search that fills the given cells in the given order; a side facing an empty cell that is
  // not among those before it stays open.
  Stretch MakeStretch(const int* cells, int count) const {
    std::array<int, kCells> stepOf;
    stepOf.fill(kCells);
    for (int i = 0; i < count; ++i) stepOf[cells[i]] = i;
    Stretch stretch;
    stretch.steps = count;
    for (int i = 0; i < count; ++i) {
      Step& step = stretch.step[i];
      step.cell = cells[i];
      for (int side = 0; side < kSides; ++side) {
        const int weight = solver_.weight_[side];
        const int fixed = fixed_[step.cell][side];
        const int neighbour = fixed == kOpen ? stepOf[Neighbour(step.cell, side)] : kCells;
        if (neighbour < i)
          step.links[step.linkCount++] = {neighbour, kOpposite[side], weight};
        else
          step.fixedKey += (fixed == kOpen ? solver_.wildcard_ : fixed) * weight;
      }
    }
    return stretch;
  }

  int KeyAt(const Stretch& stretch, int step) const {
    const Step& s = stretch.step[step];
    int key = s.fixedKey;
    for (int l = 0; l < s.linkCount; ++l) key += solver_.sideIndex_[chosen_[s.links[l].step]][s.links[l].side] * s.links[l].weight;
    return key;
  }

  Placement PlacementOf(std::uint8_t orientation) const {
    const Orientation& o = solver_.orientations_[orientation];
    return {o.tile, o.turns};
  }

  // Writes the tiles the stretch has chosen into layout.
  void Write(const Stretch& stretch, Layout& layout) const {
    for (int i = 0; i < stretch.steps; ++i) layout[stretch.step[i].cell] = PlacementOf(chosen_[i]);
  }

  // Fills the stretch from the given step on in every way, each cell's candidates by tile and
  // then turns, and hands each filling's tile mask to leaf until leaf returns false. Returns
  // false if it was stopped.
  template <class Leaf>
  bool Walk(const Stretch& stretch, int step, std::uint32_t used, Leaf& leaf) {
    const int key = KeyAt(stretch, step);
    const std::uint32_t end = solver_.listStart_[key + 1];
    for (std::uint32_t i = solver_.listStart_[key]; i < end; ++i) {
      const std::uint32_t bit = solver_.listTileBit_[i];
      if (bit & used) continue;
      chosen_[step] = solver_.listOrientation_[i];
      if (step + 1 == stretch.steps ? !leaf(used | bit) : !Walk(stretch, step + 1, used | bit, leaf)) return false;
    }
    return true;
  }

  // Find from the given unfilled cells on; cell is the one to fill next, or -1 to choose it.
  bool FindFrom(std::uint32_t unfilled, std::uint32_t used, int cell, Layout& found) {
    if (unfilled == 0) return true;
    if (--budget_ < 0) return false;
    if (cell < 0) {
      int fewest = INT_MAX;
      for (std::uint32_t m = unfilled; m != 0; m &= m - 1) {
        const int c = std::countr_zero(m);
        const int fitting = std::popcount(solver_.keyTiles_[key_[c]] & ~used);
        if (fitting < fewest) {
          fewest = fitting;
          cell = c;
        }
      }
      if (fewest == 0) return false;
    }
    unfilled &= ~(1u << cell);
    const int key = key_[cell];
    const std::uint32_t end = solver_.listStart_[key + 1];
    for (std::uint32_t i = solver_.listStart_[key]; i < end; ++i) {
      const std::uint32_t bit = solver_.listTileBit_[i];
      if (bit & used) continue;
      const std::uint8_t orientation = solver_.listOrientation_[i];
      Show(cell, orientation, unfilled, 1);
      const bool done = FindFrom(unfilled, used | bit, -1, found);
      Show(cell, orientation, unfilled, -1);
      if (done) {
        found[cell] = PlacementOf(orientation);
        return true;
      }
      if (budget_ < 0) return false;
    }
    return false;
  }

  // Shows the sides of the orientation in cell to the neighbours still unfilled (sign 1), so that
  // their keys ask for them, or takes them back (sign -1).
  void Show(int cell, std::uint8_t orientation, std::uint32_t unfilled, int sign) {
    for (int side = 0; side < kSides; ++side) {
      if (fixed_[cell][side] != kOpen) continue;
      const int neighbour = Neighbour(cell, side);
      if ((unfilled >> neighbour & 1) == 0) continue;
      const int shown = solver_.sideIndex_[orientation][side] - solver_.wildcard_;
      key_[neighbour] += sign * shown * solver_.weight_[kOpposite[side]];
    }
  }

  // Counts one completion at a time, but gives up after budget steps and leaves budget_ below 0.
  std::uint64_t CountPlain(Layout& first, long budget) {
    const Stretch all = MakeStretch(cells_.data(), empty_);
    bool haveFirst = false;
    budget_ = budget;
    return CountPlain(all, 0, used_, first, haveFirst);
  }

  // Walk, but the last cell's candidates are only counted.
  std::uint64_t CountPlain(const Stretch& stretch, int step, std::uint32_t used, Layout& first, bool& haveFirst) {
    if (--budget_ < 0) return 0;
    const int key = KeyAt(stretch, step);
    const std::uint32_t begin = solver_.listStart_[key];
    const std::uint32_t end = solver_.listStart_[key + 1];
    std::uint64_t ways = 0;
    if (step + 1 == stretch.steps) {
      for (std::uint32_t i = begin; i < end; ++i) {
        if (solver_.listTileBit_[i] & used) continue;
        if (!haveFirst) {
          haveFirst = true;
          chosen_[step] = solver_.listOrientation_[i];
          Write(stretch, first);
        }
        ++ways;
      }
      return ways;
    }
    for (std::uint32_t i = begin; i < end; ++i) {
      const std::uint32_t bit = solver_.listTileBit_[i];
      if (bit & used) continue;
      chosen_[step] = solver_.listOrientation_[i];
      ways += CountPlain(stretch, step + 1, used | bit, first, haveFirst);
      if (budget_ < 0) break;
    }
    return ways;
  }

  // The seams between the first split cells of the order and the rest, as sides in the prefix
  // (the cells in order) and in the tail (the cells as tailCells orders them).
  void Seams(int split, const std::vector<int>& tailCells, std::vector<SeamSide>& prefixSides,
             std::vector<SeamSide>& tailSides) const {
    for (int i = 0; i < static_cast<int>(tailCells.size()); ++i)
      for (int side = 0; side < kSides; ++side) {
        if (fixed_[tailCells[i]][side] != kOpen) continue;
        const int neighbour = depthOf_[Neighbour(tailCells[i], side)];
        if (neighbour >= split) continue;
        prefixSides.push_back({neighbour, kOpposite[side]});
        tailSides.push_back({i, side});
      }
  }

  long long SeamKeys(int split) const {
    long long keys = 1;
    for (int d = split; d < empty_; ++d)
      for (int side = 0; side < kSides; ++side)
        if (fixed_[cells_[d]][side] == kOpen && depthOf_[Neighbour(cells_[d], side)] < split && keys <= kMaxSeamKeys)
          keys *= solver_.wildcard_;
    return keys;
  }

  // Where to split the order, or 0 for a plain search: as near the middle as the number of seam
  // colourings allows.
  int ChooseSplit() const {
    if (empty_ < 2) return 0;
    const int middle = (empty_ + 1) / 2;
    for (int offset = 0; offset < empty_; ++offset)
      for (int split : {middle - offset, middle + offset})
        if (split > 0 && split < empty_ && SeamKeys(split) <= kMaxSeamKeys) return split;
    return 0;
  }

  // The tail's own order does not matter to the count, so it starts where the most sides are
  // fixed (the prefix's side of a seam is not) and grows from there; ties keep the given order.
  std::vector<int> TailOrder(int split) const {
    std::vector<int> rest(cells_.begin() + split, cells_.begin() + empty_), order;
    std::array<int, kCells> known{};
    for (int cell : rest)
      for (int side = 0; side < kSides; ++side) known[cell] += fixed_[cell][side] != kOpen;
    while (!rest.empty()) {
      auto best = std::max_element(rest.begin(), rest.end(), [&](int a, int b) { return known[a] < known[b]; });
      const int cell = *best;
      rest.erase(best);
      order.push_back(cell);
      for (int side = 0; side < kSides; ++side)
        if (fixed_[cell][side] == kOpen) ++known[Neighbour(cell, side)];
    }
    return order;
  }

  // Lists every filling of the stretch as its seam key (the colours it shows on the given sides,
  // side i weighted by colours^i) above its tile mask, in search order.
  void List(const Stretch& stretch, const std::vector<SeamSide>& sides, Buffer<std::uint64_t>& list) {
    list.clear();
    // What each step's orientation adds to the seam key, so that a filling's key grows along
    // the walk instead of being read off every side at each of its hundreds of thousands of leaves.
    const std::size_t orientations = solver_.orientations_.size();
    std::vector<std::uint32_t> share(static_cast<std::size_t>(stretch.steps) * orientations, 0);
    std::uint32_t weight = 1;
    for (const SeamSide& s : sides) {
      for (std::size_t o = 0; o < orientations; ++o)
        share[static_cast<std::size_t>(s.step) * orientations + o] += solver_.sideIndex_[o][s.side] * weight;
      weight *= static_cast<std::uint32_t>(solver_.wildcard_);
    }
    ListFrom(stretch, share.data(), orientations, 0, used_, 0, list);
  }

  // Walk for List, carrying the seam key; false once cancelled.
  bool ListFrom(const Stretch& stretch, const std::uint32_t* share, std::size_t orientations, int step,
                std::uint32_t used, std::uint32_t key, Buffer<std::uint64_t>& list) {
    const int stepKey = KeyAt(stretch, step);
    const std::uint32_t end = solver_.listStart_[stepKey + 1];
    const std::uint32_t* stepShare = share + static_cast<std::size_t>(step) * orientations;
    const std::uint32_t placed = ~used_;
    if (step + 1 == stretch.steps) {
      for (std::uint32_t i = solver_.listStart_[stepKey]; i < end; ++i) {
        const std::uint32_t bit = solver_.listTileBit_[i];
        if (bit & used) continue;
        const std::uint64_t seamKey = key + stepShare[solver_.listOrientation_[i]];
        list.push_back(seamKey << 32 | ((used | bit) & placed));
        if ((list.size() & 0xFFF) == 0 && Cancelled()) return false;
      }
      return true;
    }
    for (std::uint32_t i = solver_.listStart_[stepKey]; i < end; ++i) {
      const std::uint32_t bit = solver_.listTileBit_[i];
      if (bit & used) continue;
      const std::uint8_t orientation = solver_.listOrientation_[i];
      chosen_[step] = orientation;
      if (!ListFrom(stretch, share, orientations, step + 1, used | bit, key + stepShare[orientation], list)) return false;
    }
    return true;
  }

  // Sorts the masks by key, keeping the search order within a key; start gets keys + 1 entries.
  static void Bucket(const Buffer<std::uint64_t>& list, std::uint32_t keys, Buffer<std::uint32_t>& start,
                     Buffer<std::uint32_t>& mask) {
    start.assign(keys + 1, 0);
    for (std::uint64_t entry : list) ++start[(entry >> 32) + 1];
    for (std::uint32_t k = 0; k < keys; ++k) start[k + 1] += start[k];
    mask.resize(list.size());
    for (std::uint64_t entry : list) mask[start[entry >> 32]++] = static_cast<std::uint32_t>(entry);
    for (std::uint32_t k = keys; k > 0; --k) start[k] = start[k - 1];
    start[0] = 0;
  }

  std::uint64_t CountSplit(int split, Layout& first) {
    static thread_local Scratch scratch;
    Scratch& s = scratch;
    const std::vector<int> tailCells = TailOrder(split);
    std::vector<SeamSide> prefixSides, tailSides;
    Seams(split, tailCells, prefixSides, tailSides);
    const auto keys = static_cast<std::uint32_t>(SeamKeys(split));
    const Stretch prefix = MakeStretch(cells_.data(), split);

    List(MakeStretch(tailCells.data(), static_cast<int>(tailCells.size())), tailSides, s.tailList);
    if (s.tailList.empty() || Cancelled()) return 0;
    List(prefix, prefixSides, s.prefixList);
    if (Cancelled()) return 0;
    Bucket(s.tailList, keys, s.tailStart, s.tailMask);
    Bucket(s.prefixList, keys, s.prefixStart, s.prefixMask);

    std::uint64_t ways = 0;
    s.firstAt.assign(keys, UINT32_MAX);
    for (std::uint32_t k = 0; k < keys; ++k) {
      if (Cancelled()) return 0;
      const std::uint32_t tb = s.tailStart[k], te = s.tailStart[k + 1];
      const std::uint32_t pb = s.prefixStart[k], pe = s.prefixStart[k + 1];
      if (tb == te || pb == pe) continue;
      Regions regions;
      const std::size_t words =
          SortIntoRegions(s.tailMask.data() + tb, te - tb, s.prefixMask.data() + pb, pe - pb, regions, s.sorted);
      BuildClashTable(s.sorted.data(), static_cast<std::uint32_t>(words * 64), words, s.table);
      ways += CountPartners(s.prefixMask.data() + pb, pe - pb, s.table.data(), words, regions, s.firstAt[k]);
    }
    if (ways == 0) return 0;

    // Within a key the prefix fillings kept their search order, so the first completion starts
    // with the earliest prefix filling that is its key's first with a partner.
    s.seen.assign(keys, 0);
    std::uint32_t firstPrefix = 0;
    while (s.seen[s.prefixList[firstPrefix] >> 32]++ != s.firstAt[s.prefixList[firstPrefix] >> 32]) ++firstPrefix;
    // Walk the prefix to that filling, then the rest of the order from it to its first completion.
    const Stretch all = MakeStretch(cells_.data(), empty_);
    std::uint32_t passed = 0;
    auto tailLeaf = [&](std::uint32_t) {
      Write(all, first);
      return false;
    };
    auto prefixLeaf = [&](std::uint32_t used) {
      if (passed++ < firstPrefix) return true;
      Walk(all, split, used, tailLeaf);
      return false;
    };
    Walk(prefix, 0, used_, prefixLeaf);
    return ways;
  }

  bool Cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }

  const Solver& solver_;
  const std::atomic<bool>* cancel_ = nullptr;  // gives the count up once true; none for a count to its end
  int empty_ = 0;
  std::array<int, kCells> cells_{};    // the empty cells in search order
  std::array<int, kCells> depthOf_{};  // each empty cell's place in cells_; kCells for a placed one
  std::array<std::array<int, kSides>, kCells> fixed_{};  // colour index each side of an empty cell faces, or kOpen
  std::array<int, kCells> key_{};  // per empty cell: its key, counting the cells Find has filled
  std::uint32_t used_ = 0;                               // tiles on the board
  bool dead_ = false;
  long budget_ = 0;                            // steps left to a plain count
  std::array<std::uint8_t, kCells> chosen_{};  // orientation at each step of the current stretch
};

namespace {
Completion CountCompletions(const Solver& solver, const BoardState& board, const CellOrder& order,
                            const std::atomic<bool>* cancel) {
  Completion result;
  // Placed tiles cannot move, so a mismatch among them or against a bar never goes away.
  if (board.CountErrors() > 0) return result;
  CompletionSearch search(solver, board, order);
  search.CancelWhen(cancel);
  result.ways = search.Count(result.first);
  return result;
}
}  // namespace

Completion Solver::Complete(const BoardState& board) const { return Complete(board, kReadingOrder); }

Completion Solver::Complete(const BoardState& board, const CellOrder& order) const {
  return CountCompletions(*this, board, order, nullptr);
}

Completion Solver::Complete(const BoardState& board, const std::atomic<bool>& cancel) const {
  return CountCompletions(*this, board, kReadingOrder, &cancel);
}

std::optional<Layout> Solver::FindCompletion(const BoardState& board, int lead, long steps) const {
  if (board.CountErrors() > 0) return std::nullopt;
  // The count's first completion in an order that starts with lead gives lead the same placement.
  CellOrder order = kReadingOrder;
  if (lead >= 0 && lead < kCells) {
    const auto at = std::find(order.begin(), order.end(), lead);
    std::rotate(order.begin(), at, at + 1);
  }
  CompletionSearch search(*this, board, order);
  Layout found{};
  switch (search.Find(lead, steps, found)) {
    case CompletionSearch::Found::Yes: return found;
    case CompletionSearch::Found::No: return std::nullopt;
    case CompletionSearch::Found::GaveUp: break;
  }
  // A search that has run this long may run far longer, its time having a long tail; the count's has none.
  const Completion counted = Complete(board, order);
  if (!counted.Completable()) return std::nullopt;
  return counted.first;
}

std::uint64_t Solver::Enumerate(const BoardState& board, const std::function<bool(const Layout&)>& visit) const {
  return Enumerate(board, kReadingOrder, visit);
}

std::uint64_t Solver::Enumerate(const BoardState& board, const CellOrder& order,
                                const std::function<bool(const Layout&)>& visit) const {
  if (board.CountErrors() > 0) return 0;
  CompletionSearch search(*this, board, order);
  return search.Visit(visit);
}

}  // namespace tessaro
