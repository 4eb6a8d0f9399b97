// The window's paths as a player drives them: real mouse and key events handed to the program's
// window on the offscreen platform, so that Qt's own delivery (implicit grab, the client panel's
// routing, the menu's shortcuts) runs in every measurement. Each path stands beside its floor,
// the same event where it does nothing: that much is Qt's delivery, not the game's work.

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "board_corpus.h"
#include "hint.h"
#include "solvability_label.h"
#include "worked_solution.h"
#include "drop_geometry.h"
#include "figures.h"
#include "game_window.h"
#include "keyboard_play.h"
#include "play.h"
#include "saved_play.h"
#include "tileset.h"
#include "utessaro.h"

using namespace tessaro;

namespace {

using Clock = std::chrono::steady_clock;

TGameWindow* program = nullptr;  // shown before the first benchmark runs
Tmemory* window = nullptr;       // its client area
TPlay* playing = nullptr;        // its state of play
TKeyboardPlay* keyboard = nullptr;
QPoint panel;                    // the client panel's top-left in the window
int stamp = 0;                   // event time in ms; presses 600 ms apart never make a double click

// p in client-panel pixels.
void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint p) {
  QWindow* win = program->windowHandle();
  const QPoint at = p + panel;
  qt_handleMouseEvent(win, at, win->mapToGlobal(QPointF(at)), held, button, type, Qt::NoModifier, stamp);
}
void Press(Qt::MouseButton button, QPoint p) {
  stamp += 600;
  Send(QEvent::MouseButtonPress, button, button, p);
}
void Release(Qt::MouseButton button, QPoint p) {
  stamp += 10;
  Send(QEvent::MouseButtonRelease, button, Qt::NoButton, p);
}
void Move(QPoint p, Qt::MouseButtons held) {
  stamp += 1;
  Send(QEvent::MouseMove, Qt::NoButton, held, p);
}
// Delivers the update requests the last event posted, which paints and flushes the frame.
void Repaint() { QCoreApplication::processEvents(); }

