#include "keyboard_play.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStringBuilder>
#include <QtWidgets/private/qwidget_p.h>

#include "drop_geometry.h"
#include "field_accessible.h"
#include "field_cursor.h"
#include "language.h"
#include "play.h"
#include "utessaro.h"

using namespace tessaro;

namespace {

// The words the 24 tiles' names are made of, translated once for the language spoken: the names
// are made at every start, and arg() would parse its pattern for each of them.
struct TTileWords {
  TLanguage language = TLanguage::German;
  bool made = false;
  std::array<QString, 6> sides;    // the pieces of "Stein %1: oben %2, rechts %3, unten %4, links %5" around its numbers
  std::array<QString, 3> colours;  // red, yellow, light blue
};

const TTileWords& TileWords() {
  static TTileWords words;
  if (words.made && words.language == CurrentLanguage()) return words;
  words.language = CurrentLanguage();
  words.made = true;
  const QString sides = QCoreApplication::translate("TKeyboardPlay", "Stein %1: oben %2, rechts %3, unten %4, links %5");
  qsizetype from = 0;
  for (int n = 1; n <= 5; ++n) {
    const qsizetype at = sides.indexOf(QLatin1Char('%') + QString::number(n), from);
    words.sides[static_cast<std::size_t>(n - 1)] = sides.mid(from, at < 0 ? 0 : at - from);
    from = at < 0 ? from : at + 2;
  }
  words.sides[5] = sides.mid(from);
  words.colours = {QCoreApplication::translate("TKeyboardPlay", "Rot"), QCoreApplication::translate("TKeyboardPlay", "Gelb"),
                   QCoreApplication::translate("TKeyboardPlay", "Blau")};
  return words;
}

QString ColourName(EdgeColor c) {
  switch (c) {
    case kRed: return TileWords().colours[0];
    case kYellow: return TileWords().colours[1];
    case kLightBlue: return TileWords().colours[2];
    default: return QStringLiteral("?");
  }
}

QString PlaceWords(FieldPlace p) {
  return (p.square ? QCoreApplication::translate("TKeyboardPlay", "Zielquadrat, Zeile %1, Spalte %2")
                   : QCoreApplication::translate("TKeyboardPlay", "Ablage, Zeile %1, Spalte %2"))
      .arg(p.row)
      .arg(p.column);
}

// Only while an assistive technology listens is anything told or built for it.
bool Listening() { return QAccessible::isActive(); }

// Gives a widget its accessible name and the same description. While nobody listens, Qt would
// make and keep an accessible view of the widget for news of the change, and then drop the news:
// for the 24 tiles at start, two thirds of their naming. The texts are then kept as Qt keeps them.
void NameForScreenReaders(QWidget* widget, const QString& text) {
  if (Listening()) {
    widget->setAccessibleName(text);
    widget->setAccessibleDescription(text);
    return;
  }
  QWidgetPrivate* d = QWidgetPrivate::get(widget);
  d->accessibleName = text;
  d->accessibleDescription = text;
}

}  // namespace

TKeyboardPlay::TKeyboardPlay(Tmemory* form, TPlay* play) : QObject(form), w_(form), play_(play) {
  setObjectName(QLatin1String(kFieldVoiceName));
  // Above the client panel and everything in it, seen only while the playing field has the focus.
  cursor_ = new TCursor(form);
  cursor_->Frame(PlaceTopLeft(cursorPlace_));
  namedAs_.fill(-1);
  // The field's keys and focus; a press on the field, the button or a frame choice first puts a
  // tile in hand by keys back. Installed after the form's own filter, so it sees the panel's
  // events first.
  for (QWidget* w : std::initializer_list<QWidget*>{w_->P8, w_->D1, w_->R1, w_->R2, w_->R3}) w->installEventFilter(this);
  connect(play_, &TPlay::Changed, this, &TKeyboardPlay::Follow);
  connect(w_->L1, &TCountLabel::Recounted, this, &TKeyboardPlay::CountShown);
}

TKeyboardPlay::~TKeyboardPlay() { delete cursor_; }

bool TKeyboardPlay::FieldHasFocus() const { return w_->P8->hasFocus(); }

QPoint TKeyboardPlay::PlaceTopLeft(FieldPlace place) const {
  if (place.square) return {CellLeft(w_->P1->x(), place.column), CellTop(place.row)};
  return {TrayLeft(place.column), TrayTop(place.row)};
}

bool TKeyboardPlay::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: play_->PutBack(); break;  // before the mouse acts
    case QEvent::KeyPress:
      if (watched == w_->P8 && Key(static_cast<QKeyEvent*>(event))) return true;
      break;
    case QEvent::FocusIn:
      if (watched == w_->P8) FocusIn();
      break;
    case QEvent::FocusOut:
      if (watched == w_->P8) FocusOut();
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

