#include "raetsel_play.h"

#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include "drop_geometry.h"
#include "game_window.h"
#include "keyboard_play.h"
#include "raetsel.h"
#include "shrunk_painting.h"
#include "tileset.h"
#include "utessaro.h"

using namespace tessaro;

// --- the fixed tiles in Tmemory -------------------------------------------------------------

void PaintFixedMark(QPainter& painter, QSize tile) {
  // A rivet where the diagonals cross: a dark dot in a white ring, clear on every colour and
  // small enough to leave the triangles' colours readable. Drawn in the tile's own coordinates,
  // so that it grows with the device scale and stays round; drawn once per size and scale and
  // then copied, since the round edges cost more than the rest of a tile's paint.
  static QImage mark;  // the rivet and the square around it, transparent outside
  static QSize markFor;
  const qreal scale = PaintedRatio(painter);
  const qreal outer = tile.width() * 0.11, inner = tile.width() * 0.07;
  const int half = static_cast<int>(outer) + 2;
  const QPoint corner(tile.width() / 2 - half, tile.height() / 2 - half);
  if (markFor != tile || mark.devicePixelRatio() != scale) {
    mark = QImage(QSize(2 * half, 2 * half) * scale, QImage::Format_ARGB32_Premultiplied);
    mark.setDevicePixelRatio(scale);
    mark.fill(Qt::transparent);
    QPainter p(&mark);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    const QPointF centre = QPointF(tile.width() / 2.0, tile.height() / 2.0) - corner;
    p.setBrush(Qt::white);
    p.drawEllipse(centre, outer, outer);
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawEllipse(centre, inner, inner);
    markFor = tile;
  }
  painter.drawImage(corner, mark);
}

void TImage::SetFixed(bool fixed) {
  if (fixed_ == fixed) return;
  fixed_ = fixed;
  update();
}

void Tmemory::SetFixedTiles(std::uint32_t fixed, const RaetselCode& code) {
  // A refusal said at the cursor is stale once the tiles it named are no longer fixed.
  if (fixed != fixed_) keys_->FixedTilesChanged();
  fixed_ = fixed;
  raetsel_ = code;
  for (int n = 1; n <= kTileCount; ++n) I[n]->SetFixed(IsFixed(n));
}

void Tmemory::StartRaetsel(const Raetsel& raetsel) {
  if (InDrag()) return;
  PutBackKeyTile();
  const RaetselCode& code = raetsel.code;
  const Layout& fixed = raetsel.fixed;
  const Frame frame = FrameColours(code.frame);
  // The state a new game in that frame lays out, with the fixed tiles turned in their cells.
  PlayState state = CaptureState();
  state.bars = {frame.left, frame.right, frame.top, frame.bottom};
  state.board.ResetBoard(frame.left, frame.right, frame.top, frame.bottom);
  for (int n = 1; n <= kTileCount; ++n) {
    const QPoint tray = PlaceTopLeft({false, SheetColumn(n) + 1, SheetRow(n) + 1});
    state.tiles[static_cast<std::size_t>(n - 1)] = {tray.x(), tray.y(), 0};
  }
  state.fixed = 0;
  state.raetsel = code;
  Picture picture(kTileSize, kTileSize);
  for (int column = 1; column <= kColumns; ++column)
    for (int row = 1; row <= kRows; ++row) {
      const Placement p = fixed[static_cast<std::size_t>(BoardState::CellIndex(column, row))];
      if (p.tile == 0) continue;
      state.tiles[static_cast<std::size_t>(p.tile - 1)] = {CellLeft(P1->x(), column), CellTop(row),
                                                           static_cast<std::uint8_t>(p.turns)};
      // Its sides read off its picture, as a drop reads them.
      CutTile(Sheet(), p.tile, picture);
      for (int t = 0; t < p.turns; ++t) Rotate90(picture);
      state.board.PlaceTile(column, row, p.tile);
      tessaro::SampleEdges(picture, state.board, column, row);
      state.fixed |= 1u << (p.tile - 1);
    }
  ApplyState(state);
  const int count = board.CountErrors();
  ShowErrorCount(count, ErrorLabel(count));
  RecordStep();
}

// --- the code dialog --------------------------------------------------------------------------

TRaetselDialog::TRaetselDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("Rätsel eingeben"));
  auto* column = new QVBoxLayout(this);
  auto* prompt = new QLabel(QString::fromUtf8("Code des Rätsels, etwa „rot-schwer-4711“:"), this);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("code"));
  edit_->setMaxLength(40);
  prompt->setBuddy(edit_);
  edit_->setAccessibleName(QString::fromUtf8("Code des Rätsels"));
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("message"));
  message_->setWordWrap(true);
  message_->setMinimumWidth(360);
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok_->setDefault(true);
  buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &TRaetselDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TRaetselDialog::reject);
  // A new text makes the old refusal stale.
  connect(edit_, &QLineEdit::textEdited, message_, &QLabel::clear);
  column->addWidget(prompt);
  column->addWidget(edit_);
  column->addWidget(message_);
  column->addWidget(buttons);
}

