#pragma once
// The time played in the current game: shown as m:ss at the left of the live count's room in
// the menu bar's corner when "Ansicht" ▸ "Zeit anzeigen" is checked, and kept whether shown or
// not. It runs only while the player can play: the window active and not minimised, no dialog
// or menu open, not paused, the game not solved. A new game or Rätsel starts it from zero; undo
// and redo leave it as it is. "Spiel" ▸ "Pause" (P, F8) covers the client panel until any key or
// click goes on, so that a pause gains no time to look at the board.
//
// The clock outlives the windows the zoom builds anew; each is handed to it with Attach.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cstdint>

#include "moves.h"

class QAction;
class QLabel;
class QMenu;
class QWidget;
class TGameWindow;

class TPlayClock : public QObject {
  Q_OBJECT

 public:
  explicit TPlayClock(QObject* parent = nullptr);
  ~TPlayClock() override;

  // Follows this window from now on: "Pause" in its game menu, "Zeit anzeigen" in the menu given
  // (none: in the game menu), the time in its corner, the cover over its client panel.
  void Attach(TGameWindow& window, QMenu* view);

  // Milliseconds played in the current game, up to now.
  std::int64_t Ms() const;
  void SetMs(std::int64_t ms);
  bool Shown() const { return shown_; }
  void SetShown(bool shown);
  bool Paused() const { return paused_; }
  void SetPaused(bool paused);
  // Whether the clock counts at this moment.
  bool Running() const { return running_; }

  // m:ss, the minutes as many as they are.
  static QString Text(std::int64_t ms);

  QAction* shownAction() const { return shownAction_; }
  QAction* pauseAction() const { return pauseAction_; }
  QLabel* label() const { return label_; }
  QWidget* cover() const { return cover_; }  // made at the first pause

 signals:
  // The player switched the time's showing, or paused or went on: worth keeping.
  void SettingsChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Follow(TChange change);
  // Starts or stops counting as the window's state allows.
  void Update();
  void Show();
  void PlaceLabel();
  // Covers the client panel, or takes the cover away.
  void Cover(bool covered);
  void PlaceCover();

  QPointer<TGameWindow> window_;
  const QObject* windowObject_ = nullptr;  // the window followed, by address only: for the filter
  QPointer<QWidget> count_;                // its live count, whose room the time shares
  const QObject* countObject_ = nullptr;
  QPointer<QLabel> label_;
  QPointer<QWidget> cover_;
  QPointer<QWidget> focusBefore_;  // what had the keyboard when the pause began
  QPointer<QAction> shownAction_;
  QPointer<QAction> pauseAction_;
  QElapsedTimer since_;  // since the clock last started counting
  QTimer tick_;          // the next second to show, while counting and shown
  std::int64_t ms_ = 0;  // counted until the clock last started
  bool running_ = false;
  bool shown_ = false;
  bool paused_ = false;
  bool over_ = false;   // the game shown is solved
  int menusOpen_ = 0;
};
