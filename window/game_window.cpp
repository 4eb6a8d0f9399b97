#include "game_window.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProxyStyle>

#include <algorithm>
#include <array>

#include "game_texts.h"
#include "help_texts.h"
#include "hint.h"
#include "keyboard_play.h"
#include "language.h"
#include "menu_accessible.h"
#include "play.h"
#include "raetsel_play.h"
#include "rules_box.h"
#include "screen_fit.h"
#include "solvability_label.h"
#include "solver.h"
#include "utessaro.h"

namespace {

// The platform's style, but for the icon of the menu bar's overflow button, which the bar asks
// for as it is made: three image files read at start-up for a button this bar, fixed in width,
// never shows.
class TGameStyle : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
    if (icon == SP_ToolBarHorizontalExtensionButton) return {};
    return QProxyStyle::standardIcon(icon, option, widget);
  }
};

// Room for the longest texts: "Rätsel mehrfarbig-leicht-999999"; "Lösung: 16 Steine
// zurückgelegt, 16 gelegt" and "Stein 24 ist fest und lässt sich nicht aufnehmen"; "noch
// 66.004.456 Lösungen".
constexpr int kCodeWidth = 200;
constexpr int kHintWidth = 320;
constexpr int kCountWidth = 200;
constexpr int kCornerGap = 24;    // between the code and the hint, and the hint and the count
constexpr int kCornerRight = 8;   // after the count

