#include "utessaro.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <utility>

#include "drop_geometry.h"
#include "field_accessible.h"
#include "keyboard_play.h"
#include "hint.h"
#include "main_icon.h"
#include "screen_fit.h"
#include "stacking.h"
#include "tileset.h"
#include "touch_input.h"

using namespace tessaro;

Tmemory* memory = nullptr;

namespace {

constexpr int kClientWidth = 958;
constexpr int kClientHeight = 720;
constexpr int kTrayLeft = 78;   // tray column i starts at i * 80 + 78
constexpr int kTrayTop = 72;    // tray row j starts at j * 80 + 72
constexpr int kTrayPitch = 80;
constexpr int kCreatedLeft = 48;  // where the tiles are created, before the first game moves them

const char* const kTaskText =
    "Aufgabe: Die kleinen Quadrate sind mit der Maus in das Zielquadrat so zu verschieben, "
    "dass stets nur gleiche Farben aneinandertreffen. \r\n"
    "Die äußeren Felder müssen die Farbe des Rahmens besitzen.\r\n"
    "Ein Klick mit der rechten Maustaste dreht ein Quadrat um 90°.";


constexpr std::array<EdgeColor, 4> kRedBars{kRed, kRed, kRed, kRed};
constexpr std::array<EdgeColor, 4> kYellowBars{kYellow, kYellow, kYellow, kYellow};
constexpr std::array<EdgeColor, 4> kMixedBars{kRed, kYellow, kRed, kYellow};

// The first widget below parent, in the order findChildren() lists them (each child before its
// own children), named name in any case; without listing them all, as each new game asks for 24.
QWidget* FirstNamed(const QObject* parent, const QString& name) {
  for (QObject* child : parent->children()) {
    if (child->isWidgetType() && child->objectName().compare(name, Qt::CaseInsensitive) == 0)
      return static_cast<QWidget*>(child);
    if (QWidget* below = FirstNamed(child, name)) return below;
  }
  return nullptr;
}

// Sizes a label of plain text without frame, margin, indent or word wrap as adjustSize() does,
// to its text's bounding box, measuring the text once: the label's own size hint lays it out
// three times over, which for the task text is a tenth of a millisecond of every start.
void FitToText(QLabel* label) {
  label->resize(label->fontMetrics().boundingRect(0, 0, 2000, 2000, Qt::AlignLeft, label->text()).size());
}

}  // namespace

// --- the window -------------------------------------------------------------------------

