// Rätsel: the codes, the generator behind them, and what every Rätsel must be, checked by a
// referee of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "hint.h"
#include "prng.h"
#include "raetsel.h"
#include "raetsel_referee.h"
#include "solver.h"

namespace tessaro {
namespace {

const Solver& TheSolver() {
  static const Solver solver;
  return solver;
}

// The placement as tessaro-solve --check reads it: rows top to bottom, "-" for a free cell.
std::string Spelled(const Layout& layout) {
  std::string text;
  for (int i = 0; i < kColumns * kRows; ++i) {
    const Placement p = layout[static_cast<std::size_t>(kReadingOrder[static_cast<std::size_t>(i)])];
    if (i > 0) text += ' ';
    text += p.tile == 0 ? "-" : std::to_string(p.tile) + "/" + std::to_string(p.turns);
  }
  return text;
}

// --- the generator of random numbers ---

TEST(SplitMix64, GivesTheReferenceSequence) {
  // The published first outputs for seed 0; a change here would change every Rätsel.
  SplitMix64 random(0);
  EXPECT_EQ(random.Next(), 0xE220A8397B1DCDAFu);
  EXPECT_EQ(random.Next(), 0x6E789E6AA1B965F4u);
  EXPECT_EQ(random.Next(), 0x06C45D188009454Fu);
}

TEST(SplitMix64, BelowStaysInRangeAndRedrawsTheUnevenTail) {
  SplitMix64 random(7);
  std::array<int, 5> seen{};
  for (int i = 0; i < 5000; ++i) {
    const std::uint64_t n = random.Below(5);
    ASSERT_LT(n, 5u);
    ++seen[n];
  }
  for (int count : seen) EXPECT_NEAR(count, 1000, 150);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(random.Below(1), 0u);
  // With a bound just above 2^63 nearly half of all draws lie in the tail and must be drawn again;
  // a plain remainder would give results below 2^63 - 1 three times as often as the others.
  const std::uint64_t bound = (std::uint64_t{1} << 63) + 1;
  int low = 0;
  for (int i = 0; i < 2000; ++i) low += random.Below(bound) < bound / 2;
  EXPECT_NEAR(low, 1000, 150);
}

TEST(SplitMix64, ShuffleGivesAPermutationThatDependsOnTheSeed) {
  std::array<int, 16> a{}, b{};
  for (int i = 0; i < 16; ++i) a[i] = b[i] = i;
  SplitMix64 one(1), two(2);
  one.Shuffle(std::span(a));
  two.Shuffle(std::span(b));
  EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), b.begin()));
  EXPECT_NE(a, b);
  std::array<int, 16> again{};
  for (int i = 0; i < 16; ++i) again[i] = i;
  SplitMix64 oneAgain(1);
  oneAgain.Shuffle(std::span(again));
  EXPECT_EQ(a, again);
}

// --- codes ---