// The right end of the menu bar: the Rätsel's code, the hint's text and the count side by side,
// each as wide as its longest text, as tall as the tallest of them; the code from the left of
// its room, the others to the right of theirs. Placed by hand, as a box layout would place them,
// since the layout code would be read in at start-up for these alone.
class TCorner : public QWidget {
 public:
  using QWidget::QWidget;
  void Hold(QLabel* code, QLabel* hint, QLabel* count) {
    labels_ = {code, hint, count};
    code->setParent(this);
    for (auto [label, width] : {std::pair<QLabel*, int>{code, kCodeWidth}, {hint, kHintWidth}, {count, kCountWidth}}) {
      label->setMinimumWidth(width);
      label->setAlignment((label == code ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
  }
  QSize sizeHint() const override {
    QSize all(-kCornerGap + kCornerRight, 0);
    for (const QLabel* label : labels_) {
      const QSize one = Wanted(label);
      all = {all.width() + kCornerGap + one.width(), std::max(all.height(), one.height())};
    }
    return all;
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    int left = 0;
    for (QLabel* label : labels_) {
      const int width = Wanted(label).width();
      label->setGeometry(left, 0, width, height());
      left += width + kCornerGap;
    }
  }

 private:
  static QSize Wanted(const QLabel* label) { return label->sizeHint().expandedTo(label->minimumSize()); }

  std::array<QLabel*, 3> labels_{};  // the code, the hint, the count
};
}  // namespace

TGameWindow::TGameWindow() : QWidget(nullptr, kGameWindowFlags) {
  // Before any widget is polished, so that none is polished twice.
  if (!dynamic_cast<TGameStyle*>(QApplication::style())) QApplication::setStyle(new TGameStyle);
  setWindowTitle(QStringLiteral("Tessaro-Quadrate"));
  InstallMenuAccessibility();
  panel_.emplace(this);
  body_ = panel_->form();
  setFont(panel_->form()->font());

  bar_ = new QMenuBar(this);
  QMenuBar* bar = bar_;
  gameMenu_ = bar->addMenu(tr("&Spiel"));
  newGame_ = Command(gameMenu_, tr("&Neues Spiel"), {QKeySequence(Qt::CTRL | Qt::Key_N)}, &TGameWindow::NewGame);
  raetsel_ = new TRaetselPlay(this, gameMenu_, *panel_, [this]() -> const tessaro::Solver& { return solver(); });
  gameMenu_->addSeparator();
  undo_ = Command(gameMenu_, tr("&Rückgängig"), {QKeySequence(Qt::CTRL | Qt::Key_Z)}, &TGameWindow::Undo);
  redo_ = Command(gameMenu_, tr("&Wiederholen"),
                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}, &TGameWindow::Redo);
  gameMenu_->addSeparator();
  hint_ = Command(gameMenu_, tr("&Tipp"), {QKeySequence(Qt::Key_H)}, &TGameWindow::Hint);
  solution_ = Command(gameMenu_, tr("&Lösung zeigen"), {}, &TGameWindow::ShowSolution);
  solvability_ = new QAction(tr("Lösb&arkeit anzeigen"), this);
  solvability_->setCheckable(true);
  connect(solvability_, &QAction::toggled, this, &TGameWindow::ShowSolvability);
  gameMenu_->addAction(solvability_);
  gameMenu_->addSeparator();
  quit_ = Command(gameMenu_, tr("&Beenden"), {QKeySequence(Qt::CTRL | Qt::Key_Q)}, &TGameWindow::Quit);
  helpMenu_ = bar->addMenu(tr("&Hilfe"));
  rules_ = Command(helpMenu_, tr("&Spielregeln"), {QKeySequence(Qt::Key_F1)}, &TGameWindow::ShowRules);
  about_ = Command(helpMenu_, tr("Ü&ber Tessaro-Quadrate"), {}, &TGameWindow::ShowAbout);

  // The right end of the menu bar, there from the start and as wide as its longest texts need:
  // the menu bar sizes it only when it is set, and its height never changes.
  auto* corner = new TCorner(bar);
  hintText_ = new QLabel(corner);
  solvabilityText_ = new TSolvability(corner);
  corner->Hold(raetsel_->codeText(), hintText_, solvabilityText_);
  bar->setCornerWidget(corner, Qt::TopRightCorner);

  solvabilityText_->Said = [this](const QString& count) { panel_->keys()->Tell(count); };
  // A fixed tile that refuses a key says why where the hint's text goes, until the next step.
  connect(panel_->keys(), &TKeyboardPlay::Refused, hintText_, &QLabel::setText);
  connect(panel_->play(), &TPlay::Changed, this, &TGameWindow::FollowHistory);

  // Fixed at the client panel's size plus the menu bar's height, before the window exists.
  // The bar's height lays its menus out: asked once here, for the size and the places.
  const int barHeight = BarHeight(panel_->form()->width());
  setFixedSize(panel_->form()->width(), barHeight + panel_->form()->height());
  PlaceParts(barHeight);
  // Installed after the menu bar's own filter on this window, so it sees the keys first.
  installEventFilter(this);
  bar->installEventFilter(this);
  ExposeCorner(this);
}

TGameWindow::~TGameWindow() {
  // The count under way uses the solver, which goes before the window's widgets do.
  solvabilityText_->StopCounting();
  // A drag ended by the window's going would still record and evaluate its drop: it tells no
  // one, and congratulates no one.
  QObject::disconnect(panel_->play(), &TPlay::Changed, nullptr, nullptr);
  panel_->form()->ShowMessage = [](const QString&) {};
}

QAction* TGameWindow::Command(QMenu* menu, const QString& text, const QList<QKeySequence>& keys,
                              void (TGameWindow::*run)()) {
  // The menu names the first key as the keyboard of the language spoken labels it.
  auto* action = new QAction(keys.isEmpty() ? text : text + QLatin1Char('\t') + KeyNames(keys.first()), this);
  action->setShortcuts(keys);
  connect(action, &QAction::triggered, this, [this, run, text] {
    if (panel_->play()->InDrag()) return;
    // While the playing field has the focus, a screen reader is told what the command did: the
    // hint's text, or the command's name and what now lies at the cursor.
    panel_->keys()->Command(
        [this, run] {
          panel_->play()->PutBack();  // a tile in hand by keys goes back first
          (this->*run)();
        },
        [this, run, text] {
          if (run == &TGameWindow::Hint || run == &TGameWindow::ShowSolution) return hintText_->text();
          if (run != &TGameWindow::Undo && run != &TGameWindow::Redo && run != &TGameWindow::NewGame) return QString();
          return QString(text).remove(QLatin1Char('&')) + QStringLiteral(": ") + panel_->keys()->PlaceName(panel_->keys()->CursorPlace());
        });
  });
  menu->addAction(action);
  addAction(action);  // the keys work whatever has the focus, with the menu closed
  return action;
}

bool TGameWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == menuBar() && event->type() == QEvent::MouseButtonPress) panel_->play()->PutBack();
  // Alt tapped gives the menu bar the keyboard: a letter is then a menu's mnemonic ("Hilfe"
  // for H), not the key of a command.
  if (watched == menuBar() && event->type() == QEvent::ShortcutOverride && menuBar()->hasFocus()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !key->text().isEmpty() &&
        key->text().front().isLetterOrNumber()) {
      event->accept();
      return true;
    }
  }
  // While a tile is in hand the menu bar neither opens nor takes the keyboard.
  if (panel_->play()->InDrag()) {
    switch (event->type()) {
      case QEvent::Shortcut:  // a mnemonic such as Alt+S
      case QEvent::MouseButtonPress:
        if (watched == menuBar()) return true;
        break;
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Alt || key == Qt::Key_Meta) return true;  // Alt alone would enter the menu bar
        break;
      }
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

