#include "play_session.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <array>
#include <map>

#include "drop_geometry.h"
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
  }
  return {};
}

// --- the referee ----------------------------------------------------------------------------

class Referee : public QObject {
 public:
  Referee(Tmemory& w, TSolvability& count);
  ~Referee() override;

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
    friend bool operator==(const Seen&, const Seen&) = default;
  };
  Seen Look() const;
  Seen pickedUp;  // the state of play when the tile now in hand by keys was picked up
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
  void CheckHelp(bool solution, const Seen& before, int shown);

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
  int TopmostTile(QPoint p) const;

  // Every state of play that followed a move, as seen, and the one shown.
  void FollowSteps();
  std::string Differs(const Seen& a, const Seen& b) const;

  Tmemory& w_;
  TSolvability& count_;
  int depth_ = 0;
  std::optional<Delivery> pending_;
  std::vector<Seen> steps_;
  std::size_t at_ = 0;
  // Per Rätsel code seen, where and how turned its fixed tiles lie.
  std::map<std::string, std::vector<std::pair<int, std::pair<QPoint, int>>>> fixedOf_;
};

Referee* Referee::current = nullptr;

Referee::Referee(Tmemory& w, TSolvability& count) : w_(w), count_(count) {
  // A count is shown only for the board of the step on screen.
  count.CountShown = [this](const BoardState& board) {
    ++countsShown;
    if (w_.History() && !(board == w_.History()->Current().board))
      Fail("the live count is never shown for an older board than the one on screen", "");
  };
  w_.ShowMessage = [this](const QString& text) { OnMessage(text); };
  // Installed after the window's own filter, so it sees each event before the game does.
  w_.P8->installEventFilter(this);
  // Connected after the window's own handlers, so these run once the new game is laid out.
  connect(w_.D1, &QPushButton::clicked, this, [this] {
    ++newGames;
    CheckFreshGame("after \"Neues Spiel\"");
  });
  for (QRadioButton* radio : {w_.R1, w_.R2, w_.R3})
    connect(radio, &QAbstractButton::toggled, this, [this, radio](bool on) {
      if (!on) return;
      ++newGames;
      CheckFreshGame("after choosing \"" + radio->text().toStdString() + "\"");
    });
  current = this;
}

Referee::~Referee() {
  if (current == this) current = nullptr;
  w_.ShowMessage = [](const QString&) {};
  count_.CountShown = nullptr;
}

int Referee::TopmostTile(QPoint p) const {
  const QObjectList& stack = w_.P8->children();  // bottom first
  for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
    auto* widget = qobject_cast<QWidget*>(*it);
    if (!widget || !widget->isVisible() || !widget->geometry().contains(p)) continue;
    for (int n = 1; n <= kTileCount; ++n)
      if (widget == w_.I[n]) return n;
    return 0;
  }
  return 0;
}

bool Referee::eventFilter(QObject* watched, QEvent* event) {
  if (watched == w_.P8 && IsMouse(event->type())) {
    if (pending_) JudgeDelivery();
    const auto* me = static_cast<const QMouseEvent*>(event);
    const QPoint at = me->position().toPoint();
    const int topmost = TopmostTile(at);
    pending_ = Delivery{event->type(), me->button(), me->buttons(), at, w_.Selected, w_.KeyTile(), topmost,
                        topmost != 0 && w_.board.FindTile(topmost).column != 0, messages};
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
    if (w_.KeyTile() != 0) Fail("a mouse press first puts the tile in hand by keys back", what);
    eitherWay = true;
  } else if (d.selected != 0) {
    const bool ends = d.type == QEvent::MouseButtonRelease || (pressLike && d.button == Qt::RightButton);
    if (ends && w_.Selected != 0)
      Fail("a release of any button or a right press ends the drag", what + " left " + Tile(w_.Selected) + " in hand");
    if (!ends && w_.Selected != d.selected)
      Fail("moves and middle presses go on with the drag",
           what + " changed the tile in hand from " + std::to_string(d.selected) + " to " + std::to_string(w_.Selected));
    evaluates = ends;
  } else if (pressLike && d.button == Qt::RightButton) {
    if (w_.Selected != 0) Fail("a right press leaves no tile in hand", what + " left " + Tile(w_.Selected) + " in hand");
    // With no other button down nothing holds the pointer: the press reaches the topmost tile,
    // which turns unless a Rätsel fixes it.
    if (others == Qt::NoButton)
      evaluates = d.topmostRegistered && !w_.IsFixed(d.topmost);
    else
      eitherWay = true;
  } else if (pressLike && d.button == Qt::LeftButton && others == Qt::NoButton) {
    const int takes = d.topmost != 0 && w_.IsFixed(d.topmost) ? 0 : d.topmost;  // a fixed tile stays
    if (w_.Selected != takes)
      Fail("a left press picks up the topmost tile under the pointer",
           what + " over " + (d.topmost ? Tile(d.topmost) : std::string("no tile")) + " put " +
               (w_.Selected ? Tile(w_.Selected) : std::string("no tile")) + " in hand");
  }

  const int shown = messages - d.messages;
  const bool solved = FullAndClean(ScreenBoard(w_));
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
  if (w_.L1->text() != QStringLiteral("0 Fehler"))
    Fail("the label is written before the message", "the label read \"" + w_.L1->text().toStdString() + "\"");
  const BoardState screen = ScreenBoard(w_);
  if (!FullAndClean(screen))
    Fail("the message is shown only for a full and clean board",
         std::to_string(screen.CountErrors()) + " mismatches, " + (screen.IsFull() ? "full" : "not full"));
}

