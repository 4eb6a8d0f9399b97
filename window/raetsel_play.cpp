#include "raetsel_play.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include "drop_geometry.h"
#include "game_window.h"
#include "keyboard_play.h"
#include "raetsel.h"
#include "tileset.h"
#include "utessaro.h"

using namespace tessaro;

// --- the fixed tiles in Tmemory -------------------------------------------------------------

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

void TRaetselDialog::accept() {
  const CodeReading read = ReadRaetselCode(edit_->text().toStdString());
  if (!read.code) {
    // Said in the dialog, and to a screen reader as the field's description.
    const QString why = QString::fromStdString(CodeErrorText(read.error));
    message_->setText(why);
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
  const QString title = code.number == 0 ? plainTitle_
                                         : plainTitle_ + QString::fromUtf8(" – Rätsel ") +
                                               QString::fromStdString(FormatRaetselCode(code));
  if (window_->windowTitle() != title) window_->setWindowTitle(title);
}
