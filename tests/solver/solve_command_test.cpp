// tessaro-solve as a user runs it: the built program with its arguments, its output, its
// messages and its exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board.h"
#include "picture.h"
#include "solver.h"
#include "tileset.h"

namespace tessaro {
namespace {

struct Result {
  int exitCode = -1;  // -1 if the program did not exit by itself
  std::vector<std::string> lines;
  std::string out;
  std::string err;
};

// Wraps text in single quotes for the shell, turning each quote inside it into '\'' (close,
// escaped quote, reopen), so a placement with blanks or newlines reaches the program as one
// argument; it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the program; with maxLines set, stops reading (and so the program) after that many lines.
Result RunSolve(const std::vector<std::string>& args, std::size_t maxLines = SIZE_MAX) {
  // The process id and a counter that rises with every call make each run's error file name
  // distinct, so runs within one test process, or in test processes started side by side, never
  // read each other's messages.
  static int runs = 0;
  const std::string errFile =
      ::testing::TempDir() + "tessaro_solve_" + std::to_string(getpid()) + "_" + std::to_string(++runs) + ".err";
  std::string command = Quoted(TESSARO_SOLVE_COMMAND);
  for (const std::string& arg : args) command += " " + Quoted(arg);
  // popen reads only standard output, so standard error goes to a file that is read once the
  // program has ended.
  command += " 2>" + Quoted(errFile);

  Result result;
  // The command line runs through /bin/sh, which is why every part of it is quoted.
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return result;
  }
  std::array<char, 4096> buffer;
  std::string partial;
  // fgets stores at most 4095 characters and a terminator, so a longer line arrives in pieces that
  // partial gathers until one ends in a newline; a last piece without a newline reaches neither
  // out nor lines. maxLines is tested before each read, so nothing is read past that many lines.
  while (result.lines.size() < maxLines && std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
    partial += buffer.data();
    if (partial.back() != '\n') continue;
    result.out += partial;
    partial.pop_back();
    result.lines.push_back(partial);
    partial.clear();
  }
  // pclose waits for the shell; if reading stopped early, the program's next write goes to a pipe
  // without a reader, it ends by a signal, and exitCode keeps its -1.
  const int status = pclose(pipe);
  // A shell reports a program killed by a signal as 128 and more.
  if (WIFEXITED(status) && WEXITSTATUS(status) < 128) result.exitCode = WEXITSTATUS(status);
  // The error file is read after pclose so all messages are in it, then removed so the temporary
  // directory does not fill up.
  std::ifstream err(errFile);
  std::stringstream text;
  text << err.rdbuf();
  result.err = text.str();
  std::remove(errFile.c_str());
  return result;
}

// The red frame's first solution as one placement: tile/clockwise turns for each cell, rows top to
// bottom, with blanks between cells; the double blanks between rows are only spacing.
const std::string kWorked = "1/0 2/3 5/0 9/3  6/3 3/2 15/0 14/1  19/3 17/0 12/1 10/1  7/2 21/0 23/2 18/2";
// The same cells in the table form the program prints: each number right-aligned in two places,
// four cells a row, every row ending in a newline.
const std::string kWorkedTable =
    " 1/0  2/3  5/0  9/3\n"
    " 6/3  3/2 15/0 14/1\n"
    "19/3 17/0 12/1 10/1\n"
    " 7/2 21/0 23/2 18/2\n";

// A call the program must refuse: message is a piece of text that standard error must contain, not
// the whole of it.
struct BadCall {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

// Appends more empty cells to first: Cells("1/0", 14) is 15 cells, Cells("", 8) is a leading blank
// and eight "-" cells.
std::string Cells(const std::string& first, int more) {
  std::string text = first;
  for (int i = 0; i < more; ++i) text += " -";
  return text;
}

// Where a message leaves out the "cell N '...'" prefix, only the reason is pinned down, as for the
// over-long tile number, which must be refused without overflowing.
const BadCall kBadCalls[] = {
    {"no arguments", {}, "--frame is missing"},
    {"a frame without its name", {"--frame"}, "--frame needs a value"},
    {"an unknown frame", {"--frame", "blau"}, "unknown frame 'blau' (use rot, gelb or mehrfarbig)"},
    {"the frame twice", {"--frame", "rot", "--frame", "gelb"}, "--frame is given twice"},
    {"an unknown option", {"--frame", "rot", "--solve"}, "unknown option '--solve'"},
    {"a stray argument", {"--frame", "rot", "gelb"}, "unexpected argument 'gelb'"},
    {"--all twice", {"--frame", "rot", "--all", "--all"}, "--all is given twice"},
    {"--all with --check", {"--frame", "rot", "--all", "--check", kWorked}, "--all and --check cannot be combined"},
    {"--check without a placement", {"--frame", "rot", "--check"}, "--check needs a value"},
    {"--check without a frame", {"--check", kWorked}, "--frame is missing"},
    {"an empty placement", {"--frame", "rot", "--check", ""}, "the placement has 0 cells, not 16"},
    {"one cell", {"--frame", "rot", "--check", "1/0"}, "the placement has 1 cell, not 16"},
    {"15 cells", {"--frame", "rot", "--check", Cells("1/0", 14)}, "the placement has 15 cells, not 16"},
    {"17 cells", {"--frame", "rot", "--check", Cells("1/0", 16)}, "the placement has more than 16 cells"},
    {"tile 0", {"--frame", "rot", "--check", Cells("0/0", 15)}, "cell 1 '0/0': the tile must be a number from 1 to 24"},
    {"tile 25", {"--frame", "rot", "--check", Cells("- 25/1", 14)}, "cell 2 '25/1': the tile must be a number from 1 to 24"},
    {"a tile number too long for any integer", {"--frame", "rot", "--check", Cells("123456789012345678901234567890/0", 15)},
     "the tile must be a number from 1 to 24"},
    {"four turns", {"--frame", "rot", "--check", Cells("1/4", 15)}, "cell 1 '1/4': the turns must be a number from 0 to 3"},
    {"negative turns", {"--frame", "rot", "--check", Cells("1/-1", 15)}, "the turns must be a number from 0 to 3"},
    {"no turns after the slash", {"--frame", "rot", "--check", Cells("1/", 15)}, "the turns must be a number from 0 to 3"},
    {"a tile without turns", {"--frame", "rot", "--check", Cells("7", 15)}, "cell 1 '7': expected tile/turns or -"},
    {"letters", {"--frame", "rot", "--check", Cells("a/b", 15)}, "the tile must be a number from 1 to 24"},
    {"a tile twice", {"--frame", "rot", "--check", Cells("3/0 - 3/1", 13)}, "cell 3 '3/1': tile 3 is already in cell 1"},
    {"--raetsel without a code", {"--raetsel"}, "--raetsel needs a value"},
    {"--raetsel twice", {"--raetsel", "rot-schwer-1", "--raetsel", "rot-schwer-2"}, "--raetsel is given twice"},
    {"--raetsel with a frame", {"--raetsel", "rot-schwer-1", "--frame", "rot"},
     "--raetsel cannot be combined with --frame, --all or --check"},
    {"--raetsel with --check", {"--raetsel", "rot-schwer-1", "--check", kWorked},
     "--raetsel cannot be combined with --frame, --all or --check"},
    {"--loesung alone", {"--loesung"}, "--loesung needs --raetsel"},
    {"--loesung with a frame", {"--frame", "rot", "--loesung"}, "--loesung needs --raetsel"},
};

// Each refusal runs as its own program; besides exit code 2 and the message, standard output must
// stay empty so a refused call never prints part of a result.
TEST(SolveCommand, WrongArgumentsGiveAMessageAndExitCode2) {
  for (const BadCall& call : kBadCalls) {
    SCOPED_TRACE(call.name);
    const Result r = RunSolve(call.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(call.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--help"), std::string::npos) << "points to the help";
    EXPECT_EQ(r.out, "");
  }
}

TEST(SolveCommand, HelpGoesToStandardOutput) {
  const Result r = RunSolve({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  // rfind with position 0 only matches at the start, so this checks that the output begins with
  // the usage line.
  EXPECT_EQ(r.out.rfind("usage: tessaro-solve --frame rot|gelb|mehrfarbig", 0), 0u) << r.out;
  EXPECT_NE(r.out.find(kWorked), std::string::npos) << "shows the placement form by example";
  EXPECT_EQ(r.err, "");
}

TEST(SolveCommand, RedFrameCountAndFirstSolution) {
  const Result r = RunSolve({"--frame", "rot"});
  EXPECT_EQ(r.exitCode, 0);
  // The first line gives the count, the heading names the table form, and the table is the worked
  // solution, with nothing after it.
  EXPECT_EQ(r.out, "frame rot: 8329120 solutions\n"
                   "first solution (tile/clockwise quarter turns, rows top to bottom):\n" + kWorkedTable);
}

// Takes the table the program prints for the other two frames and hands its four rows, joined by
// newlines, back to --check, so --check must take newlines and padding blanks as separators
// between cells.
TEST(SolveCommand, EachFramesFirstSolutionChecksAsSolved) {
  for (const char* frame : {"gelb", "mehrfarbig"}) {
    SCOPED_TRACE(frame);
    const Result shown = RunSolve({"--frame", frame});
    ASSERT_EQ(shown.exitCode, 0);
    // Six lines: the count, the heading and four table rows.
    ASSERT_EQ(shown.lines.size(), 6u) << shown.out;
    const std::uint64_t expect = std::string(frame) == "gelb" ? 8'329'120 : 66'004'456;
    EXPECT_EQ(shown.lines[0], "frame " + std::string(frame) + ": " + std::to_string(expect) + " solutions");
    // The table is itself a placement.
    const std::string table = shown.lines[2] + "\n" + shown.lines[3] + "\n" + shown.lines[4] + "\n" + shown.lines[5];
    const Result checked = RunSolve({"--frame", frame, "--check", table});
    EXPECT_EQ(checked.exitCode, 0);
    EXPECT_EQ(checked.out, "0 Fehler\nsolved\n");
  }
}

TEST(SolveCommand, AllStreamsOneSolutionALineStartingWithTheFirst) {
  // Reading stops after 200 lines, so the millions of solutions are never all listed and the exit
  // code is not checked; the program ends when it next writes.
  const Result r = RunSolve({"--frame", "rot", "--all"}, 200);
  ASSERT_EQ(r.lines.size(), 200u);
  EXPECT_EQ(r.lines[0], kWorked);
  // A set keeps each distinct line once, so an equal size means no solution was printed twice.
  EXPECT_EQ(std::set<std::string>(r.lines.begin(), r.lines.end()).size(), r.lines.size()) << "no line twice";
  for (const std::string& line : r.lines) {
    std::istringstream cells(line);
    std::string cell;
    int count = 0;
    while (cells >> cell) ++count;
    EXPECT_EQ(count, 16) << line;
  }
  // A later line checks as solved too.
  EXPECT_EQ(RunSolve({"--frame", "rot", "--check", r.lines.back()}).out, "0 Fehler\nsolved\n");
}

// The mismatch count as the game gets it: the pictures cut, turned and sampled into the board.
int GameCount(const Frame& frame, const std::string& placement) {
  // Builds the board as the game does: for each cell in reading order the tile's picture is cut
  // from the sheet, turned clockwise turns times, its number placed and its edges sampled into the
  // cell; "-" cells stay empty, so a partial placement counts only mismatches among placed tiles.
  const Picture sheet = DrawSheet();
  BoardState board = FramedBoard(frame);
  std::istringstream cells(placement);
  std::string cell;
  for (int i = 0; cells >> cell; ++i) {
    if (cell == "-") continue;
    // The tile is the text before the slash and the turns the text after it; only well-formed
    // placements are passed here.
    const int tile = std::stoi(cell.substr(0, cell.find('/')));
    const int turns = std::stoi(cell.substr(cell.find('/') + 1));
    Picture p(kTileSize, kTileSize);
    CutTile(sheet, tile, p);
    for (int t = 0; t < turns; ++t) Rotate90(p);
    const int column = i % kColumns + 1, row = i / kColumns + 1;
    board.PlaceTile(column, row, tile);
    SampleEdges(p, board, column, row);
  }
  return board.CountErrors();
}

struct CheckCase {
  const char* name;
  const char* frame;
  Frame colours;
  std::string placement;
  // verdict is checked only as a prefix of what follows the label, so for the empty board only the
  // heading is fixed and not the table.
  std::string verdict;  // what follows the mismatch line
};

const CheckCase kChecks[] = {
    {"the worked solution", "rot", kRedFrame, kWorked, "solved\n"},
    {"the worked solution in the mixed frame", "mehrfarbig", kMixedFrame, kWorked, "not solved\n"},
    {"the worked solution with its second tile turned once more", "rot", kRedFrame,
     "1/0 2/0 5/0 9/3  6/3 3/2 15/0 14/1  19/3 17/0 12/1 10/1  7/2 21/0 23/2 18/2", "not solved\n"},
    {"the worked solution's top two rows", "rot", kRedFrame, "1/0 2/3 5/0 9/3  6/3 3/2 15/0 14/1" + Cells("", 8),
     "8 of 16 cells filled; can be completed in 16 ways, the first:\n" + kWorkedTable},
    {"all but the last cell", "rot", kRedFrame, "1/0 2/3 5/0 9/3  6/3 3/2 15/0 14/1  19/3 17/0 12/1 10/1  7/2 21/0 23/2 -",
     "15 of 16 cells filled; can be completed in 1 way, the first:\n" + kWorkedTable},
    {"an empty board", "gelb", kYellowFrame, Cells("-", 15), "0 of 16 cells filled; can be completed in 8329120 ways, the first:\n"},
    {"a dead end with no mismatch yet", "rot", kRedFrame, "- - - -  - 1/0 - -  - - 6/2 -  - - - -",
     "2 of 16 cells filled; cannot be completed without moving a placed tile\n"},
    {"a partial board with a mismatch", "rot", kRedFrame, "4/0" + Cells("", 15),
     "1 of 16 cells filled; cannot be completed without moving a placed tile\n"},
};

// The first line of --check is compared with ErrorLabel of the game's own count, so the program
// must count mismatches exactly as the game does rather than print a fixed text.
TEST(SolveCommand, CheckCountsMismatchesAsTheGameAndJudgesTheRest) {
  for (const CheckCase& c : kChecks) {
    SCOPED_TRACE(c.name);
    const Result r = RunSolve({"--frame", c.frame, "--check", c.placement});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    const std::string label = ErrorLabel(GameCount(c.colours, c.placement)) + "\n";
    EXPECT_EQ(r.out.substr(0, label.size()), label);
    EXPECT_EQ(r.out.substr(label.size(), c.verdict.size()), c.verdict);
  }
}

// The Rätsel rot-schwer-4711, as the model's tests know it too.
const std::string kRaetsel4711 = "- - 1/0 -  19/3 3/0 - -  - - - 22/1  - - 10/2 -";

TEST(SolveCommand, RaetselPrintsItsPlacementWhichChecksAsCompletableInOneWay) {
  const Result r = RunSolve({"--raetsel", "rot-schwer-4711"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kRaetsel4711 + "\n");
  // Typed with capitals and blanks around it, the same code.
  EXPECT_EQ(RunSolve({"--raetsel", " ROT-Schwer-4711 "}).out, r.out);

  const Result solved = RunSolve({"--raetsel", "rot-schwer-4711", "--loesung"});
  EXPECT_EQ(solved.exitCode, 0);
  ASSERT_EQ(solved.lines.size(), 2u) << solved.out;
  EXPECT_EQ(solved.lines[0], kRaetsel4711);
  // Every fixed tile lies in the solution where the placement has it.
  std::istringstream fixed(solved.lines[0]), whole(solved.lines[1]);
  std::string f, w;
  // Compares the two lines cell by cell, stopping at the end of the shorter one.
  while (fixed >> f && whole >> w)
    if (f != "-") {
      EXPECT_EQ(f, w);
    }
  EXPECT_EQ(RunSolve({"--frame", "rot", "--check", solved.lines[1]}).out, "0 Fehler\nsolved\n");
  // Handed back to --check, the placement has exactly that one completion.
  const Result checked = RunSolve({"--frame", "rot", "--check", solved.lines[0]});
  const Result table = RunSolve({"--frame", "rot", "--check", solved.lines[1]});
  ASSERT_EQ(checked.lines.size(), 6u) << checked.out;
  EXPECT_EQ(checked.lines[1], "5 of 16 cells filled; can be completed in 1 way, the first:");
  std::string rows;
  // The table rows are joined with blanks so that the padded table and the one-line solution split
  // into the same sequence of cells.
  for (std::size_t i = 2; i < 6; ++i) rows += checked.lines[i] + " ";
  std::istringstream shown(rows), expected(solved.lines[1]);
  while (shown >> f && expected >> w) EXPECT_EQ(f, w);
}

TEST(SolveCommand, RaetselOfEachFrameChecksInItsFrame) {
  // Every pair of frame and level, with the same number 777, must give a placement with one
  // completion and a solution that checks as solved in that frame.
  for (const char* frame : {"gelb", "mehrfarbig"})
    for (const char* level : {"leicht", "mittel"}) {
      const std::string code = std::string(frame) + "-" + level + "-777";
      SCOPED_TRACE(code);
      const Result r = RunSolve({"--raetsel", code, "--loesung"});
      ASSERT_EQ(r.lines.size(), 2u) << r.out << r.err;
      const Result checked = RunSolve({"--frame", frame, "--check", r.lines[0]});
      EXPECT_NE(checked.out.find("can be completed in 1 way"), std::string::npos) << checked.out;
      EXPECT_EQ(RunSolve({"--frame", frame, "--check", r.lines[1]}).out, "0 Fehler\nsolved\n");
    }
}

TEST(SolveCommand, ABadRaetselCodeGivesOneLineAndExitCode2) {
  struct Case {
    const char* code;
    const char* why;
  };
  const Case cases[] = {
      {"", "write frame-level-number, such as rot-schwer-4711"},
      {"rot-schwer", "write frame-level-number, such as rot-schwer-4711"},
      {"blau-schwer-1", "the frame must be rot, gelb or mehrfarbig"},
      {"rot-hart-1", "the level must be leicht, mittel or schwer"},
      {"rot-schwer-0", "the number must be 1 to 999999, written without leading zeros"},
      {"rot-schwer-1000000", "the number must be 1 to 999999, written without leading zeros"},
      {"rot-schwer-007", "the number must be 1 to 999999, written without leading zeros"},
  };
  // Each bad code is tried with and without --loesung; standard error must be exactly one line,
  // quoting the code as typed, with nothing on standard output.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    for (bool withSolution : {false, true}) {
      std::vector<std::string> args = {"--raetsel", c.code};
      if (withSolution) args.push_back("--loesung");
      const Result r = RunSolve(args);
      EXPECT_EQ(r.exitCode, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "tessaro-solve: '" + std::string(c.code) + "' is no Rätsel code: " + c.why + "\n");
    }
  }
}

}  // namespace
}  // namespace tessaro