int TGameWindow::BarHeight(int width) const {
  // The height a layout gives a menu bar at that width.
  const int asked = bar_->heightForWidth(std::max(width, bar_->minimumWidth()));
  return std::clamp(asked < 0 ? bar_->sizeHint().height() : asked, bar_->minimumSizeHint().height(),
                    bar_->maximumHeight());
}

void TGameWindow::PlaceParts(int bar) {
  bar_->setGeometry(0, 0, width(), bar);
  body_->setGeometry(0, bar, width(), height() - bar);
}

void TGameWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceParts(BarHeight(width()));
}

void TGameWindow::SetBody(QWidget* body) {
  body_ = body;
  body->setParent(this);
  PlaceParts(BarHeight(width()));
  body->show();
}

void TGameWindow::NewGame() { panel_->form()->D1->click(); }  // exactly as the button does
void TGameWindow::Undo() { panel_->play()->Undo(); }
void TGameWindow::Redo() { panel_->play()->Redo(); }
void TGameWindow::Quit() { close(); }

void TGameWindow::ShowRules() {
  UseQtTexts();
  TRulesBox box(tr("Spielregeln"), RulesText(), this);
  box.exec();
}

void TGameWindow::ShowAbout() {
  UseQtTexts();
  QMessageBox::about(this, tr("Über Tessaro-Quadrate"), AboutText());
}

const tessaro::Solver& TGameWindow::solver() {
  if (!solver_) {
    tessaro::Picture sheet(tessaro::kSheetWidth, tessaro::kSheetHeight);
    panel_->form()->Sheet().CopyTo(sheet, 0, 0);
    solver_ = std::make_unique<tessaro::Solver>(sheet);
  }
  return *solver_;
}

void TGameWindow::Hint() {
  const TPlay& play = *panel_->play();
  const tessaro::HintMove move = tessaro::NextHint(solver(), panel_->form()->board, play.History()->PlacementOrder(), play.FixedTiles());
  if (move.kind == tessaro::HintMove::Kind::None) return;
  hintText_->setText(HintText(move));
  ownStep_ = true;
  panel_->play()->CarryOut(move);
  ownStep_ = false;
}

void TGameWindow::ShowSolution() {
  const TPlay& play = *panel_->play();
  const tessaro::SolutionPlan plan = tessaro::PlanSolution(solver(), panel_->form()->board, play.History()->PlacementOrder(), play.FixedTiles());
  hintText_->setText(SolutionText(plan));
  ownStep_ = true;
  panel_->play()->ShowSolution(plan);
  ownStep_ = false;
}

void TGameWindow::ShowSolvability(bool shown) {
  // Like every command, not while a tile is in hand: the board then lacks that tile.
  if (panel_->play()->InDrag()) {
    const QSignalBlocker quiet(solvability_);
    solvability_->setChecked(!shown);
    return;
  }
  panel_->play()->PutBack();
  solvabilityText_->SetShown(shown, solver(), panel_->form()->board);
}

void TGameWindow::FollowHistory(TChange change) {
  if (!change.HistoryChanged()) return;
  undo_->setEnabled(panel_->play()->CanUndo());
  redo_->setEnabled(panel_->play()->CanRedo());
  const bool solved = panel_->form()->board.Evaluate().solved;
  hint_->setEnabled(!solved);
  solution_->setEnabled(!solved);
  if (!ownStep_ && !hintText_->text().isEmpty()) hintText_->clear();
  solvabilityText_->Follow(panel_->form()->board);
}
