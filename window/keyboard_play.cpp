// Playing with the keyboard: the playing field reached with F6, its cursor, picking a tile up,
// turning and putting it down; and what a screen reader is told of the tiles and the cursor.
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>

#include <array>

#include "field_cursor.h"
#include "utessaro.h"

using namespace tessaro;

namespace {

QString ColourName(EdgeColor c) {
  switch (c) {
    case kRed: return QStringLiteral("Rot");
    case kYellow: return QStringLiteral("Gelb");
    case kLightBlue: return QStringLiteral("Blau");
    default: return QStringLiteral("?");
  }
}

QString PlaceName(FieldPlace p) {
  return QStringLiteral("%1, Zeile %2, Spalte %3")
      .arg(p.square ? QStringLiteral("Zielquadrat") : QStringLiteral("Ablage"))
      .arg(p.row)
      .arg(p.column);
}

}  // namespace

bool Tmemory::FieldHasFocus() const { return P8->hasFocus(); }

Tmemory::TileWhere Tmemory::WhereTileLies(int tile, Cell cell) const {
  if (tile == keyTile_) return {TileWhere::InHand};
  if (cell.column != 0) return {TileWhere::InCell, cell};
  const QPoint first = PlaceTopLeft({false, 1, 1}), last = PlaceTopLeft({false, kTrayColumns, kTrayRows});
  const int pitch = (last.x() - first.x()) / (kTrayColumns - 1);
  const QRect at = I[tile]->geometry();
  const QPoint from = at.topLeft() - first;
  if (from.x() >= 0 && from.y() >= 0 && at.left() <= last.x() && at.top() <= last.y() && from.x() % pitch == 0 &&
      from.y() % pitch == 0)
    return {TileWhere::InTray};
  return {P8->rect().intersects(at) ? TileWhere::Loose : TileWhere::OutsideWindow};
}

QString Tmemory::TileDescription(int tile, const TileWhere& where) const {
  const Picture& p = I[tile]->picture();
  const auto side = [&p](Edge edge) {
    for (const SamplePoint& s : kSamplePoints)
      if (s.edge == edge) return ColourName(p.Pixel(s.x, s.y));
    return QString();
  };
  QString place;
  switch (where.kind) {
    case TileWhere::InHand: place = QStringLiteral("in der Hand"); break;
    case TileWhere::InCell: place = QStringLiteral("in Zeile %1, Spalte %2").arg(where.cell.row).arg(where.cell.column); break;
    case TileWhere::InTray: place = QStringLiteral("in der Ablage"); break;
    case TileWhere::Loose: place = QStringLiteral("lose im Spielfeld"); break;
    case TileWhere::OutsideWindow: place = QStringLiteral("außerhalb des Fensters"); break;
  }
  if (IsFixed(tile)) place += QStringLiteral("; fest");
  return QStringLiteral("Stein %1: oben %2, rechts %3, unten %4, links %5; %6")
      .arg(tile)
      .arg(side(Edge::Top), side(Edge::Right), side(Edge::Bottom), side(Edge::Left), place);
}

void Tmemory::NameTiles() {
  std::array<Cell, kTileCount + 1> cellOf{};
  for (int column = 1; column <= kColumns; ++column)
    for (int row = 1; row <= kRows; ++row)
      if (const int tile = board.TileAt(column, row); tile != 0) cellOf[static_cast<std::size_t>(tile)] = {column, row};
  for (int n = 1; n <= kTileCount; ++n) {
    if (I[n]->picture().Width() == 0) continue;
    // A name changes only with the tile's turns and where it lies, so a move renames just its tile.
    const TileWhere where = WhereTileLies(n, cellOf[static_cast<std::size_t>(n)]);
    const int said = ((turns_[n] * 8 + where.kind) * 64 + where.cell.column * 8 + where.cell.row) * 2 + IsFixed(n);
    if (said == namedAs_[n]) continue;
    namedAs_[n] = said;
    // The description says the same, for assistive technologies that read only that.
    const QString text = TileDescription(n, where);
    I[n]->setAccessibleName(text);
    I[n]->setAccessibleDescription(text);
  }
}

void Tmemory::NameCursorPlace() {
  QString name = QStringLiteral("Spielfeld: ") + PlaceName(cursorPlace_);
  if (keyTile_ != 0) name += QStringLiteral("; in der Hand: Stein %1").arg(keyTile_);
  if (!cursorNote_.isEmpty()) name += QStringLiteral("; ") + cursorNote_;
  if (P8->accessibleName() != name) P8->setAccessibleName(name);  // announced as a change of name
}

