#include "utessaro.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

#include "drop_geometry.h"
#include "game_texts.h"
#include "main_icon.h"
#include "screen_fit.h"
#include "tileset.h"

using namespace tessaro;

Tmemory* memory = nullptr;

namespace {

constexpr int kClientWidth = 958;
constexpr int kClientHeight = 720;
constexpr int kCreatedLeft = 48;  // where the tiles are created, before the first game moves them

const char* const kTaskText = QT_TRANSLATE_NOOP(
    "Tmemory",
    "Aufgabe: Die kleinen Quadrate sind mit der Maus in das Zielquadrat so zu verschieben, "
    "dass stets nur gleiche Farben aneinandertreffen. \r\n"
    "Die äußeren Felder müssen die Farbe des Rahmens besitzen.\r\n"
    "Ein Klick mit der rechten Maustaste dreht ein Quadrat um 90°.");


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

}  // namespace

// --- the window -------------------------------------------------------------------------

Tmemory::Tmemory(QWidget* parent) : QWidget(parent, parent ? Qt::Widget : kGameWindowFlags) {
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
  L1 = new TCountLabel(CountText(0), P8);
  L1->setObjectName(QStringLiteral("L1"));
  L1->move(792, 480);
  L1->ShowCount(0, L1->text());  // sized to its text, and that size kept for the first game's count
  L1->setAttribute(Qt::WA_TransparentForMouseEvents);
  P1 = new TPanel(P8, "P1", {528, 160, 8, 301}, kRed);
  P7 = new TPanel(P8, "P7", {0, 604, kClientWidth, 116}, 0xF0F0F0);
  sheetImage_ = new TSheetImage(P7, "I25", {208, 32, 105, 105}, LoadTileSheet());
  I[25] = sheetImage_;
  I[25]->hide();
  L2 = new QLabel(QCoreApplication::translate("Tmemory", kTaskText), P7);
  L2->setObjectName(QStringLiteral("L2"));
  L2->move(48, 16);
  FitToText(L2);
  D1 = new QPushButton(QCoreApplication::translate("Tmemory", "Neues Spiel"), P7);
  D1->setObjectName(QStringLiteral("D1"));
  D1->setGeometry(792, 50, 113, 25);
  R1 = new TRadio(P7, "R1", {48, 72, 113, 17}, QCoreApplication::translate("Tmemory", "roter Rahmen"));
  R2 = new TRadio(P7, "R2", {192, 72, 113, 17}, QCoreApplication::translate("Tmemory", "gelber Rahmen"));
  R3 = new TRadio(P7, "R3", {344, 72, 185, 17}, QCoreApplication::translate("Tmemory", "mehrfarbiger Rahmen"));
  R1->setChecked(true);  // before the handlers are attached: starts nothing
  P2 = new TPanel(P8, "P2", {837, 160, 8, 301}, kRed);
  P3 = new TPanel(P8, "P3", {528, 152, 317, 8}, kRed);
  P4 = new TPanel(P8, "P4", {528, 461, 317, 8}, kRed);
  // The bars take the pointer over their own area, but the client panel decides (see PointerEvent).
  for (TPanel* bar : {P1, P2, P3, P4}) bar->setAttribute(Qt::WA_TransparentForMouseEvents);

  setTabOrder(R1, R2);
  setTabOrder(R2, R3);
  setTabOrder(R3, D1);
  R1->setFocus();

  P8->setMouseTracking(true);
  P8->installEventFilter(this);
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
  keeper_ = nullptr;  // it goes with the children: no move reaches it any more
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

void Tmemory::TakeOverGame() {
  firstShown_ = true;
  centred_ = true;  // the window that takes the game over is placed by its maker
  const TileSheet& sheet = Sheet();
  for (int n = 1; n <= kTileCount; ++n) {
    Tiles[n] = I[n];
    I[n]->CopyRect(sheet, SheetLeft(n), SheetTop(n));
  }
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
  // The empty board counts no mismatch; a stale count would describe the last game.
  const int count = board.CountErrors();
  L1->ShowCount(count, CountText(count));
  if (keeper_) keeper_->Done(TMove::NewGame);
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
  L1->ShowCount(e.count, CountText(e.count));
  if (e.solved) ShowMessage(SolvedText());
}

// --- pointer routing ------------------------------------------------------------------------
//
// Qt grabs the pointer for whichever widget took a press, whatever the button. The tiles and
// bars are therefore transparent to the mouse and the client panel routes every event: a left
// press captures for what it hit until the left release; without capture an event goes to the
// topmost tile under the pointer, and the bars, the strip and the label swallow what hits them.

bool Tmemory::eventFilter(QObject* watched, QEvent* event) {
  if (watched == P8) {
    switch (event->type()) {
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

  // A left press whose release never arrived: end the drag where the pointer was last seen.
  if (captured_ && (!(event->buttons() & Qt::LeftButton) || (press && button == Qt::LeftButton)) &&
      !(release && button == Qt::LeftButton))
    EndDrag();
  lastPointer_ = p;

  TImage* target = nullptr;
  if (captured_) {
    target = dynamic_cast<TImage*>(captured_);
  } else {
    QWidget* hit = TopmostAt(p);
    target = dynamic_cast<TImage*>(hit);
    // A hand over what can be taken: not over a tile the keeper refuses (a Rätsel's fixed one).
    const bool takes = target && (!keeper_ || keeper_->MayTake(target->Number()));
    const Qt::CursorShape shape = takes ? Qt::PointingHandCursor : Qt::ArrowCursor;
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

void Tmemory::EndDrag() {
  captured_ = nullptr;
  if (Selected != 0)
    I1U(Tiles[Selected], Qt::LeftButton, Qt::NoModifier, lastPointer_.x() - DragLeft, lastPointer_.y() - DragTop);
}

bool Tmemory::event(QEvent* event) {
  // Another window taking over mid-drag would leave the tile in hand with no button held.
  // Our own message box taking the focus is no such loss. A window reports this to all its
  // widgets, so it arrives whether or not this is the window itself.
  if (event->type() == QEvent::WindowDeactivate && !isActiveWindow() && !QApplication::activeModalWidget())
    EndDrag();
  return QWidget::event(event);
}

// --- dragging, dropping and turning ---------------------------------------------------------

void Tmemory::BringToFront(TImage* tile) {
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
  if (keeper_ && !keeper_->MayTake(n)) return;  // a Rätsel's fixed tile is neither picked up nor turned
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
  if (keeper_) keeper_->Turned(n);
  sender->update();
  const Cell cell = board.FindTile(n);
  if (cell.column * cell.row != 0) {
    SampleEdges(n, cell.column, cell.row);
    if (keeper_) keeper_->Done(TMove::Turn);
    Evaluate();
  } else if (endsDrag) {
    // The drag ends here, so score it as a drop would.
    PlaceIfOnFreeCell(n);
    if (keeper_) keeper_->Done(TMove::Turn);
    Evaluate();
  } else if (keeper_) {
    keeper_->Done(TMove::Turn);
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
  if (keeper_) keeper_->Done(TMove::Drop);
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