// A key handed to the window as the platform hands it over, without the event loop QTest runs
// after each key, so that a repaint is timed only where it is meant to be.
void KeyEvent(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  qt_handleKeyEvent(program->windowHandle(), type, key, modifiers);
}
// Typed with the modifiers already held: press and release of the key alone.
void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  KeyEvent(QEvent::KeyPress, key, modifiers);
  KeyEvent(QEvent::KeyRelease, key, modifiers);
}
// Ctrl+Z or Ctrl+Shift+Z, as the menu's shortcuts take them.
void Undo() { Type(Qt::Key_Z, Qt::ControlModifier); }
void Redo() { Type(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

void NewGame() {
  window->FormActivate(window->D1);
  Repaint();
}

QPoint CentreOf(int tile) { return window->I[tile]->pos() + QPoint(kTileSize / 2, kTileSize / 2); }
QPoint CellCentre(int column, int row) {
  return {CellLeft(window->P1->x(), column) + kTileSize / 2, CellTop(row) + kTileSize / 2};
}
constexpr QPoint kBackground{470, 40};  // a spot on the client panel clear of every tile

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }
double Micro(double seconds) { return seconds * 1e6; }

// Times of single events, for their median: on a shared machine the mean also carries every
// time another program took the processor in the middle of an event.
class EventTimes {
 public:
  explicit EventTimes(benchmark::State& state) : state_(state) { seconds_.reserve(1 << 20); }
  void Add(double seconds) {
    state_.SetIterationTime(seconds);
    seconds_.push_back(seconds);
  }
  ~EventTimes() {
    if (seconds_.empty()) return;
    auto middle = seconds_.begin() + static_cast<std::ptrdiff_t>(seconds_.size() / 2);
    std::nth_element(seconds_.begin(), middle, seconds_.end());
    state_.counters["median_us"] = Micro(*middle);
  }

 private:
  benchmark::State& state_;
  std::vector<double> seconds_;
};

// --- the tile sheet -------------------------------------------------------------------------

// The floor of cutting: copying the 24 finished pictures' bytes.
void BM_CopyTilePictures(benchmark::State& state) {
  std::array<Picture, kTileCount> from, to;
  for (int n = 1; n <= kTileCount; ++n) from[n - 1] = DrawTile(kTiles[n - 1]);
  to.fill(Picture(kTileSize, kTileSize));
  for (auto _ : state) {
    for (int n = 0; n < kTileCount; ++n) to[n].CopyFrom(from[n], 0, 0);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyTilePictures)->Unit(benchmark::kMicrosecond);

void BM_LoadSheetAndCutTiles(benchmark::State& state) {
  std::array<Picture, kTileCount> tiles;
  tiles.fill(Picture(kTileSize, kTileSize));
  for (auto _ : state) {
    const TileSheet sheet = LoadTileSheet();
    for (int n = 1; n <= kTileCount; ++n) CutTile(sheet, n, tiles[n - 1]);
    benchmark::DoNotOptimize(tiles.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LoadSheetAndCutTiles)->Unit(benchmark::kMicrosecond);

// --- a drop ---------------------------------------------------------------------------------

// Tile 4 is yellow all round: in cell (1, 1) it clashes with the red frame twice, in (2, 2)
// it touches nothing, so every drop changes the label.
void DropPath(benchmark::State& state) {
  NewGame();
  double press = 0, repaint = 0;
  int drop = 0;
  EventTimes times(state);
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    Press(Qt::LeftButton, CentreOf(4));
    Repaint();
    const Clock::time_point t1 = Clock::now();
    const QPoint to = drop++ % 2 ? CellCentre(2, 2) : CellCentre(1, 1);
    Move(to, Qt::LeftButton);
    Repaint();
    const Clock::time_point t2 = Clock::now();
    Release(Qt::LeftButton, to);
    const Clock::time_point t3 = Clock::now();
    Repaint();
    const Clock::time_point t4 = Clock::now();
    times.Add(Seconds(t2, t3));
    press += Seconds(t0, t1);
    repaint += Seconds(t3, t4);
  }
  if (window->board.FindTile(4).column == 0) state.SkipWithError("the tile was never placed");
  state.counters["press_us"] = benchmark::Counter(Micro(press), benchmark::Counter::kAvgIterations);
  state.counters["repaint_us"] = benchmark::Counter(Micro(repaint), benchmark::Counter::kAvgIterations);
}
void BM_DropPath(benchmark::State& state) { DropPath(state); }
BENCHMARK(BM_DropPath)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same drop with a count the label has not shown since the last font change, so that
// its size is measured afresh: what the first drop of each count costs.
void BM_DropPathNewCount(benchmark::State& state) {
  NewGame();
  int drop = 0;
  EventTimes times(state);
  for (auto _ : state) {
    Press(Qt::LeftButton, CentreOf(4));
    const QPoint to = drop++ % 2 ? CellCentre(2, 2) : CellCentre(1, 1);
    Move(to, Qt::LeftButton);
    Repaint();
    QEvent fontChange(QEvent::FontChange);
    QCoreApplication::sendEvent(window, &fontChange);
    const Clock::time_point t0 = Clock::now();
    Release(Qt::LeftButton, to);
    const Clock::time_point t1 = Clock::now();
    Repaint();
    times.Add(Seconds(t0, t1));
  }
}
BENCHMARK(BM_DropPathNewCount)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The floor: a left click on the client panel, where it captures nothing and drops nothing.
void BM_ReleaseOnBackground(benchmark::State& state) {
  NewGame();
  EventTimes times(state);
  for (auto _ : state) {
    Press(Qt::LeftButton, kBackground);
    const Clock::time_point t0 = Clock::now();
    Release(Qt::LeftButton, kBackground);
    const Clock::time_point t1 = Clock::now();
    Repaint();
    times.Add(Seconds(t0, t1));
  }
}
BENCHMARK(BM_ReleaseOnBackground)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- a quarter turn -------------------------------------------------------------------------

// Tile 2 lies in cell (1, 1): every turn moves its colours round, resamples and recounts.
void BM_RightPress(benchmark::State& state) {
  NewGame();
  Press(Qt::LeftButton, CentreOf(2));
  Move(CellCentre(1, 1), Qt::LeftButton);
  Release(Qt::LeftButton, CellCentre(1, 1));
  Repaint();
  if (window->board.FindTile(2).column != 1) state.SkipWithError("tile 2 did not land in cell (1, 1)");
  double repaint = 0;
  EventTimes times(state);
  for (auto _ : state) {
    const QPoint at = CentreOf(2);
    const Clock::time_point t0 = Clock::now();
    Press(Qt::RightButton, at);
    const Clock::time_point t1 = Clock::now();
    Repaint();
    const Clock::time_point t2 = Clock::now();
    Release(Qt::RightButton, at);
    Repaint();
    times.Add(Seconds(t0, t1));
    repaint += Seconds(t1, t2);
  }
  state.counters["repaint_us"] = benchmark::Counter(Micro(repaint), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RightPress)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The floor: a right press on the client panel, which reaches no tile.
void BM_RightPressOnBackground(benchmark::State& state) {
  NewGame();
  EventTimes times(state);
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    Press(Qt::RightButton, kBackground);
    const Clock::time_point t1 = Clock::now();
    Release(Qt::RightButton, kBackground);
    Repaint();
    times.Add(Seconds(t0, t1));
  }
}
BENCHMARK(BM_RightPressOnBackground)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- undo and redo --------------------------------------------------------------------------

double MedianMicro(std::vector<double> seconds) {
  if (seconds.empty()) return -1;
  auto middle = seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2);
  std::nth_element(seconds.begin(), middle, seconds.end());
  return Micro(*middle);
}

// Undoes and redoes the last step over and over, each key with its repaint; the time of an
// iteration is the undo's, and each key's median is kept.
void UndoAndRedo(benchmark::State& state, void (*undo)() = Undo, void (*redo)() = Redo) {
  std::vector<double> undone, redone;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    undo();
    Repaint();
    const Clock::time_point t1 = Clock::now();
    redo();
    Repaint();
    const Clock::time_point t2 = Clock::now();
    state.SetIterationTime(Seconds(t0, t1));
    undone.push_back(Seconds(t0, t1));
    redone.push_back(Seconds(t1, t2));
  }
  state.counters["undo_us"] = MedianMicro(undone);
  state.counters["redo_us"] = MedianMicro(redone);
}

void BM_UndoDrop(benchmark::State& state) {
  NewGame();
  Press(Qt::LeftButton, CentreOf(4));
  Move(CellCentre(1, 1), Qt::LeftButton);
  Release(Qt::LeftButton, CellCentre(1, 1));
  Repaint();
  UndoAndRedo(state);
  if (window->board.FindTile(4).column != 1) state.SkipWithError("tile 4 is not in cell (1, 1)");
}
BENCHMARK(BM_UndoDrop)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_UndoTurn(benchmark::State& state) {
  NewGame();
  Press(Qt::LeftButton, CentreOf(2));
  Move(CellCentre(1, 1), Qt::LeftButton);
  Release(Qt::LeftButton, CellCentre(1, 1));
  Press(Qt::RightButton, CellCentre(1, 1));
  Release(Qt::RightButton, CellCentre(1, 1));
  Repaint();
  UndoAndRedo(state);
  if (playing->Turns(2) != 1) state.SkipWithError("tile 2 is not turned once");
}
BENCHMARK(BM_UndoTurn)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The new game thrown away by mistake: every tile comes back, the 16 of the worked solution
// into their cells with their turns and the other 8 turned in the tray.
void BM_UndoNewGame(benchmark::State& state) {
  NewGame();
  for (int row = 1; row <= 4; ++row)
    for (int column = 1; column <= 4; ++column) {
      const tessaro::fixtures::Placement p = tessaro::fixtures::kRedSolution[row - 1][column - 1];
      for (int t = 0; t < p.turns; ++t) {
        Press(Qt::RightButton, CentreOf(p.tile));
        Release(Qt::RightButton, CentreOf(p.tile));
      }
      Press(Qt::LeftButton, CentreOf(p.tile));
      Move(CellCentre(column, row), Qt::LeftButton);
      Release(Qt::LeftButton, CellCentre(column, row));
    }
  for (int n : {4, 8, 11, 13, 16, 20, 22, 24}) {
    Press(Qt::RightButton, CentreOf(n));
    Release(Qt::RightButton, CentreOf(n));
  }
  NewGame();
  UndoAndRedo(state);
  if (window->board.Board[0] != 0) state.SkipWithError("the redone new game left a tile in the square");
}
BENCHMARK(BM_UndoNewGame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The floor: Ctrl+J and Ctrl+Shift+J, which nothing takes, delivered the same way.
void BM_KeyTakenByNothing(benchmark::State& state) {
  NewGame();
  UndoAndRedo(
      state, [] { Type(Qt::Key_J, Qt::ControlModifier); }, [] { Type(Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier); });
}
BENCHMARK(BM_KeyTakenByNothing)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- the live count -------------------------------------------------------------------------

// A drop, as above, while the live count counts every board in the background.
void BM_DropPathWithLiveCount(benchmark::State& state) {
  program->solvabilityAction()->setChecked(true);
  DropPath(state);
  program->solvabilityAction()->setChecked(false);
}
BENCHMARK(BM_DropPathWithLiveCount)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Hands the board to the count as a step does and waits until its count is on the screen, which
// sets arrived; the seconds that took are the iteration's time, and returned.
double TimeCountArrival(benchmark::State& state, TSolvability& count, bool& arrived, const BoardState& board) {
  arrived = false;
  const Clock::time_point t0 = Clock::now();
  count.Follow(board);
  while (!arrived) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  const double seconds = Seconds(t0, Clock::now());
  state.SetIterationTime(seconds);
  return seconds;
}

// From a step to the count on the screen, for every board of the tests' corpus: each board is put
// on the screen as a state of play and followed as a step is.
void BM_LiveCountArrival(benchmark::State& state) {
  static const std::vector<tessaro::fixtures::CorpusBoard> corpus = tessaro::fixtures::MakeBoardCorpus(program->solver());
  NewGame();
  TSolvability& count = *program->solvability();
  bool arrived = false;
  // Heard before the count is switched on: a new game's count is known and shown at once.
  count.CountShown = [&arrived](const BoardState&) { arrived = true; };
  program->solvabilityAction()->setChecked(true);
  while (!arrived) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);  // the count of the new game
  std::vector<double> ms;
  std::size_t next = 0;
  for (auto _ : state) {
    const tessaro::fixtures::CorpusBoard& b = corpus[next++ % corpus.size()];
    PlayState play = playing->CaptureState();
    for (int cell = 0; cell < kColumns * kRows; ++cell)
      if (const Placement p = b.layout[static_cast<std::size_t>(cell)]; p.tile != 0) {
        const Cell at = BoardState::CellAt(cell);
        play.tiles[static_cast<std::size_t>(p.tile - 1)] = {CellLeft(528, at.column), CellTop(at.row),
                                                            static_cast<std::uint8_t>(p.turns)};
      }
    play.bars = {b.frame.left, b.frame.right, b.frame.top, b.frame.bottom};
    play.board = b.board;
    playing->ApplyState(play);
    ms.push_back(TimeCountArrival(state, count, arrived, window->board) * 1e3);
  }
  count.CountShown = nullptr;
  program->solvabilityAction()->setChecked(false);
  if (!ms.empty()) {
    state.counters["worst_ms"] = *std::max_element(ms.begin(), ms.end());
    state.counters["median_ms"] = MedianMicro(std::vector<double>(ms.begin(), ms.end())) / 1e6;
  }
  NewGame();
}
BENCHMARK(BM_LiveCountArrival)->UseManualTime()->Iterations(273)->Unit(benchmark::kMillisecond);

// A step in the middle of one of the longest counts there are (those of the empty frames and of
// one tile on them are known, never counted), the corpus's mixed frame with two tiles: that
// count is cut short, and the count of the step's board, a tile in a corner, comes as soon as it
// can.
void BM_LiveCountAfterAnUnfinishedCount(benchmark::State& state) {
  NewGame();
  TSolvability& count = *program->solvability();
  program->solvabilityAction()->setChecked(true);
  bool arrived = false;
  count.CountShown = [&arrived](const BoardState&) { arrived = true; };
  BoardState corner = FramedBoard(kMixedFrame);
  Picture tile = DrawTile(kTiles[0]);  // all red: fits the red left and top bars
  corner.PlaceTile(1, 1, 1);
  SampleEdges(tile, corner, 1, 1);
  static const std::vector<tessaro::fixtures::CorpusBoard> corpus = tessaro::fixtures::MakeBoardCorpus(program->solver());
  const auto two = std::find_if(corpus.begin(), corpus.end(),
                                [](const tessaro::fixtures::CorpusBoard& b) { return b.name == "mehrfarbig, completable 1"; });
  if (two == corpus.end()) {
    state.SkipWithError("the corpus has no such board");
    return;
  }
  const BoardState longest = two->board;
  std::vector<double> ms;
  for (auto _ : state) {
    count.Follow(longest);
    QThread::msleep(5);  // well into that count
    ms.push_back(TimeCountArrival(state, count, arrived, corner) * 1e3);
  }
  count.CountShown = nullptr;
  program->solvabilityAction()->setChecked(false);
  if (!ms.empty()) state.counters["worst_ms"] = *std::max_element(ms.begin(), ms.end());
}
BENCHMARK(BM_LiveCountAfterAnUnfinishedCount)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// --- the keyboard ---------------------------------------------------------------------------

constexpr int kKeyMoves = 5000;

void Key(Qt::Key key) { Type(key); }

// The cursor into the field, on the square's cell (1, 1).
void IntoTheField() {
  NewGame();
  if (!keyboard->FieldHasFocus()) Key(Qt::Key_F6);
  while (!(keyboard->CursorPlace() == FieldPlace{true, 1, 1})) Key(keyboard->CursorPlace().square ? Qt::Key_Left : Qt::Key_Right);
  while (keyboard->CursorPlace().row > 1) Key(Qt::Key_Up);
  Repaint();
}

// Right and Left in turn across the tray's edge into the square and back, each with its repaint;
// with a tile in hand, it travels along.
void CursorMoves(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    Key(i++ % 2 ? Qt::Key_Left : Qt::Key_Right);
    Repaint();
  }
  Repaint();
}
void BM_CursorMove(benchmark::State& state) {
  IntoTheField();
  CursorMoves(state);
}
BENCHMARK(BM_CursorMove)->Iterations(kKeyMoves)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_CursorMoveCarrying(benchmark::State& state) {
  IntoTheField();
  Key(Qt::Key_Left);
  Key(Qt::Key_Return);  // tile 4, from the tray's last column
  CursorMoves(state);
  if (playing->KeyTile() != 4) state.SkipWithError("tile 4 was not in hand");
  Key(Qt::Key_Escape);
}
BENCHMARK(BM_CursorMoveCarrying)->Iterations(kKeyMoves)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// A listening assistive technology stood in for: Qt's accessibility active, and every event
// handed to a handler that does what the AT-SPI bridge does with it (finds the object and the id
// of its path) and what the screen reader then asks of a focus (the place's name).
QString heardName;
int heardFocus = 0;
void Listen(QAccessibleEvent* event) {
  QAccessibleInterface* iface = event->accessibleInterface();
  if (!iface) return;
  benchmark::DoNotOptimize(QAccessible::uniqueId(iface));
  if (event->type() == QAccessible::Focus) {
    heardName = iface->text(QAccessible::Name);
    ++heardFocus;
  }
}
void SetListening(bool on) {
  QAccessible::installUpdateHandler(on ? Listen : nullptr);
  QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(on);
}
void BM_CursorMoveListened(benchmark::State& state) {
  IntoTheField();
  SetListening(true);
  heardFocus = 0;
  CursorMoves(state);
  SetListening(false);
  if (heardFocus < static_cast<int>(state.iterations())) state.SkipWithError("a cursor move sent no focus event");
  if (!heardName.startsWith(QStringLiteral("Zielquadrat, Zeile 1, Spalte 1: "))) state.SkipWithError("the place was misnamed");
}
BENCHMARK(BM_CursorMoveListened)->Iterations(kKeyMoves)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The floor: a key the field passes on, with its repaint.
void BM_FieldKeyTakenByNothing(benchmark::State& state) {
  IntoTheField();
  for (auto _ : state) {
    Key(Qt::Key_F12);
    Repaint();
  }
}
BENCHMARK(BM_FieldKeyTakenByNothing)->Iterations(kKeyMoves)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// Tile 4 picked up from cell (1, 1) and put down in (2, 1), and back: each Return alone, then
// its repaint apart.
void BM_KeyPickUpAndPutDown(benchmark::State& state) {
  IntoTheField();
  Key(Qt::Key_Left);
  Key(Qt::Key_Return);
  Key(Qt::Key_Right);
  Key(Qt::Key_Return);  // tile 4 in (1, 1): two mismatches with the red bars
  std::vector<double> pick, put;
  int i = 0;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    Key(Qt::Key_Return);
    const Clock::time_point t1 = Clock::now();
    Repaint();
    Key(i++ % 2 ? Qt::Key_Left : Qt::Key_Right);
    Repaint();
    const Clock::time_point t2 = Clock::now();
    Key(Qt::Key_Return);
    const Clock::time_point t3 = Clock::now();
    Repaint();
    state.SetIterationTime(Seconds(t0, t1) + Seconds(t2, t3));
    pick.push_back(Seconds(t0, t1));
    put.push_back(Seconds(t2, t3));
  }
  if (window->board.FindTile(4).column == 0) state.SkipWithError("tile 4 is not in the square");
  state.counters["pick_us"] = MedianMicro(pick);
  state.counters["put_us"] = MedianMicro(put);
}
BENCHMARK(BM_KeyPickUpAndPutDown)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The floor: Return on an empty place, which picks nothing up.
void BM_ReturnOnAnEmptyPlace(benchmark::State& state) {
  IntoTheField();
  std::vector<double> seconds;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    Key(Qt::Key_Return);
    const Clock::time_point t1 = Clock::now();
    Repaint();
    state.SetIterationTime(Seconds(t0, t1));
    seconds.push_back(Seconds(t0, t1));
  }
  state.counters["pick_us"] = MedianMicro(seconds);
}
BENCHMARK(BM_ReturnOnAnEmptyPlace)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- dragging -------------------------------------------------------------------------------