void Referee::CheckFreshGame(const std::string& when) {
  for (int n = 1; n <= kTileCount; ++n) {
    if (w_.I[n]->pos() != TrayPlace(n))
      Fail("a new game brings every tile back to its tray place", when + ": " + Tile(n) + " lies at " + Text(w_.I[n]->pos()));
    if (!(w_.I[n]->picture() == Drawn()[n][0])) Fail("a new game draws every tile unturned", when + ": " + Tile(n));
  }
  BoardState empty;
  empty.ResetBoard(w_.P1->Color(), w_.P2->Color(), w_.P3->Color(), w_.P4->Color());
  if (w_.board.Board != empty.Board || w_.board.VSeam != empty.VSeam || w_.board.HSeam != empty.HSeam)
    Fail("a new game empties the board inside the bars' colours", when);
  if (w_.Selected != 0) Fail("a new game ends the drag", when + ": " + Tile(w_.Selected) + " still in hand");
}

void Referee::CheckFixed() {
  const RaetselCode& code = w_.RaetselPlayed();
  if (code.number == 0) {
    if (w_.FixedTiles() != 0) Fail("only a Rätsel fixes tiles", std::to_string(w_.FixedTiles()));
    return;
  }
  if (w_.FixedTiles() == 0) Fail("a Rätsel fixes tiles", FormatRaetselCode(code));
  auto& seen = fixedOf_[FormatRaetselCode(code)];
  std::vector<std::pair<int, std::pair<QPoint, int>>> now;
  for (int n = 1; n <= kTileCount; ++n) {
    if (!w_.IsFixed(n)) continue;
    now.push_back({n, {w_.I[n]->pos(), w_.Turns(n)}});
    const Cell cell = w_.board.FindTile(n);
    if (cell.column == 0 || w_.I[n]->pos() != CellPlace(w_, cell.column, cell.row))
      Fail("fixed tiles never move", Tile(n) + " has left its cell, lying at " + Text(w_.I[n]->pos()));
    if (n == w_.Selected || n == w_.KeyTile()) Fail("fixed tiles never move", Tile(n) + " is in hand");
  }
  if (seen.empty()) seen = now;
  if (seen != now) Fail("fixed tiles never move", FormatRaetselCode(code) + ": a fixed tile lies or is turned otherwise than before");
}

void Referee::CheckRaetselStart() {
  for (int n = 1; n <= kTileCount; ++n)
    if (!w_.IsFixed(n) && (w_.I[n]->pos() != TrayPlace(n) || !(w_.I[n]->picture() == Drawn()[n][0])))
      Fail("a Rätsel starts with every tile it does not fix unturned in the tray", Tile(n));
}

