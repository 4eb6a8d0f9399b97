#include "play_clock.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

#include <algorithm>

#include "game_window.h"
#include "help_texts.h"
#include "play.h"
#include "solvability_label.h"
#include "utessaro.h"

namespace {

// Room for "999:59" at the left end of the live count's room, which its longest text leaves free.
constexpr int kClockWidth = 44;

// Covers the client panel while paused: nothing of the board shows, and the first key or click
// goes on. It takes every key, shortcuts too, so that no command acts on a board not seen.
class TPauseCover : public QWidget {
 public:
  TPauseCover(QWidget* parent, std::function<void()> goOn) : QWidget(parent), goOn_(std::move(goOn)) {
    setObjectName(QStringLiteral("pauseCover"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(text());
  }
  QString text() const { return TPlayClock::tr("Pause – eine Taste oder ein Klick spielt weiter"); }

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();
      return true;
    }
    return QWidget::event(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    event->accept();
    // A modifier alone is the start of a chord such as Ctrl+Z, whose key then goes on; going on
    // at the modifier would hand that key to the game.
    switch (event->key()) {
      case Qt::Key_Control:
      case Qt::Key_Shift:
      case Qt::Key_Alt:
      case Qt::Key_AltGr:
      case Qt::Key_Meta:
      case Qt::Key_Super_L:
      case Qt::Key_Super_R: return;
      default: break;
    }
    if (!event->isAutoRepeat()) Later();
  }
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    Later();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawText(rect(), Qt::AlignCenter, text());
  }

 private:
  // After the event: going on takes the cover away.
  void Later() { QMetaObject::invokeMethod(this, goOn_, Qt::QueuedConnection); }
  std::function<void()> goOn_;
};

}  // namespace

TPlayClock::TPlayClock(QObject* parent) : QObject(parent) {
  tick_.setSingleShot(true);
  connect(&tick_, &QTimer::timeout, this, &TPlayClock::Show);
}

TPlayClock::~TPlayClock() = default;

QString TPlayClock::Text(std::int64_t ms) {
  const std::int64_t seconds = std::max<std::int64_t>(ms, 0) / 1000;
  return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

std::int64_t TPlayClock::Ms() const { return ms_ + (running_ ? since_.elapsed() : 0); }

void TPlayClock::SetMs(std::int64_t ms) {
  ms_ = std::max<std::int64_t>(ms, 0);
  if (running_) since_.start();
  Show();
}

void TPlayClock::Attach(TGameWindow& window, QMenu* view) {
  if (window_) window_->removeEventFilter(this);
  ms_ = Ms();
  running_ = false;
  window_ = &window;
  windowObject_ = &window;
  menusOpen_ = 0;

  QMenu* game = window.gameMenu();
  pauseAction_ = new QAction(tr("&Pause") + QLatin1Char('\t') + KeyNames(QKeySequence(Qt::Key_P)), &window);
  pauseAction_->setShortcuts({QKeySequence(Qt::Key_P), QKeySequence(Qt::Key_F8)});
  connect(pauseAction_, &QAction::triggered, this, [this] {
    if (window_ && window_->play()->InDrag()) return;
    if (window_) window_->play()->PutBack();
    SetPaused(true);
  });
  game->insertAction(window.quitAction(), pauseAction_);
  window.addAction(pauseAction_);

  shownAction_ = new QAction(tr("&Zeit anzeigen"), &window);
  shownAction_->setCheckable(true);
  shownAction_->setChecked(shown_);
  connect(shownAction_, &QAction::toggled, this, [this](bool on) {
    if (on == shown_) return;
    SetShown(on);
    emit SettingsChanged();
  });
  if (view) {
    view->addSeparator();
    view->addAction(shownAction_);
  } else {
    game->insertAction(window.quitAction(), shownAction_);
  }

  label_ = new QLabel(window.menuBar()->cornerWidget(Qt::TopRightCorner));
  label_->setObjectName(QStringLiteral("playClock"));
  label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label_->setVisible(shown_);
  count_ = window.solvability();
  countObject_ = count_;
  count_->installEventFilter(this);
  PlaceLabel();


  for (QMenu* menu : window.menuBar()->findChildren<QMenu*>()) {
    connect(menu, &QMenu::aboutToShow, this, [this] {
      ++menusOpen_;
      Update();
    });
    connect(menu, &QMenu::aboutToHide, this, [this] {
      menusOpen_ = std::max(0, menusOpen_ - 1);
      // The menu is still the active popup while it hides.
      QMetaObject::invokeMethod(this, &TPlayClock::Update, Qt::QueuedConnection);
    });
  }
  connect(window.play(), &TPlay::Changed, this, &TPlayClock::Follow);
  window.installEventFilter(this);
  over_ = window.form()->board.Evaluate().solved;
  if (paused_) Cover(true);
  Update();
  Show();
}

void TPlayClock::SetShown(bool shown) {
  shown_ = shown;
  if (shownAction_ && shownAction_->isChecked() != shown) {
    const QSignalBlocker quiet(shownAction_);
    shownAction_->setChecked(shown);
  }
  if (label_) label_->setVisible(shown);
  Show();
}

void TPlayClock::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  Cover(paused);
  Update();
  emit SettingsChanged();
}