constexpr int kMoves = 10000;

// A closed loop through the tray, across the other tiles, over the frame bars and through
// the square, in steps of about 3 px: a quick hand on a 1000 Hz mouse.
QPoint PathPoint(int i) {
  constexpr int kSteps = 624;  // one lap of about 1,870 px
  const double a = 2 * 3.14159265358979 * (i % kSteps) / kSteps;
  return {480 + static_cast<int>(380 * std::cos(a)), 300 + static_cast<int>(200 * std::sin(a))};
}

// Tile 1 in hand, grabbed at its centre, carried to the start of the path.
void PickUpTile1() {
  NewGame();
  Press(Qt::LeftButton, CentreOf(1));
  Move(PathPoint(0), Qt::LeftButton);
  Repaint();
}

void BM_DragMove(benchmark::State& state) {
  PickUpTile1();
  int i = 0;
  for (auto _ : state) {
    Move(PathPoint(++i), Qt::LeftButton);
    Repaint();
  }
  if (window->I[1]->pos() != PathPoint(i) - QPoint(kTileSize / 2, kTileSize / 2))
    state.SkipWithError("the tile did not follow the pointer");
  Release(Qt::LeftButton, PathPoint(i));
  Repaint();
}
BENCHMARK(BM_DragMove)->Iterations(kMoves)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The floor: the same moves with nothing in hand.
void BM_PointerMove(benchmark::State& state) {
  NewGame();
  int i = 0;
  for (auto _ : state) {
    Move(PathPoint(++i), Qt::NoButton);
    Repaint();
  }
}
BENCHMARK(BM_PointerMove)->Iterations(kMoves)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// Collects what every widget of the window paints, in window pixels.
class PaintedRegion : public QObject {
 public:
  QRegion region;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      if (w->window() == program && window->isAncestorOf(w))
        region += static_cast<QPaintEvent*>(event)->region().translated(w->mapTo(window, QPoint(0, 0)));
    }
    return false;
  }
};