void Referee::CheckStanding(Qt::MouseButtons held) {
  if (failure) return;
  CheckFixed();
  const BoardState& b = w_.board;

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
      if (w_.I[t]->pos() != CellPlace(w_, c, r))
        Fail("a registered tile lies exactly at its cell's left and top",
             Tile(t) + " of " + Text(cell) + " lies at " + Text(w_.I[t]->pos()));
    }

  // The board as the screen shows it: frame slots from the bars, cell sides from the pictures.
  const BoardState screen = ScreenBoard(w_);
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

  const int checked = w_.R1->isChecked() + w_.R2->isChecked() + w_.R3->isChecked();
  const std::array<EdgeColor, 4> bars{w_.P1->Color(), w_.P2->Color(), w_.P3->Color(), w_.P4->Color()};
  const std::array<EdgeColor, 4> want = w_.R2->isChecked()   ? std::array{kYellow, kYellow, kYellow, kYellow}
                                        : w_.R3->isChecked() ? std::array{kRed, kYellow, kRed, kYellow}
                                                             : std::array{kRed, kRed, kRed, kRed};
  if (checked != 1 || bars != want) Fail("the checked frame choice matches the bars", std::to_string(checked) + " checked");

  for (int n = 1; n <= kTileCount; ++n)
    if (w_.I[n]->size() != QSize(kTileSize, kTileSize) || w_.I[n]->picture().Width() != kTileSize ||
        w_.I[n]->picture().Height() != kTileSize || !w_.I[n]->isVisible())
      Fail("every tile is a visible 76 x 76 image", Tile(n));

  const int s = w_.Selected;
  if (s < 0 || s > kTileCount) {
    Fail("Selected is 0 or a tile number", std::to_string(s));
    return;
  }
  if (const int k = w_.KeyTile(); k != 0) {
    if (s != 0) Fail("the mouse and the keys never hold a tile at once", Tile(s) + " and " + Tile(k));
    if (cellOf[k].column != 0) Fail("the tile in hand lies in no cell", Tile(k) + " in " + Text(cellOf[k]));
    if (w_.I[k]->pos() != w_.PlaceTopLeft(w_.CursorPlace()))
      Fail("the tile in hand by keys lies at the cursor's place", Tile(k) + " lies at " + Text(w_.I[k]->pos()));
    if (!w_.FieldHasFocus()) Fail("a tile is in hand by keys only while the field has the focus", Tile(k));
    return;
  }
  if (s != 0) {
    if (!(held & Qt::LeftButton)) Fail("a tile is in hand only while the left button is held", Tile(s) + " in hand");
    if (cellOf[s].column != 0) Fail("the tile in hand lies in no cell", Tile(s) + " in " + Text(cellOf[s]));
    const QObjectList& stack = w_.P8->children();
    const auto at = stack.indexOf(w_.I[s]);
    bool onTop = at > stack.indexOf(w_.L1) && at < stack.indexOf(w_.P1);
    for (int n = 1; n <= kTileCount; ++n) onTop = onTop && (n == s || stack.indexOf(w_.I[n]) < at);
    if (!onTop) Fail("the tile in hand is drawn above the tiles and the label, beneath the bars", Tile(s));
    return;
  }

  FollowSteps();
  // Nothing in hand: the last drag has ended, and every way a drag ends evaluates (or is a new
  // game, which writes the count of its empty board); every turn in the square evaluates too,
  // and so does every undo and redo. So the label shows the count of the board as it is.
  const QString label = QString::fromStdString(ErrorLabel(screen.CountErrors()));
  if (w_.L1->text() != label)
    Fail("with nothing in hand the label shows the count of the board as it is",
         "the label reads \"" + w_.L1->text().toStdString() + "\", the board counts \"" + label.toStdString() + "\"");
  for (int n = 1; n <= kTileCount; ++n) {
    if (cellOf[n].column != 0) continue;
    for (int c = 1; c <= kColumns; ++c)
      for (int r = 1; r <= kRows; ++r)
        if (b.TileAt(c, r) == 0 && w_.I[n]->pos() == CellPlace(w_, c, r))
          Fail("no tile rests exactly on a free cell without counting", Tile(n) + " on " + Text(Cell{c, r}));
  }
}

Referee::Seen Referee::Look() const {
  Seen seen;
  for (int n = 1; n <= kTileCount; ++n) {
    seen.places[n - 1] = w_.I[n]->pos();
    seen.turns[n - 1] = TurnsOf(w_.I[n]->picture());
  }
  seen.board = w_.board;
  seen.bars = {w_.P1->Color(), w_.P2->Color(), w_.P3->Color(), w_.P4->Color()};
  seen.selected = w_.Selected;
  seen.fixed = w_.FixedTiles();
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
  return "nothing";
}

