/*
 * Keeps the saved game's records, one line per history state, in pieces of kPieceRecords lines, so
 * a snapshot can share them instead of copying. Reset builds the pieces either by rendering every
 * state in SavedRange or by cutting them from text that was just read. Follow then changes only
 * the one or two records a step, undo or redo affects, and falls back to Reset for anything else.
 * A piece a snapshot still holds is never changed: it is copied first. runs_ and uses_ track which
 * Rätsel the held records name, and KeepBounds drops whole leading pieces when there are too many
 * steps or Rätsel.
 */
#include "saved_game_log.h"

#include <algorithm>
#include <utility>

namespace tessaro {

namespace {

// Where record line lies in a piece: its first byte and the byte after its line feed.
std::pair<std::size_t, std::size_t> LineSpan(const std::string& piece, std::size_t line) {
  std::size_t start = 0;
  for (std::size_t k = 0; k < line; ++k) start = piece.find('\n', start) + 1;
  return {start, piece.find('\n', start) + 1};
}

}  // namespace

std::string SavedGameSnapshot::Text() const {
  std::string out;
  // The pieces and end marker are counted exactly and the header gets a fixed margin, so the
  // appends below seldom reallocate.
  std::size_t size = 256 + kSavedGameEnd.size() + (last_ ? last_->size() : 0);
  if (full_)
    for (const auto& piece : *full_) size += piece->size();
  out.reserve(size);
  AppendSavedHeader(out, settings_, states_, position_);
  if (full_)
    for (const auto& piece : *full_) out += *piece;
  if (last_) out += *last_;
  out += kSavedGameEnd;
  return out;
}

void SavedGameLog::Reset(const PlayHistory& history) {
  const StateRange range = SavedRange(history);
  full_ = std::make_shared<Pieces>();
  last_.reset();
  runs_.clear();
  uses_.clear();
  records_ = 0;
  offset_ = range.first;
  // Append also builds runs_ and uses_ as each record is added.
  for (std::size_t i = range.first; i < range.end; ++i) Append(Render(history, i), history.At(i).raetsel);
  at_ = history.Position();
  seen_ = history.Size();
  following_ = true;
}

void SavedGameLog::Reset(const PlayHistory& history, std::string_view text) {
  // The records run from the first line that is one to the end line.
  const std::size_t first = text.find("\ns ");
  if (first == std::string_view::npos || text.size() < first + 1 + kSavedGameEnd.size() ||
      text.substr(text.size() - kSavedGameEnd.size()) != kSavedGameEnd) {
    Reset(history);
    return;
  }
  // Drops the line feed before the first record and the end marker, leaving only record lines.
  std::string_view records = text.substr(first + 1, text.size() - kSavedGameEnd.size() - first - 1);
  const StateRange range = SavedRange(history);
  // Text is reused only when the file holds the whole history, one line feed per state; otherwise
  // the records are rendered again.
  if (range.first != 0 || range.end != history.Size() ||
      static_cast<std::size_t>(std::count(records.begin(), records.end(), '\n')) != history.Size()) {
    Reset(history);
    return;
  }
  auto full = std::make_shared<Pieces>();
  last_.reset();
  runs_.clear();
  uses_.clear();
  records_ = 0;
  offset_ = 0;
  while (!records.empty()) {
    std::size_t end = 0;
    // end stops after kPieceRecords line feeds or at the end of the text. A piece moves into full
    // only once a later piece begins, so every piece in full has exactly kPieceRecords lines.
    for (std::size_t k = 0; k < kPieceRecords && end < records.size(); ++k) end = records.find('\n', end) + 1;
    if (last_) full->push_back(std::move(last_));
    last_ = std::make_shared<std::string>(records.substr(0, end));
    records.remove_prefix(end);
  }
  full_ = std::move(full);
  for (std::size_t i = 0; i < history.Size(); ++i)
    if (const RaetselCode& code = history.At(i).raetsel; runs_.empty() || !(runs_.back().code == code)) {
      runs_.push_back({i, code});
      Use(code, +1);
    }
  records_ = history.Size();
  at_ = history.Position();
  seen_ = history.Size();
  following_ = true;
}

void SavedGameLog::Follow(const PlayHistory& history) {
  const std::size_t size = history.Size(), at = history.Position();
  // The records must cover every state seen last time; otherwise the incremental cases below would
  // misplace lines.
  if (!following_ || offset_ + records_ != seen_) {
    Reset(history);
    return;
  }
  if (size == seen_ && at >= offset_) {
    // An undo or a redo, or a move that changed the stacking of the state shown only: its record
    // and that of the state after it, which names what differs from it, may read differently.
    at_ = at;
    Rerender(history, at);
    if (at + 1 < size) Rerender(history, at + 1);
    return;
  }
  // For example, at_ 5 and seen_ 8, then a step to size 7 at 6: records beyond state 5 go, state 5
  // is rendered again and state 6 is added.
  if (size == at + 1 && at == at_ + 1 && at_ >= offset_ && at_ < seen_) {
    // A step after the state shown: the states that could have been redone are gone.
    Truncate(at_ + 1 - offset_);
    Rerender(history, at_);
    Append(Render(history, at), history.At(at).raetsel);
    at_ = at;
    seen_ = size;
    if (!KeepBounds(history)) Reset(history);
    return;
  }
  Reset(history);
}

SavedGameSnapshot SavedGameLog::Snapshot(const SavedSettings& settings) const {
  SavedGameSnapshot snapshot;
  snapshot.settings_ = settings;
  snapshot.states_ = records_;
  // Counted from the first record held, not from the history's start.
  snapshot.position_ = at_ - offset_;
  snapshot.full_ = full_;
  snapshot.last_ = last_;
  return snapshot;
}

std::string SavedGameLog::Render(const PlayHistory& history, std::size_t state) const {
  std::string record;
  // The first state held has no predecessor in the text, so its record is rendered in full.
  AppendStateRecord(record, state == offset_ ? nullptr : &history.At(state - 1), history.At(state));
  return record;
}

void SavedGameLog::Rerender(const PlayHistory& history, std::size_t state) {
  const std::size_t line = state - offset_;
  const std::string record = Render(history, state);
  const std::size_t index = line / kPieceRecords;
  const auto [start, end] = LineSpan(PieceAt(index), line % kPieceRecords);
  // An unchanged record leaves every piece as it is, so snapshots keep sharing them.
  if (std::string_view(PieceAt(index)).substr(start, end - start) == record) return;
  Splice(index, start, end, record);
}

std::string& SavedGameLog::LastPiece() {
  // Only this log hands out references to its pieces, so a piece no snapshot holds stays so.
  if (!last_)
    last_ = std::make_shared<std::string>();
  else if (last_.use_count() > 1)
    last_ = std::make_shared<std::string>(*last_);
  return *last_;
}

void SavedGameLog::Splice(std::size_t index, std::size_t start, std::size_t end, const std::string& record) {
  if (index == full_->size()) {
    LastPiece().replace(start, end - start, record);
    return;
  }
  // Both the piece and the list are copied, so snapshots holding the old list still read the old
  // text.
  auto piece = std::make_shared<std::string>(*(*full_)[index]);
  piece->replace(start, end - start, record);
  auto full = std::make_shared<Pieces>(*full_);
  (*full)[index] = std::move(piece);
  full_ = std::move(full);
}

void SavedGameLog::Append(const std::string& record, const RaetselCode& code) {
  // With last_ set, a multiple of kPieceRecords means the last piece holds exactly kPieceRecords
  // lines.
  if (records_ % kPieceRecords == 0 && last_) {
    // The last piece is full: it joins the others, and a new one begins.
    auto full = std::make_shared<Pieces>(*full_);
    full->push_back(std::move(last_));
    full_ = std::move(full);
  }
  LastPiece() += record;
  if (runs_.empty() || !(runs_.back().code == code)) {
    runs_.push_back({offset_ + records_, code});
    Use(code, +1);
  }
  ++records_;
}

void SavedGameLog::Truncate(std::size_t records) {
  if (records >= records_) return;
  // Rounds up: 130 records need 3 pieces, and 128 need 2.
  const std::size_t pieces = (records + kPieceRecords - 1) / kPieceRecords;
  if (pieces <= full_->size()) {
    // The new last piece is one of the full ones.
    last_ = pieces == 0 ? nullptr : std::make_shared<std::string>(*(*full_)[pieces - 1]);
    full_ = std::make_shared<Pieces>(full_->begin(), full_->begin() + static_cast<std::ptrdiff_t>(pieces == 0 ? 0 : pieces - 1));
  }
  // With 130 records, kept is 2 and the last piece is cut after its second line. With 128, the
  // whole piece stays.
  if (const std::size_t kept = records % kPieceRecords; kept != 0 && last_) {
    std::string& last = LastPiece();
    last.resize(LineSpan(last, kept).first);
  }
  records_ = records;
  // Runs starting at a state no longer held are dropped, and their Rätsel uses counted down.
  while (!runs_.empty() && runs_.back().start >= offset_ + records_) {
    Use(runs_.back().code, -1);
    runs_.pop_back();
  }
}

void SavedGameLog::DropFirstPiece() {
  full_ = std::make_shared<Pieces>(full_->begin() + 1, full_->end());
  offset_ += kPieceRecords;
  records_ -= kPieceRecords;
  // A run is dropped only when the next run starts at or before the new offset_. The run that
  // remains is moved to start at offset_.
  while (runs_.size() > 1 && runs_[1].start <= offset_) {
    Use(runs_.front().code, -1);
    runs_.pop_front();
  }
  runs_.front().start = offset_;
}

bool SavedGameLog::KeepBounds(const PlayHistory& history) {
  while (records_ > kMaxSavedSteps + 1 || uses_.size() > kMaxSavedRaetsel) {
    // Leaving out a piece is refused when only the last piece is left, or when it would remove the
    // state shown.
    if (full_->empty() || offset_ + kPieceRecords > at_) return false;
    DropFirstPiece();
    Rerender(history, offset_);  // the first record names everything
  }
  return true;
}

void SavedGameLog::Use(const RaetselCode& code, int change) {
  // Number 0 means no Rätsel, so it is never counted in uses_.
  if (code.number == 0) return;
  auto it = std::find_if(uses_.begin(), uses_.end(), [&](const auto& use) { return use.first == code; });
  if (it == uses_.end()) it = uses_.insert(uses_.end(), {code, 0});
  it->second = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(it->second) + change);
  // An entry is kept only while it has at least one run, so uses_.size() is the number of Rätsel
  // named.
  if (it->second == 0) uses_.erase(it);
}

}  // namespace tessaro