// --- the keys ---------------------------------------------------------------------------------

bool TKeyboardPlay::Key(QKeyEvent* event) {
  const int key = event->key();
  // Keys with Ctrl, Alt or Meta belong to the menu.
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (!FieldHasFocus()) {
    if (key != Qt::Key_F6) return false;
    EnterField();
    return true;
  }
  acting_ = true;
  switch (key) {
    case Qt::Key_F6:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: LeaveField(); break;
    case Qt::Key_Left: MoveCursor(NextPlace(cursorPlace_, Arrow::Left)); break;
    case Qt::Key_Right: MoveCursor(NextPlace(cursorPlace_, Arrow::Right)); break;
    case Qt::Key_Up: MoveCursor(NextPlace(cursorPlace_, Arrow::Up)); break;
    case Qt::Key_Down: MoveCursor(NextPlace(cursorPlace_, Arrow::Down)); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (!event->isAutoRepeat()) PickUpOrPutDown();  // a held key neither juggles nor drops
      break;
    case Qt::Key_Escape:
      if (play_->KeyTile() != 0) {
        play_->PutBack();
        if (Listening()) Announce(QCoreApplication::translate("TKeyboardPlay", "zurückgelegt"));
      }
      break;
    case Qt::Key_D: TurnByKey(); break;
    default: acting_ = false; return false;
  }
  acting_ = false;
  return true;
}

void TKeyboardPlay::EnterField() {
  QWidget* focus = QApplication::focusWidget();
  stripFocus_ = focus && w_->P7->isAncestorOf(focus) ? focus : nullptr;
  choiceAtEntry_ = play_->CheckedFrameChoice();
  w_->P8->setFocus(Qt::ShortcutFocusReason);
}

void TKeyboardPlay::LeaveField() {
  // Back to where the focus was; but if an undo changed the frame meanwhile, a frame choice
  // gives way to the one now checked, as Tab would reach it.
  TRadio* choice = play_->CheckedFrameChoice();
  QWidget* back = stripFocus_;
  if (!back || (dynamic_cast<TRadio*>(back) && choice != choiceAtEntry_)) back = choice;
  back->setFocus(Qt::TabFocusReason);
}

void TKeyboardPlay::FocusIn() {
  cursor_->Frame(PlaceTopLeft(cursorPlace_));
  cursor_->raise();
  cursor_->show();
  // After the field's own focus event, which Qt sends once this focus-in is handled: a screen
  // reader takes the last focus event as the focus.
  if (Listening()) QMetaObject::invokeMethod(this, [this] { FocusPlace(); }, Qt::QueuedConnection);
}

void TKeyboardPlay::FocusOut() {
  play_->PutBack();
  cursor_->hide();
}

void TKeyboardPlay::MoveCursor(FieldPlace place) {
  if (place == cursorPlace_) {
    if (Listening()) Announce(QCoreApplication::translate("TKeyboardPlay", "Rand"));
    return;
  }
  cursorPlace_ = place;
  cursorNote_.clear();
  cursor_->Frame(PlaceTopLeft(place));
  if (play_->KeyTile() != 0) play_->Carry(PlaceTopLeft(place));
  FocusPlace();
}

int TKeyboardPlay::TopmostTileAt(QPoint p, int except) const {
  const QObjectList& stack = w_->P8->children();  // bottom first, as drawn
  for (auto it = stack.crbegin(); it != stack.crend(); ++it)
    if (auto* tile = dynamic_cast<TImage*>(*it); tile && tile->Number() != 0 && tile->Number() != except &&
                                                 tile->isVisible() && tile->geometry().contains(p))
      return tile->Number();
  return 0;
}

int TKeyboardPlay::TopmostAt(FieldPlace place) const {
  return TopmostTileAt(PlaceTopLeft(place) + QPoint(kTileSize / 2, kTileSize / 2), play_->KeyTile());
}

