// tessaro-solve: counts and shows the solutions of a frame, checks a placement, or shows a Rätsel.
//
// A placement is 16 cells separated by blanks or line breaks, rows top to bottom and each row
// left to right; a cell is tile/turns (tile 1..24, turns 0..3 clockwise quarter turns from the
// sheet's drawing) or "-" for an empty cell. The program prints solutions in the same form, so
// its output can be handed back to --check.

#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board.h"
#include "picture.h"
#include "raetsel.h"
#include "solver.h"
#include "tileset.h"

namespace tessaro {
namespace {

constexpr const char* kUsage =
    "usage: tessaro-solve --frame rot|gelb|mehrfarbig [--all | --check PLACEMENT]\n"
    "       tessaro-solve --raetsel CODE [--loesung]\n"
    "\n"
    "  --frame F      rot: all red; gelb: all yellow; mehrfarbig: left and top red,\n"
    "                 right and bottom yellow\n"
    "                 alone: the number of solutions and the first of them\n"
    "  --all          every solution, one line each\n"
    "  --check P      the mismatch count of placement P as the game counts it and, if cells\n"
    "                 are empty, whether and in how many ways it can still be completed\n"
    "                 without moving a placed tile\n"
    "  --raetsel C    the placement of the Rätsel with code C, such as rot-schwer-4711\n"
    "                 (frame rot, gelb or mehrfarbig; level leicht, mittel or schwer;\n"
    "                 number 1 to 999999): its fixed tiles, - for the free cells\n"
    "  --loesung      with --raetsel: its one solution on a second line\n"
    "  --help         this text\n"
    "\n"
    "A placement is 16 cells, rows top to bottom and each row left to right, separated by\n"
    "blanks: tile/turns (tile 1..24, turns 0..3 clockwise quarter turns) or - for an empty\n"
    "cell. The worked solution of the red frame:\n"
    "  \"1/0 2/3 5/0 9/3  6/3 3/2 15/0 14/1  19/3 17/0 12/1 10/1  7/2 21/0 23/2 18/2\"\n";

struct Options {
  std::optional<Frame> frame;
  std::string frameName;
  bool all = false;
  std::optional<std::string> check;
  std::optional<std::string> raetsel;
  bool solution = false;
  bool help = false;
};

// A wrong command line: the message says what is wrong.
struct UsageError {
  std::string message;
};

// A Rätsel code that names none: the message, one line, says why.
struct BadCode {
  std::string message;
};

std::optional<Frame> FrameNamed(std::string_view name) {
  if (name == "rot") return kRedFrame;
  if (name == "gelb") return kYellowFrame;
  if (name == "mehrfarbig") return kMixedFrame;
  return std::nullopt;
}

// Walks argv once, setting each option at most once and throwing UsageError at the first problem;
// the combinations are checked only after the whole line has been read.
Options ParseArguments(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Reads the next argument as this option's value whatever it looks like, so "--check --all"
    // takes "--all" as the placement text and lets --check's parser reject it.
    auto value = [&]() -> std::string_view {
      if (i + 1 >= argc) throw UsageError{std::string(arg) + " needs a value"};
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--frame") {
      // The frame is checked while parsing, so an unknown name is reported even if a later option
      // is also wrong.
      if (options.frame) throw UsageError{"--frame is given twice"};
      const std::string_view name = value();
      options.frame = FrameNamed(name);
      if (!options.frame) throw UsageError{"unknown frame '" + std::string(name) + "' (use rot, gelb or mehrfarbig)"};
      options.frameName = name;
    } else if (arg == "--all") {
      if (options.all) throw UsageError{"--all is given twice"};
      options.all = true;
    } else if (arg == "--check") {
      if (options.check) throw UsageError{"--check is given twice"};
      options.check = std::string(value());
    } else if (arg == "--raetsel") {
      if (options.raetsel) throw UsageError{"--raetsel is given twice"};
      options.raetsel = std::string(value());
    } else if (arg == "--loesung") {
      if (options.solution) throw UsageError{"--loesung is given twice"};
      options.solution = true;
    } else if (arg.starts_with("-")) {
      throw UsageError{"unknown option '" + std::string(arg) + "'"};
    } else {
      throw UsageError{"unexpected argument '" + std::string(arg) + "'"};
    }
  }
  // Help returns before every combination check, so "--help --loesung" still prints the usage.
  if (options.help) return options;
  if (options.raetsel) {
    // The code names the frame.
    if (options.frame || options.all || options.check)
      throw UsageError{"--raetsel cannot be combined with --frame, --all or --check"};
    return options;
  }
  if (options.solution) throw UsageError{"--loesung needs --raetsel"};
  if (!options.frame) throw UsageError{"--frame is missing"};
  if (options.all && options.check) throw UsageError{"--all and --check cannot be combined"};
  return options;
}

// A number of at most two digits, or -1.
int SmallNumber(std::string_view text) {
  if (text.empty() || text.size() > 2) return -1;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Cells in reading order (rows top to bottom); tile 0 marks an empty cell.
std::vector<Placement> ParsePlacement(std::string_view text) {
  std::vector<Placement> cells;
  std::size_t at = 0;
  while (true) {
    at = text.find_first_not_of(" \t\r\n", at);
    if (at == std::string_view::npos) break;
    // The last cell has no blank after it, so find_first_of returns npos, which min clamps to the
    // text's end.
    const std::size_t end = std::min(text.find_first_of(" \t\r\n", at), text.size());
    const std::string_view cell = text.substr(at, end - at);
    at = end;
    const std::string where = "cell " + std::to_string(cells.size() + 1) + " '" + std::string(cell) + "'";
    // Checked before the cell is parsed, so a 17th cell is rejected even if it is well formed.
    if (cells.size() == kColumns * kRows) throw UsageError{"the placement has more than 16 cells"};
    if (cell == "-") {
      cells.push_back({});
      continue;
    }
    const std::size_t slash = cell.find('/');
    if (slash == std::string_view::npos) throw UsageError{where + ": expected tile/turns or -"};
    const int tile = SmallNumber(cell.substr(0, slash));
    const int turns = SmallNumber(cell.substr(slash + 1));
    if (tile < 1 || tile > kTileCount) throw UsageError{where + ": the tile must be a number from 1 to 24"};
    if (turns < 0 || turns > 3) throw UsageError{where + ": the turns must be a number from 0 to 3"};
    // Empty cells hold tile 0 and the new tile is at least 1, so dashes never count as a
    // duplicate.
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (cells[i].tile == tile)
        throw UsageError{where + ": tile " + std::to_string(tile) + " is already in cell " + std::to_string(i + 1)};
    cells.push_back({tile, turns});
  }
  if (cells.size() != kColumns * kRows)
    throw UsageError{"the placement has " + std::to_string(cells.size()) + (cells.size() == 1 ? " cell" : " cells") +
                     ", not 16"};
  return cells;
}

// Appends one line of 16 cells, a double blank between rows; written by hand because --all
// prints millions of them.
void AppendLine(const Layout& layout, std::string& out) {
  for (int i = 0; i < kColumns * kRows; ++i) {
    const Placement p = layout[kReadingOrder[i]];
    if (i > 0) out += i % kColumns == 0 ? "  " : " ";
    if (p.tile == 0) {
      out += '-';
      continue;
    }
    if (p.tile >= 10) out += static_cast<char>('0' + p.tile / 10);
    out += static_cast<char>('0' + p.tile % 10);
    out += '/';
    out += static_cast<char>('0' + p.turns);
  }
  out += '\n';
}

// Four rows of four cells, the columns aligned.
std::string Table(const Layout& layout) {
  std::string table;
  char cell[16];
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Placement p = layout[BoardState::CellIndex(column, row)];
      if (p.tile == 0)
        std::snprintf(cell, sizeof cell, "%4s", "-");
      else
        std::snprintf(cell, sizeof cell, "%2d/%d", p.tile, p.turns);
      table += column > 1 ? " " : "";
      table += cell;
    }
    table += '\n';
  }
  return table;
}

