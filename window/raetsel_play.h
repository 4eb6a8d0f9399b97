#pragma once
// Rätsel in the window: the menu entries that start one, the dialog that takes a code, and the
// code while one is played, in the window's title and in the menu bar (where full screen shows
// it too), to be copied from the menu. The Rätsel themselves come from the model (raetsel.h);
// the state of play locks their fixed tiles (TPlay::IsFixed) and the tiles show their mark.

#include <QDialog>
#include <QObject>

#include <functional>
#include <optional>

#include "game_panel.h"
#include "moves.h"
#include "raetsel_code.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TPlay;
class Tmemory;

namespace tessaro {
class Solver;
}  // namespace tessaro

// Asks for a code. OK with a text that is no code says what is wrong and keeps the dialog open.
class TRaetselDialog : public QDialog {
 public:
  explicit TRaetselDialog(QWidget* parent);

  QLineEdit* edit() const { return edit_; }
  QLabel* message() const { return message_; }  // empty until a code is refused
  QPushButton* okButton() const { return ok_; }
  // The code taken, once the dialog was accepted.
  const std::optional<tessaro::RaetselCode>& code() const { return code_; }

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Grows the dialog where the message needs more room than it has.
  void MakeRoomForMessage();

  QLineEdit* edit_;
  QLabel* message_;
  QPushButton* ok_;
  std::optional<tessaro::RaetselCode> code_;
};

class TRaetselPlay : public QObject {
 public:
  // Adds "Neues Rätsel" with its three levels, "Rätsel eingeben…" and "Code kopieren" to the
  // menu, at its end. The Rätsel are made with the solver given and played on the panel; the code
  // dialog opens over the window, whose title names the Rätsel being played.
  TRaetselPlay(QWidget* window, QMenu* menu, const TGamePanel& panel, std::function<const tessaro::Solver&()> solver);

  QMenu* newMenu() const { return newMenu_; }
  QAction* levelAction(tessaro::RaetselLevel level) const { return levels_[static_cast<int>(level)]; }
  QAction* enterAction() const { return enter_; }
  // Puts the code of the Rätsel being played on the clipboard; greyed out outside a Rätsel.
  QAction* copyAction() const { return copy_; }
  // "Rätsel rot-schwer-4711" while one is played, empty otherwise; the window places it.
  QLabel* codeText() const { return codeText_; }
  // The code dialog, once it has been opened.
  TRaetselDialog* dialog() const { return dialog_; }

  // Makes the Rätsel the code names and starts it, as one step.
  void Start(const tessaro::RaetselCode& code);
  // A Rätsel of the level in the frame now chosen, with a fresh number.
  void StartNew(tessaro::RaetselLevel level);
  // Opens the code dialog; a code it takes starts its Rätsel.
  void OpenDialog();
  // What "Code kopieren" does: exactly the code, "rot-schwer-4711", on the clipboard.
  void CopyCode();

  // Gives the fresh numbers; tests put in their own.
  std::function<int()> NextNumber;

 private:
  // After every change of the history: the window's title and the code's text name the Rätsel
  // being played, and its code can be copied.
  void Follow(TChange change);

  QWidget* window_;
  Tmemory* form_;
  TPlay* play_;
  std::function<const tessaro::Solver&()> solver_;
  QMenu* newMenu_;
  QAction* levels_[3];
  QAction* enter_;
  QAction* copy_;
  QLabel* codeText_;
  TRaetselDialog* dialog_ = nullptr;
  QString plainTitle_;
};
