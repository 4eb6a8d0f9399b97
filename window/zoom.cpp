#include "zoom.h"

#include <QCoreApplication>
#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "game_window.h"
#include "help_texts.h"
#include "play.h"
#include "screen_fit.h"
#include "shrunk_painting.h"
#include "utessaro.h"

namespace {

// Levels closer than this are one: the frame, measured in whole pixels at one scale, moves the
// largest fitting level by a few thousandths at the next.
constexpr double kSame = 0.005;

// The factor given to Qt for a scale: a whole number of 1/65536ths, rounded down. A window paints
// by its ratio as its paint device reports it, in those steps (QPaintDevice::devicePixelRatio),
// but goes to the screen by the exact factor: off those steps, a row exactly halfway between
// two device pixels is painted into one of them and put on the screen from the other, and the
// screen keeps what it showed there before.
double OnPaintSteps(double factor) {
  return std::floor(factor * QPaintDevice::devicePixelRatioFScale()) / QPaintDevice::devicePixelRatioFScale();
}

QSize Native(QSize logical, double scale) { return (QSizeF(logical) * scale).toSize(); }

QMargins Native(QMargins logical, double scale) {
  const auto n = [scale](int v) { return static_cast<int>(v * scale + 0.5); };
  return {n(logical.left()), n(logical.top()), n(logical.right()), n(logical.bottom())};
}

// A frame of device pixels in logical pixels, rounded up: never less than it is.
QMargins Logical(QMargins device, double scale) {
  const auto l = [scale](int v) { return static_cast<int>(std::ceil(v / scale - 1e-9)); };
  return {l(device.left()), l(device.top()), l(device.right()), l(device.bottom())};
}

// In full screen the client panel lies centred in the space beneath the menu bar, with the rest
// in the panel's own colour.
QWidget* CentredPanel(Tmemory* form) {
  auto* back = new QWidget;
  back->setObjectName(QStringLiteral("full_screen_back"));
  back->setAutoFillBackground(true);
  QPalette palette = back->palette();
  const tessaro::EdgeColor panel = form->P8->Color();
  palette.setColor(QPalette::Window, QColor(tessaro::RedOf(panel), tessaro::GreenOf(panel), tessaro::BlueOf(panel)));
  back->setPalette(palette);
  auto* grid = new QGridLayout(back);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(form, 0, 0, Qt::AlignCenter);
  return back;
}

}  // namespace

TZoom::TZoom() {
  // The scale the desktop asks for comes through the environment; a zoom multiplies it.
  bool ok = false;
  const double asked = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
  if (ok && asked > 0) desktopFactor_ = asked;
  factor_ = desktopFactor_;  // as Qt took it from there
  frame_ = screenfit::kLikelyFrame;
}

TZoom::~TZoom() {
  if (!window_) return;
  window_->removeEventFilter(this);
  window_.reset();
  // Windows made after this one's are at the desktop's scale again.
  QHighDpiScaling::setGlobalFactor(desktopFactor_);
}

QScreen* TZoom::Screen() const {
  QScreen* screen = window_ && window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
  return screen;
}

double TZoom::ScreenScale() const {
  // The screen's ratio without the factor given to Qt, so that a level fits alike at every level.
  return Screen() ? Screen()->devicePixelRatio() / factor_ * desktopFactor_ : 1;
}

double TZoom::FittingLevel() const {
  QScreen* screen = Screen();
  if (!screen || natural_.isEmpty()) return 1;
  const double scale = ScreenScale();
  const QSize area = screen->handle()->availableGeometry().size();  // device pixels, not rounded back
  return screenfit::FittingFactor(QSizeF(natural_) * scale, frame_, area, std::end(kSteps)[-1], scale);
}

double TZoom::FullScreenLevel() const {
  QScreen* screen = Screen();
  if (!screen || natural_.isEmpty()) return 1;
  const QSize area = Native(screen->geometry().size(), screen->devicePixelRatio());
  // Placed at the screen's corner: no room needed to place it.
  return screenfit::FittingFactor(QSizeF(natural_) * ScreenScale(), {}, area, 16, 0);
}

