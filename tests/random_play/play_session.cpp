#include "play_session.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QRegularExpression>
#include <QStyleHints>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>

#include "../grid_walk.h"
#include "contrast.h"
#include "desktop_scheme.h"
#include "drop_geometry.h"
#include "field_cursor.h"
#include "live_count.h"
#include "raetsel.h"
#include "raetsel_play.h"
#include "solvability_label.h"
#include "tileset.h"

using namespace tessaro;

namespace play {

namespace {

constexpr int kClientWidth = 958;
constexpr int kClientHeight = 720;

QPoint TrayPlace(int tile) { return {SheetColumn(tile) * 80 + 78, SheetRow(tile) * 80 + 72}; }

// What a new game lays out: every tile the Rätsel does not fix unturned at its tray place.
template <typename Seen>
bool IsFresh(const Seen& seen) {
  for (int n = 1; n <= kTileCount; ++n)
    if (!((seen.fixed >> (n - 1)) & 1) &&
        (seen.places[n - 1] != TrayPlace(n) || seen.turns[n - 1] != 0 || seen.board.FindTile(n).column != 0))
      return false;
  return true;
}
QPoint CellPlace(const Tmemory& w, int column, int row) { return {CellLeft(w.P1->x(), column), CellTop(row)}; }

std::string Text(QPoint p) { return "(" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ")"; }
std::string Text(Cell c) { return "cell (" + std::to_string(c.column) + ", " + std::to_string(c.row) + ")"; }
std::string Tile(int n) { return "tile " + std::to_string(n); }

const char* ButtonName(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return "Qt::LeftButton";
    case Qt::RightButton: return "Qt::RightButton";
    case Qt::MiddleButton: return "Qt::MiddleButton";
    default: return "Qt::NoButton";
  }
}

std::string KeyName(Qt::Key key) {
  switch (key) {
    case Qt::Key_Space: return "Qt::Key_Space";
    case Qt::Key_Tab: return "Qt::Key_Tab";
    case Qt::Key_Backtab: return "Qt::Key_Backtab";
    case Qt::Key_Return: return "Qt::Key_Return";
    case Qt::Key_Escape: return "Qt::Key_Escape";
    case Qt::Key_Left: return "Qt::Key_Left";
    case Qt::Key_Right: return "Qt::Key_Right";
    case Qt::Key_Up: return "Qt::Key_Up";
    case Qt::Key_Down: return "Qt::Key_Down";
    case Qt::Key_D: return "Qt::Key_D";
    case Qt::Key_F6: return "Qt::Key_F6";
    case Qt::Key_H: return "Qt::Key_H";
    case Qt::Key_N: return "Qt::Key_N";
    case Qt::Key_S: return "Qt::Key_S";
    case Qt::Key_P: return "Qt::Key_P";
    case Qt::Key_F8: return "Qt::Key_F8";
    case Qt::Key_Y: return "Qt::Key_Y";
    case Qt::Key_Z: return "Qt::Key_Z";
    default: return "Qt::Key(" + std::to_string(static_cast<int>(key)) + ")";
  }
}

std::string ModifierText(Qt::KeyboardModifiers m) {
  std::string text;
  for (auto [flag, name] : {std::pair{Qt::ControlModifier, "Qt::ControlModifier"}, std::pair{Qt::ShiftModifier, "Qt::ShiftModifier"},
                            std::pair{Qt::AltModifier, "Qt::AltModifier"}})
    if (m & flag) text += (text.empty() ? "" : " | ") + std::string(name);
  return text.empty() ? "Qt::NoModifier" : text;
}

std::string CommandName(Command c) {
  switch (c) {
    case Command::NewGame: return "newGameAction";
    case Command::Undo: return "undoAction";
    case Command::Redo: return "redoAction";
    case Command::Hint: return "hintAction";
    case Command::Solution: return "solutionAction";
    case Command::Solvability: return "solvabilityAction";
    case Command::Raetsel: return "raetsel";
    case Command::CopyCode: return "raetsel()->copyAction";
  }
  return {};
}

std::string EventText(QEvent::Type type, Qt::MouseButton button, QPoint at) {
  const char* b = button == Qt::LeftButton ? "left" : button == Qt::RightButton ? "right" : "middle";
  switch (type) {
    case QEvent::MouseButtonPress: return std::string("the ") + b + " press at " + Text(at);
    case QEvent::MouseButtonDblClick: return std::string("the ") + b + " double click at " + Text(at);
    case QEvent::MouseButtonRelease: return std::string("the ") + b + " release at " + Text(at);
    default: return "the move to " + Text(at);
  }
}

bool IsMouse(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
}

// Every tile as the sheet draws it and turned one to three times: [tile][turns].
const std::array<std::array<Picture, 4>, kTileCount + 1>& Drawn() {
  static const auto pictures = [] {
    std::array<std::array<Picture, 4>, kTileCount + 1> p;
    for (int n = 1; n <= kTileCount; ++n) {
      p[n][0] = DrawTile(kTiles[n - 1]);
      for (int t = 1; t < 4; ++t) {
        p[n][t] = p[n][t - 1];
        Rotate90(p[n][t]);
      }
    }
    return p;
  }();
  return pictures;
}

// How often a tile's picture has been turned, told by where its outline's white corner is: it
// goes round the corners clockwise from the bottom right. -1 if none of them is white.
int TurnsOf(const Picture& p) {
  constexpr int last = kTileSize - 1;
  const std::array<std::pair<int, int>, 4> corner{{{last, last}, {0, last}, {0, 0}, {last, 0}}};
  for (int t = 0; t < 4; ++t)
    if (p.Pixel(corner[t].first, corner[t].second) == kWhite) return t;
  return -1;
}

// The board the screen shows: the bars' colours in the frame slots and, for every tile the
// window has registered, that tile's picture sampled into its cell.
BoardState ScreenBoard(const Tmemory& w) {
  BoardState b;
  b.ResetBoard(w.P1->Color(), w.P2->Color(), w.P3->Color(), w.P4->Color());
  for (int c = 1; c <= kColumns; ++c)
    for (int r = 1; r <= kRows; ++r)
      if (const int t = w.board.TileAt(c, r); t >= 1 && t <= kTileCount) {
        b.PlaceTile(c, r, t);
        SampleEdges(w.I[t]->picture(), b, c, r);
      }
  return b;
}

bool FullAndClean(const BoardState& b) { return b.IsFull() && b.CountErrors() == 0; }

// The referee's own solver for the counts and the hints' rule; its answers are checked against
// plain backtracking in the solver's own tests.
const Solver& RefereeSolver() {
  static const Solver solver;
  return solver;
}

QPoint PlaceCorner(FieldPlace p) {
  return p.square ? QPoint(536 + 75 * (p.column - 1), 160 + 75 * (p.row - 1)) : QPoint(78 + 80 * (p.column - 1), 72 + 80 * (p.row - 1));
}

QString PlaceText(FieldPlace p) {
  return QString::fromUtf8(p.square ? "Zielquadrat" : "Ablage") + QStringLiteral(", Zeile %1, Spalte %2").arg(p.row).arg(p.column);
}

QString ColourWord(EdgeColor c) {
  return c == kRed ? QStringLiteral("Rot") : c == kYellow ? QStringLiteral("Gelb") : c == kLightBlue ? QStringLiteral("Blau") : QStringLiteral("?");
}

// What a screen reader must be told of a tile: its number, its sides as drawn now and where it
// lies, "in der Hand" while the keys hold it.
QString ExpectedName(int tile, int turns, QPoint at, Cell cell, bool inHand, bool fixed) {
  const Picture& p = Drawn()[tile][turns < 0 ? 0 : turns];
  QString where;
  bool onTrayPlace = false;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 6; ++r) onTrayPlace = onTrayPlace || at == QPoint(78 + 80 * c, 72 + 80 * r);
  if (inHand)
    where = QStringLiteral("in der Hand");
  else if (cell.column != 0)
    where = QStringLiteral("in Zeile %1, Spalte %2").arg(cell.row).arg(cell.column);
  else if (onTrayPlace)
    where = QStringLiteral("in der Ablage");
  else if (QRect(0, 0, kClientWidth, kClientHeight).intersects(QRect(at, QSize(kTileSize, kTileSize))))
    where = QStringLiteral("lose im Spielfeld");
  else
    where = QString::fromUtf8("außerhalb des Fensters");
  if (fixed) where += QStringLiteral("; fest");
  return QStringLiteral("Stein %1: oben %2, rechts %3, unten %4, links %5; %6")
      .arg(tile)
      .arg(ColourWord(p.Pixel(37, 5)), ColourWord(p.Pixel(70, 37)), ColourWord(p.Pixel(37, 70)), ColourWord(p.Pixel(5, 37)), where);
}

// The live count's words: "gelöst", "Sackgasse", "noch 1 Lösung", "noch 8.329.120 Lösungen".
QString ExpectedCount(std::uint64_t ways, bool solved) {
  if (solved) return QString::fromUtf8("gelöst");
  if (ways == 0) return QStringLiteral("Sackgasse");
  QString digits = QString::number(ways);
  for (int at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char('.'));
  return QStringLiteral("noch ") + digits + QString::fromUtf8(ways == 1 ? " Lösung" : " Lösungen");
}

// How many tiles not on the board fit the empty cell in some turn: every side facing a bar or a
// placed tile must match it; sides facing empty cells do not count.
int TilesFitting(const BoardState& b, int column, int row) {
  const std::array<EdgeColor, 4> facing{b.VSeam[BoardState::VSlot(column - 1, 0, row)], b.VSeam[BoardState::VSlot(column, 1, row)],
                                        b.HSeam[BoardState::HSlot(column, row - 1, 0)], b.HSeam[BoardState::HSlot(column, row, 1)]};
  int fitting = 0;
  for (int t = 1; t <= kTileCount; ++t) {
    if (b.FindTile(t).column != 0) continue;
    bool fits = false;
    for (int turns = 0; turns < 4 && !fits; ++turns) {
      const Picture& p = Drawn()[t][turns];
      const std::array<EdgeColor, 4> sides{p.Pixel(5, 37), p.Pixel(70, 37), p.Pixel(37, 5), p.Pixel(37, 70)};
      fits = true;
      for (int e = 0; e < 4; ++e) fits = fits && (facing[e] == kNoEdge || facing[e] == sides[e]);
    }
    fitting += fits;
  }
  return fitting;
}

bool Completable(const BoardState& b) { return RefereeSolver().FindCompletion(b).has_value(); }

// A Rätsel's code, or "none".
std::string Code(const RaetselCode& code) { return code.number == 0 ? std::string("none") : FormatRaetselCode(code); }

const char* const kLookNames[] = {"Wie der Desktop", "Hell", "Dunkel"};