void TPlayClock::Follow(TChange change) {
  if (!window_) return;
  if (change.by == TMove::NewGame || change.by == TMove::Raetsel || change.kind == TChange::Kind::Begun) {
    // A new game lies out, the same as the last or not: its clock starts from zero.
    ms_ = 0;
    if (running_) since_.start();
  }
  over_ = window_->form()->board.Evaluate().solved;
  Update();
  Show();
}

void TPlayClock::Update() {
  const bool can = window_ && window_->isVisible() && window_->isActiveWindow() && !window_->isMinimized() &&
                   !paused_ && !over_ && menusOpen_ == 0 && !QApplication::activeModalWidget() &&
                   !QApplication::activePopupWidget();
  if (can == running_) return;
  if (can) {
    since_.start();
  } else {
    ms_ += since_.elapsed();
  }
  running_ = can;
  Show();
}

void TPlayClock::Show() {
  const std::int64_t ms = Ms();
  if (label_ && shown_) {
    const QString text = Text(ms);
    if (label_->text() != text) label_->setText(text);
  }
  if (running_ && shown_) {
    tick_.start(static_cast<int>(1000 - ms % 1000) + 1);
  } else {
    tick_.stop();
  }
}

void TPlayClock::PlaceLabel() {
  if (!label_ || !count_) return;
  label_->setGeometry(count_->x(), count_->y(), kClockWidth, count_->height());
}

void TPlayClock::Cover(bool covered) {
  if (!window_) return;
  if (!covered) {
    if (cover_ && cover_->isVisible()) {
      qApp->removeEventFilter(this);
      cover_->hide();
      // The keyboard goes back where it was, the playing field's cursor with it.
      if (focusBefore_ && focusBefore_->window() == window_) focusBefore_->setFocus(Qt::OtherFocusReason);
      else window_->form()->setFocus(Qt::OtherFocusReason);
    }
    return;
  }
  // Made at the first pause: nothing of it at start-up.
  if (!cover_) cover_ = new TPauseCover(window_, [this] { SetPaused(false); });
  if (!cover_->isVisible()) {
    focusBefore_ = QApplication::focusWidget();
    qApp->installEventFilter(this);  // only while paused
  }
  PlaceCover();
  cover_->show();
  cover_->raise();
  cover_->setFocus(Qt::OtherFocusReason);
}

void TPlayClock::PlaceCover() {
  if (!cover_ || !window_) return;
  const int bar = window_->menuBar()->height();
  cover_->setGeometry(0, bar, window_->width(), window_->height() - bar);
}

bool TPlayClock::eventFilter(QObject* watched, QEvent* event) {
  // While paused, a command's key (the menu's shortcuts fire before any widget sees the key)
  // only goes on.
  if (event->type() == QEvent::Shortcut && paused_) {
    QMetaObject::invokeMethod(this, [this] { SetPaused(false); }, Qt::QueuedConnection);
    return true;
  }
  // Told apart by address and then by class, which a widget already half taken down no longer
  // has: the window, as it goes, sends its last events to the filters of a window that is gone.
  if (watched == countObject_) {
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && qobject_cast<QLabel*>(watched)) PlaceLabel();
    return false;
  }
  if (watched == windowObject_ && qobject_cast<TGameWindow*>(watched)) {
    switch (event->type()) {
      case QEvent::ActivationChange:
      case QEvent::WindowStateChange:
      case QEvent::Show:
      case QEvent::Hide: QMetaObject::invokeMethod(this, &TPlayClock::Update, Qt::QueuedConnection); break;
      case QEvent::Resize: PlaceCover(); break;
      default: break;
    }
  }
  return false;
}
