#pragma once
// The best times as the window shows them: "Spiel" ▸ "Bestzeiten…", a dialog with the twelve
// tables (each frame's three Rätsel levels and its game without a Rätsel), the newest entry
// marked; and the entering of a solve, whose tables are then handed to the store to be kept.

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <cstdint>

#include "best_times.h"

class QAction;
class TGameStore;
class TGameWindow;

// The dialog, shown over the window.
class TBestTimesBox : public QDialog {
  Q_OBJECT

 public:
  TBestTimesBox(const tessaro::BestTimes& times, QWidget* parent);
  // The tables as the dialog shows them, as text.
  QString Tables() const { return tables_; }

 private:
  QString tables_;
};

class TBestTimesPlay : public QObject {
  Q_OBJECT

 public:
  // Keeps its tables through the store, read from it once, when first needed.
  explicit TBestTimesPlay(TGameStore& store, QObject* parent = nullptr);

  // "Bestzeiten…" in the window's game menu.
  void Attach(TGameWindow& window);
  // Enters a solve of the table's game and keeps the tables; says what it entered.
  tessaro::BestTimes::Entered Enter(const tessaro::BestTable& table, std::int64_t ms);
  const tessaro::BestTimes& Times();
  // What the corner says after an entry: a new best or the place it took; empty for none.
  static QString Said(const tessaro::BestTimes::Entered& entered, std::int64_t ms);
  QAction* action() const { return action_; }

 private:
  void ShowBox();

  TGameStore& store_;
  tessaro::BestTimes times_;
  bool read_ = false;
  QPointer<TGameWindow> window_;
  QPointer<QAction> action_;
};