Tmemory::Tmemory(QWidget* parent) : QWidget(parent, parent ? Qt::Widget : kGameWindowFlags) {
  // Before the field exists: a listening screen reader may ask for its view at once.
  InstallFieldAccessibility();
  setObjectName(QStringLiteral("memory"));
  setWindowTitle(QStringLiteral("Tessaro-Quadrate"));
  setFixedSize(kClientWidth, kClientHeight);
  QFont font(QStringLiteral("Verdana"));
  font.setPixelSize(12);
  setFont(font);

  P8 = new TPanel(this, "P8", {0, 0, kClientWidth, kClientHeight}, kWhite);
  for (int n = 1; n <= kTileCount; ++n)
    I[n] = new TImage(P8, qPrintable(QStringLiteral("I%1").arg(n)),
                      {kCreatedLeft + kTrayPitch * SheetColumn(n), kTrayTop + kTrayPitch * SheetRow(n), kTileSize, kTileSize}, n);
  L1 = new TCountLabel(QStringLiteral("0 Fehler"), P8);
  L1->setObjectName(QStringLiteral("L1"));
  L1->move(792, 480);
  FitToText(L1);
  L1->setAttribute(Qt::WA_TransparentForMouseEvents);
  P1 = new TPanel(P8, "P1", {528, 160, 8, 301}, kRed);
  P7 = new TPanel(P8, "P7", {0, 604, kClientWidth, 116}, 0xF0F0F0);
  sheetImage_ = new TSheetImage(P7, "I25", {208, 32, 105, 105}, LoadTileSheet());
  I[25] = sheetImage_;
  I[25]->hide();
  L2 = new QLabel(QString::fromUtf8(kTaskText), P7);
  L2->setObjectName(QStringLiteral("L2"));
  L2->move(48, 16);
  FitToText(L2);
  D1 = new QPushButton(QStringLiteral("Neues Spiel"), P7);
  D1->setObjectName(QStringLiteral("D1"));
  D1->setGeometry(792, 50, 113, 25);
  R1 = new TRadio(P7, "R1", {48, 72, 113, 17}, QStringLiteral("roter Rahmen"));
  R2 = new TRadio(P7, "R2", {192, 72, 113, 17}, QStringLiteral("gelber Rahmen"));
  R3 = new TRadio(P7, "R3", {344, 72, 185, 17}, QStringLiteral("mehrfarbiger Rahmen"));
  R1->setChecked(true);  // before the handlers are attached: starts nothing
  P2 = new TPanel(P8, "P2", {837, 160, 8, 301}, kRed);
  P3 = new TPanel(P8, "P3", {528, 152, 317, 8}, kRed);
  P4 = new TPanel(P8, "P4", {528, 461, 317, 8}, kRed);
  // The bars take the pointer over their own area, but the client panel decides (see PointerEvent).
  for (TPanel* bar : {P1, P2, P3, P4}) bar->setAttribute(Qt::WA_TransparentForMouseEvents);

  keys_ = new TKeyboardPlay(this);  // F6 and the keys of the field; what a screen reader is told

  setTabOrder(R1, R2);
  setTabOrder(R2, R3);
  setTabOrder(R3, D1);
  R1->setFocus();

  P8->setMouseTracking(true);
  P8->installEventFilter(this);
  new TTouchInput(this);  // a finger's tap turns a tile
  // A press on the button or a frame choice first puts back a tile in hand by keys.
  for (QWidget* w : std::initializer_list<QWidget*>{D1, R1, R2, R3}) w->installEventFilter(this);
  connect(D1, &QPushButton::clicked, this, [this] { FormActivate(D1); });
  for (TRadio* radio : {R1, R2, R3})
    connect(radio, &QAbstractButton::toggled, this, [this, radio](bool on) {
      if (!on) return;  // only becoming checked is a choice
      if (radio == R3)
        R3C(radio);
      else
        R1C(radio);
    });

  ShowMessage = [this](const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok, this);
    box.exec();
  };
}

Tmemory::~Tmemory() {
  if (memory == this) memory = nullptr;
}

QWidget* Tmemory::FindComponent(const QString& name) const { return FirstNamed(this, name); }

void Tmemory::setVisible(bool visible) {
  // The first game is laid out as the panel is first shown, just before its tiles become
  // visible: for each of 24 shown tiles moved, Qt works out and marks what the move uncovers.
  if (visible) StartFirstGame();
  QWidget::setVisible(visible);
}

void Tmemory::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  StartFirstGame();  // should Qt ever show the panel without calling setVisible
  if (!centred_) {
    centred_ = true;
    CentreOnScreen();
  }
}

void Tmemory::StartFirstGame() {
  if (firstShown_) return;  // restoring or re-showing starts no new game
  firstShown_ = true;
  FormActivate(this);
}

void Tmemory::CentreOnScreen() {
  // The whole window, with a menu bar if it has one.
  QWidget* top = window();
  const QRect screen = (top->screen() ? top->screen() : QGuiApplication::primaryScreen())->availableGeometry();
  top->move(screenfit::Centred(top->size(), screen));
}

// --- new game and frame choice ------------------------------------------------------------

