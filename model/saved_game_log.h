#pragma once
// The saved game's text kept up to date as the history changes, one step at a time, so that the
// window can hand the whole file to a writing thread after every step without writing it anew:
// a step renders one or two records, and a snapshot shares the text's pieces instead of copying
// them, two pointers whatever the history's length. It writes what WriteSavedGame writes for the
// same history while the history fits the bounds of a file; beyond them it leaves out the oldest
// steps a piece at a time.

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "history.h"
#include "saved_game.h"

namespace tessaro {

// The text of a saved game at one moment, cheap to copy and safe to read on another thread.
class SavedGameSnapshot {
 public:
  // The whole file.
  std::string Text() const;
  std::size_t States() const { return states_; }
  std::size_t Position() const { return position_; }

 private:
  friend class SavedGameLog;
  SavedSettings settings_;
  std::size_t states_ = 0;
  std::size_t position_ = 0;
  std::shared_ptr<const std::vector<std::shared_ptr<const std::string>>> full_;  // the pieces but the last
  std::shared_ptr<const std::string> last_;  // the last piece; null when there is none
};

class SavedGameLog {
 public:
  // Records are kept in pieces of this many, the last piece perhaps fewer. The pieces but the
  // last are shared as one list that changes only when a piece fills up, so a step copies at
  // most the last piece; the oldest steps are left out a piece at a time.
  static constexpr std::size_t kPieceRecords = 64;

  // Follows the history from here on, its records rendered anew.
  void Reset(const PlayHistory& history);
  // The same for a history ReadSavedGame has just made of text, taking its records from the text
  // as they are instead of rendering them again; falls back to rendering when they do not fit it.
  void Reset(const PlayHistory& history, std::string_view text);
  // Takes in what changed since the last call: a step, an undo or a redo, or a move that was no
  // step but changed the stacking of the state shown. Call it after every such change, each on
  // its own; anything else (another history taken up) is followed by rendering the whole anew.
  void Follow(const PlayHistory& history);

  // The text to write now, with these settings.
  SavedGameSnapshot Snapshot(const SavedSettings& settings) const;

  // States at the history's start the text leaves out.
  std::size_t LeftOut() const { return offset_; }

 private:
  // The record of the history's state, naming what differs from the one before it, or everything
  // for the first state the text holds.
  std::string Render(const PlayHistory& history, std::size_t state) const;
  // Renders the state's record again, where a change of the stacking shows.
  void Rerender(const PlayHistory& history, std::size_t state);
  using Piece = std::shared_ptr<const std::string>;
  using Pieces = std::vector<Piece>;
  const std::string& PieceAt(std::size_t index) const { return index < full_->size() ? *(*full_)[index] : *last_; }
  // The last piece, first copied if a snapshot shares it.
  std::string& LastPiece();
  // Replaces bytes [start, end) of a piece.
  void Splice(std::size_t index, std::size_t start, std::size_t end, const std::string& record);
  void Append(const std::string& record, const RaetselCode& code);
  void Truncate(std::size_t records);
  void DropFirstPiece();
  // Keeps to the bounds of a file by leaving out whole pieces at the start; false if it cannot.
  bool KeepBounds(const PlayHistory& history);
  void Use(const RaetselCode& code, int change);

  std::shared_ptr<const Pieces> full_ = std::make_shared<Pieces>();  // each of kPieceRecords records
  std::shared_ptr<std::string> last_;  // 1 to kPieceRecords records; null when there are none beyond full_
  std::size_t records_ = 0;  // records held, one per state from offset_ on
  std::size_t offset_ = 0;   // the history's state of the first record
  std::size_t at_ = 0;       // the history's position when last followed
  std::size_t seen_ = 0;     // the history's size when last followed
  bool following_ = false;
  // Runs of states playing one Rätsel (number 0: none), by the history's state where each
  // starts, and how many runs each Rätsel has: the text names as many Rätsel as there are entries.
  struct Run {
    std::size_t start;
    RaetselCode code;
  };
  std::deque<Run> runs_;
  std::vector<std::pair<RaetselCode, std::size_t>> uses_;
};

}  // namespace tessaro