double Area(const QRegion& region) {
  double area = 0;
  for (const QRect& r : region) area += static_cast<double>(r.width()) * r.height();
  return area;
}

// The same drag, counting the pixels painted per move against the tile's old and new
// rectangles together.
void BM_DragRepaintArea(benchmark::State& state) {
  PickUpTile1();
  PaintedRegion painted;
  qApp->installEventFilter(&painted);
  double paintedArea = 0, boundArea = 0, worst = 0, outside = 0;
  int i = 0;
  for (auto _ : state) {
    const QRect before = window->I[1]->geometry();
    painted.region = QRegion();
    Move(PathPoint(++i), Qt::LeftButton);
    Repaint();
    const QRegion bound = QRegion(before) + QRegion(window->I[1]->geometry());
    paintedArea += Area(painted.region);
    boundArea += Area(bound);
    worst = std::max(worst, Area(painted.region));
    outside += Area(painted.region - bound) > 0;
  }
  qApp->removeEventFilter(&painted);
  Release(Qt::LeftButton, PathPoint(i));
  Repaint();
  state.counters["painted_px"] = benchmark::Counter(paintedArea, benchmark::Counter::kAvgIterations);
  state.counters["bound_px"] = benchmark::Counter(boundArea, benchmark::Counter::kAvgIterations);
  state.counters["worst_px"] = worst;
  state.counters["moves_outside"] = outside;
}
BENCHMARK(BM_DragRepaintArea)->Iterations(kMoves)->Unit(benchmark::kMicrosecond);