void TZoom::Start(const std::function<Resumed()>& resumed) {
  // No window exists yet: the scale is the desktop's (unchanged when it is already).
  factor_ = OnPaintSteps(desktopFactor_);
  QHighDpiScaling::setGlobalFactor(factor_);
  ShrinkPaintingIfNeeded();
  // Laid out, the window knows its size before any of it exists on the screen, and so before
  // the scale has to be chosen. At the natural size it is the window shown.
  window_ = std::make_unique<TGameWindow>();
  natural_ = window_->size();
  const double fit = FittingLevel();
  const Resumed resume = resumed ? resumed() : Resumed{};
  const tessaro::PlayHistory* history = resume.history;
  const double wanted = std::max(kSteps[0], resume.level);
  startLevel_ = wanted;
  if (fit + kSame >= 1 && std::abs(wanted - 1) <= kSame) {
    if (history) window_->play()->Adopt(*history);
    AddViewMenu();
    memory = window_->form();
    window_->installEventFilter(this);
    if (Furnish) Furnish(*window_);
    if (Built) Built(*window_);
    window_->show();
    WatchDecorations();
    return;
  }
  window_.reset();
  if (history) resumed_ = *history;
  Build(std::min(wanted, fit), false);
}

void TZoom::Build(double level, bool fullScreen) {
  std::optional<tessaro::PlayHistory> history;
  QString hint;
  bool counting = false;
  if (window_) {
    TPlay* play = window_->play();
    play->PutBack();
    if (play->History()) history = *play->History();
    hint = window_->hintText()->text();
    counting = window_->solvabilityAction()->isChecked();
    window_->removeEventFilter(this);
    window_.reset();
  } else if (resumed_) {
    history = std::move(resumed_);
    resumed_.reset();
  }
  level_ = level;
  fullScreen_ = fullScreen;
  if (!fullScreen) windowedLevel_ = level;
  factor_ = OnPaintSteps(desktopFactor_ * level);
  QHighDpiScaling::setGlobalFactor(factor_);
  ShrinkPaintingIfNeeded();

  window_ = std::make_unique<TGameWindow>();
  memory = window_->form();
  if (history) window_->play()->Adopt(*history);
  if (!hint.isEmpty()) window_->hintText()->setText(hint);
  if (counting) window_->solvabilityAction()->setChecked(true);
  AddViewMenu();
  window_->installEventFilter(this);
  if (Furnish) Furnish(*window_);
  placed_ = false;
  refitting_ = false;
  framePolls_ = 0;
  if (Built) Built(*window_);

  if (fullScreen) {
    window_->setMinimumSize(0, 0);
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window_->SetBody(CentredPanel(window_->form()));
    auto* leave = new QAction(window_.get());
    leave->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(leave, &QAction::triggered, this, [this] {
      TPlay* play = window_->play();
      // With a tile in hand Escape is the game's: it puts a tile taken by keys back.
      if (play->InDrag() || play->KeyTile() != 0) {
        play->PutBack();
        return;
      }
      Later([this] { SetFullScreen(false); });
    });
    window_->addAction(leave);
    window_->showFullScreen();
    WatchDecorations();
    return;
  }
  if (history) {
    // A rebuilt window starts no game, and so does not centre itself.
    // Placed in device pixels once shown; until then near that place.
    QScreen* screen = Screen();
    window_->move(screenfit::PlaceInside(window_->size(), Logical(frame_, screen->devicePixelRatio()),
                                         screen->availableGeometry()));
  }
  window_->show();
  WatchDecorations();
}

void TZoom::WatchDecorations() {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")) || !window_->windowHandle()) return;
  decorations_ = window_->windowHandle()->frameMargins();
  window_->windowHandle()->installEventFilter(this);
}

void TZoom::ShrinkPaintingIfNeeded() {
  // Called before the window exists: it opens on the primary screen.
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen && screen->devicePixelRatio() < 1 - kSame) {
    if (!shrunk_) shrunk_ = std::make_unique<TShrunkPainting>();
  } else {
    shrunk_.reset();
  }
}

void TZoom::Later(std::function<void()> command) {
  QMetaObject::invokeMethod(
      this,
      [this, command = std::move(command)] {
        // Not under an open dialog: it belongs to the window a command may build anew.
        if (window_ && !QApplication::activeModalWidget()) command();
      },
      Qt::QueuedConnection);
}