void Tmemory::FormActivate(QObject*) {
  board.ResetBoard(P1->Color(), P2->Color(), P3->Color(), P4->Color());
  for (int n = 1; n <= kTileCount; ++n) {
    Tiles[n] = static_cast<TImage*>(FindComponent(QStringLiteral("i%1").arg(n)));
    Tiles[n]->resize(kTileSize, kTileSize);
  }
  const TileSheet& sheet = sheetImage_->sheet();
  for (int i = 0; i < kSheetColumns; ++i)
    for (int j = 0; j < kTileCount / kSheetColumns; ++j) {
      TImage* tile = Tiles[j * kSheetColumns + i + 1];
      tile->move(i * kTrayPitch + kTrayLeft, j * kTrayPitch + kTrayTop);
      tile->CopyRect(sheet, i * kSheetPitchX, j * kSheetPitchY);
    }
  Selected = 0;
  keys_->Drop();  // a new game ends a move by keys too
  SetFixedTiles(0, {});  // and ends a Rätsel
  turns_.fill(0);
  // The empty board counts no mismatch; a stale count would describe the last game.
  const int count = board.CountErrors();
  ShowErrorCount(count, ErrorLabel(count));
  if (history_)
    RecordStep();
  else
    history_.emplace(CaptureState());
  keys_->NameTiles();
}

void Tmemory::R1C(QObject* sender) {
  const EdgeColor color = sender == R2 ? kYellow : kRed;
  for (TPanel* bar : {P1, P2, P3, P4}) bar->SetColor(color);
  FormActivate(sender);
}

void Tmemory::R3C(QObject* sender) {
  P1->SetColor(kRed);
  P2->SetColor(kYellow);
  P3->SetColor(kRed);
  P4->SetColor(kYellow);
  FormActivate(sender);
}

// --- scoring --------------------------------------------------------------------------------

void Tmemory::SampleEdges(int tile, int column, int row) {
  tessaro::SampleEdges(Tiles[tile]->picture(), board, column, row);
}

void Tmemory::Evaluate() {
  const Evaluation e = board.Evaluate();
  ShowErrorCount(e.count, e.label);
  if (e.solved) ShowMessage(QString::fromUtf8(kSolvedMessage));
}

void Tmemory::ShowErrorCount(int count, const std::string& label) {
  // A new text is announced to a screen reader by the label itself; the same text is not.
  L1->setText(QString::fromStdString(label));
  // Measuring the text lays it out, most of a drop; there are only 41 counts, so each one's size
  // is measured once and then reused.
  QSize& size = errorLabelSizes_.at(static_cast<std::size_t>(count));
  if (!size.isValid()) {
    FitToText(L1);
    size = L1->size();
  } else {
    L1->resize(size);
  }
  keys_->CountChanged();
}

// --- pointer routing ------------------------------------------------------------------------
//
// Qt grabs the pointer for whichever widget took a press, whatever the button. The tiles and
// bars are therefore transparent to the mouse and the client panel routes every event: a left
// press captures for what it hit until the left release; without capture an event goes to the
// topmost tile under the pointer, and the bars, the strip and the label swallow what hits them.

bool Tmemory::eventFilter(QObject* watched, QEvent* event) {
  if (watched != P8) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) PutBackKeyTile();
    return QWidget::eventFilter(watched, event);
  }
  if (watched == P8) {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (keys_->Key(static_cast<QKeyEvent*>(event))) return true;
        break;
      case QEvent::FocusIn: keys_->FocusIn(); break;
      case QEvent::FocusOut: keys_->FocusOut(); break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:  // the second press of a double click is a press
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease:
        PointerEvent(static_cast<QMouseEvent*>(event));
        return true;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

QWidget* Tmemory::TopmostAt(QPoint p) const {
  const QObjectList& stack = P8->children();  // bottom first, as drawn
  for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
    auto* w = qobject_cast<QWidget*>(*it);
    if (w && w->isVisible() && w->geometry().contains(p)) return w;
  }
  return nullptr;
}

