/*
 * Keeps twelve tables of up to ten solve times, each fastest first, and turns them to and from
 * line-based text. TableAt maps a slot 0..11 to a table, frame first, then one of four levels;
 * Index maps a table back to its slot. Insert is the only step that changes a table, and it moves
 * the newest marker along with the entries it shifts. Add always marks its new entry as newest;
 * the reader does so only for a line flagged newest.
 */
#include "best_times.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "raetsel.h"

namespace tessaro {

namespace {

// The order of these two arrays fixes each slot's table and so the order of tables in the written
// text.
constexpr std::array<RaetselFrame, 3> kFrames = {RaetselFrame::Rot, RaetselFrame::Gelb, RaetselFrame::Mehrfarbig};
constexpr std::array<std::optional<RaetselLevel>, 4> kLevels = {RaetselLevel::Leicht, RaetselLevel::Mittel,
                                                                RaetselLevel::Schwer, std::nullopt};
constexpr std::string_view kNoRaetsel = "frei";
constexpr std::string_view kNewest = "newest";
constexpr std::size_t kMaxLine = 128;

std::string_view LevelName(const std::optional<RaetselLevel>& level) { return level ? LevelWord(*level) : kNoRaetsel; }

// For example, slot 6 gives kFrames[6 / 4], Gelb, and kLevels[6 % 4], Schwer.
BestTable TableAt(std::size_t index) { return {kFrames[index / kLevels.size()], kLevels[index % kLevels.size()]}; }

bool Digits(std::string_view text, std::size_t count) {
  return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// No sign or overflow check; ReadDate passes it at most four digits that Digits has checked.
int Number(std::string_view digits) {
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// "2025-03-14".
std::optional<BestDate> ReadDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !Digits(text.substr(0, 4), 4) ||
      !Digits(text.substr(5, 2), 2) || !Digits(text.substr(8, 2), 2))
    return std::nullopt;
  const BestDate date{Number(text.substr(0, 4)), Number(text.substr(5, 2)), Number(text.substr(8, 2))};
  // The shape check alone would pass 2025-02-30; IsValidDate rejects it.
  if (!IsValidDate(date)) return std::nullopt;
  return date;
}

}  // namespace

// The bars are compared with each frame's colours in left, right, top, bottom order. A Rätsel
// number of 0 selects the frei table, whatever level the state holds.
std::optional<BestTable> TableOf(const PlayState& state) {
  for (RaetselFrame frame : kFrames) {
    const Frame f = FrameColours(frame);
    if (state.bars == std::array<EdgeColor, 4>{f.left, f.right, f.top, f.bottom})
      return BestTable{frame, state.raetsel.number == 0 ? std::nullopt : std::optional(state.raetsel.level)};
  }
  return std::nullopt;
}

bool IsValidDate(const BestDate& date) {
  if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1) return false;
  // Gregorian rule: 2024 and 2000 allow February 29, 1900 does not.
  const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return date.day <= kDays[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
}

std::size_t BestTimes::Index(const BestTable& table) {
  const auto level = static_cast<std::size_t>(std::find(kLevels.begin(), kLevels.end(), table.level) - kLevels.begin());
  return static_cast<std::size_t>(table.frame) * kLevels.size() + level;
}

int BestTimes::Insert(std::size_t table, const BestTime& entry) {
  auto& entries = entries_[table];
  std::size_t& count = counts_[table];
  // upper_bound puts the entry after every equal time, so ties keep the older entry ahead: with
  // 80, 90, 90 stored, a new 90 gets place 3, rank 4.
  const auto place = static_cast<std::size_t>(
      std::upper_bound(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(count), entry,
                       [](const BestTime& a, const BestTime& b) { return a.ms < b.ms; }) -
      entries.begin());
  // Place 10 means ten entries as fast or faster, so nothing changes.
  if (place >= kEntries) return 0;
  if (count < kEntries) ++count;
  // Entries from place to the old last one move down a slot; in a full table the count stays 10,
  // so the slowest is overwritten.
  std::move_backward(entries.begin() + static_cast<std::ptrdiff_t>(place),
                     entries.begin() + static_cast<std::ptrdiff_t>(count - 1), entries.begin() + static_cast<std::ptrdiff_t>(count));
  entries[place] = entry;
  // The newest entry moves down with the others, or drops out with the slowest.
  if (newestTable_ == table && newestIndex_ >= place) {
    // Index 10 lies past the table, so the marker is cleared.
    if (++newestIndex_ >= kEntries) newestTable_ = kTables;
  }
  return static_cast<int>(place) + 1;
}

BestTimes::Entered BestTimes::Add(const BestTable& table, std::int64_t ms, const BestDate& date) {
  // Insert checks neither time nor date, so they are checked here; rejected input keeps the old
  // marker.
  if (ms < 0 || ms > kMaxBestTimeMs || !IsValidDate(date)) return {};
  const std::size_t index = Index(table);
  const int rank = Insert(index, {ms, date});
  if (rank == 0) return {};
  newestTable_ = index;
  newestIndex_ = static_cast<std::size_t>(rank - 1);
  // Rank 1 means place 0, strictly faster than every stored time; a time equal to the best gets
  // rank 2.
  return {rank, rank == 1};
}

// The span views the stored array, covering only the filled slots.
std::span<const BestTime> BestTimes::Entries(const BestTable& table) const {
  const std::size_t index = Index(table);
  return {entries_[index].data(), counts_[index]};
}

int BestTimes::NewestRank(const BestTable& table) const {
  // With no newest entry newestTable_ is kTables, which no Index result equals, so the rank is 0.
  return newestTable_ == Index(table) ? static_cast<int>(newestIndex_) + 1 : 0;
}

// Entries come out fastest first within each table, so reading the text back rebuilds the same
// tables and marker.
std::string BestTimes::Write() const {
  std::string out;
  out += kBestTimesMagic;
  out += ' ';
  out += std::to_string(kBestTimesVersion);
  out += '\n';
  for (std::size_t table = 0; table < kTables; ++table) {
    const BestTable key = TableAt(table);
    for (std::size_t i = 0; i < counts_[table]; ++i) {
      const BestTime& e = entries_[table][i];
      char date[40];
      std::snprintf(date, sizeof date, "%04d-%02d-%02d", e.date.year, e.date.month, e.date.day);
      out += FrameWord(key.frame);
      out += ' ';
      out += LevelName(key.level);
      out += ' ';
      out += std::to_string(e.ms);
      out += ' ';
      out += date;
      if (table == newestTable_ && i == newestIndex_) {
        out += ' ';
        out += kNewest;
      }
      out += '\n';
    }
  }
  return out;
}

struct BestTimesReader {
  // One entry's line; nothing if it is none.
  static bool ReadEntry(std::string_view line, BestTimes& times, bool& newest) {
    // Fields split on single spaces; a double space gives an empty field that matches no word.
    std::array<std::string_view, 6> fields{};
    std::size_t count = 0;
    while (count < fields.size()) {
      const std::size_t space = line.find(' ');
      fields[count++] = line.substr(0, space);
      if (space == std::string_view::npos) break;
      line.remove_prefix(space + 1);
      if (count == fields.size()) return false;  // more fields than an entry has
    }
    if (count != 4 && count != 5) return false;
    newest = count == 5;
    if (newest && fields[4] != kNewest) return false;

    std::optional<std::size_t> table;
    // A pair of words that names none of the twelve tables rejects the line.
    for (std::size_t t = 0; t < BestTimes::kTables; ++t)
      if (const BestTable key = TableAt(t); fields[0] == FrameWord(key.frame) && fields[1] == LevelName(key.level)) table = t;
    if (!table) return false;
    std::int64_t ms = 0;
    const std::string_view time = fields[2];
    // from_chars would read a leading minus as a negative time, so only unsigned digits pass; 13
    // digits are enough for kMaxBestTimeMs.
    if (time.empty() || time.size() > 13 || time.front() == '-' || time.front() == '+') return false;
    // The whole field must be consumed, so "90x" fails.
    if (const auto [end, problem] = std::from_chars(time.data(), time.data() + time.size(), ms);
        problem != std::errc() || end != time.data() + time.size() || ms > kMaxBestTimeMs)
      return false;
    const std::optional<BestDate> date = ReadDate(fields[3]);
    if (!date) return false;

    // Every check comes before Insert, so a rejected line leaves the tables untouched. A valid
    // time facing ten faster ones still returns false and counts as skipped.
    const int rank = times.Insert(*table, {ms, *date});
    if (rank == 0) return false;
    // A later line flagged newest replaces the marker; lines read after it shift it like any
    // Insert.
    if (newest) {
      times.newestTable_ = *table;
      times.newestIndex_ = static_cast<std::size_t>(rank - 1);
    }
    return true;
  }

