#pragma once
// The program's window: the game's client panel beneath a menu bar with the game's commands,
// undo and redo, the hint, the solution and the live count of the ways left, the rules and the
// about box. The Rätsel's code, what the hint says (or why a fixed tile refused a key) and the
// live count show at the right end of the menu bar. The entries that can act, the hint's text and
// the count follow every change of the state of play.
//
// A plain widget that places its menu bar and the panel beneath it itself: the main window's
// layout, built for tool bars and docks this window never has, cost a fifth of a megabyte of
// code read in at every start.

#include <QWidget>

#include <memory>
#include <optional>

#include "game_panel.h"
#include "moves.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class TRaetselPlay;
class TSolvability;

namespace tessaro {
class Solver;
}  // namespace tessaro

class TGameWindow : public QWidget {
  Q_OBJECT  // its own class name, by which a screen reader's view of it is made (menu_accessible.h)

 public:
  TGameWindow();
  ~TGameWindow() override;

  // The client panel with its state of play and keyboard play.
  const TGamePanel& panel() const { return *panel_; }
  Tmemory* form() const { return panel_->form(); }
  TPlay* play() const { return panel_->play(); }
  TKeyboardPlay* keys() const { return panel_->keys(); }
  QMenuBar* menuBar() const { return bar_; }
  // Sets the panel beneath the menu bar, which is the client panel unless one is set around it.
  void SetBody(QWidget* body);

  // The menu's commands, in the order the menus list them.
  QAction* newGameAction() const { return newGame_; }
  QAction* undoAction() const { return undo_; }
  QAction* redoAction() const { return redo_; }
  QAction* hintAction() const { return hint_; }
  QAction* solutionAction() const { return solution_; }
  QAction* solvabilityAction() const { return solvability_; }
  QAction* quitAction() const { return quit_; }
  QAction* rulesAction() const { return rules_; }
  QAction* aboutAction() const { return about_; }
  QMenu* gameMenu() const { return gameMenu_; }
  QMenu* helpMenu() const { return helpMenu_; }
  // What the last hint or solution did, or why a fixed tile refused a key, until the next step;
  // empty otherwise.
  QLabel* hintText() const { return hintText_; }
  TSolvability* solvability() const { return solvabilityText_; }
  TRaetselPlay* raetsel() const { return raetsel_; }
  // The solver the hints and the count use, reading the tiles off the game's own sheet.
  const tessaro::Solver& solver();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int BarHeight(int width) const;
  // The menu bar at the top, the given height, and the body beneath it.
  void PlaceParts(int barHeight);
  // An action of the menu that does nothing while a tile is in hand.
  QAction* Command(QMenu* menu, const QString& text, const QList<QKeySequence>& keys, void (TGameWindow::*run)());
  void NewGame();
  void Undo();
  void Redo();
  void Hint();
  void ShowSolution();
  void ShowSolvability(bool shown);
  void Quit();
  void ShowRules();
  void ShowAbout();
  // After every change of the history: the entries that can act, the hint's text, the count.
  void FollowHistory(TChange change);

  std::optional<TGamePanel> panel_;  // built once the style is set; goes before its form
  QMenuBar* bar_;
  QWidget* body_;
  QMenu* gameMenu_;
  QMenu* helpMenu_;
  QAction* newGame_;
  QAction* undo_;
  QAction* redo_;
  QAction* hint_;
  QAction* solution_;
  QAction* solvability_;
  QAction* quit_;
  QAction* rules_;
  QAction* about_;
  QLabel* hintText_;
  TSolvability* solvabilityText_;
  TRaetselPlay* raetsel_;  // "Neues Rätsel" and "Rätsel eingeben…"
  std::unique_ptr<tessaro::Solver> solver_;  // made at the first hint or count
  bool ownStep_ = false;                      // the step under way is a hint's, whose text stays
};