void TZoom::AddViewMenu() {
  TGameWindow* w = window_.get();
  viewMenu_ = new QMenu(QCoreApplication::translate("TZoom", "&Ansicht"), w->menuBar());
  w->menuBar()->insertMenu(w->helpMenu()->menuAction(), viewMenu_);
  const auto command = [this, w](const QString& text, const QList<QKeySequence>& keys, std::function<void()> run) {
    auto* action = new QAction(keys.isEmpty() ? text : text + QLatin1Char('\t') + KeyNames(keys.first()), w);
    action->setShortcuts(keys);
    // As every command of the menu: nothing while a tile is in hand, a tile in hand by keys
    // goes back first. The window is built anew only once the triggering event is over.
    connect(action, &QAction::triggered, this, [this, run] {
      if (window_->play()->InDrag()) {
        UpdateCommands();  // a checkable command shows its state unchanged
        return;
      }
      window_->play()->PutBack();
      Later(run);
    });
    viewMenu_->addAction(action);
    w->addAction(action);
    return action;
  };
  zoomIn_ = command(QCoreApplication::translate("TZoom", "Ver&größern"),
                    {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, [this] { ZoomIn(); });
  zoomOut_ = command(QCoreApplication::translate("TZoom", "Ver&kleinern"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { ZoomOut(); });
  zoomReset_ = command(QCoreApplication::translate("TZoom", "&Originalgröße"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { ZoomReset(); });
  viewMenu_->addSeparator();
  fullScreenAction_ = command(QCoreApplication::translate("TZoom", "&Vollbild"), {QKeySequence(Qt::Key_F11)}, [this] { SetFullScreen(!fullScreen_); });
  fullScreenAction_->setCheckable(true);
  UpdateCommands();
  if (Dress) Dress(*w, *viewMenu_);
}

namespace {

// The levels the zoom steps through: the steps, and the largest that fits when it lies between two.
std::vector<double> Levels(double fit) {
  std::vector<double> levels;
  for (double step : TZoom::kSteps)
    if (step <= fit + kSame) levels.push_back(step);
  if (levels.empty() || levels.back() < fit - kSame) levels.push_back(fit);
  return levels;
}

}  // namespace

void TZoom::UpdateCommands() {
  if (!zoomIn_) return;
  const std::vector<double> levels = Levels(FittingLevel());
  zoomIn_->setEnabled(!fullScreen_ && levels.back() > level_ + kSame);
  zoomOut_->setEnabled(!fullScreen_ && levels.front() < level_ - kSame);
  zoomReset_->setEnabled(!fullScreen_ && std::abs(std::min(1.0, FittingLevel()) - level_) > kSame);
  const QSignalBlocker quiet(fullScreenAction_);
  fullScreenAction_->setChecked(fullScreen_);
}

void TZoom::ZoomIn() {
  if (!window_ || fullScreen_ || window_->play()->InDrag()) return;
  for (double level : Levels(FittingLevel()))
    if (level > level_ + kSame) {
      Build(level, false);
      return;
    }
}

void TZoom::ZoomOut() {
  if (!window_ || fullScreen_ || window_->play()->InDrag()) return;
  const std::vector<double> levels = Levels(FittingLevel());
  for (auto it = levels.rbegin(); it != levels.rend(); ++it)
    if (*it < level_ - kSame) {
      Build(*it, false);
      return;
    }
}

void TZoom::ZoomReset() {
  if (!window_ || fullScreen_ || window_->play()->InDrag()) return;
  const double level = std::min(1.0, FittingLevel());
  if (std::abs(level - level_) > kSame) Build(level, false);
}

void TZoom::SetFullScreen(bool on) {
  if (!window_ || on == fullScreen_ || window_->play()->InDrag()) return;
  Build(on ? FullScreenLevel() : windowedLevel_, on);
}

bool TZoom::eventFilter(QObject* watched, QEvent* event) {
  if (window_ && watched == window_->windowHandle()) {
    // A Wayland compositor may switch between its own decorations and Qt's while the window is
    // shown. The window's buffer is then made anew, but Qt repaints only what it thinks dirty,
    // which leaves out the components that paint every pixel of their own: all are repainted.
    if (event->type() == QEvent::Expose && window_->windowHandle()->frameMargins() != decorations_) {
      decorations_ = window_->windowHandle()->frameMargins();
      for (QWidget* widget : window_->findChildren<QWidget*>()) widget->update();
      window_->update();
    }
    return false;
  }
  if (watched == window_.get() && !placed_ && !fullScreen_) {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Move:
      case QEvent::Resize:
        // The frame is known once the window manager has put it round the window.
        Later([this] {
          if (!placed_ && !fullScreen_) KeepFrameInside();
        });
        break;
      default: break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void TZoom::KeepFrameInside() {
  const QMargins seen = screenfit::FrameOf(*window_);
  if (refitting_) return;  // this window is about to go
  QScreen* screen = Screen();
  QPlatformWindow* platform = window_->windowHandle() ? window_->windowHandle()->handle() : nullptr;
  if (seen.isNull()) {
    // The window manager frames a window a little after it is shown, and Qt does not always
    // hear of it; after a while the frame known so far, or the guess, stands in for it.
    if (++framePolls_ < 20) {
      QTimer::singleShot(25, this, [this] {
        if (window_ && !placed_ && !fullScreen_) KeepFrameInside();
      });
      return;
    }
    started_ = true;  // no better frame to fit to
  } else if (platform && !platform->frameMargins().isNull()) {
    frame_ = platform->frameMargins();  // in device pixels, as drawn: the logical frame is rounded from it
  } else {
    frame_ = Native(seen, screen->devicePixelRatio());
  }
  if (!started_) {
    started_ = true;
    // A guessed frame chose the first scale: the real one may call for another, once, up to the
    // level asked for at the start.
    const double fit = std::min(startLevel_, FittingLevel());
    if (fit < level_ - kSame || (level_ < startLevel_ - kSame && fit > level_ + kSame)) {
      refitting_ = true;
      Later([this, fit] { Build(fit, false); });
      return;
    }
  }
  placed_ = true;
  UpdateCommands();
  if (!platform) return;
  // In device pixels: Qt's logical work area and frame are each rounded, by up to half a logical
  // pixel, which at a fractional scale put the title bar a pixel inside a panel above.
  const QRect own = platform->geometry();
  const QPoint place = screenfit::PlaceInside(own.size(), frame_, screen->handle()->availableGeometry());
  if (place != own.topLeft()) MoveTo(place, QPoint(), 0);
}

void TZoom::MoveTo(QPoint place, QPoint shift, int round) {
  // Window managers, and Qt's own idea of the frame, differ in whether a move places the frame
  // or the window's own area, even from one move to the next: where the window lands says which,
  // and the next move makes up the difference (`shift`). All in device pixels; the logical
  // position asked for is the one whose device position lies in the work area with the frame.
  QWindow* handle = window_->windowHandle();
  QPlatformWindow* platform = handle->handle();
  const QRect area = Screen()->handle()->availableGeometry();
  const QSize own = platform->geometry().size();
  const QRect allowed(QPoint(area.left() + frame_.left(), area.top() + frame_.top()),
                      QPoint(area.right() + 1 - frame_.right() - own.width(),
                             area.bottom() + 1 - frame_.bottom() - own.height()));
  const QPoint near = QHighDpi::fromNativeWindowGeometry(QRect(place + shift, own), handle).topLeft();
  const int spread = static_cast<int>(std::ceil(1 / handle->devicePixelRatio())) + 2;
  const auto device = [handle, own](QPoint logical) {
    return QHighDpi::toNativeWindowGeometry(QRect(logical, own), handle).topLeft();
  };
  const QPoint wanted = place + shift, low = allowed.topLeft() + shift, high = allowed.bottomRight() + shift;
  const QPoint request(screenfit::Reaching(wanted.x(), low.x(), high.x(), near.x(), spread,
                                           [&](int x) { return device(QPoint(x, near.y())).x(); }),
                       screenfit::Reaching(wanted.y(), low.y(), high.y(), near.y(), spread,
                                           [&](int y) { return device(QPoint(near.x(), y)).y(); }));
  handle->setPosition(request);
  // The window the move was for, by a pointer that forgets it once it is gone: a window built
  // anew meanwhile may well stand at the same address.
  QTimer::singleShot(120, this, [this, place, shift, round, allowed, shown = QPointer<QWidget>(window_.get())] {
    if (!shown || window_.get() != shown || !window_->windowHandle() || !window_->windowHandle()->handle()) return;
    const QPoint landed = window_->windowHandle()->handle()->geometry().topLeft();
    const QPoint off = place - landed;
    // Landed inside, within what rounding allows of the place: done.
    const int step = static_cast<int>(std::ceil(window_->windowHandle()->devicePixelRatio()));
    const bool near = allowed.contains(landed) && std::abs(off.x()) < step && std::abs(off.y()) < step;
    if (off.isNull() || round >= 3 || near) return;
    MoveTo(place, shift + off, round + 1);
  });
}
