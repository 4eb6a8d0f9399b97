/*
 * Lets the player start Rätsel from the menu and keeps the window's title and code label in step
 * with the one being played. Each menu command runs through one wrapper, which does nothing while
 * the mouse holds a tile and first puts back a tile held by keys. StartNew takes the frame from
 * the form's checked choice and a number from NextNumber. Start builds the Rätsel with the solver
 * and hands it to TPlay::StartRaetsel. Follow listens to TPlay::Changed and, after each change of
 * the history, renames the title, sets the code label and enables "Code kopieren".
 */
#include "raetsel_play.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include "game_texts.h"
#include "language.h"
#include "play.h"
#include "raetsel.h"
#include "utessaro.h"

using namespace tessaro;

// --- the code dialog --------------------------------------------------------------------------

TRaetselDialog::TRaetselDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QCoreApplication::translate("TRaetselPlay", "Rätsel eingeben"));
  auto* column = new QVBoxLayout(this);
  auto* prompt = new QLabel(QCoreApplication::translate("TRaetselPlay", "Code des Rätsels, etwa „rot-schwer-4711“:"), this);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("code"));
  edit_->setMaxLength(40);
  prompt->setBuddy(edit_);
  edit_->setAccessibleName(QCoreApplication::translate("TRaetselPlay", "Code des Rätsels"));
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("message"));
  message_->setWordWrap(true);
  message_->setMinimumWidth(360);
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QCoreApplication::translate("TRaetselPlay", "OK"), QDialogButtonBox::AcceptRole);
  ok_->setDefault(true);
  buttons->addButton(QCoreApplication::translate("TRaetselPlay", "Abbrechen"), QDialogButtonBox::RejectRole);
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
  // Clearing the code means a dialog that is reopened and then cancelled leaves no code from an
  // earlier acceptance, and selecting all lets a new code overwrite the old text.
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
  // Activating first makes the layout account for the message text just set, before any height is
  // asked of it.
  column->activate();
  // The height needed at the narrowest width is the largest one the wrapped reason can need, so it
  // becomes the floor that resizing by hand cannot go below.
  const int atNarrowest = column->totalHeightForWidth(minimumWidth());
  if (atNarrowest > minimumHeight()) setMinimumHeight(atNarrowest);
  const int here = column->totalHeightForWidth(width());
  if (here > height()) resize(width(), here);
}

void TRaetselDialog::accept() {
  // When the text is no code, read.code is empty and read.error says why.
  const CodeReading read = ReadRaetselCode(edit_->text().toStdString(), CodeWords::GermanOrEnglish);
  if (!read.code) {
    // Said in the dialog, and to a screen reader as the field's description.
    const QString why = CodeRefusalText(read.error);
    message_->setText(why);
    MakeRoomForMessage();
    edit_->setAccessibleDescription(why);
    edit_->setFocus();
    return;
  }
  // A refusal left from an earlier try would otherwise still be read out for the field.
  edit_->setAccessibleDescription({});
  // The code is set before QDialog::accept emits accepted, because the listener in OpenDialog
  // reads it there.
  code_ = read.code;
  QDialog::accept();
}

// --- the menu ---------------------------------------------------------------------------------

