#pragma once
// One game window driven by real Qt input and refereed after every event: the board must stay
// what the screen shows, whatever the player does.

#include <QApplication>
#include <QMenu>
#include <QPoint>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <QTemporaryDir>

#include "appearance.h"
#include "game_window.h"
#include "keyboard_play.h"
#include "play.h"
#include "saved_play.h"
#include "utessaro.h"

namespace QTest {
class QTouchEventSequence;
}

namespace play {

// A command of the menu, chosen there with the mouse.
enum class Command : std::uint8_t { NewGame, Undo, Redo, Hint, Solution, Solvability, Raetsel, CopyCode };

// One thing the player does. Positions are client pixels and may lie outside the window.
struct Action {
  enum Kind : std::uint8_t {
    Move, Press, Release, DoubleClick, KeyPress, KeyRelease, Deactivate, Activate, Shortcut, Menu, Wait,
    Pause,    // "Pause" by its key (key: P or F8)
    GoOn,     // out of the pause by a key (key, modifiers) or by a click (at, key unknown)
    Restart,  // the program quit and started again from its saved file
    Appearance,  // "Ansicht" ▸ "Erscheinungsbild" ▸ the entry of level: Wie der Desktop 0, Hell 1, Dunkel 2
    TouchDown, TouchMove, TouchUp, TouchCancel  // a finger on a touch screen; the system cancels all
  };
  Kind kind = Move;
  Qt::MouseButton button = Qt::NoButton;  // Press, Release, DoubleClick
  QPoint at;                              // the mouse and touch actions
  Qt::Key key = Qt::Key_unknown;          // KeyPress, KeyRelease, Shortcut
  Qt::KeyboardModifiers modifiers{};      // Shortcut: pressed and released with the key
  Command command = Command::NewGame;     // Menu
  int level = 0;                          // Menu, Raetsel: "Neues Rätsel" ▸ leicht 0, mittel 1, schwer 2; Appearance
  int number = 0;                         // and the fresh number it gets
  int finger = 0;                         // TouchDown, TouchMove, TouchUp: 0 the first, 1 a second
  // Wait: until the live count's words have arrived (a player reading them).
};

// The action as a line for a test built on game::MenuGame of tests/window/game_fixture.h.
std::string Describe(const Action& action);

// A broken rule and what was seen.
struct Failure {
  std::string rule;
  std::string detail;
};

class Referee;

class Session {
 public:
  // elsewhere: another shown window, activated to take activation away from the game.
  explicit Session(QWidget& elsewhere);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Sends the action if the player could do it now (no press of a held button, no key typed
  // into an inactive window, the pointer outside the window only while a button holds it);
  // returns false and sends nothing otherwise.
  bool Apply(const Action& action);

  // The first broken rule, if any.
  const std::optional<Failure>& failure() const;

  const Tmemory& window() const { return *window_->form(); }
  const TPlay& play() const { return *window_->play(); }
  const TKeyboardPlay& keys() const { return *window_->keys(); }
  std::size_t historyPosition() const;  // steps between the first state and the one shown
  Qt::MouseButtons held() const { return held_; }
  const std::set<Qt::Key>& keysHeld() const { return keysHeld_; }
  QPoint pointer() const { return pointer_; }
  // Fingers on the screen and where they are.
  const std::map<int, QPoint>& fingers() const { return fingers_; }
  bool active() const { return active_; }
  bool paused() const { return saved_->clock().Paused(); }
  bool countShown() const;  // the live count is on
  int messages() const;  // congratulations shown so far
  int newGames() const;  // new games started after the first
  int historyMoves() const;  // undos and redos that moved to another step
  int countsShown() const;   // live counts that reached the screen
  int keyMoves() const;      // tiles put down by keys
  // How often each kind of action, command, key and step occurred.
  const std::map<std::string, int>& occurred() const;

  static bool Inside(QPoint p);

 private:
  // The menu's command the action chooses or types, if any.
  const QAction* CommandOf(const Action& a) const;
  bool ApplyTouch(const Action& a);
  // Pause, going on and starting again from the saved file.
  bool ApplyRemembered(const Action& a);
  // Starts the program on its saved file: the saved game read, the window showing it, active.
  void Start();
  QTemporaryDir home_;  // the data folder of the session's own
  std::unique_ptr<TSavedPlay> saved_;
  // After a look was chosen: the state of play as it was, and the look's colours on the panel,
  // the strip, the cursor, the palette and the count's drawing.
  void CheckLook(tessaro::Appearance chosen);
  QWidget& elsewhere_;
  // The look, which dresses the window with its entries in a menu of their own, as the zoom's
  // "Ansicht" would hold them; made anew at each start, taking the choice kept with the game.
  std::unique_ptr<TAppearance> appearance_;
  std::unique_ptr<QMenu> view_;
  tessaro::Appearance chosen_ = tessaro::Appearance::Desktop;  // the look chosen last
  std::unique_ptr<TGameWindow> window_;
  QPoint offset_;  // the client panel's top-left in the window
  std::unique_ptr<Referee> referee_;
  Qt::MouseButtons held_;
  std::set<Qt::Key> keysHeld_;
  std::map<int, QPoint> fingers_;
  // One sequence for the session's touches: only within one does a finger left still keep its place.
  std::unique_ptr<QTest::QTouchEventSequence> touches_;
  // The first finger's touch: where it began and what lay topmost there, and whether it has
  // moved far enough to drag.
  struct Touch {
    QPoint at;
    int topmost = 0;
    bool dragging = false;
    std::int64_t began = 0;  // ms on a steady clock
  };
  std::optional<Touch> touch_;
  QPoint pointer_{479, 360};
  bool active_ = false;
};

// The application of the random-play test: it lets the referee look at the game after every
// mouse event Qt has delivered, before the next one.
class RefereeingApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace play