void TKeyboardPlay::PickUpOrPutDown() {
  if (play_->InDrag()) return;  // the mouse has a tile in hand
  if (play_->KeyTile() == 0) {
    const int tile = TopmostAt(cursorPlace_);
    if (tile == 0) {
      if (Listening()) Announce(QCoreApplication::translate("TKeyboardPlay", "leer"));
      return;
    }
    if (play_->IsFixed(tile)) return RefuseFixed(tile, QT_TRANSLATE_NOOP("TKeyboardPlay", "Stein %1 ist fest und lässt sich nicht aufnehmen"));
    play_->Lift(tile, PlaceTopLeft(cursorPlace_));
    if (Listening()) Announce(QCoreApplication::translate("TKeyboardPlay", "Stein %1 aufgenommen").arg(tile));
    return;
  }
  std::optional<Cell> cell;
  if (cursorPlace_.square) {
    cell = Cell{cursorPlace_.column, cursorPlace_.row};
    if (w_->board.TileAt(cell->column, cell->row) != 0) {  // occupied: the tile stays in hand
      if (Listening()) Announce(QCoreApplication::translate("TKeyboardPlay", "Feld belegt"));
      return;
    }
  }
  play_->LayDown(cell);
  if (Listening()) {
    countSaid_ = w_->L1->text();
    Announce(PlaceName(cursorPlace_) + QStringLiteral(", ") + countSaid_);
  }
}

void TKeyboardPlay::TurnByKey() {
  if (play_->InDrag()) return;
  if (const int tile = play_->KeyTile(); tile != 0) {
    play_->TurnInHand();
    if (Listening()) Announce(TileSides(tile));
    return;
  }
  const int tile = TopmostAt(cursorPlace_);
  if (tile == 0) {
    if (Listening()) Announce(QCoreApplication::translate("TKeyboardPlay", "leer"));
    return;
  }
  if (play_->IsFixed(tile)) return RefuseFixed(tile, QT_TRANSLATE_NOOP("TKeyboardPlay", "Stein %1 ist fest und lässt sich nicht drehen"));
  play_->TurnWhereItLies(tile);
  if (Listening()) {
    QString said = TileSides(tile);
    if (w_->board.FindTile(tile).column != 0) said += QStringLiteral(", ") + (countSaid_ = w_->L1->text());
    Announce(said);
  }
}

void TKeyboardPlay::RefuseFixed(int tile, const char* why) {
  cursorNote_ = QCoreApplication::translate("TKeyboardPlay", why).arg(tile);
  emit Refused(cursorNote_);
  if (Listening()) Announce(cursorNote_);
}

void TKeyboardPlay::Follow(TChange change) {
  // A refusal said at the cursor is stale after a new game and once the tiles it named are no
  // longer fixed.
  if (change.by == TMove::NewGame || play_->FixedTiles() != fixedNoted_) cursorNote_.clear();
  fixedNoted_ = play_->FixedTiles();
  NameTiles();
}

// --- what a screen reader is told ---------------------------------------------------------------

void TKeyboardPlay::Command(const std::function<void()>& run, const std::function<QString()>& what) {
  const bool told = FieldHasFocus() && Listening();
  acting_ = true;
  run();
  acting_ = false;
  if (!told || !FieldHasFocus()) return;
  const QString said = what();
  if (said.isEmpty()) return;
  countSaid_ = w_->L1->text();
  Announce(said + QStringLiteral(", ") + countSaid_);
}

void TKeyboardPlay::CountShown() {
  if (acting_ || !Listening() || !FieldHasFocus() || w_->L1->text() == countSaid_) return;
  countSaid_ = w_->L1->text();
  Announce(countSaid_);
}

void TKeyboardPlay::Tell(const QString& text) {
  if (!Listening() || !FieldHasFocus() || text == toldSaid_) return;
  toldSaid_ = text;
  Announce(text);
}

void TKeyboardPlay::Announce(const QString& text) {
  announcement_ = text;
  AnnounceInField(w_->P8);
}

void TKeyboardPlay::FocusPlace() {
  if (Listening() && FieldHasFocus()) FocusPlaceInField(w_->P8, cursorPlace_);
}

TKeyboardPlay::TileWhere TKeyboardPlay::WhereTileLies(int tile, Cell cell) const {
  if (tile == play_->KeyTile()) return {TileWhere::InHand};
  if (cell.column != 0) return {TileWhere::InCell, cell};
  const QPoint first = PlaceTopLeft({false, 1, 1}), last = PlaceTopLeft({false, kTrayColumns, kTrayRows});
  const int pitch = (last.x() - first.x()) / (kTrayColumns - 1);
  const QRect at = w_->I[tile]->geometry();
  const QPoint from = at.topLeft() - first;
  if (from.x() >= 0 && from.y() >= 0 && at.left() <= last.x() && at.top() <= last.y() && from.x() % pitch == 0 &&
      from.y() % pitch == 0)
    return {TileWhere::InTray};
  return {w_->P8->rect().intersects(at) ? TileWhere::Loose : TileWhere::OutsideWindow};
}