// The kind of an action, for the tally of what the play tried.
std::string Category(const Action& a) {
  switch (a.kind) {
    case Action::Move: return "move";
    case Action::Press: return std::string("press ") + ButtonName(a.button);
    case Action::Release: return std::string("release ") + ButtonName(a.button);
    case Action::DoubleClick: return std::string("double click ") + ButtonName(a.button);
    case Action::KeyPress: return "key " + KeyName(a.key);
    case Action::KeyRelease: return "key release";
    case Action::Deactivate: return "deactivate";
    case Action::Activate: return "activate";
    case Action::Shortcut: return "shortcut " + ModifierText(a.modifiers) + " " + KeyName(a.key);
    case Action::Menu: return "menu " + CommandName(a.command);
    case Action::Wait: return "wait for the count";
    case Action::Pause: return "pause by " + KeyName(a.key);
    case Action::GoOn: return a.key == Qt::Key_unknown ? "go on by a click" : "go on by a key";
    case Action::Restart: return "start again from the saved file";
    case Action::Appearance: return std::string("look ") + kLookNames[a.level];
    case Action::TouchDown: return a.finger ? "second finger down" : "touch down";
    case Action::TouchMove: return a.finger ? "second finger moves" : "touch move";
    case Action::TouchUp: return a.finger ? "second finger up" : "touch up";
    case Action::TouchCancel: return "touch cancelled";
  }
  return {};
}

QPointingDevice* TouchScreen() {
  static QPointingDevice* device = QTest::createTouchDevice();
  return device;
}

bool FromTouch(const QMouseEvent& event) {
  return event.pointingDevice() && event.pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
}

std::int64_t Milliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string Describe(const Action& a) {
  const std::string at = "{" + std::to_string(a.at.x()) + ", " + std::to_string(a.at.y()) + "}";
  switch (a.kind) {
    case Action::Move: return "g.move(" + at + ");";
    case Action::Press: return std::string("g.press(") + ButtonName(a.button) + ", " + at + ");";
    case Action::Release: return std::string("g.release(") + ButtonName(a.button) + ", " + at + ");";
    case Action::DoubleClick: return std::string("QTest::mouseDClick(g.win(), ") + ButtonName(a.button) + ", {}, " + at + ");";
    case Action::KeyPress: return "QTest::keyPress(g.win(), " + KeyName(a.key) + ");";
    case Action::KeyRelease: return "QTest::keyRelease(g.win(), " + KeyName(a.key) + ");";
    case Action::Deactivate: return "other.activateWindow();  // another window takes activation";
    case Action::Activate: return "g.top->activateWindow();";
    case Action::Shortcut: return "QTest::keyClick(g.win(), " + KeyName(a.key) + ", " + ModifierText(a.modifiers) + ");";
    case Action::Menu:
      if (a.command == Command::Raetsel)
        return "g.top->raetsel()->NextNumber = [] { return " + std::to_string(a.number) +
               "; }; g.top->raetsel()->levelAction(tessaro::RaetselLevel(" + std::to_string(a.level) +
               "))->trigger();  // chosen in the menu";
      return "g.top->" + CommandName(a.command) + "()->trigger();  // chosen in the menu";
    case Action::Wait: return "QTRY_VERIFY(g.top->solvability()->text() != QString::fromUtf8(\"…\"));";
    case Action::Pause: return "QTest::keyClick(g.win(), " + KeyName(a.key) + ");  // pause";
    case Action::GoOn:
      return a.key == Qt::Key_unknown ? "QTest::mouseClick(g.win(), Qt::LeftButton, {}, " + at + ");  // go on"
                                      : "QTest::keyClick(g.win(), " + KeyName(a.key) + ", " + ModifierText(a.modifiers) + ");  // go on";
    case Action::Restart: return "// quit, and start again from the saved file";
    case Action::Appearance:
      return "appearance.Entry(tessaro::Appearance(" + std::to_string(a.level) + "))->trigger();  // " + kLookNames[a.level];
    case Action::TouchDown: return "QTest::touchEvent(g.win(), touch).press(" + std::to_string(a.finger) + ", " + at + ");";
    case Action::TouchMove: return "QTest::touchEvent(g.win(), touch).move(" + std::to_string(a.finger) + ", " + at + ");";
    case Action::TouchUp: return "QTest::touchEvent(g.win(), touch).release(" + std::to_string(a.finger) + ", " + at + ");";
    case Action::TouchCancel:
      return "QWindowSystemInterface::handleTouchCancelEvent<QWindowSystemInterface::SynchronousDelivery>(g.win(), touch);";
  }
  return {};
}

// --- the referee ----------------------------------------------------------------------------

class Referee : public QObject {
 public:
  explicit Referee(TGameWindow& top);
  ~Referee() override;
  // The game was quit and started again from its saved file in this window: the referee's own
  // record of the steps must show in it, and it watches it from now on.
  void Restarted(TGameWindow& top);
  // Stops watching the window, which is about to go.
  void Unwatch();

  static Referee* current;  // the one that watches the game under test, if any

  std::optional<Failure> failure;
  int messages = 0;
  int messagesOutsideMouse = 0;  // shown while no mouse event was being delivered
  int newGames = 0;
  int historyMoves = 0;  // undos and redos that moved to another step
  int countsShown = 0;   // live counts that reached the screen
  int keyMoves = 0;      // tiles put down by keys

  // What undo and redo must give back: the game as it shows, pictures told by their turns.
  struct Seen {
    std::array<QPoint, kTileCount> places{};
    std::array<int, kTileCount> turns{};
    BoardState board;
    std::array<EdgeColor, 4> bars{};
    int selected = 0;
    std::uint32_t fixed = 0;  // a Rätsel's fixed tiles
    RaetselCode raetsel{};    // the Rätsel played, number 0 for none
    friend bool operator==(const Seen&, const Seen&) = default;
  };
  Seen Look() const;
  std::string Differs(const Seen& a, const Seen& b) const;
  Seen pickedUp;  // the state of play when the tile now in hand by keys was picked up
  std::vector<int> pickedUpStacking;
  int TopmostTile(QPoint p, int except = 0) const;  // the tile drawn topmost at the point but for one, 0 for none
  // What the place at the cursor must be named: what lies there, the tile in hand, a refusal.
  QString ExpectedPlace() const;
  std::vector<int> StackingNow() const;  // the tiles and the label (0), bottom first

  // What the referee knows on its own of the keyboard: where the cursor is and which tile the
  // keys hold, followed from the keys and the events that put a tile back.
  FieldPlace cursor;
  int keyTile = 0;
  // A fixed tile refuses Return and D, which the field's name then says until the cursor moves
  // or the tiles fixed change, and the menu bar's corner until the next step, undo or redo.
  QString refusal;
  void Refuse(const QString& why) {
    refusal = why;
    hintText_ = why;
    Count("a fixed tile refused a key");
  }
  std::uint32_t fixedSeen = 0;
  // Whether a menu command can act now, by the referee's own list of steps: undo with a step
  // before, redo with one after, the hint and the solution unless the step shown is solved.
  bool Enabled(const QAction* command) const;
  // How often each kind of action, command, key and step occurred.
  std::map<std::string, int> occurred;
  void Count(const std::string& what) { ++occurred[what]; }
  // After an undo or a redo, sent with the tile in hand as given: the state the referee's own
  // list of steps says, each picture exact, and the message exactly when it is solved.
  void CheckHistoryMove(bool undo, const Seen& before, int shown);
  // After a new game from the menu or its key: with a tile in hand nothing happens.
  void CheckMenuNewGame(const Seen& before);
  // After a key in the playing field, with the tile in hand by keys and the focus as they were
  // before it, and the state of play when that tile was picked up.
  void CheckFieldKey(Qt::Key key, int keyTileBefore, bool fieldBefore, const Seen& before, const Seen& pickedUp, int shown);

  // After a hint or the solution: nothing with a tile in hand or on a solved square; else one
  // step, a hint moving one tile and the solution solving the square, evaluated as a move is.
  void CheckHelp(bool solution, bool acts, const Seen& before, const std::vector<int>& stackingBefore, int shown);
  // The count's words must come for the board shown: waits until they are there.
  void AwaitCount();

  // The rules that hold after every event, with the buttons held as given.
  void CheckStanding(Qt::MouseButtons held);
  // A Rätsel's fixed tiles never move: each lies, turned, where its code put it when first seen.
  void CheckFixed();
  // After a Rätsel was started with nothing in hand: its fixed tiles in cells, the rest unturned
  // in the tray.
  void CheckRaetselStart();
  // What every new game leaves: the tray as the sheet draws it, an empty board, nothing in hand.
  void CheckFreshGame(const std::string& when);
  void Fail(const std::string& rule, const std::string& detail) {
    if (!failure) failure = Failure{rule, detail};
  }

