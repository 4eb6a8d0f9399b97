/*
 * Tests WriteSavedGame and ReadSavedGame: what is written reads back as the same history, position
 * and settings, and writes back as the same text. A table of round trips drives SavedPlay through
 * varied play, and a literal example pins the text format line by line. Further tests cover the
 * appearance line, turned tile edges, solved games and how often the reader asks for each Rätsel.
 * The second half damages a good file from GoodLines: in named ways, cut to every length, or at
 * random. Each damaged file must be refused with the expected SavedGameError or read as a game
 * that writes back readably.
 */
#include "saved_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "board.h"
#include "saved_play.h"
#include "solver.h"
#include "worked_solution.h"

namespace tessaro {

// Lets gtest print a SavedGameError by name. The error's value indexes the array directly, so the
// names must stay in the enum's order.
void PrintTo(SavedGameError error, std::ostream* os) {
  static const char* const kNames[] = {"None",       "Unreadable", "TooLarge",     "Empty",         "NotASavedGame",
                                       "NewerVersion", "Truncated", "Malformed",   "BadSetting",    "WrongTiles",
                                       "BadTurns",   "FarOutside", "BoardMismatch", "BadFrame",     "BadStacking",
                                       "RaetselMismatch", "NoChange", "BadPosition"};
  *os << kNames[static_cast<int>(error)];
}

namespace {

using fixtures::SameHistory;
using fixtures::SavedPlay;

// One solver for the whole run, built on first use and shared by every MakeRaetsel call.
const Solver& TheSolver() {
  static const Solver solver;
  return solver;
}

// Caches Rätsel by number, then by frame * 3 + level, so each code is made once per run and later
// calls return the same object.
const Raetsel& RaetselOf(const RaetselCode& code) {
  static std::map<std::int32_t, std::map<int, Raetsel>> made;
  auto& slot = made[code.number];
  const int key = static_cast<int>(code.frame) * 3 + static_cast<int>(code.level);
  if (!slot.count(key)) slot.emplace(key, MakeRaetsel(TheSolver(), code));
  return slot.at(key);
}

// Copying form of RaetselOf, in the shape ReadSavedGame takes.
Raetsel Make(const RaetselCode& code) { return RaetselOf(code); }

constexpr RaetselCode kRotSchwer4711{RaetselFrame::Rot, RaetselLevel::Schwer, 4711};
constexpr RaetselCode kGelbLeicht12{RaetselFrame::Gelb, RaetselLevel::Leicht, 12};

// Reads with the caching maker, as most tests below need no count of what is asked.
SavedGameReading Read(const std::string& text) { return ReadSavedGame(text, Make); }

// Walks both histories over every position and checks the hint's record of each state.
void ExpectSameUndoAndRedo(PlayHistory a, PlayHistory b) {
  // Both histories are taken by value, so the callers' copies keep their positions. This walks
  // both back to their first state and fails if b gets there at a different step.
  while (a.CanUndo()) {
    ASSERT_TRUE(b.CanUndo());
    a.Undo();
    b.Undo();
  }
  ASSERT_FALSE(b.CanUndo());
  for (;;) {
    // PlacementOrder must agree at every state from the first onwards, and both histories must run
    // out of redo steps together.
    EXPECT_EQ(a.PlacementOrder(), b.PlacementOrder()) << "at state " << a.Position();
    if (!a.CanRedo()) break;
    ASSERT_TRUE(b.CanRedo());
    a.Redo();
    b.Redo();
  }
  EXPECT_FALSE(b.CanRedo());
}

// One round-trip case: a named run of play on a fresh SavedPlay and the settings to save it with.
struct RoundTrip {
  const char* name;
  std::function<void(SavedPlay&)> play;
  SavedSettings settings;
};

// Settings are given as zoom, live-count, clock-shown, clock, helped and an optional appearance,
// in the order the format example below matches them to its lines.
const RoundTrip kRoundTrips[] = {
    {"the game as it starts", [](SavedPlay&) {}, {}},
    {"a few tiles in cells of the red frame",
     [](SavedPlay& p) {
       p.DropInCell(1, 1, 1);
       p.DropInCell(2, 2, 1);
       p.Drop(9, 400, 300);
       p.DropInCell(9, 4, 4);
     },
     {1.25, true, false, 83250, false}},
    {"a Rätsel with its fixed tiles",
     [](SavedPlay& p) {
       const Raetsel& r = RaetselOf(kRotSchwer4711);
       p.StartRaetsel(r);
       // Two tiles of its solution into their free cells.
       int placed = 0;
       // Finds the first two cells, in order 0 to 15, that the Rätsel leaves without a fixed tile,
       // and puts its solution's tile into each; cell c is passed as c / 4 + 1 and c % 4 + 1.
       for (int cell = 0; cell < 16 && placed < 2; ++cell)
         if (r.fixed[static_cast<std::size_t>(cell)].tile == 0) {
           const Placement s = r.solution[static_cast<std::size_t>(cell)];
           // The turns come before the drop, so the tile lies in its cell turned as the solution
           // has it.
           for (int k = 0; k < s.turns; ++k) p.Turn(s.tile);
           p.DropInCell(s.tile, cell / 4 + 1, cell % 4 + 1);
           ++placed;
         }
     },
     {0.75, false, true, 5000, true}},
    {"tiles overlapping, one lying on a taken cell",
     [](SavedPlay& p) {
       // Three drops a few units apart, so the tiles overlap one another.
       p.Drop(3, 300, 300);
       p.Drop(4, 310, 305);
       p.Drop(5, 305, 290);
       p.DropInCell(6, 2, 2);
       p.DropInCell(7, 2, 2);  // lies on tile 6, entered in no cell
       p.Drop(6, 100, 500);    // cell (2, 2) is free again, tile 7 still lies on it
       p.LiftAndPutBack(3);    // no step, but on top now
     },
     {2, false, false, 0, false}},
    {"a tile turned in a cell",
     [](SavedPlay& p) {
       p.NewGame(kMixedFrame);
       p.DropInCell(18, 3, 3);
       p.Turn(18);
       p.Turn(18);
       p.Turn(18);
       p.Turn(20);  // in the tray
     },
     {3, true, true, 123456789, false}},
    {"a history with undone steps",
     [](SavedPlay& p) {
       // Three undos go back past the new game to the state after tile 11's drop, leaving three
       // steps to redo.
       p.DropInCell(10, 1, 1);
       p.DropInCell(11, 1, 2);
       p.Turn(11);
       p.NewGame(kYellowFrame);
       p.DropInCell(4, 4, 4);
       p.Undo();
       p.Undo();
       p.Undo();
       p.LiftAndPutBack(10);  // changes the stacking of the state shown, which is no step
     },
     {1, false, false, 999, true}},
    {"tiles outside the window",
     [](SavedPlay& p) {
       // Places up to kMaxSavedPlace either way are accepted. One more is refused as FarOutside
       // among the bad files below.
       p.Drop(12, -500, -40);
       p.Drop(13, 2000, 900);
       p.Drop(14, -kMaxSavedPlace, kMaxSavedPlace);
       p.Drop(15, kMaxSavedPlace, -kMaxSavedPlace);
     },
     {kMaxSavedZoom, false, false, kMaxSavedClockMs, false}},
    {"Rätsel and games in turn",
     [](SavedPlay& p) {
       // Rätsel and a new game alternate, and the undo leaves the last Rätsel start to redo.
       p.StartRaetsel(RaetselOf(kGelbLeicht12));
       p.NewGame(kRedFrame);
       p.StartRaetsel(RaetselOf(kRotSchwer4711));
       p.StartRaetsel(RaetselOf(kGelbLeicht12));
       p.Undo();
     },
     {kMinSavedZoom, true, true, 1, true}},
    {"the light look chosen", [](SavedPlay& p) { p.DropInCell(5, 2, 3); }, {1, false, false, 0, false, Appearance::Light}},
    {"the dark look chosen, a Rätsel under way",
     [](SavedPlay& p) { p.StartRaetsel(RaetselOf(kGelbLeicht12)); },
     {1.5, true, true, 42, true, Appearance::Dark}},
};

TEST(SavedGame, RoundTripsKeepEveryStateThePositionAndTheSettings) {
  for (const RoundTrip& c : kRoundTrips) {
    SCOPED_TRACE(c.name);
    SavedPlay play;
    c.play(play);
    const std::string text = WriteSavedGame(play.history(), c.settings);
    const SavedGameReading reading = Read(text);
    // The text is printed on failure, with the line the reader stopped at.
    ASSERT_EQ(reading.error, SavedGameError::None) << "line " << reading.line << " of\n" << text;
    ASSERT_TRUE(reading.game);
    EXPECT_TRUE(SameHistory(reading.game->history, play.history()));
    EXPECT_EQ(reading.game->settings, c.settings);
    // None of these plays fills the board, so none may read as solved.
    EXPECT_FALSE(reading.game->Solved());
    // Written again it is the same text, so a file read and saved again loses nothing.
    EXPECT_EQ(WriteSavedGame(reading.game->history, reading.game->settings), text);
    ExpectSameUndoAndRedo(play.history(), reading.game->history);

    // Play goes on after the restart as it would have gone on before it.
    PlayHistory restored = reading.game->history;
    // A new state from the current one, with the 22nd tile record moved and tile 22 released from
    // the board. It is recorded in both histories, whose results and histories must then agree.
    PlayState next = play.history().Current();
    next.tiles[21].left = 700;
    next.tiles[21].top = 520;
    next.board.ReleaseTile(22);
    EXPECT_EQ(restored.Record(next), play.history().Record(next));
    EXPECT_TRUE(SameHistory(restored, play.history()));
    EXPECT_EQ(restored.PlacementOrder(), play.history().PlacementOrder());
  }
}

TEST(SavedGame, TheFormatReadsAsItsExampleSays) {
  // The expected text spelled out. The writer must produce exactly this for the play below, and
  // the reader must take it back.
  std::string text =
      "tessaro-saved-game 1\n"
      "zoom 1.25\n"
      "live-count off\n"
      "clock-shown on\n"
      "clock 83250\n"
      "helped no\n"
      "states 4\n"
      "position 2\n"
      "s f=rot r=- x=- ^=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,0";
  // The first state lists every tile unturned and in no cell, at left 78 + 80 * ((n - 1) % 4) and
  // top 72 + 80 * ((n - 1) / 4); tile 6, for example, is at 158,152.
  for (int n = 1; n <= kTileCount; ++n)
    text += " " + std::to_string(n) + "=" + std::to_string(78 + 80 * ((n - 1) % 4)) + "," +
            std::to_string(72 + 80 * ((n - 1) / 4)) + ",0,-";
  // Later states name only what changed: tile 7 into cell 11 with a new stacking, then its turn,
  // then tile 2 into cell 21.
  text +=
      "\n"
      "s ^=7 7=536,160,0,11\n"
      "s 7=536,160,1,11\n"
      "s ^=2 2=611,160,0,21\n"
      "end\n";

  // Three steps with the last undone give four states shown at position 2, as the header says.
  SavedPlay play;
  play.DropInCell(7, 1, 1);
  play.Turn(7);
  play.DropInCell(2, 2, 1);
  play.Undo();
  const SavedSettings settings{1.25, false, true, 83250, false};
  EXPECT_EQ(WriteSavedGame(play.history(), settings), text);
  const SavedGameReading reading = Read(text);
  ASSERT_TRUE(reading.game) << "line " << reading.line;
  EXPECT_TRUE(SameHistory(reading.game->history, play.history()));
  EXPECT_EQ(reading.game->settings, settings);
  const BoardState& board = reading.game->history.Current().board;
  // Cell (1, 1) holds tile 7, from the state shown after the undo.
  EXPECT_EQ(board.TileAt(1, 1), 7);
  // Tile 7 (red, red, yellow, blue from the top clockwise) turned once shows blue at the top.
  EXPECT_EQ(board.EdgeSlot(1, 1, Edge::Top), kLightBlue);
  EXPECT_EQ(board.EdgeSlot(1, 1, Edge::Right), kRed);
}

TEST(SavedGame, TheLookHasALineOnlyWhenOneIsChosen) {
  SavedPlay play;
  // The header is everything before the states line.
  const auto header = [&](Appearance appearance) {
    SavedSettings settings;
    settings.appearance = appearance;
    const std::string text = WriteSavedGame(play.history(), settings);
    return text.substr(0, text.find("\nstates "));
  };
  // Following the desktop, the file is what it was before the look was kept, line for line.
  EXPECT_EQ(header(Appearance::Desktop), "tessaro-saved-game 1\nzoom 1\nlive-count off\nclock-shown off\nclock 0\nhelped no");
  // Light and Dark each add one line after helped.
  EXPECT_EQ(header(Appearance::Light), header(Appearance::Desktop) + "\nappearance light");
  EXPECT_EQ(header(Appearance::Dark), header(Appearance::Desktop) + "\nappearance dark");
}

TEST(SavedGame, TurnedTileEdgesAreWhatSampleEdgesReadsOffTheTurnedPicture) {
  BoardState board;
  for (int n = 1; n <= kTileCount; ++n) {
    // For every tile and each of four turns, TurnedTileEdges must match the edges SampleEdges
    // reads off the drawn picture; cell (2, 3) only serves as a place to sample into.
    Picture picture = DrawTile(kTiles[static_cast<std::size_t>(n - 1)]);
    for (int turns = 0; turns < 4; ++turns) {
      SampleEdges(picture, board, 2, 3);
      const TileEdges expected{board.EdgeSlot(2, 3, Edge::Left), board.EdgeSlot(2, 3, Edge::Right),
                               board.EdgeSlot(2, 3, Edge::Top), board.EdgeSlot(2, 3, Edge::Bottom)};
      EXPECT_EQ(TurnedTileEdges(n, turns), expected) << "tile " << n << " turned " << turns;
      // Turned after sampling, so at each pass turns equals the number of times the picture was
      // turned before its sample.
      Rotate90(picture);
    }
  }
}

TEST(SavedGame, ASolvedGameIsReadAndSaidToBeSolved) {
  SavedPlay play;
  for (int row = 1; row <= 4; ++row)
    for (int column = 1; column <= 4; ++column) {
      // Each tile of kRedSolution is turned as listed and dropped into its cell, which must leave
      // the board solved.
      const fixtures::Placement p = fixtures::kRedSolution[row - 1][column - 1];
      for (int k = 0; k < p.turns; ++k) play.Turn(p.tile);
      play.DropInCell(p.tile, column, row);
    }
  ASSERT_TRUE(play.state().board.Evaluate().solved);
  const SavedGameReading solved = Read(WriteSavedGame(play.history(), {}));
  ASSERT_TRUE(solved.game);
  EXPECT_TRUE(solved.game->Solved());
  // One step back it is not.
  play.Undo();
  const SavedGameReading before = Read(WriteSavedGame(play.history(), {}));
  ASSERT_TRUE(before.game);
  EXPECT_FALSE(before.game->Solved());
}

TEST(SavedGame, EachRaetselIsMadeOncePerReading) {
  SavedPlay play;
  // Three Rätsel starts naming two distinct codes, with moves in between.
  play.StartRaetsel(RaetselOf(kRotSchwer4711));
  play.Turn(24);
  play.StartRaetsel(RaetselOf(kGelbLeicht12));
  play.StartRaetsel(RaetselOf(kRotSchwer4711));
  play.Turn(24);
  std::map<std::int32_t, int> asked;
  const SavedGameReading reading = ReadSavedGame(WriteSavedGame(play.history(), {}), [&](const RaetselCode& code) {
    ++asked[code.number];
    return RaetselOf(code);
  });
  ASSERT_TRUE(reading.game);
  // The reader asks once for each distinct code, not once per state that names it.
  EXPECT_EQ(asked, (std::map<std::int32_t, int>{{12, 1}, {4711, 1}}));
}

// --- refused files ---------------------------------------------------------------------------

// A saved game of a Rätsel with undone steps, as lines, to be damaged.
std::vector<std::string> GoodLines() {
  // The write at the end must give exactly the lines listed under GoodLines, which kFirstState and
  // the damages below rely on.
  SavedPlay play;
  play.StartRaetsel(RaetselOf(kRotSchwer4711));
  // With Forget after the Rätsel start, the file holds four states, and the first of them carries
  // the Rätsel's r=, f= and x= fields.
  play.Forget();
  play.Drop(24, 100, 520);
  play.Turn(24);
  play.Drop(23, 120, 530);
  // The undo leaves position 2, with the second drop to redo.
  play.Undo();
  const std::string text = WriteSavedGame(play.history(), {1.5, true, false, 4000, false});
  std::vector<std::string> lines;
  // Splits at each '\n'. The written text ends in one, as the format example shows, so at reaches
  // the size after the last line.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The lines of GoodLines are: 0 the first, 1 zoom, 2 live-count, 3 clock-shown, 4 clock,
// 5 helped, 6 states, 7 position, 8 to 11 the four states, 12 end.
constexpr std::size_t kFirstState = 8;

// Puts '\n' after each line, the last included, so Join(GoodLines()) is the text as written.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

// Replaces the first occurrence of what in the line.
std::string Damaged(std::size_t line, const std::string& what, const std::string& by) {
  // GoodLines is built afresh for each call, so damages never add up. A pattern that is not found
  // fails the test, and the undamaged text is returned.
  std::vector<std::string> lines = GoodLines();
  const std::size_t at = lines.at(line).find(what);
  if (at == std::string::npos) ADD_FAILURE() << "no " << what << " in line " << line << ": " << lines[line];
  else lines[line].replace(at, what.size(), by);
  return Join(lines);
}

std::string WithLine(std::size_t line, const std::string& text) {
  std::vector<std::string> lines = GoodLines();
  // The new text may hold '\n' to put several lines in one place.
  lines.at(line) = text;
  return Join(lines);
}

// The first state's record of tile n, as "n=left,top,turns,cell".
std::string TileField(std::size_t line, int tile) {
  // Searches with the leading space, so tile 2 does not match inside 12= or 22=, and returns the
  // field up to the next space.
  const std::string record = GoodLines().at(line);
  const std::string key = " " + std::to_string(tile) + "=";
  const std::size_t at = record.find(key);
  return record.substr(at + 1, record.find(' ', at + 1) - at - 1);
}

std::string Random(std::size_t size, std::uint32_t seed) {
  // The same seed gives the same bytes, so each random case is the same every run.
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// One refused case: its name, a maker for the damaged text, and the error it must be refused with.
struct BadFile {
  const char* name;
  std::function<std::string()> text;
  SavedGameError error;
};

std::vector<BadFile> BadFiles() {
  const Raetsel& r = RaetselOf(kRotSchwer4711);
  // A fixed tile of the Rätsel and a free cell of it.
  int fixedTile = 0, freeCell = -1;
  for (int cell = 0; cell < 16; ++cell) {
    const Placement p = r.fixed[static_cast<std::size_t>(cell)];
    if (p.tile != 0 && fixedTile == 0) fixedTile = p.tile;
    if (p.tile == 0 && freeCell < 0) freeCell = cell;
  }
  const std::string fixedField = TileField(kFirstState, fixedTile);
  // Cell names are two digits, c / 4 + 1 then c % 4 + 1, as the 11 and 21 of the format example
  // show.
  const std::string freeCellName = std::to_string(freeCell / 4 + 1) + std::to_string(freeCell % 4 + 1);
  const std::string tile1 = TileField(kFirstState, 1);
  return {
      {"empty", [] { return std::string(); }, SavedGameError::Empty},
      {"a wrong first line", [] { return WithLine(0, "tessaro-saved-gam 1"); }, SavedGameError::NotASavedGame},
      {"a first line of something else", [] { return WithLine(0, "[Desktop Entry]"); }, SavedGameError::NotASavedGame},
      {"version 0", [] { return WithLine(0, "tessaro-saved-game 0"); }, SavedGameError::NotASavedGame},
      {"a newer version", [] { return WithLine(0, "tessaro-saved-game 2"); }, SavedGameError::NewerVersion},
      {"a far newer version", [] { return WithLine(0, "tessaro-saved-game 4000000000"); }, SavedGameError::NewerVersion},
      {"lines ending in CR LF", [] { return Damaged(1, "1.5", "1.5\r"); }, SavedGameError::Malformed},
      {"a setting missing", [] { return WithLine(2, "clock-shown off"); }, SavedGameError::Malformed},
      {"a zoom beyond its range", [] { return Damaged(1, "1.5", "9"); }, SavedGameError::BadSetting},
      {"a zoom that is no number", [] { return Damaged(1, "1.5", "1,5"); }, SavedGameError::Malformed},
      {"a clock below 0", [] { return Damaged(4, "4000", "-4000"); }, SavedGameError::BadSetting},
      {"a switch neither on nor off", [] { return Damaged(2, "on", "yes"); }, SavedGameError::Malformed},
      {"a look that is none of the two", [] { return Damaged(5, "no", "no\nappearance dusk"); }, SavedGameError::Malformed},
      {"the desktop's look, which has no line", [] { return Damaged(5, "no", "no\nappearance desktop"); },
       SavedGameError::Malformed},
      {"the look without its value", [] { return Damaged(5, "no", "no\nappearance"); }, SavedGameError::Malformed},
      {"the look before another setting", [] { return Damaged(4, "clock", "appearance dark\nclock"); },
       SavedGameError::Malformed},
      {"the look after the counts", [] { return Damaged(7, "2", "2\nappearance dark"); }, SavedGameError::Malformed},
      {"no states", [] { return Damaged(6, "4", "0"); }, SavedGameError::Malformed},
      {"more states than a file holds", [] { return Damaged(6, "4", "10002"); }, SavedGameError::TooLarge},
      {"more states named than written", [] { return Damaged(6, "4", "5"); }, SavedGameError::Malformed},
      {"fewer states named than written", [] { return Damaged(6, "4", "3"); }, SavedGameError::Malformed},
      {"a position beyond the last state", [] { return Damaged(7, "2", "4"); }, SavedGameError::BadPosition},
      {"a line after the end", [] { return Join(GoodLines()) + "s ^=3\n"; }, SavedGameError::Malformed},
      {"a tile twice in the first state", [=] { return Damaged(kFirstState, " 2=", " " + tile1 + " 2="); },
       SavedGameError::WrongTiles},
      {"a tile twice in a later state", [] { return Damaged(kFirstState + 1, "24=", "24=1,2,0,- 24="); },
       SavedGameError::WrongTiles},
      {"a tile missing from the first state", [=] { return Damaged(kFirstState, " " + tile1, ""); },
       SavedGameError::WrongTiles},
      {"tile 25", [] { return Damaged(kFirstState + 1, "24=", "25="); }, SavedGameError::WrongTiles},
      {"turns 4", [] { return Damaged(kFirstState + 2, "24=100,520,1,-", "24=100,520,4,-"); }, SavedGameError::BadTurns},
      {"a place far outside",
       [] { return Damaged(kFirstState + 1, "24=100,", "24=" + std::to_string(kMaxSavedPlace + 1) + ","); },
       SavedGameError::FarOutside},
      {"a place beyond 64 bits",
       [] { return Damaged(kFirstState + 1, "24=100,520", "24=100,-99999999999999999999"); }, SavedGameError::Malformed},
      {"a tile entered in a cell it does not lie on",
       [=] { return Damaged(kFirstState + 1, "24=100,520,0,-", "24=100,520,0," + freeCellName); },
       SavedGameError::BoardMismatch},
      {"two tiles in one cell",
       [=] {
         // Tile 24 laid on a fixed tile and entered in its cell too.
         const std::string at = fixedField.substr(fixedField.find('=') + 1);  // left,top,turns,cell
         // at is what follows '=' in the fixed tile's field; place is its text up to the second
         // comma, that is, left and top.
         const std::string place = at.substr(0, at.find(',', at.find(',') + 1));
         // Tile 24 gets the fixed tile's place and cell with no turns, so two tiles claim one
         // cell.
         return Damaged(kFirstState + 1, "24=100,520,0,-", "24=" + place + ",0," + at.substr(at.rfind(',') + 1));
       },
       SavedGameError::BoardMismatch},
      {"a cell that does not exist", [] { return Damaged(kFirstState + 1, "24=100,520,0,-", "24=100,520,0,55"); },
       SavedGameError::BoardMismatch},
      {"a Rätsel code whose tiles differ", [] { return Damaged(kFirstState, "r=rot-schwer-4711", "r=rot-schwer-4712"); },
       SavedGameError::RaetselMismatch},
      {"a Rätsel of another frame", [] { return Damaged(kFirstState, "f=rot", "f=gelb"); }, SavedGameError::RaetselMismatch},
      {"fixed tiles without a Rätsel", [] { return Damaged(kFirstState, "r=rot-schwer-4711", "r=-"); },
       SavedGameError::RaetselMismatch},
      {"a tile more among the fixed ones", [] { return Damaged(kFirstState, "x=", "x=24,"); }, SavedGameError::RaetselMismatch},
      {"a fixed tile moved",
       [=] { return Damaged(kFirstState + 1, "24=100,520,0,-", std::to_string(fixedTile) + "=100,520,0,-"); },
       SavedGameError::RaetselMismatch},
      {"a Rätsel code that is no code", [] { return Damaged(kFirstState, "r=rot-schwer-4711", "r=rot-schwer-04711"); },
       SavedGameError::Malformed},
      {"a frame that is none of the three", [] { return Damaged(kFirstState, "f=rot", "f=blau"); }, SavedGameError::BadFrame},
      {"an overlap naming a tile twice", [] { return Damaged(kFirstState + 1, "^=24", "^=24,24"); }, SavedGameError::BadStacking},
      {"an overlap naming item 25", [] { return Damaged(kFirstState + 1, "^=24", "^=25"); }, SavedGameError::BadStacking},
      {"a first overlap lacking an item", [] { return Damaged(kFirstState, ",24,", ","); }, SavedGameError::BadStacking},
      {"a step that changes nothing", [] { return WithLine(kFirstState + 1, "s ^=24"); }, SavedGameError::NoChange},
      {"a step that says again what was",
       [=] { return WithLine(kFirstState + 1, "s " + TileField(kFirstState, 24)); }, SavedGameError::NoChange},
      {"a record of another kind", [] { return WithLine(kFirstState + 1, "t ^=24"); }, SavedGameError::Malformed},
      {"a field without a value", [] { return Damaged(kFirstState + 1, "^=24", "^"); }, SavedGameError::Malformed},
      {"two spaces", [] { return Damaged(kFirstState + 1, " ", "  "); }, SavedGameError::Malformed},
      {"a line too long to be a record",
       [] { return WithLine(kFirstState + 1, "s " + std::string(kMaxSavedRecordBytes, 'a')); }, SavedGameError::Malformed},
      {"100 kB of random bytes", [] { return Random(100 << 10, 1); }, SavedGameError::NotASavedGame},
      {"20 MB of random bytes", [] { return Random(20 << 20, 2); }, SavedGameError::TooLarge},
      {"a good start and then 20 MB", [] { return Join(GoodLines()) + Random(20 << 20, 3); }, SavedGameError::TooLarge},
      {"a good start and then 1 MB of random bytes",
       [] {
         // Keeps the header and the first state, then adds 1 MB of noise. This must be refused as
         // Malformed, not as Truncated or TooLarge.
         std::vector<std::string> lines = GoodLines();
         lines.resize(kFirstState + 1);
         return Join(lines) + Random(1 << 20, 4);
       },
       SavedGameError::Malformed},
  };
}

TEST(SavedGame, BadFilesAreRefusedWithTheirReason) {
  // The undamaged text must read, so each refusal below comes from its own damage.
  ASSERT_EQ(Read(Join(GoodLines())).error, SavedGameError::None);
  for (const BadFile& bad : BadFiles()) {
    SCOPED_TRACE(bad.name);
    const SavedGameReading reading = Read(bad.text());
    EXPECT_EQ(reading.error, bad.error) << "line " << reading.line;
    // A refused text must come with no game at all.
    EXPECT_FALSE(reading.game);
  }
}

TEST(SavedGame, EveryCutOfAFileIsRefusedAsCutShort) {
  const std::string text = Join(GoodLines());
  // Every proper prefix, from one byte up to all but the final '\n', must be refused as Truncated,
  // even one that ends at a line break.
  for (std::size_t size = 1; size < text.size(); ++size) {
    const SavedGameReading reading = Read(text.substr(0, size));
    ASSERT_EQ(reading.error, SavedGameError::Truncated) << "cut after " << size << " bytes";
  }
}

TEST(SavedGame, RandomDamageIsRefusedOrReadsAsAGameThatWritesBackTheSame) {
  const std::string text = Join(GoodLines());
  const std::uint32_t seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int accepted = 0;
  // 3000 rounds of one to three small edits: a byte replaced, up to four bytes erased, or a byte
  // inserted.
  for (int round = 0; round < 3000; ++round) {
    std::string damaged = text;
    const int changes = 1 + static_cast<int>(random() % 3);
    for (int k = 0; k < changes; ++k) {
      const std::size_t at = random() % damaged.size();
      switch (random() % 3) {
        // Replacements come from 18 characters, among them space, newline and s, so edits can
        // split lines or start new records.
        case 0: damaged[at] = "0123456789,=-^ s\nx"[random() % 18]; break;
        case 1: damaged.erase(at, 1 + random() % 4); break;
        default: damaged.insert(at, 1, "0123456789,=-"[random() % 13]); break;
      }
    }
    const SavedGameReading reading = Read(damaged);
    // A refusal is acceptable here; only accepted texts are checked further.
    if (!reading.game) continue;
    // Whatever is accepted is a game this program could have written.
    ++accepted;
    // An accepted text need not equal what the writer gives, but writing it again must give a text
    // that reads to the same history.
    const std::string again = WriteSavedGame(reading.game->history, reading.game->settings);
    const SavedGameReading second = Read(again);
    ASSERT_TRUE(second.game) << damaged;
    EXPECT_TRUE(SameHistory(second.game->history, reading.game->history));
  }
  // The number of accepted rounds goes into the test report.
  RecordProperty("accepted", accepted);
}

}  // namespace
}  // namespace tessaro
