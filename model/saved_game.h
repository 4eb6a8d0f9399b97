#pragma once
// The saved game: the whole history of play with its position, so that undo and redo go on after
// a restart, and beside it two settings and the current game's clock. It is written as text after
// every change and read back all or nothing: every line is checked and every state is rebuilt
// through the model's own operations before anything of it is used, so that a damaged or foreign
// file can never put the window into a state no play could reach.
//
// The format, version 1. Every line ends in a line feed; fields are separated by one space.
//
//   tessaro-saved-game 1        the format and its version
//   zoom 1.25                   the zoom level, 1 the natural size; 0.25 to 8, at most 4 decimals
//   live-count off              whether the live count of the ways left is shown: on or off
//   clock-shown on              whether the time played is shown: on or off
//   clock 83250                 milliseconds played in the current game
//   helped no                   whether a hint or the solution was used in the current game: yes or no
//   appearance dark             the look chosen, light or dark; only then is this line there: a
//                               file without it follows the desktop's preference
//   states 4                    states in the history, 1 to kMaxSavedSteps + 1
//   position 2                  the state shown, 0 (the first) to states - 1; those after it are redone
//   s f=rot r=- x=- ^=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,0 1=78,72,0,- 2=158,72,0,- … 24=318,472,0,-
//   s ^=7 7=536,160,0,11
//   s 7=536,160,1,11
//   s ^=2 2=611,160,0,21
//   end
//
// One line "s" per state of the history, oldest first. The first names everything; each later
// one names only what differs from the state before it, and something a move changes must differ:
//   f=rot|gelb|mehrfarbig        the frame, in the words of the Rätsel codes
//   r=<code>|-                   the Rätsel being played, as "rot-schwer-4711", or none
//   x=<tiles>|-                  the tiles the Rätsel fixes in their cells, as "3,7,19", or none
//   ^=<items>                    the overlap: these go on top, in this order, the last topmost; an
//                                item is a tile or 0, the count label. The first state lists all 25.
//   <n>=<left>,<top>,<turns>,<cell>
//                                tile n (1 to 24): its top-left in client-panel pixels, its clockwise
//                                quarter turns from the sheet (0 to 3), and the cell it is entered
//                                in as column and row ("32" is column 3, row 2) or "-" for none
// The seams are not written: they are read off the tiles' pictures, turned, as a drop reads them.
// In the example the player put tile 7 into cell (1, 1), turned it there, put tile 2 into cell
// (2, 1) and undid that last step; redo would bring it back.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "history.h"
#include "play_state.h"
#include "raetsel.h"