  bool BeginMouse() { return depth_++ == 0; }
  void EndMouse(bool outer) {
    --depth_;
    if (outer && pending_) JudgeDelivery();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A mouse event that reached the client panel, as things stood before the game saw it.
  struct Delivery {
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;  // held once the event is through
    QPoint at;
    int selected;              // tile in hand before
    int keyTile;               // tile in hand by keys before, which a press first puts back
    int topmost;               // tile drawn topmost under the pointer, 0 if another component or none
    bool topmostRegistered;
    int messages;
  };

  void JudgeDelivery();
  void OnMessage(const QString& text);

  // Every state of play that followed a move, as seen, and the one shown.
  void FollowSteps();
  // The tiles on the board of the step shown, oldest first: a tile counts from the step that
  // last put it into its cell or turned it there; tiles of one step by cell, column outer.
  std::vector<int> PlacedOldestFirst() const;
  // What the names, the menu and the count's words say, checked after every event.
  void CheckNames(const std::array<Cell, kTileCount + 1>& cellOf);  // cellOf: where the board has each tile
  // With nothing in hand: the step followed, the label true, no tile resting unseen on a free cell.
  void CheckResting(const BoardState& screen, const std::array<Cell, kTileCount + 1>& cellOf);
  void CheckMenu();
  void CheckCount(bool always = false);
  // The ways to finish the board; if ifKnown, only when counted before (known says whether it was).
  std::uint64_t Ways(const BoardState& board, bool ifKnown = false, bool* known = nullptr);

  // The window watched; a restart hands the referee the window started again.
  TGameWindow* top_;
  Tmemory* w_;
  const TPlay* play_;
  const TKeyboardPlay* keys_;
  TSolvability* count_;
  int depth_ = 0;
  std::optional<Delivery> pending_;
  std::vector<Seen> steps_;
  std::vector<std::vector<int>> stackings_;  // per step: how the tiles overlapped when it was last shown
  std::size_t at_ = 0;
  QString hintText_;          // what the menu bar's corner must say
  // A game solved by a step of its own, with no hint or solution since its new game and not
  // reached by undo or redo across a new game: the corner may instead say its best time.
  bool bestTimeMaySay_ = false;
  bool helped_ = false;  // the game shown was helped, or entered the best times already
  void Watch(TGameWindow& top);
  struct NameFor {
    int turns = -2;
    QPoint at;
    Cell cell;
    bool inHand = false;
    bool fixed = false;
    QString name;
  };
  std::array<NameFor, kTileCount + 1> names_;  // per tile, the name it must have and what it was written for
  std::optional<QString> helpText_;  // the text of a hint or solution whose step is still to be followed
  // Per Rätsel code seen, where and how turned its fixed tiles lie.
  std::map<std::string, std::vector<std::pair<int, std::pair<QPoint, int>>>> fixedOf_;
};

Referee* Referee::current = nullptr;

Referee::Referee(TGameWindow& top)
    : top_(&top), w_(top.form()), play_(top.play()), keys_(top.keys()), count_(top.solvability()) {
  Watch(top);
  current = this;
}

void Referee::Watch(TGameWindow& top) {
  top_ = &top;
  w_ = top.form();
  play_ = top.play();
  keys_ = top.keys();
  count_ = top.solvability();
  // A count is shown only for the board of the step on screen; its words are checked once the
  // referee has followed that step.
  count_->CountShown = [this](const BoardState&) { ++countsShown; };
  w_->ShowMessage = [this](const QString& text) { OnMessage(text); };
  // Installed after the window's own filter, so it sees each event before the game does.
  for (QWidget* part : std::initializer_list<QWidget*>{w_->P8, w_->D1, w_->R1, w_->R2, w_->R3}) part->installEventFilter(this);
  // Connected after the window's own handlers, so these run once the new game is laid out.
  connect(w_->D1, &QPushButton::clicked, this, [this] {
    ++newGames;
    helped_ = false;
    CheckFreshGame("after \"Neues Spiel\"");
  });
  for (QRadioButton* radio : {w_->R1, w_->R2, w_->R3})
    connect(radio, &QAbstractButton::toggled, this, [this, radio](bool on) {
      if (!on) return;
      ++newGames;
      helped_ = false;
      CheckFreshGame("after choosing \"" + radio->text().toStdString() + "\"");
    });
}

void Referee::Unwatch() {
  for (QWidget* part : std::initializer_list<QWidget*>{w_->P8, w_->D1, w_->R1, w_->R2, w_->R3}) part->removeEventFilter(this);
  w_->ShowMessage = [](const QString&) {};
  count_->CountShown = nullptr;
  if (current == this) current = nullptr;
}

void Referee::Restarted(TGameWindow& top) {
  current = this;
  Watch(top);
  // What belonged to the window that went: the keyboard's cursor and tile, the corner's text,
  // the names written.
  cursor = FieldPlace{};
  keyTile = 0;
  refusal.clear();
  hintText_.clear();
  bestTimeMaySay_ = false;
  helpText_.reset();
  names_ = {};
  pending_.reset();
  depth_ = 0;
  Count("started again from the saved file");
  if (FullAndClean(steps_[at_].board)) {
    // A solved game is not resumed: the next start is the first game as described, a history of its own.
    Count("started again after a solved game");
    steps_.clear();
    stackings_.clear();
    at_ = 0;
    helped_ = false;
    FollowSteps();
    CheckFreshGame("started again after a solved game");
    if (!w_->R1->isChecked()) Fail("a start after a solved game is the described start", "the red frame is not chosen");
    return;
  }
  // The game as the referee's own list of steps has it: every step, the one shown, its overlap.
  const Seen now = Look();
  if (!(now == steps_[at_])) Fail("a game started again from its file shows the step it was left at", Differs(now, steps_[at_]));
  if (StackingNow() != stackings_[at_]) Fail("a game started again from its file shows how the tiles overlapped", "");
  if (!play_->History() || play_->History()->Size() != steps_.size() || play_->History()->Position() != at_)
    Fail("a game started again from its file keeps every step, undone ones too",
         play_->History() ? std::to_string(play_->History()->Size()) + " steps at " + std::to_string(play_->History()->Position())
                          : std::string("no history"));
  for (int n = 1; n <= kTileCount; ++n)
    if (now.turns[n - 1] < 0 || !(w_->I[n]->picture() == Drawn()[n][now.turns[n - 1]]))
      Fail("a game started again from its file gives back every picture pixel for pixel", Tile(n));
}

Referee::~Referee() {
  if (current == this) current = nullptr;
  w_->ShowMessage = [](const QString&) {};
  count_->CountShown = nullptr;
}

int Referee::TopmostTile(QPoint p, int except) const {
  const QObjectList& stack = w_->P8->children();  // bottom first
  for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
    auto* widget = qobject_cast<QWidget*>(*it);
    if (!widget || !widget->isVisible() || !widget->geometry().contains(p) || (except != 0 && widget == w_->I[except])) continue;
    for (int n = 1; n <= kTileCount; ++n)
      if (widget == w_->I[n]) return n;
    return 0;
  }
  return 0;
}

bool Referee::eventFilter(QObject* watched, QEvent* event) {
  // Whatever a press reaches in the client panel first puts the tile in hand by keys back.
  // What a finger does is judged by the rules of touch, once the touch action is over.
  if (IsMouse(event->type()) && FromTouch(*static_cast<const QMouseEvent*>(event))) return false;
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) keyTile = 0;
  if (watched == w_->P8 && IsMouse(event->type())) {
    if (pending_) JudgeDelivery();
    const auto* me = static_cast<const QMouseEvent*>(event);
    const QPoint at = me->position().toPoint();
    const int topmost = TopmostTile(at);
    pending_ = Delivery{event->type(), me->button(), me->buttons(), at, w_->Selected, play_->KeyTile(), topmost,
                        topmost != 0 && w_->board.FindTile(topmost).column != 0, messages};
  }
  return false;
}

void Referee::JudgeDelivery() {
  const Delivery d = *pending_;
  pending_.reset();
  const std::string what = EventText(d.type, d.button, d.at);
  const bool pressLike = d.type == QEvent::MouseButtonPress || d.type == QEvent::MouseButtonDblClick;
  const Qt::MouseButtons others = d.buttons & ~Qt::MouseButtons(d.button);
  bool evaluates = false;   // the rules call for one evaluation
  bool eitherWay = false;   // where the event goes is the platform's choice: 0 or 1 evaluations

  if (pressLike && d.keyTile != 0) {
    // The tile in hand by keys goes back first, which may change what lies under the pointer.
    if (play_->KeyTile() != 0) Fail("a mouse press first puts the tile in hand by keys back", what);
    eitherWay = true;
  } else if (d.selected != 0) {
    const bool ends = d.type == QEvent::MouseButtonRelease || (pressLike && d.button == Qt::RightButton);
    if (ends && w_->Selected != 0)
      Fail("a release of any button or a right press ends the drag", what + " left " + Tile(w_->Selected) + " in hand");
    if (!ends && w_->Selected != d.selected)
      Fail("moves and middle presses go on with the drag",
           what + " changed the tile in hand from " + std::to_string(d.selected) + " to " + std::to_string(w_->Selected));
    evaluates = ends;
  } else if (pressLike && d.button == Qt::RightButton) {
    if (w_->Selected != 0) Fail("a right press leaves no tile in hand", what + " left " + Tile(w_->Selected) + " in hand");
    // With no other button down nothing holds the pointer: the press reaches the topmost tile,
    // which turns unless a Rätsel fixes it.
    if (others == Qt::NoButton)
      evaluates = d.topmostRegistered && !play_->IsFixed(d.topmost);
    else
      eitherWay = true;
  } else if (pressLike && d.button == Qt::LeftButton && others == Qt::NoButton) {
    const int takes = d.topmost != 0 && play_->IsFixed(d.topmost) ? 0 : d.topmost;  // a fixed tile stays
    if (w_->Selected != takes)
      Fail("a left press picks up the topmost tile under the pointer",
           what + " over " + (d.topmost ? Tile(d.topmost) : std::string("no tile")) + " put " +
               (w_->Selected ? Tile(w_->Selected) : std::string("no tile")) + " in hand");
  }

  const int shown = messages - d.messages;
  const bool solved = FullAndClean(ScreenBoard(*w_));
  if (eitherWay ? shown > 1 : shown != (evaluates && solved ? 1 : 0))
    Fail("the message is shown exactly when an evaluation finds the board full and clean",
         what + ": shown " + std::to_string(shown) + " time(s); evaluation due: " + (evaluates ? "yes" : "no") +
             "; board full and clean: " + (solved ? "yes" : "no"));
  CheckStanding(d.buttons);
}

void Referee::OnMessage(const QString& text) {
  ++messages;
  if (depth_ == 0) ++messagesOutsideMouse;
  if (text != QString::fromUtf8(kSolvedMessage)) Fail("the message is the congratulation", text.toStdString());
  if (w_->L1->text() != QStringLiteral("0 Fehler"))
    Fail("the label is written before the message", "the label read \"" + w_->L1->text().toStdString() + "\"");
  const BoardState screen = ScreenBoard(*w_);
  if (!FullAndClean(screen))
    Fail("the message is shown only for a full and clean board",
         std::to_string(screen.CountErrors()) + " mismatches, " + (screen.IsFull() ? "full" : "not full"));
}

void Referee::CheckFreshGame(const std::string& when) {
  if (play_->RaetselPlayed().number != 0 || play_->FixedTiles() != 0)
    Fail("a new game ends the Rätsel", when + ": " + Code(play_->RaetselPlayed()) + " is still played");
  for (int n = 1; n <= kTileCount; ++n) {
    if (w_->I[n]->pos() != TrayPlace(n))
      Fail("a new game brings every tile back to its tray place", when + ": " + Tile(n) + " lies at " + Text(w_->I[n]->pos()));
    if (!(w_->I[n]->picture() == Drawn()[n][0])) Fail("a new game draws every tile unturned", when + ": " + Tile(n));
  }
  BoardState empty;
  empty.ResetBoard(w_->P1->Color(), w_->P2->Color(), w_->P3->Color(), w_->P4->Color());
  if (w_->board.Board != empty.Board || w_->board.VSeam != empty.VSeam || w_->board.HSeam != empty.HSeam)
    Fail("a new game empties the board inside the bars' colours", when);
  if (w_->Selected != 0) Fail("a new game ends the drag", when + ": " + Tile(w_->Selected) + " still in hand");
}

void Referee::CheckFixed() {
  const RaetselCode& code = play_->RaetselPlayed();
  if (code.number == 0) {
    if (play_->FixedTiles() != 0) Fail("only a Rätsel fixes tiles", std::to_string(play_->FixedTiles()));
    return;
  }
  if (play_->FixedTiles() == 0) Fail("a Rätsel fixes tiles", FormatRaetselCode(code));
  auto& seen = fixedOf_[FormatRaetselCode(code)];
  std::vector<std::pair<int, std::pair<QPoint, int>>> now;
  for (int n = 1; n <= kTileCount; ++n) {
    if (!play_->IsFixed(n)) continue;
    now.push_back({n, {w_->I[n]->pos(), play_->Turns(n)}});
    const Cell cell = w_->board.FindTile(n);
    if (cell.column == 0 || w_->I[n]->pos() != CellPlace(*w_, cell.column, cell.row))
      Fail("fixed tiles never move", Tile(n) + " has left its cell, lying at " + Text(w_->I[n]->pos()));
    if (n == w_->Selected || n == play_->KeyTile()) Fail("fixed tiles never move", Tile(n) + " is in hand");
  }
  if (seen.empty()) seen = now;
  if (seen != now) Fail("fixed tiles never move", FormatRaetselCode(code) + ": a fixed tile lies or is turned otherwise than before");
}

void Referee::CheckRaetselStart() {
  for (int n = 1; n <= kTileCount; ++n)
    if (!play_->IsFixed(n) && (w_->I[n]->pos() != TrayPlace(n) || !(w_->I[n]->picture() == Drawn()[n][0])))
      Fail("a Rätsel starts with every tile it does not fix unturned in the tray", Tile(n));
}