void Tmemory::PointerEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
  const bool release = event->type() == QEvent::MouseButtonRelease;
  const Qt::MouseButton button = event->button();

  // A tile in hand by keys goes back before the mouse acts.
  if (press) PutBackKeyTile();
  // A left press whose release never arrived: end the drag where the pointer was last seen.
  if (captured_ && (!(event->buttons() & Qt::LeftButton) || (press && button == Qt::LeftButton)) &&
      !(release && button == Qt::LeftButton))
    EndDragAtLastPointer();
  lastPointer_ = p;

  TImage* target = nullptr;
  if (captured_) {
    target = dynamic_cast<TImage*>(captured_);
  } else {
    QWidget* hit = TopmostAt(p);
    target = dynamic_cast<TImage*>(hit);
    // A hand over what can be taken: not over a Rätsel's fixed tile.
    const Qt::CursorShape shape = target && !IsFixed(target->Number()) ? Qt::PointingHandCursor : Qt::ArrowCursor;
    if (P8->cursor().shape() != shape) P8->setCursor(shape);
    if (press && button == Qt::LeftButton) captured_ = hit ? hit : P8;
  }
  if (target) {
    const int x = p.x() - target->x();
    const int y = p.y() - target->y();
    if (press)
      I1D(target, button, event->modifiers(), x, y);
    else if (release)
      I1U(target, button, event->modifiers(), x, y);
    else
      I1M(target, event->modifiers(), x, y);
  }
  if (release && button == Qt::LeftButton) captured_ = nullptr;
}

void Tmemory::EndDragAtLastPointer() {
  captured_ = nullptr;
  if (Selected != 0)
    I1U(Tiles[Selected], Qt::LeftButton, Qt::NoModifier, lastPointer_.x() - DragLeft, lastPointer_.y() - DragTop);
}

bool Tmemory::event(QEvent* event) {
  // Another window taking over mid-drag would leave the tile in hand with no button held.
  // Our own message box taking the focus is no such loss. A window reports this to all its
  // widgets, so it arrives whether or not this is the window itself.
  if (event->type() == QEvent::WindowDeactivate && !isActiveWindow() && !QApplication::activeModalWidget())
    EndDragAtLastPointer();
  return QWidget::event(event);
}

void Tmemory::changeEvent(QEvent* event) {
  // A new font or style sizes the label's texts anew.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) errorLabelSizes_.fill(QSize());
  QWidget::changeEvent(event);
}

// --- dragging, dropping and turning ---------------------------------------------------------

void Tmemory::BringToFront(TImage* tile) {
  // Above every tile and the label, still beneath the bars and the strip.
  tile->stackUnder(P1);
  // Only the tile last taken in hand is marked opaque. Qt then shifts its pixels on a move
  // instead of repainting them, while the client panel's opaque area, which Qt works out
  // afresh after every move, stays one rectangle: with all 24 tiles opaque, that union of
  // rectangles was a third of a drag move.
  if (opaqueTile_ && opaqueTile_ != tile) opaqueTile_->setAttribute(Qt::WA_OpaquePaintEvent, false);
  tile->setAttribute(Qt::WA_OpaquePaintEvent);
  opaqueTile_ = tile;
}

bool Tmemory::PlaceIfOnFreeCell(int tile) {
  TImage* image = Tiles[tile];
  const int barLeft = P1->x();
  for (int column = 1; column <= kColumns; ++column)
    for (int row = 1; row <= kRows; ++row)
      if (image->x() == CellLeft(barLeft, column) && image->y() == CellTop(row) && board.TileAt(column, row) == 0) {
        board.PlaceTile(column, row, tile);
        SampleEdges(tile, column, row);
        return true;
      }
  return false;
}