namespace tessaro {

inline constexpr std::string_view kSavedGameMagic = "tessaro-saved-game";
inline constexpr int kSavedGameVersion = 1;

// Bounds of what a file holds, which the writer keeps to by leaving out the oldest steps. They
// keep reading a file short: its states, and the Rätsel it names, each of which must be made
// again to check its fixed tiles (a few ms at worst).
inline constexpr std::size_t kMaxSavedSteps = 10000;       // states after the first
inline constexpr std::size_t kMaxSavedRaetsel = 32;        // distinct Rätsel codes
inline constexpr std::size_t kMaxSavedRecordBytes = 1024;  // one line; the longest possible is about 830
inline constexpr std::size_t kMaxSavedGameBytes = 12u << 20;
// A tile may be dropped wherever the pointer reaches, far beyond the window's edges. Client-panel
// coordinates are the pointer's less the panel's origin, each 16 bits wide on X11, divided by a
// scale that stays above 1/2; beyond that no pointer reaches.
inline constexpr std::int32_t kMaxSavedPlace = 131072;  // |left| and |top|
inline constexpr double kMinSavedZoom = 0.25;
inline constexpr double kMaxSavedZoom = 8;
inline constexpr std::int64_t kMaxSavedClockMs = 1'000'000'000'000;  // about 31 years

// The look the player chose: as the desktop prefers, light or dark.
enum class Appearance : std::uint8_t { Desktop, Light, Dark };

// What is kept beside the history.
struct SavedSettings {
  double zoom = 1;             // the zoom level, 1 the natural size
  bool liveCount = false;      // the live count of the ways left is shown
  bool clockShown = false;     // the time played is shown
  std::int64_t clockMs = 0;    // milliseconds played in the current game
  bool helped = false;         // a hint or "Lösung zeigen" was used in the current game, which
                               // therefore enters no table of best times
  Appearance appearance = Appearance::Desktop;
  friend bool operator==(const SavedSettings&, const SavedSettings&) = default;
};

struct SavedGame {
  PlayHistory history;
  SavedSettings settings;
  // The state shown is solved: the game is not resumed, a new one begins.
  bool Solved() const;
};

// Why a file was refused.
enum class SavedGameError : std::uint8_t {
  None,
  Unreadable,       // it could not be read at all: a folder, no permission, an error of the disk
  TooLarge,         // larger than any saved game this program writes, or naming too many states or Rätsel
  Empty,            // it holds nothing
  NotASavedGame,    // its first line names no saved game of this program
  NewerVersion,     // it was written by a newer version of the program
  Truncated,        // it ends before its last line
  Malformed,        // a line does not read as what belongs in its place
  BadSetting,       // the zoom or the clock is out of its range
  WrongTiles,       // a state names a tile twice, a tile that does not exist, or not all 24
  BadTurns,         // a tile turned other than 0 to 3 times
  FarOutside,       // a tile lies beyond the pointer's reach
  BoardMismatch,    // a tile entered in a cell it does not lie on, two in one cell, or no such cell
  BadFrame,         // a frame that is none of the three
  BadStacking,      // an overlap that is no order of the 24 tiles and the count label
  RaetselMismatch,  // fixed tiles or a frame other than those the Rätsel's code makes
  NoChange,         // a step that changes nothing a move can change
  BadPosition,      // the position lies outside the history
};

struct SavedGameReading {
  std::optional<SavedGame> game;  // only when the whole file was accepted
  SavedGameError error = SavedGameError::None;
  std::size_t line = 0;  // the line, from 1, where the file was refused; 0 when accepted
};

// Makes the Rätsel a code names, for checking the fixed tiles of the states that play it: the
// window's MakeRaetsel with the solver it has, or made when first asked for. Each code is asked
// for once per reading.
using RaetselMaker = std::function<Raetsel(const RaetselCode&)>;

// Reads a saved game. Checks the whole text before anything of it is used: the first line and
// its exact version, every line, every state (as in SavedGameError), the position; each state is
// rebuilt by replaying its changes, its seams read off the tiles' pictures, and recorded through
// PlayHistory::Record. A text longer than kMaxSavedGameBytes is refused before it is looked at.
SavedGameReading ReadSavedGame(std::string_view text, const RaetselMaker& make);

// The whole text of a saved game; the history's states from SavedRange only.
std::string WriteSavedGame(const PlayHistory& history, const SavedSettings& settings);

// The states of the history a file keeps, [first, end): as many of the newest as the bounds
// allow, always the state shown.
struct StateRange {
  std::size_t first = 0;
  std::size_t end = 0;
};
StateRange SavedRange(const PlayHistory& history);

// The pieces of the text, for a writer that keeps the text up to date one step at a time.
// The lines before the first record: the format, the settings and the two counts.
void AppendSavedHeader(std::string& out, const SavedSettings& settings, std::size_t states, std::size_t position);
// The record of a state as the line after before, naming what differs; before null gives the
// record of a first state, naming everything.
void AppendStateRecord(std::string& out, const PlayState* before, const PlayState& state);
inline constexpr std::string_view kSavedGameEnd = "end\n";

// Where a tile entered in the cell lies: the cell's top-left in client-panel pixels.
inline constexpr std::int32_t kSavedFirstCellLeft = 536;
inline constexpr std::int32_t kSavedFirstCellTop = 160;
inline constexpr std::int32_t kSavedCellPitch = 75;
constexpr std::int32_t SavedCellLeft(int column) { return kSavedFirstCellLeft + kSavedCellPitch * (column - 1); }
constexpr std::int32_t SavedCellTop(int row) { return kSavedFirstCellTop + kSavedCellPitch * (row - 1); }

// The four sides SampleEdges reads off tile n's picture (1..24) turned clockwise turns times
// (0..3), in the order SetCellEdges takes them.
struct TileEdges {
  EdgeColor left, right, top, bottom;
  friend bool operator==(const TileEdges&, const TileEdges&) = default;
};
TileEdges TurnedTileEdges(int tile, int turns);

}  // namespace tessaro