void Referee::CheckStanding(Qt::MouseButtons held) {
  if (failure) return;
  CheckFixed();
  const BoardState& b = w_->board;

  std::array<Cell, kTileCount + 1> cellOf{};
  for (int c = 1; c <= kColumns; ++c)
    for (int r = 1; r <= kRows; ++r) {
      const Cell cell{c, r};
      const int t = b.TileAt(c, r);
      int sides = 0;
      for (Edge e : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom}) sides += b.EdgeSlot(c, r, e) != kNoEdge;
      if ((t == 0 && sides != 0) || (t != 0 && sides != 4))
        Fail("a cell's four sides are non-zero exactly when it holds a tile",
             Text(cell) + " holds " + std::to_string(t) + " with " + std::to_string(sides) + " non-zero sides");
      if (t == 0) continue;
      if (t < 0 || t > kTileCount) {
        Fail("a cell holds a tile number 1..24", Text(cell) + " holds " + std::to_string(t));
        continue;
      }
      if (cellOf[t].column != 0)
        Fail("no tile stands in two cells", Tile(t) + " in " + Text(cellOf[t]) + " and " + Text(cell));
      cellOf[t] = cell;
      if (w_->I[t]->pos() != CellPlace(*w_, c, r))
        Fail("a registered tile lies exactly at its cell's left and top",
             Tile(t) + " of " + Text(cell) + " lies at " + Text(w_->I[t]->pos()));
    }

  // The board as the screen shows it: frame slots from the bars, cell sides from the pictures.
  const BoardState screen = ScreenBoard(*w_);
  for (int r = 1; r <= kRows; ++r) {
    if (b.VSeam[BoardState::VSlot(0, 0, r)] != screen.VSeam[BoardState::VSlot(0, 0, r)] ||
        b.VSeam[BoardState::VSlot(4, 1, r)] != screen.VSeam[BoardState::VSlot(4, 1, r)])
      Fail("the frame slots hold the bars' colours", "row " + std::to_string(r) + " of the left or right bar");
  }
  for (int c = 1; c <= kColumns; ++c) {
    if (b.HSeam[BoardState::HSlot(c, 0, 0)] != screen.HSeam[BoardState::HSlot(c, 0, 0)] ||
        b.HSeam[BoardState::HSlot(c, 4, 1)] != screen.HSeam[BoardState::HSlot(c, 4, 1)])
      Fail("the frame slots hold the bars' colours", "column " + std::to_string(c) + " of the top or bottom bar");
  }
  if (b.VSeam != screen.VSeam || b.HSeam != screen.HSeam)
    Fail("every cell's sides are its tile's picture as it shows now", "the seams differ from the sampled pictures");

  const int checked = w_->R1->isChecked() + w_->R2->isChecked() + w_->R3->isChecked();
  const std::array<EdgeColor, 4> bars{w_->P1->Color(), w_->P2->Color(), w_->P3->Color(), w_->P4->Color()};
  const std::array<EdgeColor, 4> want = w_->R2->isChecked()   ? std::array{kYellow, kYellow, kYellow, kYellow}
                                        : w_->R3->isChecked() ? std::array{kRed, kYellow, kRed, kYellow}
                                                             : std::array{kRed, kRed, kRed, kRed};
  if (checked != 1 || bars != want) Fail("the checked frame choice matches the bars", std::to_string(checked) + " checked");

  for (int n = 1; n <= kTileCount; ++n)
    if (w_->I[n]->size() != QSize(kTileSize, kTileSize) || w_->I[n]->picture().Width() != kTileSize ||
        w_->I[n]->picture().Height() != kTileSize || !w_->I[n]->isVisible())
      Fail("every tile is a visible 76 x 76 image", Tile(n));

  const int s = w_->Selected;
  if (s < 0 || s > kTileCount) {
    Fail("Selected is 0 or a tile number", std::to_string(s));
    return;
  }
  if (play_->KeyTile() != keyTile)
    Fail("the keys hold the tile they picked up until it is put down or back",
         "the game holds " + std::to_string(play_->KeyTile()) + ", the referee " + std::to_string(keyTile));
  if (s == 0) CheckNames(cellOf);
  if (const int k = play_->KeyTile(); k != 0) {
    if (s != 0) Fail("the mouse and the keys never hold a tile at once", Tile(s) + " and " + Tile(k));
    if (cellOf[k].column != 0) Fail("the tile in hand lies in no cell", Tile(k) + " in " + Text(cellOf[k]));
    if (w_->I[k]->pos() != PlaceCorner(cursor))
      Fail("the tile in hand by keys lies at the cursor's place", Tile(k) + " lies at " + Text(w_->I[k]->pos()));
    if (!keys_->FieldHasFocus()) Fail("a tile is in hand by keys only while the field has the focus", Tile(k));
  } else if (s != 0) {
    if (!(held & Qt::LeftButton)) Fail("a tile is in hand only while the left button is held", Tile(s) + " in hand");
    if (cellOf[s].column != 0) Fail("the tile in hand lies in no cell", Tile(s) + " in " + Text(cellOf[s]));
    const QObjectList& stack = w_->P8->children();
    const auto at = stack.indexOf(w_->I[s]);
    bool onTop = at > stack.indexOf(w_->L1) && at < stack.indexOf(w_->P1);
    for (int n = 1; n <= kTileCount; ++n) onTop = onTop && (n == s || stack.indexOf(w_->I[n]) < at);
    if (!onTop) Fail("the tile in hand is drawn above the tiles and the label, beneath the bars", Tile(s));
  } else {
    CheckResting(screen, cellOf);
  }
  if (!steps_.empty()) {
    CheckMenu();
    CheckCount();
  }
}

void Referee::CheckResting(const BoardState& screen, const std::array<Cell, kTileCount + 1>& cellOf) {
  const BoardState& b = w_->board;
  FollowSteps();
  // Nothing in hand: the last drag has ended, and every way a drag ends evaluates (or is a new
  // game, which writes the count of its empty board); every turn in the square evaluates too,
  // and so does every undo and redo. So the label shows the count of the board as it is.
  const QString label = QString::fromStdString(ErrorLabel(screen.CountErrors()));
  if (w_->L1->text() != label)
    Fail("with nothing in hand the label shows the count of the board as it is",
         "the label reads \"" + w_->L1->text().toStdString() + "\", the board counts \"" + label.toStdString() + "\"");
  for (int n = 1; n <= kTileCount; ++n) {
    if (cellOf[n].column != 0) continue;
    for (int c = 1; c <= kColumns; ++c)
      for (int r = 1; r <= kRows; ++r)
        if (b.TileAt(c, r) == 0 && w_->I[n]->pos() == CellPlace(*w_, c, r))
          Fail("no tile rests exactly on a free cell without counting", Tile(n) + " on " + Text(Cell{c, r}));
  }
}

Referee::Seen Referee::Look() const {
  Seen seen;
  for (int n = 1; n <= kTileCount; ++n) {
    seen.places[n - 1] = w_->I[n]->pos();
    seen.turns[n - 1] = TurnsOf(w_->I[n]->picture());
  }
  seen.board = w_->board;
  seen.bars = {w_->P1->Color(), w_->P2->Color(), w_->P3->Color(), w_->P4->Color()};
  seen.selected = w_->Selected;
  seen.fixed = play_->FixedTiles();
  seen.raetsel = play_->RaetselPlayed();
  return seen;
}

std::string Referee::Differs(const Seen& a, const Seen& b) const {
  for (int n = 0; n < kTileCount; ++n) {
    if (a.places[n] != b.places[n]) return Tile(n + 1) + " lies at " + Text(a.places[n]) + ", not " + Text(b.places[n]);
    if (a.turns[n] != b.turns[n])
      return Tile(n + 1) + " is turned " + std::to_string(a.turns[n]) + " times, not " + std::to_string(b.turns[n]);
  }
  if (a.board.Board != b.board.Board) return "the board's cells differ";
  if (!(a.board == b.board)) return "the board's seams differ";
  if (a.bars != b.bars) return "the frame bars differ";
  if (a.selected != b.selected) return "the tile in hand is " + std::to_string(a.selected) + ", not " + std::to_string(b.selected);
  if (a.fixed != b.fixed) return "other tiles are fixed";
  if (!(a.raetsel == b.raetsel)) return "the Rätsel played is " + Code(a.raetsel) + ", not " + Code(b.raetsel);
  return "nothing";
}

void Referee::FollowSteps() {
  const Seen now = Look();
  if (steps_.empty()) {
    steps_.push_back(now);
    stackings_.emplace_back();
  } else if (!(now == steps_[at_])) {
    // A move that changed the play: a step after the one shown, and nothing left to redo. The
    // corner's text stays only for the hint's or the solution's own step.
    steps_.resize(at_ + 1);
    stackings_.resize(at_ + 1);
    steps_.push_back(now);
    stackings_.emplace_back();
    ++at_;
    hintText_ = helpText_.value_or(QString());
    // The best times' account of its own: a hint or the solution helps the game, a new game
    // starts one unhelped, and a game solved by a step of its own may say its time, once.
    if (helpText_) helped_ = true;
    if (IsFresh(now)) helped_ = false;
    bestTimeMaySay_ = false;
    if (FullAndClean(ScreenBoard(*w_))) {
      bestTimeMaySay_ = !helped_;
      helped_ = true;
    }
    Count("a step");
  }
  helpText_.reset();
  // A move that changes nothing still leaves its overlap, which undo and redo bring back.
  if (std::vector<int> now = StackingNow(); now != stackings_[at_]) stackings_[at_] = std::move(now);
  if (play_->History() && play_->History()->Position() != at_)
    Fail("every move that changes the play is one step, and no other move is",
         "the game counts " + std::to_string(play_->History()->Position()) + " steps, the referee " + std::to_string(at_));
}

std::vector<int> Referee::StackingNow() const {
  std::vector<int> order;
  order.reserve(kTileCount + 1);
  for (QObject* child : w_->P8->children()) {
    if (child == w_->L1)
      order.push_back(0);
    else if (auto* tile = dynamic_cast<TImage*>(child); tile && tile->Number() >= 1 && tile->Number() <= kTileCount)
      order.push_back(tile->Number());
  }
  return order;
}

std::vector<int> Referee::PlacedOldestFirst() const {
  std::array<std::size_t, 16> since{};
  for (std::size_t k = 1; k <= at_; ++k)
    for (int c = 1; c <= kColumns; ++c)
      for (int r = 1; r <= kRows; ++r) {
        const int i = BoardState::CellIndex(c, r);
        const int t = steps_[k].board.TileAt(c, r), was = steps_[k - 1].board.TileAt(c, r);
        if (t != 0 && (t != was || steps_[k].turns[t - 1] != steps_[k - 1].turns[t - 1])) since[i] = k;
      }
  std::vector<std::pair<std::size_t, int>> placed;  // (step, cell), cells column outer
  for (int c = 1; c <= kColumns; ++c)
    for (int r = 1; r <= kRows; ++r)
      if (steps_[at_].board.TileAt(c, r) != 0) placed.push_back({since[BoardState::CellIndex(c, r)], BoardState::CellIndex(c, r)});
  std::stable_sort(placed.begin(), placed.end(), [](auto a, auto b) { return a.first < b.first; });
  std::vector<int> tiles;
  for (auto [step, cell] : placed) tiles.push_back(steps_[at_].board.Board[cell]);
  return tiles;
}

bool Referee::Enabled(const QAction* command) const {
  if (command == top_->undoAction()) return at_ > 0;
  if (command == top_->redoAction()) return at_ + 1 < steps_.size();
  if (command == top_->hintAction() || command == top_->solutionAction()) return !FullAndClean(steps_[at_].board);
  if (command == top_->raetsel()->copyAction()) return steps_[at_].raetsel.number != 0;
  return true;
}