void Tmemory::I1D(TImage* sender, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
  if (button != Qt::LeftButton && button != Qt::RightButton) return;  // the middle button does nothing
  int n = 1;
  while (Tiles[n] != sender) ++n;
  if (IsFixed(n)) return;  // a Rätsel's fixed tile is neither picked up nor turned
  const bool endsDrag = Selected != 0;  // only the tile in hand can be pressed then
  Selected = n;

  if (button == Qt::LeftButton) {
    DragLeft = sender->x();
    DragTop = sender->y();
    BringToFront(sender);
    GrabX = x;
    GrabY = y;
    board.ReleaseTile(Selected);
    return;
  }

  // Right press: a quarter turn where the tile lies.
  Rotate90(sender->picture());
  turns_[n] = (turns_[n] + 1) % 4;
  sender->update();
  const Cell cell = board.FindTile(n);
  if (cell.column * cell.row != 0) {
    SampleEdges(n, cell.column, cell.row);
    RecordStep();
    Evaluate();
  } else if (endsDrag) {
    // The drag ends here, so score it as a drop would.
    PlaceIfOnFreeCell(n);
    RecordStep();
    Evaluate();
  } else {
    RecordStep();
  }
  Selected = 0;
}

void Tmemory::I1M(TImage*, Qt::KeyboardModifiers, int x, int y) {
  if (Selected == 0) return;
  TImage* tile = Tiles[Selected];
  tile->move(DragLeft + x - GrabX, DragTop + y - GrabY);
  DragLeft = tile->x();
  DragTop = tile->y();
}

void Tmemory::I1U(TImage*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
  if (Selected == 0) return;
  const int px = DragLeft + x;
  const int py = DragTop + y;
  DropPlace drop = SnapDrop(px, py, P1->x(), GrabX, GrabY);
  bool placed = false;
  if (drop.column >= 1 && drop.column <= kColumns && drop.row >= 1 && drop.row <= kRows) {
    if (board.TileAt(drop.column, drop.row) != 0) {
      drop.left = px - GrabX;
      drop.top = py - GrabY;
    } else {
      board.PlaceTile(drop.column, drop.row, Selected);
      SampleEdges(Selected, drop.column, drop.row);
      placed = true;
    }
  }
  TImage* tile = Tiles[Selected];
  tile->move(drop.left, drop.top);
  if (!placed) PlaceIfOnFreeCell(Selected);  // a tile resting exactly on a free cell counts
  Selected = 0;
  RecordStep();
  Evaluate();
}

// --- the history of play ----------------------------------------------------------------------

PlayState Tmemory::CaptureState() const {
  PlayState state;
  for (int n = 1; n <= kTileCount; ++n)
    state.tiles[n - 1] = {I[n]->x(), I[n]->y(), turns_[n]};
  state.bars = {P1->Color(), P2->Color(), P3->Color(), P4->Color()};
  state.board = board;
  state.stacking = CurrentStacking();
  state.fixed = fixed_;
  state.raetsel = raetsel_;
  return state;
}

TRadio* Tmemory::ChoiceFor(const std::array<EdgeColor, 4>& bars) const {
  if (bars == kYellowBars) return R2;
  if (bars == kMixedBars) return R3;
  return R1;
}

void Tmemory::ApplyState(const PlayState& state) {
  TPanel* const bars[] = {P1, P2, P3, P4};
  for (std::size_t i = 0; i < 4; ++i)
    if (bars[i]->Color() != state.bars[i]) bars[i]->SetColor(state.bars[i]);
  if (TRadio* choice = ChoiceFor(state.bars); !choice->isChecked()) choice->CheckQuietly();

  const TileSheet& sheet = sheetImage_->sheet();
  for (int n = 1; n <= kTileCount; ++n) {
    TImage* tile = I[n];
    const TileState& t = state.tiles[n - 1];
    if (turns_[n] != t.turns) {
      // Turned on as often as it takes, or cut afresh and turned as often as then, whichever
      // is fewer turns: four turns give back every pixel, so either is the picture it was.
      const int onward = (t.turns - turns_[n] + 4) % 4;
      if (onward > t.turns) {
        tile->CopyRect(sheet, SheetLeft(n), SheetTop(n));
        for (int k = 0; k < t.turns; ++k) Rotate90(tile->picture());
      } else {
        for (int k = 0; k < onward; ++k) Rotate90(tile->picture());
      }
      tile->update();
      turns_[n] = t.turns;
    }
    if (tile->x() != t.left || tile->y() != t.top) tile->move(t.left, t.top);
  }
  Restack(state.stacking);
  board = state.board;
  SetFixedTiles(state.fixed, state.raetsel);
  Selected = 0;
  keys_->NameTiles();
}