TEST(RaetselCode, ReadsEveryFrameAndLevelAndWritesItBack) {
  struct Case {
    const char* text;
    RaetselCode code;
    const char* written;
  };
  const Case cases[] = {
      {"rot-schwer-4711", {RaetselFrame::Rot, RaetselLevel::Schwer, 4711}, "rot-schwer-4711"},
      {"gelb-leicht-1", {RaetselFrame::Gelb, RaetselLevel::Leicht, 1}, "gelb-leicht-1"},
      {"mehrfarbig-mittel-999999", {RaetselFrame::Mehrfarbig, RaetselLevel::Mittel, 999999}, "mehrfarbig-mittel-999999"},
      // Typed or pasted: capitals and blanks around it are taken.
      {"  Rot-SCHWER-10\n", {RaetselFrame::Rot, RaetselLevel::Schwer, 10}, "rot-schwer-10"},
      {"\tMehrfarbig-Leicht-205 ", {RaetselFrame::Mehrfarbig, RaetselLevel::Leicht, 205}, "mehrfarbig-leicht-205"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CodeReading read = ReadRaetselCode(c.text);
    ASSERT_TRUE(read.code);
    EXPECT_EQ(read.error, CodeError::None);
    EXPECT_EQ(*read.code, c.code);
    EXPECT_EQ(FormatRaetselCode(*read.code), c.written);
  }
}

TEST(RaetselCode, RejectsBadCodesSayingWhy) {
  struct Case {
    const char* text;
    CodeError error;
  };
  const Case cases[] = {
      {"", CodeError::Shape},
      {"   ", CodeError::Shape},
      {"rot", CodeError::Shape},
      {"rot-schwer", CodeError::Shape},
      {"rot-schwer-1-2", CodeError::Shape},
      {"rot schwer 4711", CodeError::Shape},
      {"rot_schwer_4711", CodeError::Shape},
      {"blau-schwer-1", CodeError::Frame},
      {"-schwer-1", CodeError::Frame},
      {"r0t-schwer-1", CodeError::Frame},
      {"röt-schwer-1", CodeError::Frame},
      {" rot -schwer-1", CodeError::Frame},
      {"rot-hart-1", CodeError::Level},
      {"rot--1", CodeError::Level},
      {"rot-schwer -1", CodeError::Level},
      {"rot-schwer-", CodeError::Number},
      {"rot-schwer-0", CodeError::Number},
      {"rot-schwer-04711", CodeError::Number},
      {"rot-schwer-1000000", CodeError::Number},
      {"rot-schwer-9999999", CodeError::Number},
      {"rot-schwer-+1", CodeError::Number},
      {"rot-schwer- 1", CodeError::Number},
      {"rot-schwer-12a", CodeError::Number},
      {"rot-schwer-1.5", CodeError::Number},
      {"rot-schwer-4711x", CodeError::Number},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    const CodeReading read = ReadRaetselCode(c.text);
    EXPECT_FALSE(read.code);
    EXPECT_EQ(read.error, c.error);
    EXPECT_FALSE(CodeErrorText(read.error).empty());
  }
  EXPECT_TRUE(CodeErrorText(CodeError::None).empty());
}

// Pasted codes bring blanks of every kind along: those around the code go, those inside it are
// refused as any other character there is. Each blank is tried before, after, on both sides and
// inside every part.
TEST(RaetselCode, TrimsUnicodeBlanksAroundACodeButRefusesThemInside) {
  struct Blank {
    const char* name;
    const char* utf8;
  };
  const Blank blanks[] = {
      {"space", " "},
      {"tab", "\t"},
      {"line feed", "\n"},
      {"carriage return and line feed", "\r\n"},
      {"vertical tab", "\v"},
      {"form feed", "\f"},
      {"U+0085 next line", "\xC2\x85"},
      {"U+00A0 no-break space", "\xC2\xA0"},
      {"U+1680 ogham space mark", "\xE1\x9A\x80"},
      {"U+2000 en quad", "\xE2\x80\x80"},
      {"U+2001 em quad", "\xE2\x80\x81"},
      {"U+2002 en space", "\xE2\x80\x82"},
      {"U+2003 em space", "\xE2\x80\x83"},
      {"U+2004 three-per-em space", "\xE2\x80\x84"},
      {"U+2005 four-per-em space", "\xE2\x80\x85"},
      {"U+2006 six-per-em space", "\xE2\x80\x86"},
      {"U+2007 figure space", "\xE2\x80\x87"},
      {"U+2008 punctuation space", "\xE2\x80\x88"},
      {"U+2009 thin space", "\xE2\x80\x89"},
      {"U+200A hair space", "\xE2\x80\x8A"},
      {"U+200B zero width space", "\xE2\x80\x8B"},
      {"U+2028 line separator", "\xE2\x80\xA8"},
      {"U+2029 paragraph separator", "\xE2\x80\xA9"},
      {"U+202F narrow no-break space", "\xE2\x80\xAF"},
      {"U+205F medium mathematical space", "\xE2\x81\x9F"},
      {"U+2060 word joiner", "\xE2\x81\xA0"},
      {"U+3000 ideographic space", "\xE3\x80\x80"},
      {"U+FEFF byte order mark, as a pasted text begins", "\xEF\xBB\xBF"},
  };
  const RaetselCode want{RaetselFrame::Mehrfarbig, RaetselLevel::Mittel, 4711};
  for (const Blank& b : blanks) {
    SCOPED_TRACE(b.name);
    const std::string blank = b.utf8;
    for (const std::string& text : {blank + "mehrfarbig-mittel-4711", "mehrfarbig-mittel-4711" + blank,
                                    blank + blank + "Mehrfarbig-Mittel-4711" + blank + " " + blank}) {
      const CodeReading read = ReadRaetselCode(text);
      ASSERT_TRUE(read.code) << "'" << text << "'";
      EXPECT_EQ(*read.code, want);
    }
    const struct {
      std::string text;
      CodeError error;
    } inside[] = {
        {"mehr" + blank + "farbig-mittel-4711", CodeError::Frame},
        {"mehrfarbig" + blank + "-mittel-4711", CodeError::Frame},
        {"mehrfarbig-" + blank + "mittel-4711", CodeError::Level},
        {"mehrfarbig-mittel" + blank + "-4711", CodeError::Level},
        {"mehrfarbig-mittel-" + blank + "4711", CodeError::Number},
        {"mehrfarbig-mittel-47" + blank + "11", CodeError::Number},
        {"mehrfarbig" + blank + "mittel" + blank + "4711", CodeError::Shape},
    };
    for (const auto& c : inside) {
      const CodeReading read = ReadRaetselCode(c.text);
      EXPECT_FALSE(read.code) << "'" << c.text << "'";
      EXPECT_EQ(read.error, c.error) << "'" << c.text << "'";
    }
  }
  // Not blanks: visible characters and the joiners of scripts stay and are refused; so does a
  // broken UTF-8 sequence, even one that a blank's bytes begin or end.
  const struct {
    const char* name;
    std::string text;
    CodeError error;
  } others[] = {
      {"U+00AD soft hyphen", "\xC2\xAD" "rot-schwer-1", CodeError::Frame},
      {"U+200D zero width joiner", "rot-schwer-1\xE2\x80\x8D", CodeError::Number},
      {"U+2212 minus sign", "rot\xE2\x88\x92schwer-1", CodeError::Shape},
      {"U+00B7 middle dot", "\xC2\xB7rot-schwer-1", CodeError::Frame},
      {"a no-break space without its lead byte", "\xA0rot-schwer-1", CodeError::Frame},
      {"a no-break space without its last byte", "\xC2rot-schwer-1", CodeError::Frame},
      {"a thin space cut short at the end", "rot-schwer-1\xE2\x80", CodeError::Number},
      {"a space written overlong in two bytes", "rot-schwer-1\xC0\xA0", CodeError::Number},
      {"a surrogate", "\xED\xA0\x80rot-schwer-1", CodeError::Frame},
  };
  for (const auto& c : others) {
    SCOPED_TRACE(c.name);
    const CodeReading read = ReadRaetselCode(c.text);
    EXPECT_FALSE(read.code);
    EXPECT_EQ(read.error, c.error);
  }
  // Blanks alone are no code.
  EXPECT_EQ(ReadRaetselCode("\xC2\xA0\xE3\x80\x80\xEF\xBB\xBF").error, CodeError::Shape);
}

// --- the Rätsel ---

struct LevelSets {
  Raetsel leicht, mittel, schwer;
};

LevelSets AllLevels(RaetselFrame frame, int number) {
  const Solver& s = TheSolver();
  return {MakeRaetsel(s, {frame, RaetselLevel::Leicht, number}), MakeRaetsel(s, {frame, RaetselLevel::Mittel, number}),
          MakeRaetsel(s, {frame, RaetselLevel::Schwer, number})};
}

// The cells where the layout holds a tile, and what it holds there.
std::vector<int> FixedCells(const Layout& layout) {
  std::vector<int> cells;
  for (int cell = 0; cell < kColumns * kRows; ++cell)
    if (layout[static_cast<std::size_t>(cell)].tile != 0) cells.push_back(cell);
  return cells;
}

// Everything a Rätsel of each level must be, by the referee.
void CheckLevels(const LevelSets& sets) {
  const Frame frame = FrameColours(sets.schwer.code.frame);
  for (const Raetsel* r : {&sets.leicht, &sets.mittel, &sets.schwer}) {
    SCOPED_TRACE(FormatRaetselCode(r->code) + ": " + Spelled(r->fixed));
    const referee::Count count = referee::CountCompletions(frame, r->fixed, 2);
    ASSERT_EQ(count.ways, 1);
    EXPECT_EQ(Spelled(count.first), Spelled(r->solution));
    for (int cell : FixedCells(r->fixed)) EXPECT_EQ(r->fixed[cell], r->solution[cell]);
    EXPECT_EQ(r->solution, sets.schwer.solution);
  }
  // Schwer is minimal: without any one of its tiles a second completion appears.
  for (int cell : FixedCells(sets.schwer.fixed)) {
    Layout fewer = sets.schwer.fixed;
    fewer[static_cast<std::size_t>(cell)] = {};
    SCOPED_TRACE("without cell " + std::to_string(cell));
    EXPECT_GE(referee::CountCompletions(frame, fewer, 2).ways, 2);
  }
  // Mittel and leicht hold the tiles of schwer, and of each other, and 2 and 4 more.
  const auto holds = [](const Layout& more, const Layout& less) {
    for (int cell : FixedCells(less))
      if (more[static_cast<std::size_t>(cell)] != less[static_cast<std::size_t>(cell)]) return false;
    return true;
  };
  EXPECT_TRUE(holds(sets.mittel.fixed, sets.schwer.fixed));
  EXPECT_TRUE(holds(sets.leicht.fixed, sets.mittel.fixed));
  EXPECT_EQ(sets.mittel.FixedCount(), sets.schwer.FixedCount() + 2);
  EXPECT_EQ(sets.leicht.FixedCount(), sets.schwer.FixedCount() + 4);
}

TEST(Raetsel, EveryFrameAndLevelHasExactlyOneCompletionByTheReferee) {
  for (RaetselFrame frame : {RaetselFrame::Rot, RaetselFrame::Gelb, RaetselFrame::Mehrfarbig})
    for (int number : {1, 2, 4711, 999999}) {
      SCOPED_TRACE(std::string(FrameWord(frame)) + " " + std::to_string(number));
      CheckLevels(AllLevels(frame, number));
    }
}

TEST(Raetsel, TheRefereeCountsAsTheSolverDoes) {
  // The referee must count a solved square as one way, a frame's solutions as many, and a board
  // with a few completions as the solver does, or its "exactly one" would prove nothing.
  const Raetsel r = MakeRaetsel(TheSolver(), {RaetselFrame::Rot, RaetselLevel::Schwer, 4711});
  EXPECT_EQ(referee::CountCompletions(kRedFrame, r.solution, 5).ways, 1);
  EXPECT_EQ(referee::CountCompletions(kMixedFrame, Layout{}, 5).ways, 5);
  for (int cell : FixedCells(r.fixed)) {
    Layout fewer = r.fixed;
    fewer[static_cast<std::size_t>(cell)] = {};
    const std::uint64_t ways = TheSolver().Complete(BoardWith(TheSolver(), kRedFrame, fewer)).ways;
    SCOPED_TRACE("without cell " + std::to_string(cell) + ": " + std::to_string(ways) + " ways");
    ASSERT_LT(ways, 5000u);
    EXPECT_EQ(referee::CountCompletions(kRedFrame, fewer, 5000).ways, static_cast<int>(ways));
  }
}

TEST(Raetsel, TheSameCodeGivesTheSameRaetselWithAFreshSolver) {
  const RaetselCode code{RaetselFrame::Mehrfarbig, RaetselLevel::Mittel, 31337};
  const Raetsel a = MakeRaetsel(TheSolver(), code);
  const Raetsel b = MakeRaetsel(Solver(), code);
  EXPECT_EQ(a.fixed, b.fixed);
  EXPECT_EQ(a.solution, b.solution);
  EXPECT_EQ(a.code, code);
}

// A player may type a code with English words; it names the Rätsel of the German spelling, which
// is how it is written. Files and the command line read the German words only.
TEST(RaetselCode, EnglishWordsNameTheRaetselOfTheGermanSpelling) {
  struct Case {
    const char* english;
    const char* german;
  };
  const Case cases[] = {
      {"red-hard-4711", "rot-schwer-4711"},
      {"yellow-easy-1", "gelb-leicht-1"},
      {"mixed-medium-999999", "mehrfarbig-mittel-999999"},
      {" Red-HARD-10\xC2\xA0", "rot-schwer-10"},
      {"rot-hard-4711", "rot-schwer-4711"},  // each part on its own
      {"mixed-leicht-205", "mehrfarbig-leicht-205"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    const CodeReading english = ReadRaetselCode(c.english, CodeWords::GermanOrEnglish);
    const CodeReading german = ReadRaetselCode(c.german);
    ASSERT_TRUE(english.code);
    ASSERT_TRUE(german.code);
    EXPECT_EQ(*english.code, *german.code);
    EXPECT_EQ(FormatRaetselCode(*english.code), c.german);
    // The German spelling reads the same with English words allowed.
    EXPECT_EQ(ReadRaetselCode(c.german, CodeWords::GermanOrEnglish).code, german.code);
  }
  // German words only: an English word is no frame, no level.
  EXPECT_EQ(ReadRaetselCode("red-schwer-1").error, CodeError::Frame);
  EXPECT_EQ(ReadRaetselCode("rot-hard-1").error, CodeError::Level);
  EXPECT_EQ(ReadRaetselCode("rouge-hard-1", CodeWords::GermanOrEnglish).error, CodeError::Frame);
  EXPECT_EQ(ReadRaetselCode("red-difficult-1", CodeWords::GermanOrEnglish).error, CodeError::Level);
  EXPECT_EQ(ReadRaetselCode("red-hard-0", CodeWords::GermanOrEnglish).error, CodeError::Number);
  EXPECT_EQ(ReadRaetselCode("red--hard-1", CodeWords::GermanOrEnglish).error, CodeError::Shape);
  for (int f = 0; f < 3; ++f)
    for (int l = 0; l < 3; ++l) {
      const RaetselCode code{RaetselFrame(f), RaetselLevel(l), 4711};
      const std::string english = std::string(EnglishFrameWord(code.frame)) + "-" + std::string(EnglishLevelWord(code.level)) + "-4711";
      EXPECT_EQ(ReadRaetselCode(english, CodeWords::GermanOrEnglish).code, code) << english;
    }
  // The same Rätsel, made from the English reading.
  const Raetsel english = MakeRaetsel(TheSolver(), *ReadRaetselCode("red-hard-4711", CodeWords::GermanOrEnglish).code);
  const Raetsel german = MakeRaetsel(TheSolver(), *ReadRaetselCode("rot-schwer-4711").code);
  EXPECT_EQ(english.fixed, german.fixed);
  EXPECT_EQ(english.solution, german.solution);
}

TEST(Raetsel, NumbersAndFramesGiveDifferentRaetsel) {
  std::set<std::string> seen;
  for (RaetselFrame frame : {RaetselFrame::Rot, RaetselFrame::Gelb, RaetselFrame::Mehrfarbig})
    for (int number = 1; number <= 6; ++number)
      seen.insert(Spelled(MakeRaetsel(TheSolver(), {frame, RaetselLevel::Schwer, number}).solution));
  EXPECT_EQ(seen.size(), 18u);
}

TEST(Raetsel, KnownCodesKeepTheirPlacement) {
  // Written down once: if the generator, the random numbers or the solver's order of completions
  // change, these codes name other puzzles than players have passed on.
  struct Case {
    RaetselCode code;
    const char* fixed;
  };
  const Case cases[] = {
      {{RaetselFrame::Rot, RaetselLevel::Schwer, 4711}, "- - 1/0 - 19/3 3/0 - - - - - 22/1 - - 10/2 -"},
      {{RaetselFrame::Gelb, RaetselLevel::Mittel, 1}, "- 11/1 - - 3/1 5/1 - 8/0 7/1 18/0 15/0 - - - - -"},
      {{RaetselFrame::Mehrfarbig, RaetselLevel::Leicht, 999999}, "- - 15/0 11/0 - 10/2 14/1 - - 6/0 - 22/3 - 17/1 2/3 4/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatRaetselCode(c.code));
    EXPECT_EQ(Spelled(MakeRaetsel(TheSolver(), c.code).fixed), c.fixed);
  }
}

TEST(Raetsel, BoardWithEntersTheSolversSides) {
  const Raetsel r = MakeRaetsel(TheSolver(), {RaetselFrame::Gelb, RaetselLevel::Schwer, 12});
  const BoardState board = BoardWith(TheSolver(), kYellowFrame, r.fixed);
  EXPECT_EQ(board.CountErrors(), 0);
  EXPECT_EQ(TheSolver().Complete(board).ways, 1u);
  const BoardState full = BoardWith(TheSolver(), kYellowFrame, r.solution);
  EXPECT_TRUE(full.Evaluate().solved);
  for (int cell : FixedCells(r.fixed)) EXPECT_EQ(board.Board[cell], r.fixed[cell].tile);
  EXPECT_EQ(std::popcount(r.FixedTiles()), r.FixedCount());
}


// --- hints in a Rätsel ---

TEST(Raetsel, HintsNeverTakeBackAFixedTile) {
  const Solver& s = TheSolver();
  const Raetsel r = MakeRaetsel(s, {RaetselFrame::Rot, RaetselLevel::Schwer, 4711});
  const std::uint32_t fixed = r.FixedTiles();
  // Dead ends: a tile the solution does not use, put where it fits its neighbours, placed before
  // the fixed tiles, so that by order alone a fixed tile is the most recent.
  int strays = 0, fixedWouldGo = 0;
  for (int cell = 0; cell < kColumns * kRows && strays < 6; ++cell) {
    if (r.fixed[static_cast<std::size_t>(cell)].tile != 0) continue;
    for (const Orientation& o : s.Orientations()) {
      const bool inSolution = std::any_of(r.solution.begin(), r.solution.end(), [&](Placement p) { return p.tile == o.tile; });
      if (inSolution) continue;
      Layout withStray = r.fixed;
      withStray[static_cast<std::size_t>(cell)] = {o.tile, o.turns};
      const BoardState board = BoardWith(s, kRedFrame, withStray);
      if (board.CountErrors() != 0) continue;
      std::vector<int> order = {o.tile};
      for (Placement p : r.fixed)
        if (p.tile != 0) order.push_back(p.tile);
      SCOPED_TRACE("stray tile " + std::to_string(o.tile) + " in cell " + std::to_string(cell));
      ++strays;
      const HintMove move = NextHint(s, board, order, fixed);
      EXPECT_EQ(move.kind, HintMove::Kind::TakeBack);
      EXPECT_EQ(move.tile, o.tile);
      const HintMove unaware = NextHint(s, board, order);
      fixedWouldGo += unaware.kind == HintMove::Kind::TakeBack && ((fixed >> (unaware.tile - 1)) & 1) != 0;
      const SolutionPlan plan = PlanSolution(s, board, order, fixed);
      EXPECT_EQ(plan.takenBack, std::vector<int>{o.tile});
      for (int c = 0; c < kColumns * kRows; ++c) {
        const Placement want = r.fixed[static_cast<std::size_t>(c)].tile != 0 ? Placement{} : r.solution[static_cast<std::size_t>(c)];
        EXPECT_EQ(plan.fill[static_cast<std::size_t>(c)], want) << "cell " << c;
      }
      break;
    }
  }
  EXPECT_GE(strays, 3);
  // The boards are ones where a rule unaware of fixed tiles would take one back.
  EXPECT_GE(fixedWouldGo, 1);
}

#ifdef TESSARO_RAETSEL_LONG
// The longer run, outside the usual suite (see tests/solver/CMakeLists.txt): the first 1,000
// numbers, the frames taking turns, each at all three levels.
TEST(RaetselLong, AThousandNumbersAtEveryLevel) {
  constexpr RaetselFrame kFrames[] = {RaetselFrame::Rot, RaetselFrame::Gelb, RaetselFrame::Mehrfarbig};
  std::array<std::vector<int>, 3> fixed;
  for (int number = 1; number <= 1000; ++number) {
    const RaetselFrame frame = kFrames[number % 3];
    SCOPED_TRACE(std::string(FrameWord(frame)) + " " + std::to_string(number));
    const LevelSets sets = AllLevels(frame, number);
    CheckLevels(sets);
    if (HasFailure()) return;
    fixed[0].push_back(sets.leicht.FixedCount());
    fixed[1].push_back(sets.mittel.FixedCount());
    fixed[2].push_back(sets.schwer.FixedCount());
  }
  for (int level = 0; level < 3; ++level) {
    std::vector<int>& f = fixed[static_cast<std::size_t>(level)];
    std::sort(f.begin(), f.end());
    std::printf("%-6s fixed tiles: fewest %d, median %d, most %d\n", std::string(LevelWord(static_cast<RaetselLevel>(level))).c_str(),
                f.front(), f[f.size() / 2], f.back());
  }
}
#endif

}  // namespace
}  // namespace tessaro