void Referee::CheckMenu() {
  for (const QAction* command : {top_->newGameAction(), top_->undoAction(), top_->redoAction(), top_->hintAction(),
                                 top_->solutionAction(), top_->solvabilityAction(), top_->raetsel()->copyAction(),
                                 top_->quitAction()})
    if (command->isEnabled() != Enabled(command))
      Fail("a menu entry is enabled exactly when its command can act",
           "\"" + command->text().toStdString() + "\" is " + (command->isEnabled() ? "enabled" : "greyed out"));
  static const QRegularExpression bestTime(QString::fromUtf8("^(Neue Bestzeit|Platz \\d+ der Bestzeiten): \\d+:\\d\\d$"));
  if (top_->hintText()->text() != hintText_ && !(bestTimeMaySay_ && bestTime.match(top_->hintText()->text()).hasMatch()))
    Fail("the corner says what the last hint or solution did, or why a fixed tile refused a key, until the next "
         "step, undo or redo",
         "it reads \"" + top_->hintText()->text().toStdString() + "\", not \"" + hintText_.toStdString() + "\"");
  // The Rätsel of the step shown names itself in the corner and in the title.
  const RaetselCode& played = steps_[at_].raetsel;
  const QString named = played.number == 0 ? QString() : QString::fromUtf8("Rätsel ") + QString::fromStdString(FormatRaetselCode(played));
  if (top_->raetsel()->codeText()->text() != named)
    Fail("the corner names the Rätsel played", "it reads \"" + top_->raetsel()->codeText()->text().toStdString() +
                                                   "\", not \"" + named.toStdString() + "\"");
  if (top_->windowTitle() != (named.isEmpty() ? QStringLiteral("Tessaro-Quadrate") : QString::fromUtf8("Tessaro-Quadrate – ") + named))
    Fail("the title names the Rätsel played", top_->windowTitle().toStdString());
}

void Referee::CheckNames(const std::array<Cell, kTileCount + 1>& cellOf) {
  if (play_->FixedTiles() != fixedSeen) {
    fixedSeen = play_->FixedTiles();
    refusal.clear();
  }
  for (int n = 1; n <= kTileCount; ++n) {
    const Cell cell = cellOf[n];
    const int turns = TurnsOf(w_->I[n]->picture());
    const QPoint at = w_->I[n]->pos();
    // The name is written out only when what it depends on has changed.
    NameFor& known = names_[n];
    const bool fixed = play_->IsFixed(n);
    if (!(known.turns == turns && known.at == at && known.cell == cell && known.inHand == (n == keyTile) && known.fixed == fixed))
      known = {turns, at, cell, n == keyTile, fixed, ExpectedName(n, turns, at, cell, n == keyTile, fixed)};
    const QString& want = known.name;
    if (w_->I[n]->accessibleName() != want || w_->I[n]->accessibleDescription() != want)
      Fail("every tile's name says its sides as drawn and where it lies",
           Tile(n) + " is named \"" + w_->I[n]->accessibleName().toStdString() + "\", not \"" + want.toStdString() + "\"");
  }
  if (keys_->CursorPlace() != cursor)
    Fail("the arrows walk the grid of places", "the cursor is at " + PlaceText(keys_->CursorPlace()).toStdString() + ", not " +
                                                    PlaceText(cursor).toStdString());
  for (QObject* child : w_->children())
    if (auto* frame = dynamic_cast<TCursor*>(child); frame && frame->isVisible() &&
                                                      frame->geometry().topLeft() + QPoint(TCursor::kRing, TCursor::kRing) != PlaceCorner(cursor))
      Fail("the cursor frames its place", "it is drawn at " + Text(frame->pos()));
  if (keys_->FieldHasFocus()) {
    const QString want = ExpectedPlace();
    QAccessibleInterface* place = QAccessible::queryAccessibleInterface(w_->P8)->focusChild();
    const QString named = place ? place->text(QAccessible::Name) : QString();
    if (named != want)
      Fail("the place at the cursor, the field's accessible focus, names what lies there and the tile in hand",
           "\"" + named.toStdString() + "\", not \"" + want.toStdString() + "\"");
  }
}

QString Referee::ExpectedPlace() const {
  // A tile's words as its own name has them, "Stein 7, oben Rot, ...", without where it lies.
  const auto words = [this](int n) {
    return ExpectedName(n, TurnsOf(w_->I[n]->picture()), {}, {}, false, false).section(QLatin1Char(';'), 0, 0).replace(QStringLiteral(": "), QStringLiteral(", "));
  };
  // The topmost tile whose area holds the place's centre, as Return would pick it up.
  const int lying = TopmostTile(PlaceCorner(cursor) + QPoint(kTileSize / 2, kTileSize / 2), keyTile);
  QString want = PlaceText(cursor) + QStringLiteral(": ");
  want += lying == 0 ? QStringLiteral("leer") : words(lying) + (play_->IsFixed(lying) ? QStringLiteral(", fest") : QString());
  if (keyTile != 0) want += QStringLiteral("; in der Hand: ") + words(keyTile);
  if (!refusal.isEmpty()) want += QStringLiteral("; ") + refusal;
  return want;
}

std::uint64_t Referee::Ways(const BoardState& b, bool ifKnown, bool* known) {
  std::array<std::int32_t, 16 + 80> key{};
  std::copy(b.Board.begin(), b.Board.end(), key.begin());
  std::copy(b.VSeam.begin(), b.VSeam.end(), key.begin() + 16);
  std::copy(b.HSeam.begin(), b.HSeam.end(), key.begin() + 56);
  // Boards come back, within a game and across games: each is counted once. The empty frames,
  // the longest counts, are known.
  static std::map<std::array<std::int32_t, 16 + 80>, std::uint64_t> ways = [] {
    std::map<std::array<std::int32_t, 16 + 80>, std::uint64_t> known;
    for (auto [frame, solutions] : {std::pair{kRedFrame, 8'329'120ull}, std::pair{kYellowFrame, 8'329'120ull},
                                    std::pair{kMixedFrame, 66'004'456ull}}) {
      const BoardState empty = FramedBoard(frame);
      std::array<std::int32_t, 16 + 80> k{};
      std::copy(empty.Board.begin(), empty.Board.end(), k.begin());
      std::copy(empty.VSeam.begin(), empty.VSeam.end(), k.begin() + 16);
      std::copy(empty.HSeam.begin(), empty.HSeam.end(), k.begin() + 56);
      known[k] = solutions;
    }
    return known;
  }();
  const auto found = ways.find(key);
  if (known) *known = found != ways.end() || !ifKnown;
  if (found != ways.end()) return found->second;
  if (ifKnown) return 0;
  return ways[key] = RefereeSolver().Complete(b).ways;
}

void Referee::CheckCount(bool always) {
  if (!count_->Shown()) {
    if (!count_->text().isEmpty()) Fail("the count shows nothing while it is off", count_->text().toStdString());
    return;
  }
  if (count_->text() == QString::fromUtf8("…")) return;  // still counting
  const BoardState& b = steps_[at_].board;
  // Counting a board with few tiles takes long: after every event only the cheap ones are counted
  // again, and every board when the player waits to read it.
  const int tiles = static_cast<int>(std::count_if(b.Board.begin(), b.Board.end(), [](std::int32_t t) { return t != 0; }));
  bool known = true;
  const std::uint64_t ways = Ways(b, !always && tiles < 6 && !FullAndClean(b), &known);
  if (!known) return;
  const QString want = ExpectedCount(ways, b.Evaluate().solved);
  if (count_->text() != want)
    Fail("the live count says how many ways the board on screen can be finished",
         "it reads \"" + count_->text().toStdString() + "\", not \"" + want.toStdString() + "\"");
}

void Referee::AwaitCount() {
  if (!count_->Shown()) return;
  // Generous: the first count of an empty frame takes seconds in a debug build under the sanitizers.
  for (int waited = 0; waited < 60000 && count_->text() == QString::fromUtf8("…"); waited += 5) QTest::qWait(5);
  if (count_->text() == QString::fromUtf8("…")) Fail("every count arrives", "still counting after 60 s");
  CheckCount(true);
}

void Referee::CheckHistoryMove(bool undo, const Seen& before, int shown) {
  const char* what = undo ? "undo" : "redo";
  const bool none = undo ? at_ == 0 : at_ + 1 >= steps_.size();
  if (before.selected != 0 || none) {
    if (!(Look() == before))
      Fail(before.selected ? "menu commands do nothing while a tile is in hand" : "undo and redo with no step change nothing",
           std::string(what) + ": " + Differs(Look(), before));
    if (shown != 0) Fail("undo and redo with no step change nothing", std::string(what) + " showed the message");
    return;
  }
  at_ = undo ? at_ - 1 : at_ + 1;
  ++historyMoves;
  // Across a new game, undo and redo reach a game whose clock was not kept for it: helped.
  if (IsFresh(steps_[undo ? at_ + 1 : at_])) helped_ = true;
  bestTimeMaySay_ = false;
  const Seen now = Look();
  if (!(now == steps_[at_]))
    Fail("undo puts back the state before the step, redo the one after", std::string(what) + ": " + Differs(now, steps_[at_]));
  if (StackingNow() != stackings_[at_]) Fail("undo and redo bring back how the tiles overlapped", what);
  hintText_.clear();
  Count(what + std::string(" that moved"));
  for (int n = 1; n <= kTileCount; ++n)
    if (now.turns[n - 1] < 0 || !(w_->I[n]->picture() == Drawn()[n][now.turns[n - 1]]))
      Fail("undo and redo give back every picture pixel for pixel", std::string(what) + ": " + Tile(n));
  const bool solved = FullAndClean(ScreenBoard(*w_));
  if (shown != (solved ? 1 : 0))
    Fail("undo and redo evaluate as a move does: the message exactly when solved",
         std::string(what) + " showed it " + std::to_string(shown) + " time(s); solved: " + (solved ? "yes" : "no"));
}