void Referee::FollowSteps() {
  const Seen now = Look();
  if (steps_.empty()) {
    steps_.push_back(now);
  } else if (!(now == steps_[at_])) {
    // A move that changed the play: a step after the one shown, and nothing left to redo.
    steps_.resize(at_ + 1);
    steps_.push_back(now);
    ++at_;
  }
  if (w_.History() && w_.History()->Position() != at_)
    Fail("every move that changes the play is one step, and no other move is",
         "the game counts " + std::to_string(w_.History()->Position()) + " steps, the referee " + std::to_string(at_));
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
  const Seen now = Look();
  if (!(now == steps_[at_]))
    Fail("undo puts back the state before the step, redo the one after", std::string(what) + ": " + Differs(now, steps_[at_]));
  for (int n = 1; n <= kTileCount; ++n)
    if (now.turns[n - 1] < 0 || !(w_.I[n]->picture() == Drawn()[n][now.turns[n - 1]]))
      Fail("undo and redo give back every picture pixel for pixel", std::string(what) + ": " + Tile(n));
  const bool solved = FullAndClean(ScreenBoard(w_));
  if (shown != (solved ? 1 : 0))
    Fail("undo and redo evaluate as a move does: the message exactly when solved",
         std::string(what) + " showed it " + std::to_string(shown) + " time(s); solved: " + (solved ? "yes" : "no"));
}

void Referee::CheckHelp(bool solution, const Seen& before, int shown) {
  const std::string what = solution ? "the solution" : "a hint";
  const Seen now = Look();
  const bool solvedBefore = [&] {
    BoardState b = before.board;
    return b.Evaluate().solved;
  }();
  if (before.selected != 0 || solvedBefore) {
    if (!(now == before))
      Fail(before.selected ? "menu commands do nothing while a tile is in hand" : "a solved square gets no help",
           what + ": " + Differs(now, before));
  } else {
    int moved = 0;
    for (int n = 0; n < kTileCount; ++n) moved += now.places[n] != before.places[n] || now.turns[n] != before.turns[n];
    if (solution ? !now.board.Evaluate().solved : moved != 1)
      Fail("a hint moves one tile, the solution solves the square", what + " moved " + std::to_string(moved) + " tile(s)");
  }
  const bool solved = FullAndClean(ScreenBoard(w_));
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
  if (key == Qt::Key_F6 && fieldBefore == w_.FieldHasFocus() && w_.window()->isActiveWindow())
    Fail("F6 moves the focus into the field and out again", what);
  if (!fieldBefore || before.selected != 0) {
    // Outside the field the keys work the strip; with the mouse holding a tile, picking up,
    // putting down and turning wait.
  } else if (key == Qt::Key_Escape) {
    if (w_.KeyTile() != 0 || (keyTileBefore != 0 && !(now == pickedUp)))
      Fail("Escape puts the tile in hand back where and as it was picked up", what + ": " + Differs(now, pickedUp));
  } else if (key == Qt::Key_Return || key == Qt::Key_Space) {
    const FieldPlace place = w_.CursorPlace();
    const QPoint centre = w_.PlaceTopLeft(place) + QPoint(kTileSize / 2, kTileSize / 2);
    if (keyTileBefore == 0) {
      const int topmost = TopmostTile(centre);
      if (w_.KeyTile() != (topmost != 0 && w_.IsFixed(topmost) ? 0 : topmost))
        Fail("Return picks up the topmost tile at the cursor", what + " took " + std::to_string(w_.KeyTile()) +
                                                                    " where " + std::to_string(topmost) + " lay on top");
    } else {
      const bool refused = place.square && before.board.TileAt(place.column, place.row) != 0;
      if (refused != (w_.KeyTile() != 0))
        Fail("Return puts the tile down on a free cell or a tray place, and on an occupied cell not at all", what);
      if (!refused && place.square && w_.board.TileAt(place.column, place.row) != keyTileBefore)
        Fail("a tile put down on a free cell is entered there", what);
      due = !refused;
      keyMoves += due;
    }
  } else if (key == Qt::Key_D) {
    const int turned = keyTileBefore != 0 ? keyTileBefore : TopmostTile(w_.PlaceTopLeft(w_.CursorPlace()) + QPoint(kTileSize / 2, kTileSize / 2));
    const bool fixed = turned != 0 && w_.IsFixed(turned);
    if (turned != 0 && now.turns[turned - 1] != (before.turns[turned - 1] + (fixed ? 0 : 1)) % 4)
      Fail("D turns the tile in hand, or else the topmost at the cursor unless it is fixed, a quarter turn", Tile(turned));
    due = keyTileBefore == 0 && turned != 0 && !fixed && before.board.FindTile(turned).column != 0;
  }
  const bool solved = FullAndClean(ScreenBoard(w_));
  if (shown != (due && solved ? 1 : 0))
    Fail("the message is shown exactly when an evaluation finds the board full and clean",
         what + " showed it " + std::to_string(shown) + " time(s)");
}