TRaetselPlay::TRaetselPlay(QWidget* window, QMenu* menu, const TGamePanel& panel,
                           std::function<const Solver&()> solver)
    : QObject(window), window_(window), form_(panel.form()), play_(panel.play()), solver_(std::move(solver)) {
  // bounded's upper end is exclusive, so numbers run from 1 to kMaxRaetselNumber and never reach
  // 0, which RaetselPlayed uses for no Rätsel.
  NextNumber = [] { return static_cast<int>(QRandomGenerator::global()->bounded(1, kMaxRaetselNumber + 1)); };
  // Like every command of the menu, nothing while a tile is in hand; a tile in hand by keys
  // goes back first.
  const auto command = [this](QAction* action, std::function<void()> run) {
    connect(action, &QAction::triggered, this, [this, run] {
      if (play_->InDrag()) return;
      play_->PutBack();
      run();
    });
  };
  newMenu_ = menu->addMenu(QCoreApplication::translate("TRaetselPlay", "Neues Rät&sel"));  // R and T name "Rückgängig" and "Tipp"
  const char* const names[] = {QT_TRANSLATE_NOOP("TRaetselPlay", "&Leicht"), QT_TRANSLATE_NOOP("TRaetselPlay", "&Mittel"), QT_TRANSLATE_NOOP("TRaetselPlay", "&Schwer")};
  for (int i = 0; i < 3; ++i) {
    levels_[i] = newMenu_->addAction(QCoreApplication::translate("TRaetselPlay", names[i]));
    // The index i becomes the level, so names must stay in the same order as RaetselLevel, which
    // levelAction also indexes by.
    command(levels_[i], [this, i] { StartNew(static_cast<RaetselLevel>(i)); });
  }
  enter_ = menu->addAction(QCoreApplication::translate("TRaetselPlay", "Rätsel &eingeben…"));
  command(enter_, [this] { OpenDialog(); });
  copy_ = menu->addAction(QCoreApplication::translate("TRaetselPlay", "&Code kopieren"));
  copy_->setEnabled(false);
  command(copy_, [this] { CopyCode(); });
  codeText_ = new QLabel(window);
  codeText_->setObjectName(QStringLiteral("raetselCode"));
  // The title is taken once, here, and Follow always appends the Rätsel's name to this copy, never
  // to the current title.
  plainTitle_ = window->windowTitle();
  connect(play_, &TPlay::Changed, this, &TRaetselPlay::Follow);
}

void TRaetselPlay::Start(const RaetselCode& code) {
  const Solver& solver = solver_();
  play_->StartRaetsel(MakeRaetsel(solver, code), solver);
}

void TRaetselPlay::StartNew(RaetselLevel level) {
  // If R2 is checked the frame is yellow, if R3 it is many-coloured, and otherwise it is red.
  const RaetselFrame frame = form_->R2->isChecked()   ? RaetselFrame::Gelb
                             : form_->R3->isChecked() ? RaetselFrame::Mehrfarbig
                                                      : RaetselFrame::Rot;
  Start({frame, level, NextNumber()});
}

void TRaetselPlay::OpenDialog() {
  if (!dialog_) {
    UseQtTexts();
    dialog_ = new TRaetselDialog(window_);
    connect(dialog_, &QDialog::accepted, this, [this] {
      // The drag state is checked again when the dialog is accepted, not only when the menu
      // command ran.
      if (dialog_->code() && !play_->InDrag()) Start(*dialog_->code());
    });
  }
  dialog_->open();
}

void TRaetselPlay::Follow(TChange change) {
  // Changes that leave the history as it was cannot change the Rätsel being played.
  if (!change.HistoryChanged()) return;
  const RaetselCode& code = play_->RaetselPlayed();
  // With code number 0 the name is empty and the title stays plain; otherwise the title becomes,
  // for example, the plain title + " – Rätsel rot-schwer-4711".
  const QString named = code.number == 0 ? QString() : QCoreApplication::translate("TRaetselPlay", "Rätsel %1").arg(QString::fromStdString(FormatRaetselCode(code)));
  const QString title = named.isEmpty() ? plainTitle_ : plainTitle_ + QString::fromUtf8(" – ") + named;
  if (window_->windowTitle() != title) window_->setWindowTitle(title);
  if (codeText_->text() != named) codeText_->setText(named);
  copy_->setEnabled(code.number != 0);
}

void TRaetselPlay::CopyCode() {
  const RaetselCode& code = play_->RaetselPlayed();
  // The check on the number also holds when CopyCode is called directly rather than through the
  // greyed-out action.
  if (code.number != 0) QGuiApplication::clipboard()->setText(QString::fromStdString(FormatRaetselCode(code)));
}