void Referee::CheckHelp(bool solution, bool acts, const Seen& before, const std::vector<int>& stackingBefore, int shown) {
  const std::string what = solution ? "the solution" : "a hint";
  const Seen now = Look();
  if (!acts) {
    // Greyed out on a solved square, and no command acts while the mouse holds a tile.
    if (!(now == before))
      Fail(before.selected ? "menu commands do nothing while a tile is in hand" : "a solved square gets no help",
           what + ": " + Differs(now, before));
  } else if (solution) {
    Count("the solution");
    if (!now.board.Evaluate().solved) Fail("the solution solves the square", Differs(now, before));
    static const QRegularExpression words(QString::fromUtf8("^Lösung: (1 Stein|([02-9]|[0-9]{2,}) Steine) (gelegt|zurückgelegt, [0-9]+ gelegt)$"));
    if (!words.match(top_->hintText()->text()).hasMatch())
      Fail("the solution says what it took back and laid", top_->hintText()->text().toStdString());
    helpText_ = top_->hintText()->text();
  } else {
    int moved = 0, tile = 0;
    for (int n = 1; n <= kTileCount; ++n)
      if (now.places[n - 1] != before.places[n - 1] || now.turns[n - 1] != before.turns[n - 1]) {
        ++moved;
        tile = n;
      }
    if (moved != 1) {
      Fail("a hint moves one tile", std::to_string(moved) + " moved; it says \"" + top_->hintText()->text().toStdString() + "\"");
      return;
    }
    QString text;
    if (Completable(before.board)) {
      // Into the empty cell the fewest tiles fit, the first in reading order of those, keeping
      // the board completable.
      Count("a hint placing a tile");
      Cell want;
      int fewest = kTileCount + 1;
      for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c)
          if (before.board.TileAt(c, r) == 0)
            if (const int fit = TilesFitting(before.board, c, r); fit < fewest) {
              fewest = fit;
              want = {c, r};
            }
      const Cell got = now.board.FindTile(tile);
      if (got != want || before.board.FindTile(tile).column != 0)
        Fail("a hint places a tile into the empty cell the fewest tiles fit", Tile(tile) + " went to " + Text(got) +
                                                                                  ", the most constrained is " + Text(want));
      if (!Completable(now.board)) Fail("a hint's placement keeps the board completable", Tile(tile) + " in " + Text(got));
      text = QStringLiteral("Tipp: Stein %1 nach Zeile %2, Spalte %3").arg(tile).arg(got.row).arg(got.column);
    } else {
      // A dead end: the most recently placed tile whose removal alone makes the board
      // completable, or else the most recently placed tile, goes back to its tray place.
      Count("a hint taking a tile back");
      // A Rätsel's fixed tiles are never taken back.
      std::vector<int> placed = PlacedOldestFirst();
      std::erase_if(placed, [this](int t) { return play_->IsFixed(t); });
      int want = placed.empty() ? 0 : placed.back();
      for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        BoardState without = before.board;
        without.ReleaseTile(*it);
        if (Completable(without)) {
          want = *it;
          break;
        }
      }
      if (tile != want || now.places[tile - 1] != TrayPlace(tile) || now.turns[tile - 1] != before.turns[tile - 1] ||
          now.board.FindTile(tile).column != 0)
        Fail("a hint on a dead end takes the right tile back to its tray place, as it is turned",
             "it moved " + Tile(tile) + " to " + Text(now.places[tile - 1]) + "; the right one is " + Tile(want));
      // A tile lying exactly on the freed cell now rests on a free cell: the topmost is entered.
      const Cell freed = want != 0 ? before.board.FindTile(want) : Cell{};
      int entered = 0;
      for (int n : stackingBefore)
        if (n != 0 && n != want && before.places[n - 1] == CellPlace(*w_, freed.column, freed.row) &&
            before.board.FindTile(n).column == 0)
          entered = n;
      if (freed.column != 0 && now.board.TileAt(freed.column, freed.row) != entered)
        Fail("a take-back enters the topmost tile lying exactly on the cell it frees",
             Text(freed) + " holds " + std::to_string(now.board.TileAt(freed.column, freed.row)) + ", not " + std::to_string(entered));
      text = QStringLiteral("Sackgasse: Stein %1 zurückgelegt").arg(want);
    }
    if (top_->hintText()->text() != text)
      Fail("a hint says what it did", top_->hintText()->text().toStdString() + " instead of " + text.toStdString());
    // Moved as the player would move it: the tile ends up drawn above every other tile.
    const std::vector<int> order = StackingNow();
    if (std::find(order.begin(), order.end(), tile) < std::find_if(order.rbegin(), order.rend(), [](int n) { return n != 0; }).base() - 1)
      Fail("the tile a hint moves is drawn above the other tiles", Tile(tile));
    helpText_ = text;
  }
  const bool solved = FullAndClean(ScreenBoard(*w_));
  const bool due = !(now == before) && solved;
  if (shown != (due ? 1 : 0))
    Fail("the message is shown exactly when an evaluation finds the board full and clean",
         what + " showed it " + std::to_string(shown) + " time(s)");
}

void Referee::CheckFieldKey(Qt::Key key, int keyTileBefore, bool fieldBefore, const Seen& before, const Seen& pickedUp,
                            int shown) {
  const Seen now = Look();
  const std::string what = "the key " + KeyName(key);
  bool due = false;  // an evaluation, as after a drop or a turn in a cell
  if (key == Qt::Key_F6 && fieldBefore == keys_->FieldHasFocus() && w_->window()->isActiveWindow())
    Fail("F6 moves the focus into the field and out again", what);
  if (!fieldBefore || before.selected != 0) {
    // Outside the field the keys work the strip; with the mouse holding a tile, picking up,
    // putting down and turning wait.
  } else if (key == Qt::Key_Escape) {
    if (play_->KeyTile() != 0 || (keyTileBefore != 0 && !(now == pickedUp)))
      Fail("Escape puts the tile in hand back where and as it was picked up", what + ": " + Differs(now, pickedUp));
  } else if (key == Qt::Key_Return || key == Qt::Key_Space) {
    const FieldPlace place = cursor;
    if (keyTileBefore == 0) {
      if (play_->KeyTile() != keyTile)
        Fail("Return picks up the topmost tile at the cursor", what + " took " + std::to_string(play_->KeyTile()) +
                                                                    " where " + std::to_string(keyTile) + " lay on top");
    } else {
      const bool refused = place.square && before.board.TileAt(place.column, place.row) != 0;
      if (refused != (play_->KeyTile() != 0))
        Fail("Return puts the tile down on a free cell or a tray place, and on an occupied cell not at all", what);
      if (!refused && place.square && w_->board.TileAt(place.column, place.row) != keyTileBefore)
        Fail("a tile put down on a free cell is entered there", what);
      due = !refused;
      keyMoves += due;
    }
  } else if (key == Qt::Key_D) {
    const int turned = keyTileBefore != 0 ? keyTileBefore : TopmostTile(PlaceCorner(cursor) + QPoint(kTileSize / 2, kTileSize / 2));
    const bool fixed = turned != 0 && play_->IsFixed(turned);
    if (turned != 0 && now.turns[turned - 1] != (before.turns[turned - 1] + (fixed ? 0 : 1)) % 4)
      Fail("D turns the tile in hand, or else the topmost at the cursor unless it is fixed, a quarter turn", Tile(turned));
    due = keyTileBefore == 0 && turned != 0 && !fixed && before.board.FindTile(turned).column != 0;
  }
  const bool solved = FullAndClean(ScreenBoard(*w_));
  if (shown != (due && solved ? 1 : 0))
    Fail("the message is shown exactly when an evaluation finds the board full and clean",
         what + " showed it " + std::to_string(shown) + " time(s)");
}

void Referee::CheckMenuNewGame(const Seen& before) {
  if (before.selected != 0 && !(Look() == before))
    Fail("menu commands do nothing while a tile is in hand", "a new game: " + Differs(Look(), before));
}

// --- the session ----------------------------------------------------------------------------

Session::Session(QWidget& elsewhere) : elsewhere_(elsewhere) {
  Start();
  referee_->CheckFreshGame("at start");
  referee_->CheckStanding(held_);
}

void Session::Start() {
  saved_ = std::make_unique<TSavedPlay>(home_.path() + QStringLiteral("/tessaro"));
  // As the program starts: a look of its own, which takes the choice kept with the game's settings.
  appearance_ = std::make_unique<TAppearance>();
  view_ = std::make_unique<QMenu>();
  QObject::connect(saved_.get(), &TSavedPlay::SettingsTaken, appearance_.get(),
                   [look = appearance_.get()](const tessaro::SavedSettings& settings) { look->SetChoice(settings.appearance); });
  QObject::connect(appearance_.get(), &TAppearance::ChoiceChanged, saved_.get(), &TSavedPlay::SetAppearance);
  const TSavedPlay::AtStart& start = saved_->Read();
  window_ = std::make_unique<TGameWindow>();
  if (start.history) window_->play()->Adopt(*start.history);
  appearance_->Dress(*window_, *view_);
  saved_->Attach(*window_);
  const bool again = referee_ != nullptr;
  if (!again) referee_ = std::make_unique<Referee>(*window_);
  window_->show();
  if (!QTest::qWaitForWindowExposed(window_.get())) qFatal("game window not exposed");
  offset_ = window_->form()->P8->mapTo(window_.get(), QPoint(0, 0));
  window_->activateWindow();
  if (!QTest::qWaitForWindowActive(window_.get())) qFatal("game window not activated");
  active_ = true;
  // Judged as the player first sees it.
  if (again) referee_->Restarted(*window_);
}

bool Session::ApplyRemembered(const Action& a) {
  const bool paused = saved_->clock().Paused();
  if (a.kind == Action::GoOn ? !paused : paused) return false;
  if (a.kind != Action::GoOn && (!active_ || held_ || !keysHeld_.empty() || window().Selected != 0 || referee_->keyTile != 0))
    return false;
  if (a.kind == Action::GoOn && (a.key != Qt::Key_unknown ? !active_ : !Inside(a.at))) return false;
  referee_->Count(Category(a));
  QWindow* win = window_->windowHandle();
  const Referee::Seen before = referee_->Look();
  const std::vector<int> stackingBefore = referee_->StackingNow();
  const std::size_t positionBefore = historyPosition();
  switch (a.kind) {
    case Action::Pause:
      QTest::keyClick(win, a.key);
      QCoreApplication::processEvents();
      if (!saved_->clock().Paused()) referee_->Fail("P and F8 pause", KeyName(a.key) + " did not");
      if (!saved_->clock().cover() || !saved_->clock().cover()->isVisible() ||
          !saved_->clock().cover()->geometry().contains(QRect(offset_, window_->form()->size())))
        referee_->Fail("a pause covers the whole client panel", "");
      if (saved_->clock().Running()) referee_->Fail("the clock stands while paused", "");
      break;
    case Action::GoOn:
      if (a.key != Qt::Key_unknown) QTest::keyClick(win, a.key, a.modifiers);
      else QTest::mouseClick(win, Qt::LeftButton, {}, a.at + offset_);
      QCoreApplication::processEvents();
      if (saved_->clock().Paused() || saved_->clock().cover()->isVisible())
        referee_->Fail("any key or click ends a pause", Category(a));
      break;
    case Action::Restart: {
      // As the program quits: the game kept and on disk, the window gone; then started again.
      saved_->Quit();
      referee_->Unwatch();
      touches_.reset();  // a sequence of touches belongs to its window
      window_.reset();
      saved_.reset();
      view_.reset();
      appearance_.reset();
      Start();
      if (appearance_->Choice() != chosen_) referee_->Fail("the look chosen is kept across a restart", kLookNames[static_cast<int>(chosen_)]);
      break;
    }
    default: return false;
  }
  if (a.kind != Action::Restart &&
      (!(referee_->Look() == before) || referee_->StackingNow() != stackingBefore || historyPosition() != positionBefore))
    referee_->Fail("pausing and going on change nothing of the game, whatever the key", Category(a));
  referee_->CheckStanding(held_);
  return true;
}

Session::~Session() {
  // Let go of everything with nobody watching, so that the next window starts from rest.
  referee_.reset();
  QWindow* win = window_->windowHandle();
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
    if (held_ & b) QTest::mouseRelease(win, b, {}, (Inside(pointer_) ? pointer_ : QPoint(1, 1)) + offset_);
  if (active_)
    for (Qt::Key k : keysHeld_) QTest::keyRelease(win, k);
  if (!fingers_.empty() && touches_) {
    for (const auto& [finger, where] : fingers_) touches_->release(finger, where + offset_);
    touches_->commit();
  }
}