  static BestTimesReading Read(std::string_view text) {
    BestTimesReading reading;
    // Empty text keeps the status Empty.
    if (text.empty()) return reading;
    if (text.size() > kMaxBestTimesBytes) {
      reading.status = BestTimesStatus::TooLarge;
      return reading;
    }
    const std::size_t feed = text.find('\n');
    const std::string_view first = text.substr(0, feed);
    const std::string_view magic = kBestTimesMagic;
    // The header must end in a line feed and hold the magic, one space, and at least one more
    // character.
    if (feed == std::string_view::npos || first.size() <= magic.size() + 1 || first.substr(0, magic.size()) != magic ||
        first[magic.size()] != ' ') {
      reading.status = BestTimesStatus::NotBestTimes;
      return reading;
    }
    const std::string_view version = first.substr(magic.size() + 1);
    if (!std::all_of(version.begin(), version.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      reading.status = BestTimesStatus::NotBestTimes;
      return reading;
    }
    if (version != "1") {
      // Digits only here: "12" or "2" is a newer version; "0" or "01" gives NotBestTimes.
      const bool newer = version.size() > 1 ? version.front() != '0' : version.front() > '1';
      reading.status = newer ? BestTimesStatus::NewerVersion : BestTimesStatus::NotBestTimes;
      return reading;
    }
    reading.status = BestTimesStatus::Read;
    text.remove_prefix(feed + 1);
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      // A last line without its line feed was cut short, and may have lost digits.
      const bool whole = end != std::string_view::npos;
      const std::string_view line = text.substr(0, end);
      text.remove_prefix(whole ? end + 1 : text.size());
      bool newest = false;
      // Blank lines, lines over kMaxLine and a cut last line are counted as skipped; a final line
      // feed leaves no empty line behind.
      if (!whole || line.size() > kMaxLine || !ReadEntry(line, reading.times, newest)) ++reading.skipped;
    }
    return reading;
  }
};

BestTimesReading ReadBestTimes(std::string_view text) { return BestTimesReader::Read(text); }

}  // namespace tessaro