void TRaetselDialog::showEvent(QShowEvent* event) {
  code_.reset();
  message_->clear();
  edit_->selectAll();
  edit_->setFocus();
  QDialog::showEvent(event);
}

void TRaetselDialog::MakeRoomForMessage() {
  // The dialog opens as tall as it needs without a reason, and a reason takes two lines: it grows
  // to show the reason whole, and keeps the room at its narrowest, so that it cannot be made
  // smaller than that by hand. The layout's own minimum knows nothing of lines that wrap.
  QLayout* column = layout();
  column->activate();
  const int atNarrowest = column->totalHeightForWidth(minimumWidth());
  if (atNarrowest > minimumHeight()) setMinimumHeight(atNarrowest);
  const int here = column->totalHeightForWidth(width());
  if (here > height()) resize(width(), here);
}

void TRaetselDialog::accept() {
  const CodeReading read = ReadRaetselCode(edit_->text().toStdString());
  if (!read.code) {
    // Said in the dialog, and to a screen reader as the field's description.
    const QString why = QString::fromStdString(CodeErrorText(read.error));
    message_->setText(why);
    MakeRoomForMessage();
    edit_->setAccessibleDescription(why);
    edit_->setFocus();
    return;
  }
  edit_->setAccessibleDescription({});
  code_ = read.code;
  QDialog::accept();
}

// --- the menu ---------------------------------------------------------------------------------

TRaetselPlay::TRaetselPlay(TGameWindow* window, QMenu* menu) : QObject(window), window_(window) {
  NextNumber = [] { return static_cast<int>(QRandomGenerator::global()->bounded(1, kMaxRaetselNumber + 1)); };
  // Like every command of the menu, nothing while a tile is in hand; a tile in hand by keys
  // goes back first.
  const auto command = [this](QAction* action, std::function<void()> run) {
    connect(action, &QAction::triggered, this, [this, run] {
      if (window_->form()->InDrag()) return;
      window_->form()->PutBackKeyTile();
      run();
    });
  };
  newMenu_ = menu->addMenu(QString::fromUtf8("Neues Rät&sel"));  // R and T name "Rückgängig" and "Tipp"
  const char* const names[] = {"&Leicht", "&Mittel", "&Schwer"};
  for (int i = 0; i < 3; ++i) {
    levels_[i] = newMenu_->addAction(QString::fromUtf8(names[i]));
    command(levels_[i], [this, i] { StartNew(static_cast<RaetselLevel>(i)); });
  }
  enter_ = menu->addAction(QString::fromUtf8("Rätsel &eingeben…"));
  command(enter_, [this] { OpenDialog(); });
  copy_ = menu->addAction(QStringLiteral("&Code kopieren"));
  copy_->setEnabled(false);
  command(copy_, [this] { CopyCode(); });
  codeText_ = new QLabel(window);
  codeText_->setObjectName(QStringLiteral("raetselCode"));
  plainTitle_ = window->windowTitle();
}

void TRaetselPlay::Start(const RaetselCode& code) {
  const Raetsel made = MakeRaetsel(window_->solver(), code);
  window_->form()->StartRaetsel(made);
}

void TRaetselPlay::StartNew(RaetselLevel level) {
  Tmemory* form = window_->form();
  const RaetselFrame frame = form->R2->isChecked()   ? RaetselFrame::Gelb
                             : form->R3->isChecked() ? RaetselFrame::Mehrfarbig
                                                     : RaetselFrame::Rot;
  Start({frame, level, NextNumber()});
}

void TRaetselPlay::OpenDialog() {
  if (!dialog_) {
    dialog_ = new TRaetselDialog(window_);
    connect(dialog_, &QDialog::accepted, this, [this] {
      if (dialog_->code() && !window_->form()->InDrag()) Start(*dialog_->code());
    });
  }
  dialog_->open();
}

void TRaetselPlay::Follow() {
  const RaetselCode& code = window_->form()->RaetselPlayed();
  const QString named = code.number == 0 ? QString() : QString::fromUtf8("Rätsel ") + QString::fromStdString(FormatRaetselCode(code));
  const QString title = named.isEmpty() ? plainTitle_ : plainTitle_ + QString::fromUtf8(" – ") + named;
  if (window_->windowTitle() != title) window_->setWindowTitle(title);
  if (codeText_->text() != named) codeText_->setText(named);
  copy_->setEnabled(code.number != 0);
}

void TRaetselPlay::CopyCode() {
  const RaetselCode& code = window_->form()->RaetselPlayed();
  if (code.number != 0) QGuiApplication::clipboard()->setText(QString::fromStdString(FormatRaetselCode(code)));
}