const std::optional<Failure>& Session::failure() const { return referee_->failure; }
int Session::messages() const { return referee_->messages; }
int Session::newGames() const { return referee_->newGames; }
int Session::historyMoves() const { return referee_->historyMoves; }
int Session::countsShown() const { return referee_->countsShown; }
int Session::keyMoves() const { return referee_->keyMoves; }
const std::map<std::string, int>& Session::occurred() const { return referee_->occurred; }
bool Session::countShown() const { return window_->solvability()->Shown(); }
std::size_t Session::historyPosition() const { return play().History() ? play().History()->Position() : 0; }

bool Session::Inside(QPoint p) { return p.x() >= 0 && p.y() >= 0 && p.x() < kClientWidth && p.y() < kClientHeight; }

const QAction* Session::CommandOf(const Action& a) const {
  if (a.kind == Action::Menu && a.command == Command::Raetsel)
    return window_->raetsel()->levelAction(static_cast<RaetselLevel>(a.level));
  if (a.kind == Action::Menu && a.command == Command::CopyCode) return window_->raetsel()->copyAction();
  if (a.kind == Action::Menu) {
    const QAction* const commands[] = {window_->newGameAction(), window_->undoAction(),     window_->redoAction(),
                                       window_->hintAction(),    window_->solutionAction(), window_->solvabilityAction()};
    return commands[static_cast<int>(a.command)];
  }
  if (a.kind != Action::Shortcut) return nullptr;
  for (const QAction* action : window_->actions())
    if (action->shortcuts().contains(QKeySequence(a.key | a.modifiers))) return action;
  return nullptr;
}

void Session::CheckLook(tessaro::Appearance chosen) {
  QCoreApplication::processEvents();  // widgets hear of a new palette by posted events
  // The desktop's preference is what the desktop says; without a desktop's own, light.
  const bool desktopDark = appearance_->Desktop() && appearance_->Desktop()->Current() == TDesktopScheme::Scheme::Dark;
  const Look look = chosen == tessaro::Appearance::Dark || (chosen == tessaro::Appearance::Desktop && desktopDark) ? Look::Dark : Look::Light;
  const LookColours colours = ColoursOf(look);
  const char* name = look == Look::Dark ? "dark" : "light";
  const Tmemory& form = *window_->form();
  if (form.P8->Color() != colours.panel || form.P7->Color() != colours.strip)
    referee_->Fail("the look colours the panel and the strip", std::string("not ") + name);
  const auto* cursor = form.findChild<const TCursor*>(QStringLiteral("cursor"));
  if (!cursor || cursor->Bands().innerWidth != colours.cursor.innerWidth || cursor->Bands().inner != colours.cursor.inner)
    referee_->Fail("the look gives the cursor its bands", std::string("not ") + name);
  const QColor window = QApplication::palette().color(QPalette::Window);
  if ((look == Look::Dark) != (window == PaletteOf(Look::Dark)->color(QPalette::Window)))
    referee_->Fail("the look gives the palette", std::string("not ") + name);
  // The count as it reaches the screen, where no tile lies over it: on the panel's colour, readable.
  const QRect label = form.L1->geometry();
  for (int n = 1; n <= kTileCount; ++n)
    if (form.I[n]->isVisible() && form.I[n]->geometry().intersects(label)) return;
  const QImage drawn = window_->grab(QRect(form.P8->mapTo(window_.get(), label.topLeft()), label.size())).toImage();
  std::map<QRgb, int> count;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) ++count[drawn.pixel(x, y) | 0xFF000000u];
  const QRgb beneath = std::max_element(count.begin(), count.end(), [](auto l, auto r) { return l.second < r.second; })->first;
  const auto edge = [](QRgb c) { return tessaro::Rgb(qRed(c), qGreen(c), qBlue(c)); };
  double strongest = 1;
  for (const auto& [colour, n] : count) strongest = std::max(strongest, tessaro::ContrastRatio(edge(colour), edge(beneath)));
  if (edge(beneath) != colours.panel || strongest < tessaro::kTextContrast)
    referee_->Fail("the count is drawn anew on the look's panel, readable", std::string(name) + ": " + std::to_string(strongest) + " : 1");
}

bool Session::Apply(const Action& a) {
  const bool mouse = a.kind <= Action::DoubleClick;
  const bool touch = a.kind >= Action::TouchDown;
  // A finger's touch is played out before anything else is done.
  if (!touch && !fingers_.empty()) return false;
  if (touch) return ApplyTouch(a);
  if (a.kind == Action::Pause || a.kind == Action::GoOn || a.kind == Action::Restart) return ApplyRemembered(a);
  // While paused, only a key or a click that goes on reaches the game.
  if (saved_->clock().Paused()) return false;
  if (mouse) {
    // QTest moves a null position to the window's centre; outside the window the pointer
    // reaches the game only while a button press holds it there.
    if ((a.at + offset_).isNull() || (!Inside(a.at) && !held_)) return false;
    const bool down = held_ & a.button;
    if ((a.kind == Action::Press || a.kind == Action::DoubleClick) && down) return false;
    if (a.kind == Action::Release && !down) return false;
  }
  switch (a.kind) {
    case Action::KeyPress:
      if (!active_ || keysHeld_.count(a.key)) return false;
      break;
    case Action::KeyRelease:
      if (!active_ || !keysHeld_.count(a.key)) return false;
      break;
    case Action::Deactivate:
      if (!active_) return false;
      break;
    case Action::Activate:
      if (active_) return false;
      break;
    case Action::Shortcut:
      // Alt+S would open the menu, which the random play leaves alone: it is tried only to see
      // that it does not open while a tile is in hand.
      if (!active_ || keysHeld_.count(a.key) || (a.modifiers == Qt::AltModifier && window().Selected == 0)) return false;
      break;
    case Action::Menu:
    case Action::Appearance:
      if (!active_ || held_) return false;  // the menu bar is out of the pointer's reach while a button holds it
      break;
    default: break;
  }

  const int selectedBefore = window().Selected;
  const int keyTileBefore = referee_->keyTile;
  const bool fieldBefore = keys().FieldHasFocus();
  const Referee::Seen seenBefore = referee_->Look();
  const std::vector<int> stackingBefore = referee_->StackingNow();
  const int topmostAtCursor = referee_->TopmostTile(PlaceCorner(referee_->cursor) + QPoint(kTileSize / 2, kTileSize / 2));
  // A command first puts a tile in hand by keys back: it then acts on the state from before the
  // pick-up. One that cannot act (greyed out in the menu) does nothing at all.
  const QAction* command = CommandOf(a);
  const bool commandActs = command && referee_->Enabled(command) && selectedBefore == 0;
  const Referee::Seen commandBefore = keyTileBefore != 0 && commandActs ? referee_->pickedUp : seenBefore;
  referee_->Count(Category(a));
  const int outsideBefore = referee_->messagesOutsideMouse;
  QWindow* win = window_->windowHandle();
  const QPoint at = a.at + offset_;
  switch (a.kind) {
    case Action::Move: QTest::mouseMove(win, at); break;
    case Action::Press:
      QTest::mousePress(win, a.button, {}, at);
      held_ |= a.button;
      break;
    case Action::Release:
      QTest::mouseRelease(win, a.button, {}, at);
      held_ &= ~Qt::MouseButtons(a.button);
      break;
    case Action::DoubleClick: QTest::mouseDClick(win, a.button, {}, at); break;
    case Action::KeyPress:
      QTest::keyPress(win, a.key);
      keysHeld_.insert(a.key);
      break;
    case Action::KeyRelease:
      QTest::keyRelease(win, a.key);
      keysHeld_.erase(a.key);
      break;
    case Action::Deactivate:
      elsewhere_.activateWindow();
      QCoreApplication::processEvents();
      if (window_->isActiveWindow()) qFatal("the other window did not take activation");
      active_ = false;
      keysHeld_.clear();  // their releases go to the other window
      break;
    case Action::Activate:
      window_->activateWindow();
      QCoreApplication::processEvents();
      if (!window_->isActiveWindow()) qFatal("the game window did not take activation back");
      active_ = true;
      break;
    case Action::Shortcut: QTest::keyClick(win, a.key, a.modifiers); break;
    case Action::Menu: {
      QAction* const commands[] = {window_->newGameAction(), window_->undoAction(),     window_->redoAction(),
                                   window_->hintAction(),    window_->solutionAction(), window_->solvabilityAction(),
                                   window_->raetsel()->levelAction(static_cast<RaetselLevel>(a.level)),
                                   window_->raetsel()->copyAction()};
      QAction* command = commands[static_cast<int>(a.command)];
      if (a.command == Command::Raetsel) window_->raetsel()->NextNumber = [n = a.number] { return n; };
      // What was on the clipboard before shows whether a copy that cannot act left it alone.
      if (a.command == Command::CopyCode) QGuiApplication::clipboard()->setText(QStringLiteral("unberührt"));
      // Chosen from the menu, an entry that cannot act is greyed out and cannot be chosen.
      if (referee_->Enabled(command)) command->trigger();
      break;
    }
    case Action::Wait: referee_->AwaitCount(); break;
    case Action::Appearance: {
      appearance_->Entry(tessaro::Appearance(a.level))->trigger();
      chosen_ = tessaro::Appearance(a.level);
      if (!(referee_->Look() == seenBefore)) referee_->Fail("a look changes nothing of the play", referee_->Differs(referee_->Look(), seenBefore));
      CheckLook(tessaro::Appearance(a.level));
      return true;
    }
    default: break;  // touches: ApplyTouch
  }
  if (mouse) pointer_ = a.at;

  // The referee's own account of the keyboard: the cursor follows the arrows through the grid; a
  // tile is picked up by Return or Space and held until put down, put back by Escape, by leaving
  // the field, by a mouse press or by a command that acts.
  Referee& r = *referee_;
  const bool fixedAtCursor = topmostAtCursor != 0 && play().IsFixed(topmostAtCursor);
  if (a.kind == Action::KeyPress && fieldBefore) {
    switch (a.key) {
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_Up:
      case Qt::Key_Down:
        if (const FieldPlace next = fixtures::AfterArrow(r.cursor, a.key); !(next == r.cursor)) {
          r.cursor = next;
          r.refusal.clear();
        }
        break;
      case Qt::Key_D:
        if (selectedBefore == 0 && keyTileBefore == 0 && fixedAtCursor)
          r.Refuse(QString::fromUtf8("Stein %1 ist fest und lässt sich nicht drehen").arg(topmostAtCursor));
        break;
      case Qt::Key_Return:
      case Qt::Key_Space:
        if (selectedBefore != 0) break;
        if (keyTileBefore == 0 && fixedAtCursor)
          r.Refuse(QString::fromUtf8("Stein %1 ist fest und lässt sich nicht aufnehmen").arg(topmostAtCursor));
        if (keyTileBefore == 0)
          r.keyTile = topmostAtCursor != 0 && play().IsFixed(topmostAtCursor) ? 0 : topmostAtCursor;  // a fixed tile stays
        else if (!(r.cursor.square && seenBefore.board.TileAt(r.cursor.column, r.cursor.row) != 0))
          r.keyTile = 0;
        break;
      case Qt::Key_Escape:
      case Qt::Key_F6:
      case Qt::Key_Tab:
      case Qt::Key_Backtab: r.keyTile = 0; break;
      default: break;
    }
  } else if (a.kind == Action::Deactivate || commandActs || (a.kind == Action::Menu && a.command == Command::Solvability && selectedBefore == 0)) {
    r.keyTile = 0;
  }

  // Messages not accounted to a mouse event: only a lost capture may show one, by ending a drag.
  const int shown = referee_->messagesOutsideMouse - outsideBefore;
  const bool undo = (a.kind == Action::Shortcut && a.key == Qt::Key_Z && a.modifiers == Qt::ControlModifier) ||
                    (a.kind == Action::Menu && a.command == Command::Undo);
  const bool redo = (a.kind == Action::Shortcut && a.modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && a.key == Qt::Key_Z) ||
                    (a.kind == Action::Shortcut && a.modifiers == Qt::ControlModifier && a.key == Qt::Key_Y) ||
                    (a.kind == Action::Menu && a.command == Command::Redo);
  const bool help = (a.kind == Action::Shortcut && a.key == Qt::Key_H) ||
                    (a.kind == Action::Menu && (a.command == Command::Hint || a.command == Command::Solution));
  if (undo || redo) {
    referee_->CheckHistoryMove(undo, commandBefore, shown);
  } else if (help) {
    referee_->CheckHelp(a.kind == Action::Menu && a.command == Command::Solution, commandActs, commandBefore,
                        keyTileBefore != 0 && commandActs ? referee_->pickedUpStacking : stackingBefore, shown);
  } else if (a.kind == Action::Menu && a.command == Command::Raetsel) {
    if (seenBefore.selected != 0) {
      referee_->CheckMenuNewGame(seenBefore);
    } else {
      referee_->CheckRaetselStart();
      // Of the frame the bars showed, the level chosen and the fresh number.
      const std::array<EdgeColor, 4> red{kRed, kRed, kRed, kRed}, yellow{kYellow, kYellow, kYellow, kYellow};
      const RaetselFrame frame = seenBefore.bars == red      ? RaetselFrame::Rot
                                 : seenBefore.bars == yellow ? RaetselFrame::Gelb
                                                             : RaetselFrame::Mehrfarbig;
      const RaetselCode want{frame, static_cast<RaetselLevel>(a.level), a.number};
      if (!(play().RaetselPlayed() == want))
        referee_->Fail("the menu starts a Rätsel of the frame chosen", Describe(a) + ": " + Code(play().RaetselPlayed()) + ", not " + Code(want));
    }
  } else if (a.kind == Action::Menu && a.command == Command::CopyCode) {
    // Copying changes nothing of the play (but for a tile in hand by keys, put back first) and
    // puts exactly the code of the Rätsel shown on the clipboard; greyed out, it does nothing.
    const Referee::Seen& before = keyTileBefore != 0 && commandActs ? referee_->pickedUp : seenBefore;
    if (!(referee_->Look() == before)) referee_->Fail("copying the code changes nothing", referee_->Differs(referee_->Look(), before));
    const QString want = commandActs ? QString::fromStdString(FormatRaetselCode(before.raetsel)) : QStringLiteral("unberührt");
    if (QGuiApplication::clipboard()->text() != want)
      referee_->Fail("\"Code kopieren\" puts exactly the code of the Rätsel played on the clipboard",
                     "it holds \"" + QGuiApplication::clipboard()->text().toStdString() + "\", not \"" + want.toStdString() + "\"");
    if (commandActs) referee_->Count("a code copied");
  } else if (a.kind == Action::Menu && a.command == Command::Solvability) {
    // Like a command, it first puts a tile in hand by keys back.
    const Referee::Seen& before = keyTileBefore != 0 && selectedBefore == 0 ? referee_->pickedUp : seenBefore;
    if (!(referee_->Look() == before)) referee_->Fail("showing the count changes nothing", referee_->Differs(referee_->Look(), before));
  } else if (a.kind == Action::Shortcut || a.kind == Action::Menu) {
    referee_->CheckMenuNewGame(seenBefore);
    if (window_->gameMenu()->isVisible()) referee_->Fail("the menu does not open while a tile is in hand", Describe(a));
    if (shown != 0) referee_->Fail("the message is shown exactly when an evaluation finds the board full and clean",
                                   "a new game showed it");
  } else if (a.kind == Action::KeyPress) {
    referee_->CheckFieldKey(a.key, keyTileBefore, fieldBefore, seenBefore, referee_->pickedUp, shown);
  } else if (a.kind == Action::Deactivate) {
    if (window().Selected != 0)
      referee_->Fail("losing activation ends the drag", Tile(window().Selected) + " still in hand");
    if (keyTileBefore != 0 && (play().KeyTile() != 0 || !(referee_->Look() == referee_->pickedUp)))
      referee_->Fail("losing the focus puts the tile in hand by keys back", Tile(keyTileBefore));
    const bool due = selectedBefore != 0 && FullAndClean(ScreenBoard(window()));
    if (shown != (due ? 1 : 0))
      referee_->Fail("the message is shown exactly when an evaluation finds the board full and clean",
                     "losing activation with " + (selectedBefore ? Tile(selectedBefore) : std::string("no tile")) +
                         " in hand showed it " + std::to_string(shown) + " time(s)");
  } else if (shown != 0) {
    referee_->Fail("the message is shown exactly when an evaluation finds the board full and clean",
                   "shown without a drop or a turn");
  }
  if (keyTileBefore == 0 && r.keyTile != 0) {
    referee_->pickedUp = seenBefore;
    referee_->pickedUpStacking = stackingBefore;
  }
  referee_->CheckStanding(held_);
  return true;
}