Stacking Tmemory::CurrentStacking() const {
  Stacking order{};
  std::size_t at = 0;
  for (QObject* child : P8->children()) {
    if (child == L1)
      order[at++] = 0;
    else if (auto* tile = dynamic_cast<TImage*>(child))
      order[at++] = static_cast<std::uint8_t>(tile->Number());
  }
  return order;
}

void Tmemory::Restack(const Stacking& order) {
  const auto widget = [this](std::uint8_t item) -> QWidget* { return item == 0 ? static_cast<QWidget*>(L1) : I[item]; };
  // The top of the tiles and the label lies directly beneath the bars.
  for (const StackMove& m : RestackMoves(CurrentStacking(), order))
    widget(m.item)->stackUnder(m.beneath == kStackTop ? P1 : widget(static_cast<std::uint8_t>(m.beneath)));
}

// --- moves the game makes for the player ------------------------------------------------------

const TileSheet& Tmemory::Sheet() const { return sheetImage_->sheet(); }

void Tmemory::TurnTo(int tile, int turns) {
  if (turns_[tile] == turns) return;
  while (turns_[tile] != turns) {
    Rotate90(Tiles[tile]->picture());
    turns_[tile] = (turns_[tile] + 1) % 4;
  }
  Tiles[tile]->update();
}

void Tmemory::PutInCell(int tile, Cell cell, int turns) {
  board.ReleaseTile(tile);
  TurnTo(tile, turns);
  BringToFront(Tiles[tile]);
  Tiles[tile]->move(CellLeft(P1->x(), cell.column), CellTop(cell.row));
  board.PlaceTile(cell.column, cell.row, tile);
  SampleEdges(tile, cell.column, cell.row);
}

Cell Tmemory::PutInTray(int tile) {
  const Cell left = board.FindTile(tile);
  board.ReleaseTile(tile);
  BringToFront(Tiles[tile]);
  Tiles[tile]->move(PlaceTopLeft({false, SheetColumn(tile) + 1, SheetRow(tile) + 1}));
  return left;
}

QPoint Tmemory::PlaceTopLeft(FieldPlace place) const {
  if (place.square) return {CellLeft(P1->x(), place.column), CellTop(place.row)};
  return {(place.column - 1) * kTrayPitch + kTrayLeft, (place.row - 1) * kTrayPitch + kTrayTop};
}

void Tmemory::CarryOut(const HintMove& move) {
  if (InDrag()) return;
  PutBackKeyTile();
  switch (move.kind) {
    case HintMove::Kind::None: return;
    case HintMove::Kind::Place: PutInCell(move.tile, move.cell, move.turns); break;
    case HintMove::Kind::TakeBack: {
      const Cell left = PutInTray(move.tile);
      if (left.column == 0) break;
      // A tile left lying exactly on that cell now rests on a free cell, which counts as it
      // does after a drop: the topmost such tile is entered there.
      const QPoint cell(CellLeft(P1->x(), left.column), CellTop(left.row));
      const QObjectList& stack = P8->children();
      for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        if (auto* other = dynamic_cast<TImage*>(*it); other && other->Number() != 0 && other->pos() == cell &&
                                                      board.FindTile(other->Number()).column == 0) {
          PlaceIfOnFreeCell(other->Number());
          break;
        }
      break;
    }
  }
  RecordStep();
  Evaluate();
}

void Tmemory::ShowSolution(const SolutionPlan& plan) {
  if (InDrag()) return;
  PutBackKeyTile();
  for (int tile : plan.takenBack) PutInTray(tile);
  // Every cell left empty gets its tile, so no cell is left free under a tile lying on it.
  for (int cell = 0; cell < kColumns * kRows; ++cell)
    if (const Placement p = plan.fill[static_cast<std::size_t>(cell)]; p.tile != 0)
      PutInCell(p.tile, BoardState::CellAt(cell), p.turns);
  RecordStep();
  Evaluate();
}