// Solve counts every solution of the frame; the first one is printed only when there is one at
// all.
int ShowSolutions(const Options& options) {
  const Solver solver;
  const Completion found = solver.Solve(*options.frame);
  std::cout << "frame " << options.frameName << ": " << found.ways << (found.ways == 1 ? " solution\n" : " solutions\n");
  if (found.Completable())
    std::cout << "first solution (tile/clockwise quarter turns, rows top to bottom):\n" << Table(found.first);
  return 0;
}

// Lines collect in a buffer that is written out once it passes 64 KiB, to avoid one stream write
// per line. The callback hands Enumerate the stream's state, which becomes false once a write has
// failed. A failed stream at the end makes the exit code 1.
int StreamSolutions(const Options& options) {
  const Solver solver;
  std::string buffer;
  solver.Enumerate(FramedBoard(*options.frame), [&](const Layout& layout) {
    AppendLine(layout, buffer);
    if (buffer.size() > (1 << 16)) {
      std::cout << buffer;
      buffer.clear();
    }
    return static_cast<bool>(std::cout);  // stop once nobody reads any more
  });
  std::cout << buffer << std::flush;
  return std::cout ? 0 : 1;
}

// Each tile goes the way it does in play: it is cut from the drawn sheet, turned clockwise the
// given number of times, and its edges are sampled from the picture. The score therefore comes
// from the drawing rather than from a table. A full board prints only the label and the verdict;
// otherwise the solver is asked to finish it.
int CheckPlacement(const Options& options) {
  const std::vector<Placement> cells = ParsePlacement(*options.check);
  const Picture sheet = DrawSheet();
  const Frame& frame = *options.frame;
  BoardState board = FramedBoard(frame);
  Layout placed{};
  int filled = 0;
  // Placed as in play: the picture cut from the sheet, turned, and its edges read into the cell.
  Picture picture(kTileSize, kTileSize);
  for (int i = 0; i < kColumns * kRows; ++i) {
    const Placement p = cells[i];
    // Skipped cells stay as FramedBoard left them, so the completion may fill them.
    if (p.tile == 0) continue;
    const int cell = kReadingOrder[i];
    const auto [column, row] = BoardState::CellAt(cell);
    CutTile(sheet, p.tile, picture);
    for (int t = 0; t < p.turns; ++t) Rotate90(picture);
    board.PlaceTile(column, row, p.tile);
    SampleEdges(picture, board, column, row);
    placed[cell] = p;
    ++filled;
  }
  const Evaluation score = board.Evaluate();
  std::cout << score.label << '\n';
  if (filled == kColumns * kRows) {
    std::cout << (score.solved ? "solved\n" : "not solved\n");
    return 0;
  }
  // This solver is built on the same sheet the edges were sampled from, unlike the
  // default-constructed ones elsewhere.
  const Completion completion = Solver(sheet).Complete(board);
  std::cout << filled << " of 16 cells filled; ";
  if (!completion.Completable()) {
    std::cout << "cannot be completed without moving a placed tile\n";
    return 0;
  }
  std::cout << "can be completed in " << completion.ways << (completion.ways == 1 ? " way" : " ways") << ", the first:\n";
  // Only the cells the completion fills are copied over the parsed ones, so the printed table
  // keeps the player's tiles and turns.
  Layout whole = placed;
  for (int cell = 0; cell < kColumns * kRows; ++cell)
    if (completion.first[cell].tile != 0) whole[cell] = completion.first[cell];
  std::cout << Table(whole);
  return 0;
}