QString TKeyboardPlay::TileSides(int tile) const {
  const TImage* image = w_->I[tile];
  const auto side = [image](Edge edge) {
    for (const SamplePoint& s : kSamplePoints)
      if (s.edge == edge) return ColourName(image->Pixel(s.x, s.y));
    return QString();
  };
  // Joined in one go: the 24 names are made at every start, and arg() parses its pattern each time.
  const std::array<QString, 6>& words = TileWords().sides;
  return words[0] % QString::number(tile) % words[1] % side(Edge::Top) % words[2] % side(Edge::Right) % words[3] %
         side(Edge::Bottom) % words[4] % side(Edge::Left) % words[5];
}

QString TKeyboardPlay::TileDescription(int tile, const TileWhere& where) const {
  QString place;
  switch (where.kind) {
    case TileWhere::InHand: place = QCoreApplication::translate("TKeyboardPlay", "in der Hand"); break;
    case TileWhere::InCell: place = QCoreApplication::translate("TKeyboardPlay", "in Zeile %1, Spalte %2").arg(where.cell.row).arg(where.cell.column); break;
    case TileWhere::InTray: place = QCoreApplication::translate("TKeyboardPlay", "in der Ablage"); break;
    case TileWhere::Loose: place = QCoreApplication::translate("TKeyboardPlay", "lose im Spielfeld"); break;
    case TileWhere::OutsideWindow: place = QCoreApplication::translate("TKeyboardPlay", "außerhalb des Fensters"); break;
  }
  if (play_->IsFixed(tile)) place += QCoreApplication::translate("TKeyboardPlay", "; fest");
  return TileSides(tile) + QStringLiteral("; ") + place;
}

QString TKeyboardPlay::PlaceName(FieldPlace place) const {
  QString name = PlaceWords(place) + QStringLiteral(": ");
  const int tile = TopmostAt(place);
  if (tile == 0) {
    name += QCoreApplication::translate("TKeyboardPlay", "leer");
  } else {
    // "Stein 7, oben Rot, ...": the tile's words without the colon after its number.
    name += TileSides(tile).replace(QStringLiteral(": "), QStringLiteral(", "));
    if (play_->IsFixed(tile)) name += QCoreApplication::translate("TKeyboardPlay", ", fest");
  }
  if (place == cursorPlace_) {
    if (const int inHand = play_->KeyTile(); inHand != 0)
      name += QCoreApplication::translate("TKeyboardPlay", "; in der Hand: ") + TileSides(inHand).replace(QStringLiteral(": "), QStringLiteral(", "));
    if (!cursorNote_.isEmpty()) name += QStringLiteral("; ") + cursorNote_;
  }
  return name;
}

QString TKeyboardPlay::FrameText() const {
  return QCoreApplication::translate("TKeyboardPlay", "Rahmen: oben %1, rechts %2, unten %3, links %4")
      .arg(ColourName(w_->P3->Color()), ColourName(w_->P2->Color()), ColourName(w_->P4->Color()), ColourName(w_->P1->Color()));
}

QString TKeyboardPlay::BarName(int bar) const {
  static const char* const named[] = {QT_TRANSLATE_NOOP("TKeyboardPlay", "Rahmen links: %1"), QT_TRANSLATE_NOOP("TKeyboardPlay", "Rahmen rechts: %1"),
                                      QT_TRANSLATE_NOOP("TKeyboardPlay", "Rahmen oben: %1"), QT_TRANSLATE_NOOP("TKeyboardPlay", "Rahmen unten: %1")};
  const TPanel* const bars[] = {w_->P1, w_->P2, w_->P3, w_->P4};
  return QCoreApplication::translate("TKeyboardPlay", named[bar]).arg(ColourName(bars[bar]->Color()));
}

void TKeyboardPlay::NameTiles() {
  std::array<Cell, kTileCount + 1> cellOf{};
  for (int column = 1; column <= kColumns; ++column)
    for (int row = 1; row <= kRows; ++row)
      if (const int tile = w_->board.TileAt(column, row); tile != 0) cellOf[static_cast<std::size_t>(tile)] = {column, row};
  for (int n = 1; n <= kTileCount; ++n) {
    TImage* image = w_->I[n];
    if (!image->HasPicture()) continue;
    // A name changes only with the tile's turns and where it lies, so a move renames just its tile.
    const TileWhere where = WhereTileLies(n, cellOf[static_cast<std::size_t>(n)]);
    const int said = ((play_->Turns(n) * 8 + where.kind) * 64 + where.cell.column * 8 + where.cell.row) * 2 + play_->IsFixed(n);
    if (said == namedAs_[static_cast<std::size_t>(n)]) continue;
    namedAs_[static_cast<std::size_t>(n)] = said;
    // The description says the same, for assistive technologies that read only that.
    NameForScreenReaders(image, TileDescription(n, where));
  }
}