int Tmemory::TopmostTileAt(QPoint p) const {
  const QObjectList& stack = P8->children();  // bottom first, as drawn
  for (auto it = stack.crbegin(); it != stack.crend(); ++it)
    if (auto* tile = dynamic_cast<TImage*>(*it); tile && tile->Number() != 0 && tile->isVisible() && tile->geometry().contains(p))
      return tile->Number();
  return 0;
}

bool Tmemory::FieldKey(QKeyEvent* event) {
  const int key = event->key();
  // Keys with Ctrl, Alt or Meta belong to the menu.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (!FieldHasFocus()) {
    if (key != Qt::Key_F6) return false;
    EnterField();
    return true;
  }
  switch (key) {
    case Qt::Key_F6:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: LeaveField(); return true;
    case Qt::Key_Left: MoveCursor(NextPlace(cursorPlace_, Arrow::Left)); return true;
    case Qt::Key_Right: MoveCursor(NextPlace(cursorPlace_, Arrow::Right)); return true;
    case Qt::Key_Up: MoveCursor(NextPlace(cursorPlace_, Arrow::Up)); return true;
    case Qt::Key_Down: MoveCursor(NextPlace(cursorPlace_, Arrow::Down)); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (!event->isAutoRepeat()) PickUpOrPutDown();  // a held key neither juggles nor drops
      return true;
    case Qt::Key_Escape: PutBackKeyTile(); return true;
    case Qt::Key_D: TurnByKey(); return true;
    default: return false;
  }
}

void Tmemory::EnterField() {
  QWidget* focus = QApplication::focusWidget();
  stripFocus_ = focus && P7->isAncestorOf(focus) ? focus : nullptr;
  choiceAtEntry_ = ChoiceFor({P1->Color(), P2->Color(), P3->Color(), P4->Color()});
  P8->setFocus(Qt::ShortcutFocusReason);
}

void Tmemory::LeaveField() {
  // Back to where the focus was; but if an undo changed the frame meanwhile, a frame choice
  // gives way to the one now checked, as Tab would reach it.
  TRadio* choice = ChoiceFor({P1->Color(), P2->Color(), P3->Color(), P4->Color()});
  QWidget* back = stripFocus_;
  if (!back || (dynamic_cast<TRadio*>(back) && choice != choiceAtEntry_)) back = choice;
  back->setFocus(Qt::TabFocusReason);
}

void Tmemory::MoveCursor(FieldPlace place) {
  if (place == cursorPlace_) return;
  cursorPlace_ = place;
  cursorNote_.clear();
  cursor_->Frame(PlaceTopLeft(place));
  if (keyTile_ != 0) Tiles[keyTile_]->move(PlaceTopLeft(place));
  NameCursorPlace();
}

void Tmemory::PickUpOrPutDown() {
  if (Selected != 0) return;  // the mouse has a tile in hand
  const QPoint at = PlaceTopLeft(cursorPlace_);
  if (keyTile_ == 0) {
    const int tile = TopmostTileAt(at + QPoint(kTileSize / 2, kTileSize / 2));
    if (tile == 0) return;
    if (IsFixed(tile)) return RefuseFixed(tile, "aufnehmen");
    pickedUpFrom_ = CaptureState();
    keyTile_ = tile;
    board.ReleaseTile(tile);
    BringToFront(Tiles[tile]);
    Tiles[tile]->move(at);
    NameTiles();
    NameCursorPlace();
    return;
  }
  if (cursorPlace_.square) {
    const int column = cursorPlace_.column, row = cursorPlace_.row;
    if (board.TileAt(column, row) != 0) return;  // occupied: the tile stays in hand
    board.PlaceTile(column, row, keyTile_);
    SampleEdges(keyTile_, column, row);
  }
  keyTile_ = 0;
  NameCursorPlace();
  RecordStep();
  Evaluate();
}

void Tmemory::PutBackKeyTile() {
  if (keyTile_ == 0) return;
  keyTile_ = 0;
  ApplyState(pickedUpFrom_);  // its place, its turns and its cell, as if it had never been lifted
  NameCursorPlace();
}

void Tmemory::TurnByKey() {
  if (Selected != 0) return;
  if (keyTile_ != 0) {
    Rotate90(Tiles[keyTile_]->picture());
    turns_[keyTile_] = (turns_[keyTile_] + 1) % 4;
    Tiles[keyTile_]->update();
    NameTiles();
    return;
  }
  const int tile = TopmostTileAt(PlaceTopLeft(cursorPlace_) + QPoint(kTileSize / 2, kTileSize / 2));
  if (tile != 0 && IsFixed(tile)) return RefuseFixed(tile, "drehen");
  if (tile != 0) I1D(Tiles[tile], Qt::RightButton, Qt::NoModifier, kTileSize / 2, kTileSize / 2);  // as a right press
}
