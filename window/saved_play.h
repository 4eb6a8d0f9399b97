#pragma once
// The game remembered: read at start and resumed where the player left it, kept after every
// change of the state of play, every change of a setting, on pause and on quitting. It follows
// the play (TPlay::Changed) of each window the zoom builds and hands the saved game's text to the
// store (game_store.h), whose thread writes it: the interface never waits for the disk. It also
// keeps the clock (play_clock.h) and enters solved games into the best times (best_times_box.h).
//
// Whether a game was helped (a hint or "Lösung zeigen"), which keeps it out of the best times,
// belongs to the game from its start: undo or redo that crosses a game's start lands in a game
// whose clock was not kept for it, so the game reached so counts as helped too; a new game or
// Rätsel begins unhelped. A game that entered the tables once counts as helped from then on, so
// that undoing its last step and solving it again enters nothing more.

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

#include "best_times_box.h"
#include "game_store.h"
#include "moves.h"
#include "play_clock.h"
#include "saved_game.h"
#include "saved_game_log.h"

class QMenu;
class TGameWindow;
class TZoom;

namespace tessaro {
class Solver;
}  // namespace tessaro

class TSavedPlay : public QObject {
  Q_OBJECT

 public:
  explicit TSavedPlay(const QString& folder = TGameStore::DefaultFolder(), QObject* parent = nullptr);
  ~TSavedPlay() override;

  // What the start found.
  struct AtStart {
    std::optional<tessaro::PlayHistory> history;  // the game to resume; none: start as described
    tessaro::SavedSettings settings;              // the settings kept, or the defaults
    QString said;                                 // what the corner says of it, once; empty for nothing
  };
  // Reads the saved game, once; later calls return what the first found. Safe on another
  // thread while nothing else of this object is used.
  const AtStart& Read();

  // The program's start: reads the saved game while the zoom builds its first window, which then
  // shows it at its zoom, with its live count and clock; every window the zoom builds is followed.
  void Begin(TZoom& zoom);
  // Follows this window's play from now on (Begin does it for the zoom's windows). The first
  // window followed takes over the settings read, and says what the start found.
  void Attach(TGameWindow& window, QMenu* view = nullptr);

  // Hands the game as it is now to the store.
  void Save();
  // Saves and waits until it is on disk or has failed: on quitting.
  void Quit();

  // The look chosen, kept with the settings from now on.
  void SetAppearance(tessaro::Appearance appearance);

  bool Helped() const { return helped_; }
  TPlayClock& clock() { return clock_; }
  TGameStore& store() { return store_; }
  TBestTimesPlay& bestTimes() { return bestTimes_; }
  // The zoom level to keep; 1 when no zoom is followed.
  double Level() const;

  // A state in which every tile the Rätsel does not fix lies unturned at its tray place, out of
  // the square, as a new game lays them out.
  static bool IsFreshStart(const tessaro::PlayState& state);

 signals:
  // A line for the corner: what the start found, a failed save, a new best time.
  void Said(const QString& text);
  // The first window took over the settings read at start, before it is shown.
  void SettingsTaken(const tessaro::SavedSettings& settings);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Follow(TChange change);
  void Say(const QString& text);
  // A setting was switched (the clock's showing, the live count, the zoom, a pause): kept at once.
  void SettingChanged();
  const tessaro::Solver& solver();

  TGameStore store_;
  tessaro::SavedGameLog log_;
  TPlayClock clock_;
  TBestTimesPlay bestTimes_;
  std::optional<AtStart> atStart_;
  QString pending_;   // what the start found, to be said once the first game is laid out
  std::string text_;  // the text the game was read from, until the log takes it up
  std::unique_ptr<tessaro::Solver> solver_;  // made only to check a saved Rätsel
  QPointer<TGameWindow> window_;
  const QObject* windowObject_ = nullptr;  // the window followed, by address only: for the filter
  TZoom* zoom_ = nullptr;
  double level_ = 1;
  bool helped_ = false;
  tessaro::Appearance appearance_ = tessaro::Appearance::Desktop;
  bool attached_ = false;  // a window has been followed
  bool kept_ = false;      // there is a file of this game or its settings, read at start or written since
  bool changed_ = false;   // something was played or switched since the start
};