// A figure that has no budget of its own, printed for what it tells about its neighbours.
// --- the game remembered ---------------------------------------------------------------------

// A right press that turns a tile in a cell, with the saved game following the play: what its
// listeners (the saved game's log, the hand-over to the store's thread, the clock) cost the
// interface thread per step, timed between a listener connected before them and one after.
// Registered last: it adds the saved game's menu entries to the window.
void BM_SaveAfterAStep(benchmark::State& state) {
  QTemporaryDir folder;
  TSavedPlay saved(folder.path() + QStringLiteral("/tessaro"));
  Clock::time_point heard{};
  std::vector<double> listeners;
  listeners.reserve(1 << 20);
  QObject::connect(playing, &TPlay::Changed, &saved, [&](TChange) { heard = Clock::now(); });
  saved.Attach(*program);
  QObject::connect(playing, &TPlay::Changed, &saved, [&](TChange change) {
    if (change.kind == TChange::Kind::Step) listeners.push_back(Seconds(heard, Clock::now()));
  });
  NewGame();
  Press(Qt::LeftButton, CentreOf(2));
  Move(CellCentre(1, 1), Qt::LeftButton);
  Release(Qt::LeftButton, CellCentre(1, 1));
  Repaint();
  EventTimes times(state);
  for (auto _ : state) {
    const QPoint at = CentreOf(2);
    const Clock::time_point t0 = Clock::now();
    Press(Qt::RightButton, at);
    times.Add(Seconds(t0, Clock::now()));
    Release(Qt::RightButton, at);
    Repaint();
  }
  saved.Quit();
  state.counters["save_us"] = MedianMicro(listeners);
  state.counters["save_worst_us"] = listeners.empty() ? 0 : Micro(*std::max_element(listeners.begin(), listeners.end()));
}
BENCHMARK(BM_SaveAfterAStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

void PrintAside(const char* what, double value) { std::printf("    %-42s %10.3f us\n", what, value); }

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TGameWindow top;
  program = &top;
  memory = window = top.form();
  playing = top.play();
  keyboard = top.keys();
  window->ShowMessage = [](const QString&) {};
  top.show();
  if (!QTest::qWaitForWindowExposed(&top)) return 1;
  top.activateWindow();
  if (!QTest::qWaitForWindowActive(&top)) return 1;
  panel = window->P8->mapTo(&top, QPoint(0, 0));

  bench::FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto us = [&](const char* name, bool cpu = false) {
    const bench::Figure* f = reporter.Find(name);
    return f ? (cpu ? f->cpu_ns : f->real_ns) / 1000 : -1.0;
  };
  const auto counter = [&](const char* name, const char* key) {
    const bench::Figure* f = reporter.Find(name);
    return f && f->counters.count(key) ? static_cast<double>(f->counters.at(key)) : -1.0;
  };
  std::printf("\nWindow figures (real mouse events through the window's QWindow, offscreen):\n");
  bench::PrintBudget("decode the sheet and cut 24 tiles", us("BM_LoadSheetAndCutTiles"), "us",
                     us("BM_CopyTilePictures"), "copying the 24 pictures", 2000, "<= 2000 us");
  std::printf("  (an event's time is the median over single events; the mean is in the table above)\n");
  bench::PrintBudget("drop: release, I1U, evaluate, relabel", counter("BM_DropPath", "median_us"), "us",
                     counter("BM_ReleaseOnBackground", "median_us"), "release on the background", 20, "<= 20 us");
  PrintAside("the first drop of each count", counter("BM_DropPathNewCount", "median_us"));
  PrintAside("the press before it (I1D), with its repaint", counter("BM_DropPath", "press_us"));
  PrintAside("the repaint after it", counter("BM_DropPath", "repaint_us"));
  bench::PrintBudget("right press: I1D, turn, resample, evaluate", counter("BM_RightPress", "median_us"), "us",
                     counter("BM_RightPressOnBackground", "median_us"), "right press on the background", 20,
                     "<= 20 us");
  PrintAside("the repaint after it", counter("BM_RightPress", "repaint_us"));
  bench::PrintBudget("saving after a step, interface thread", counter("BM_SaveAfterAStep", "save_us"), "us", 0, "", 100,
                     "< 100 us");
  PrintAside("the worst step's saving", counter("BM_SaveAfterAStep", "save_worst_us"));
  PrintAside("the right press with saving, median", counter("BM_SaveAfterAStep", "median_us"));
  const double floorUndo = counter("BM_KeyTakenByNothing", "undo_us");
  bench::PrintBudget("undo of a drop: Ctrl+Z with its repaint", counter("BM_UndoDrop", "undo_us"), "us", floorUndo,
                     "Ctrl+J, which nothing takes", 50, "<= 50 us");
  bench::PrintBudget("redo of a drop", counter("BM_UndoDrop", "redo_us"), "us", counter("BM_KeyTakenByNothing", "redo_us"),
                     "Ctrl+Shift+J, likewise", 50, "<= 50 us");
  bench::PrintBudget("undo of a turn: Ctrl+Z with its repaint", counter("BM_UndoTurn", "undo_us"), "us", floorUndo,
                     "Ctrl+J, which nothing takes", 50, "<= 50 us");
  bench::PrintBudget("redo of a turn", counter("BM_UndoTurn", "redo_us"), "us", counter("BM_KeyTakenByNothing", "redo_us"),
                     "Ctrl+Shift+J, likewise", 50, "<= 50 us");
  bench::PrintBudget("undo of a new game: 24 tiles back", counter("BM_UndoNewGame", "undo_us"), "us", floorUndo,
                     "Ctrl+J, which nothing takes", 2000, "<= 2000 us");
  bench::PrintBudget("drop with the live count on", counter("BM_DropPathWithLiveCount", "median_us"), "us",
                     counter("BM_ReleaseOnBackground", "median_us"), "release on the background", 20, "<= 20 us");
  bench::PrintBudget("live count on screen, worst of the corpus", counter("BM_LiveCountArrival", "worst_ms"), "ms",
                     counter("BM_LiveCountArrival", "median_ms"), "the corpus's median", 50, "<= 50 ms");
  bench::PrintBudget("live count on screen, median of the corpus", counter("BM_LiveCountArrival", "median_ms"), "ms", 0,
                     "", 5, "<= 5 ms");
  bench::PrintBudget("the same after a step cut a count short", counter("BM_LiveCountAfterAnUnfinishedCount", "worst_ms"),
                     "ms", counter("BM_LiveCountArrival", "median_ms"), "the corpus's median", 50, "<= 50 ms");
  bench::PrintBudget("cursor move, CPU incl. repaint", us("BM_CursorMove", true), "us", us("BM_FieldKeyTakenByNothing", true),
                     "a key the field passes on", 50, "<= 50 us");
  bench::PrintBudget("cursor move, a screen reader listening", us("BM_CursorMoveListened", true), "us",
                     us("BM_FieldKeyTakenByNothing", true), "a key the field passes on", 50, "<= 50 us");
  bench::PrintBudget("cursor move carrying a tile", us("BM_CursorMoveCarrying", true), "us",
                     us("BM_FieldKeyTakenByNothing", true), "a key the field passes on", 50, "<= 50 us");
  bench::PrintBudget("pick-up by keys (Return)", counter("BM_KeyPickUpAndPutDown", "pick_us"), "us",
                     counter("BM_ReturnOnAnEmptyPlace", "pick_us"), "Return on an empty place", 20, "<= 20 us");
  bench::PrintBudget("put-down by keys, evaluated", counter("BM_KeyPickUpAndPutDown", "put_us"), "us",
                     counter("BM_ReturnOnAnEmptyPlace", "pick_us"), "Return on an empty place", 20, "<= 20 us");
  bench::PrintBudget("drag move, CPU incl. repaint", us("BM_DragMove", true), "us", us("BM_PointerMove", true),
                     "move with nothing in hand", 50, "<= 50 us");
  const double painted = counter("BM_DragRepaintArea", "painted_px");
  const double bound = counter("BM_DragRepaintArea", "bound_px");
  std::printf("  %-44s %10.0f px  bound %-30s %10.0f px  %s\n", "drag move, area repainted (mean)", painted,
              "old + new tile rectangle", bound, painted <= bound ? "kept" : "MISSED");
  std::printf("  %-44s %10.0f px  moves painting outside the bound: %.0f of %d\n", "drag move, area repainted (worst)",
              counter("BM_DragRepaintArea", "worst_px"), counter("BM_DragRepaintArea", "moves_outside"), kMoves);
  return 0;
}