void Tmemory::RecordStep() {
  if (history_->Record(CaptureState()) && HistoryChanged) HistoryChanged();
  keys_->NameTiles();
}

void Tmemory::Undo() {
  if (InDrag()) return;
  PutBackKeyTile();
  if (CanUndo()) ShowStep(history_->Undo());
}

void Tmemory::Redo() {
  if (InDrag()) return;
  PutBackKeyTile();
  if (CanRedo()) ShowStep(history_->Redo());
}

void Tmemory::Adopt(const PlayHistory& history) {
  firstShown_ = true;
  centred_ = true;  // the window that takes the game over is placed by its maker
  const TileSheet& sheet = sheetImage_->sheet();
  for (int n = 1; n <= kTileCount; ++n) {
    Tiles[n] = I[n];
    I[n]->CopyRect(sheet, SheetLeft(n), SheetTop(n));
  }
  turns_.fill(0);
  history_.emplace(history);
  ApplyState(history_->Current());
  const Evaluation e = board.Evaluate();
  ShowErrorCount(e.count, e.label);
  if (HistoryChanged) HistoryChanged();
}

void Tmemory::ShowStep(const PlayState& step) {
  const PlayState state = step;  // a copy: the history may grow while the congratulation is shown
  ApplyState(state);
  // Told once the board is the one of the step, before the congratulation may hold things up.
  if (HistoryChanged) HistoryChanged();
  Evaluate();
}

QIcon MainIcon() {
  const QImage image(reinterpret_cast<const uchar*>(kMainIconPixels), kMainIconSize, kMainIconSize,
                     kMainIconSize * 4, QImage::Format_ARGB32);
  return QIcon(QPixmap::fromImage(image));
}

QString ProgramTitle(const QString& startedAs) {
  QString name = QFileInfo(startedAs).fileName();
  name.truncate(name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.')));
  return name.left(1) + name.mid(1).toLower();
}

// --- for the keyboard play ----------------------------------------------------------------------

bool Tmemory::FieldHasFocus() const { return keys_->FieldHasFocus(); }
FieldPlace Tmemory::CursorPlace() const { return keys_->CursorPlace(); }
int Tmemory::KeyTile() const { return keys_->KeyTile(); }
void Tmemory::PutBackKeyTile() { keys_->PutBack(); }

int Tmemory::TopmostTileAt(QPoint p, int except) const {
  const QObjectList& stack = P8->children();  // bottom first, as drawn
  for (auto it = stack.crbegin(); it != stack.crend(); ++it)
    if (auto* tile = dynamic_cast<TImage*>(*it); tile && tile->Number() != 0 && tile->Number() != except &&
                                                 tile->isVisible() && tile->geometry().contains(p))
      return tile->Number();
  return 0;
}

void Tmemory::LiftTile(int tile, QPoint at) {
  board.ReleaseTile(tile);
  BringToFront(Tiles[tile]);
  Tiles[tile]->move(at);
}

void Tmemory::CarryTile(int tile, QPoint at) { Tiles[tile]->move(at); }

void Tmemory::LayDownTile(int tile, std::optional<Cell> cell) {
  if (cell) {
    board.PlaceTile(cell->column, cell->row, tile);
    SampleEdges(tile, cell->column, cell->row);
  }
  RecordStep();
  Evaluate();
}

void Tmemory::TurnTileInHand(int tile) {
  Rotate90(Tiles[tile]->picture());
  turns_[tile] = (turns_[tile] + 1) % 4;
  Tiles[tile]->update();
}

void Tmemory::TurnTileAt(int tile) { I1D(Tiles[tile], Qt::RightButton, Qt::NoModifier, kTileSize / 2, kTileSize / 2); }

TRadio* Tmemory::CheckedFrameChoice() const { return ChoiceFor({P1->Color(), P2->Color(), P3->Color(), P4->Color()}); }
