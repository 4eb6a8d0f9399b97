#include "solvability_label.h"

#include "game_texts.h"

#include <QMetaObject>

TSolvability::TSolvability(QWidget* parent) : QLabel(parent) {}

TSolvability::~TSolvability() { StopCounting(); }

void TSolvability::StopCounting() {
  // Cuts a count under way short and waits for the thread to end; nothing is reported.
  counter_.reset();
  shown_ = false;
}

void TSolvability::SetShown(bool shown, const tessaro::Solver& solver, const tessaro::BoardState& board) {
  shown_ = shown;
  if (!shown_) {
    ++ticket_;  // a count under way is no longer wanted
    clear();
    // The thread goes, and with it the tens of megabytes its counts keep for the next one.
    counter_.reset();
    return;
  }
  if (!counter_)
    counter_ = std::make_unique<tessaro::CompletionCounter>(
        solver,
        [this](std::uint64_t ticket, std::uint64_t ways) {
          // On the counting thread: the result goes to the user-interface thread, and is dropped
          // there if the label is gone by then.
          QMetaObject::invokeMethod(this, [this, ticket, ways] { Arrived(ticket, ways); }, Qt::QueuedConnection);
        },
        // The longest counts, of a new game's empty frame and of its first tile, are known.
        tessaro::KnownCounts(solver));
  Follow(board);
}

void TSolvability::Follow(const tessaro::BoardState& board) {
  ++ticket_;
  if (!shown_) return;
  board_ = board;
  solved_ = board.Evaluate().solved;
  // A board known or counted lately is shown at once, without the "…" in between.
  if (const std::optional<std::uint64_t> ways = counter_->Answer(board)) {
    Arrived(ticket_, *ways);
    return;
  }
  setText(QString::fromUtf8("…"));
  counter_->Count(board, ticket_);
}

void TSolvability::Arrived(std::uint64_t ticket, std::uint64_t ways) {
  if (!shown_ || ticket != ticket_) return;  // the board has changed since
  setText(LiveCountText(ways, solved_));
  if (Said) Said(text());
  if (CountShown) CountShown(board_);
}