void Referee::CheckMenuNewGame(const Seen& before) {
  if (before.selected != 0 && !(Look() == before))
    Fail("menu commands do nothing while a tile is in hand", "a new game: " + Differs(Look(), before));
}

// --- the session ----------------------------------------------------------------------------

Session::Session(QWidget& elsewhere) : elsewhere_(elsewhere), window_(std::make_unique<TGameWindow>()) {
  referee_ = std::make_unique<Referee>(*window_->form(), *window_->solvability());
  window_->show();
  if (!QTest::qWaitForWindowExposed(window_.get())) qFatal("game window not exposed");
  offset_ = window_->form()->P8->mapTo(window_.get(), QPoint(0, 0));
  window_->activateWindow();
  if (!QTest::qWaitForWindowActive(window_.get())) qFatal("game window not activated");
  active_ = true;
  referee_->CheckFreshGame("at start");
  referee_->CheckStanding(held_);
}

Session::~Session() {
  // Let go of everything with nobody watching, so that the next window starts from rest.
  referee_.reset();
  QWindow* win = window_->windowHandle();
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
    if (held_ & b) QTest::mouseRelease(win, b, {}, (Inside(pointer_) ? pointer_ : QPoint(1, 1)) + offset_);
  if (active_)
    for (Qt::Key k : keysHeld_) QTest::keyRelease(win, k);
}

const std::optional<Failure>& Session::failure() const { return referee_->failure; }
int Session::messages() const { return referee_->messages; }
int Session::newGames() const { return referee_->newGames; }
int Session::historyMoves() const { return referee_->historyMoves; }
int Session::countsShown() const { return referee_->countsShown; }
int Session::keyMoves() const { return referee_->keyMoves; }
std::size_t Session::historyPosition() const { return window().History() ? window().History()->Position() : 0; }

bool Session::Inside(QPoint p) { return p.x() >= 0 && p.y() >= 0 && p.x() < kClientWidth && p.y() < kClientHeight; }

const QAction* Session::CommandOf(const Action& a) const {
  if (a.kind == Action::Menu && a.command == Command::Raetsel)
    return window_->raetsel()->levelAction(static_cast<RaetselLevel>(a.level));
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

bool Session::Apply(const Action& a) {
  const bool mouse = a.kind <= Action::DoubleClick;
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
      if (!active_ || held_) return false;  // the menu bar is out of the pointer's reach while a button holds it
      break;
    default: break;
  }

  const int selectedBefore = window().Selected;
  const int keyTileBefore = window().KeyTile();
  const bool fieldBefore = window().FieldHasFocus();
  const Referee::Seen seenBefore = referee_->Look();
  // A command first puts a tile in hand by keys back: it then acts on the state from before the
  // pick-up. One that cannot act (greyed out in the menu) does nothing at all.
  const QAction* command = CommandOf(a);
  const Referee::Seen commandBefore =
      keyTileBefore != 0 && command && command->isEnabled() ? referee_->pickedUp : seenBefore;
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
                                   window_->raetsel()->levelAction(static_cast<RaetselLevel>(a.level))};
      QAction* command = commands[static_cast<int>(a.command)];
      if (a.command == Command::Raetsel) window_->raetsel()->NextNumber = [n = a.number] { return n; };
      // Chosen from the menu, an entry that cannot act is greyed out and cannot be chosen.
      if (command->isEnabled()) command->trigger();
      break;
    }
  }
  if (mouse) pointer_ = a.at;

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
    referee_->CheckHelp(a.kind == Action::Menu && a.command == Command::Solution, commandBefore, shown);
  } else if (a.kind == Action::Menu && a.command == Command::Raetsel) {
    if (seenBefore.selected != 0) {
      referee_->CheckMenuNewGame(seenBefore);
    } else {
      referee_->CheckRaetselStart();
      if (window().RaetselPlayed().number != a.number) referee_->Fail("the menu starts a Rätsel", Describe(a));
    }
  } else if (a.kind == Action::Menu && a.command == Command::Solvability) {
    if (!(referee_->Look() == seenBefore)) referee_->Fail("showing the count changes nothing", "");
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
    if (keyTileBefore != 0 && (window().KeyTile() != 0 || !(referee_->Look() == referee_->pickedUp)))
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
  if (keyTileBefore == 0 && window().KeyTile() != 0) referee_->pickedUp = seenBefore;
  referee_->CheckStanding(held_);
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