bool Session::ApplyTouch(const Action& a) {
  const bool down = fingers_.count(a.finger) != 0;
  switch (a.kind) {
    case Action::TouchDown:
      // The first finger on a resting game (no button, no tile in hand by keys); a second one
      // only beside it.
      // Not on the strip: its button and choices take a finger as Qt's widgets take a click,
      // which the mouse's actions already play.
      if (down || !Inside(a.at) || !active_ || window().P7->geometry().contains(a.at)) return false;
      if (a.finger == 0 ? !fingers_.empty() || held_ || referee_->keyTile != 0 : !fingers_.count(0)) return false;
      break;
    case Action::TouchMove:
      if (!down || !Inside(a.at)) return false;
      break;
    case Action::TouchUp:
      if (!down || (a.finger == 0 && fingers_.count(1))) return false;  // the second finger goes first
      break;
    default:
      if (fingers_.empty()) return false;
      break;
  }
  Referee& r = *referee_;
  r.Count(Category(a));
  const Referee::Seen before = r.Look();
  const int messagesBefore = r.messages;
  QWindow* win = window_->windowHandle();
  const QPoint at = a.at + offset_;
  if (a.kind == Action::TouchCancel) {
    // The system cancels every touch.
    QWindowSystemInterface::handleTouchCancelEvent<QWindowSystemInterface::SynchronousDelivery>(win, TouchScreen());
    QCoreApplication::processEvents();
  } else {
    if (!touches_) touches_ = std::make_unique<QTest::QTouchEventSequence>(QTest::touchEvent(win, TouchScreen(), false));
    for (const auto& [finger, where] : fingers_)
      if (finger != a.finger) touches_->stationary(finger);
    if (a.kind == Action::TouchDown) touches_->press(a.finger, at);
    if (a.kind == Action::TouchMove) touches_->move(a.finger, at);
    if (a.kind == Action::TouchUp) touches_->release(a.finger, at);
    touches_->commit();
  }
  if (a.kind == Action::TouchDown || a.kind == Action::TouchMove) fingers_[a.finger] = a.at;
  if (a.kind == Action::TouchUp) fingers_.erase(a.finger);
  if (a.kind == Action::TouchCancel) fingers_.clear();

  const Referee::Seen after = r.Look();
  const std::string what = Category(a) + " at " + Text(a.at);
  const int fixedAt = touch_ && touch_->topmost != 0 && play().IsFixed(touch_->topmost) ? touch_->topmost : 0;
  const int takes = touch_ && !fixedAt ? touch_->topmost : 0;  // what a press where the touch began picks up
  bool evaluates = false, eitherWay = false;
  if (a.finger == 1 && a.kind != Action::TouchCancel) {
    if (!(after == before)) r.Fail("a second finger is ignored", what + ": " + r.Differs(after, before));
  } else if (a.kind == Action::TouchDown) {
    touch_ = Touch{a.at, r.TopmostTile(a.at), false, Milliseconds()};
    if (!(after == before)) r.Fail("a finger's touch does nothing until it moves or lifts", what + ": " + r.Differs(after, before));
  } else if (a.kind == Action::TouchMove && touch_ && !touch_->dragging) {
    if ((a.at - touch_->at).manhattanLength() >= QGuiApplication::styleHints()->startDragDistance()) {
      touch_->dragging = true;
      if (window().Selected != takes)
        r.Fail("a finger moved beyond the drag distance drags what it touched, as the left button does",
               what + " put " + (window().Selected ? Tile(window().Selected) : std::string("no tile")) + " in hand, not " +
                   (takes ? Tile(takes) : std::string("none")));
    } else if (!(after == before)) {
      r.Fail("a finger within the drag distance does nothing yet", what + ": " + r.Differs(after, before));
    }
  } else if (a.kind == Action::TouchMove) {
    if (window().Selected != before.selected) r.Fail("a dragging finger goes on with the drag", what);
  } else if (a.kind == Action::TouchUp || a.kind == Action::TouchCancel) {
    const bool dragging = touch_ && touch_->dragging;
    if (window().Selected != 0) r.Fail("lifting or losing the finger ends the drag", what + " left " + Tile(window().Selected) + " in hand");
    if (dragging) {
      evaluates = before.selected != 0;
    } else if (touch_ && a.kind == Action::TouchUp) {
      const std::int64_t held = Milliseconds() - touch_->began;
      const int interval = QGuiApplication::styleHints()->mousePressAndHoldInterval();
      const int tile = touch_->topmost;
      if (held < interval - 150) {  // a tap turns as a right press does
        Referee::Seen turned = before;
        if (tile != 0 && !fixedAt) {
          turned.turns[tile - 1] = (turned.turns[tile - 1] + 1) % 4;
          evaluates = before.board.FindTile(tile).column != 0;
        }
        if (after.places != turned.places || after.turns != turned.turns)
          r.Fail("a tap turns the tile it touched a quarter turn, as a right press does", what + ": " + r.Differs(after, turned));
      } else if (held > interval + 150) {  // held: the left button pressed and let go where it touched
        evaluates = takes != 0;
      } else {
        eitherWay = true;
      }
    }
    touch_.reset();
  }
  const int shown = r.messages - messagesBefore;
  const bool solved = FullAndClean(ScreenBoard(window()));
  if (eitherWay ? shown > 1 : shown != (evaluates && solved ? 1 : 0))
    r.Fail("the message is shown exactly when an evaluation finds the board full and clean",
           what + ": shown " + std::to_string(shown) + " time(s); evaluation due: " + (evaluates ? "yes" : "no"));
  r.CheckStanding(held_ | (fingers_.count(0) ? Qt::LeftButton : Qt::NoButton));
  return true;
}

bool RefereeingApplication::notify(QObject* receiver, QEvent* event) {
  Referee* referee = Referee::current;
  if (!referee || !IsMouse(event->type())) return QApplication::notify(receiver, event);
  const bool outer = referee->BeginMouse();
  const bool result = QApplication::notify(receiver, event);
  referee->EndMouse(outer);
  return result;
}

}  // namespace play
