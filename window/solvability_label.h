#pragma once
// The live count at the right end of the menu bar: how many ways the board on screen can still
// be finished, counted off the user-interface thread.

#include <QLabel>

#include <cstdint>
#include <functional>
#include <memory>

#include "board.h"
#include "live_count.h"
#include "solver.h"

class TSolvability : public QLabel {
 public:
  explicit TSolvability(QWidget* parent);
  ~TSolvability() override;

  // Shows the count from now on, starting with the board given, or shows nothing. The counting
  // thread runs only while the count is shown.
  void SetShown(bool shown, const tessaro::Solver& solver, const tessaro::BoardState& board);
  bool Shown() const { return shown_; }
  // The board after a step: counted if the count is shown; a count of an older board that is
  // still under way is then never shown.
  void Follow(const tessaro::BoardState& board);
  bool Counting() const { return counter_ != nullptr; }  // the counting thread is there
  // Ends the counting thread, cutting a count under way short; nothing more is shown.
  void StopCounting();
  // Called each time a count is shown, with the board it belongs to; for measuring and testing.
  std::function<void(const tessaro::BoardState&)> CountShown;
  // Called with each count's text as it is shown, for a listening screen reader.
  std::function<void(const QString&)> Said;

 private:
  void Arrived(std::uint64_t ticket, std::uint64_t ways);

  bool shown_ = false;
  tessaro::BoardState board_;  // the board on screen
  bool solved_ = false;        // and whether it is solved
  std::uint64_t ticket_ = 0;  // numbers the boards handed to the counter; the last is the one on screen
  std::unique_ptr<tessaro::CompletionCounter> counter_;
};