// A code is read first. Frame, level and number faults get their own message, and a bad shape gets
// the general one. A good code prints the fixed tiles, with "-" for free cells, in the form
// --check accepts, and with --loesung the solution on a second line.
int ShowRaetsel(const Options& options) {
  const CodeReading read = ReadRaetselCode(*options.raetsel);
  if (!read.code) {
    const std::string code = "'" + *options.raetsel + "' is no Rätsel code: ";
    switch (read.error) {
      case CodeError::Frame: throw BadCode{code + "the frame must be rot, gelb or mehrfarbig"};
      case CodeError::Level: throw BadCode{code + "the level must be leicht, mittel or schwer"};
      case CodeError::Number: throw BadCode{code + "the number must be 1 to 999999, written without leading zeros"};
      // Shape and None both fall through to the message about how a code is written.
      case CodeError::Shape:
      case CodeError::None: break;
    }
    throw BadCode{code + "write frame-level-number, such as rot-schwer-4711"};
  }
  const Raetsel made = MakeRaetsel(Solver(), *read.code);
  std::string out;
  AppendLine(made.fixed, out);
  if (options.solution) AppendLine(made.solution, out);
  std::cout << out;
  return 0;
}

// Options are dispatched in the order Rätsel, check, all, then the default count. Usage and code
// errors exit with 2; any std::exception, such as a failed allocation, exits with 1 with its text
// on stderr.
int Run(int argc, char** argv) {
  try {
    const Options options = ParseArguments(argc, argv);
    if (options.help) {
      std::cout << kUsage;
      return 0;
    }
    if (options.raetsel) return ShowRaetsel(options);
    if (options.check) return CheckPlacement(options);
    if (options.all) return StreamSolutions(options);
    return ShowSolutions(options);
  } catch (const BadCode& error) {
    std::cerr << "tessaro-solve: " << error.message << '\n';
    return 2;
  } catch (const UsageError& error) {
    std::cerr << "tessaro-solve: " << error.message << "\n(tessaro-solve --help shows how to call it)\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "tessaro-solve: " << error.what() << '\n';
    return 1;
  }
}

}  // namespace
}  // namespace tessaro

int main(int argc, char** argv) {
  // Unsyncing iostreams from C stdio lets std::cout buffer freely, which matters for the millions
  // of lines of --all. The program writes its output only through std::cout and std::cerr;
  // snprintf writes into a buffer, not to a stream.
  std::ios::sync_with_stdio(false);
  return tessaro::Run(argc, argv);
}
