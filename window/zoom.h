#pragma once
// The program's window at the scale the player picks: the menu "Ansicht" with its zoom steps and
// full screen, and the fit at start-up, which opens the window scaled down when it and its frame
// would not fit the work area of the screen.
//
// Qt scales a whole window as its high-DPI scaling does, so every position the game works with
// stays in client-panel pixels at any zoom. Qt 6.4 offers that scale only for all windows at once
// and only while none exists; a new scale therefore builds the window anew and hands it the
// history of play, whose current step is the state shown.

#include <QMargins>
#include <QObject>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

#include "history.h"

class QAction;
class QMenu;
class QScreen;
class TGameWindow;
class TShrunkPainting;

class TZoom : public QObject {
 public:
  // Zoom steps, relative to the scale the desktop asks for.
  static constexpr double kSteps[] = {0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};

  TZoom();
  ~TZoom() override;

  // A game to show instead of a first game, at a level.
  struct Resumed {
    const tessaro::PlayHistory* history = nullptr;  // none: the first game as described
    double level = 1;
  };
  // Builds and shows the first window: at the desktop's scale when it fits its screen's work
  // area with its frame, and otherwise as large as fits. What resumed gives, asked once the
  // first window is built (so that it can be read meanwhile), the window shows at its level or
  // as large as fits below it.
  void Start(const std::function<Resumed()>& resumed = {});
  TGameWindow* window() const { return window_.get(); }

  // The scale relative to the desktop's, 1 at the natural size.
  double Level() const { return level_; }
  // The level outside full screen.
  double WindowedLevel() const { return windowedLevel_; }
  bool IsFullScreen() const { return fullScreen_; }
  // The window's frame is known and the window lies inside the work area (not in full screen).
  bool IsPlaced() const { return placed_; }
  // The largest level at which the window and its frame fit the work area.
  double FittingLevel() const;

  // The menu's commands; each builds the window anew at once. Nothing happens while a tile is
  // in hand or when the level would not change.
  void ZoomIn();
  void ZoomOut();
  void ZoomReset();
  void SetFullScreen(bool on);

  QMenu* viewMenu() const { return viewMenu_; }
  QAction* zoomInAction() const { return zoomIn_; }
  QAction* zoomOutAction() const { return zoomOut_; }
  QAction* zoomResetAction() const { return zoomReset_; }
  QAction* fullScreenAction() const { return fullScreenAction_; }

  // Called with every window built, once its menu "Ansicht" is there and before Built: what the
  // program adds to every window.
  std::function<void(TGameWindow&)> Furnish;
  // Called with every window built, before it is shown: tests hook their messages here.
  std::function<void(TGameWindow&)> Built;
  // Called with every window built and its menu "Ansicht", before Built and before the window is
  // shown or set round with full screen's surround: what the program adds to each window.
  std::function<void(TGameWindow&, QMenu& view)> Dress;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Builds the window at the level, with the play of the one before it if there was one.
  void Build(double level, bool fullScreen);
  void AddViewMenu();
  void UpdateCommands();
  // Runs a command of the menu once the event that triggered it has been handled: the command
  // deletes the window the menu belongs to.
  void Later(std::function<void()> command);
  QScreen* Screen() const;
  double ScreenScale() const;  // device pixels per logical pixel at level 1
  double FullScreenLevel() const;
  // Below one device pixel per logical pixel Qt needs help to paint (shrunk_painting.h).
  void ShrinkPaintingIfNeeded();
  // On Wayland, repaints the whole window when its decorations change (see eventFilter).
  void WatchDecorations();
  void KeepFrameInside();
  // Moves the window's own area's top-left to `place`, in device pixels.
  void MoveTo(QPoint place, QPoint shift, int round);

  std::unique_ptr<TGameWindow> window_;
  std::optional<tessaro::PlayHistory> resumed_;  // for the first window, when it is built at another level
  std::unique_ptr<TShrunkPainting> shrunk_;  // while the window is scaled below 1
  double desktopFactor_ = 1;  // the global scale the desktop asked for (QT_SCALE_FACTOR)
  double factor_ = 1;         // the global scale given to Qt for the current window
  double level_ = 1;
  double windowedLevel_ = 1;  // the level to return to from full screen
  bool fullScreen_ = false;
  bool placed_ = false;           // the current window's frame has been checked against the work area
  QMargins frame_;                // the window manager's frame, device pixels; a guess until seen
  QMenu* viewMenu_ = nullptr;
  QAction* zoomIn_ = nullptr;
  QAction* zoomOut_ = nullptr;
  QAction* zoomReset_ = nullptr;
  QAction* fullScreenAction_ = nullptr;  // the checkable "Vollbild"
  bool started_ = false;                 // the first window's frame has been seen
  int framePolls_ = 0;                   // looks for the frame of the current window so far
  bool refitting_ = false;               // the first window is to be built again for its real frame
  double startLevel_ = 1;                // the level asked for at the start: 1, or a resumed game's
  QSize natural_;                        // the window's size at level 1, logical pixels
  QMargins decorations_;                 // the frame Qt draws round the window on Wayland, when it does
};
