#pragma once
// The best times: for each frame and Rätsel level, and for each frame of the game without a
// Rätsel, the ten fastest solves with their dates, so that a player sees progress. They are kept
// as text and read line by line, so that a damaged line costs that one entry, never a table.
//
// The format, version 1. Every line ends in a line feed; fields are separated by one space.
//
//   tessaro-best-times 1
//   rot leicht 83250 2025-03-14
//   rot leicht 90120 2025-03-02 newest
//   mehrfarbig frei 241000 2025-01-30
//
// After the first line, one line per entry: the frame (rot, gelb, mehrfarbig) and the level
// (leicht, mittel, schwer; frei for the game without a Rätsel), the words of the Rätsel codes and
// never translated; the time in milliseconds; the day it was solved; and "newest" on the entry
// added last. The writer puts each table's entries fastest first; a reader sorts them anyway.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "play_state.h"
#include "raetsel_code.h"

namespace tessaro {

inline constexpr std::string_view kBestTimesMagic = "tessaro-best-times";
inline constexpr int kBestTimesVersion = 1;
inline constexpr std::size_t kMaxBestTimesBytes = 64u << 10;  // twelve tables of ten take about 4 kB
inline constexpr std::int64_t kMaxBestTimeMs = 1'000'000'000'000;

// A table: its frame and the Rätsel level, or none for the game without a Rätsel.
struct BestTable {
  RaetselFrame frame = RaetselFrame::Rot;
  std::optional<RaetselLevel> level;
  friend bool operator==(const BestTable&, const BestTable&) = default;
};

// The table a solve of the state enters: that of its frame and its Rätsel's level; nothing for
// bars that are no frame of the game.
std::optional<BestTable> TableOf(const PlayState& state);

struct BestDate {
  int year = 2000;  // 1..9999
  int month = 1;    // 1..12
  int day = 1;      // 1..the month's last
  friend bool operator==(const BestDate&, const BestDate&) = default;
};
bool IsValidDate(const BestDate& date);

struct BestTime {
  std::int64_t ms = 0;  // time played until solved
  BestDate date;
  friend bool operator==(const BestTime&, const BestTime&) = default;
};

class BestTimes {
 public:
  static constexpr std::size_t kEntries = 10;  // per table
  static constexpr std::size_t kTables = 12;   // three frames, each with three levels and the game without a Rätsel

  struct Entered {
    int rank = 0;          // 1 for the fastest, up to kEntries; 0 when the time enters no place
    bool newBest = false;  // faster than every time before it in the table
  };
  // Enters a time, after every entry of the same or a faster time. An entry that enters becomes
  // the newest, and the slowest of a full table drops out; one that does not changes nothing.
  // A time below 0 or above kMaxBestTimeMs, or an invalid date, enters nothing.
  Entered Add(const BestTable& table, std::int64_t ms, const BestDate& date);

  // The table's entries, fastest first.
  std::span<const BestTime> Entries(const BestTable& table) const;
  // The rank of the entry added last, in that table; 0 when it is in no other table or none.
  int NewestRank(const BestTable& table) const;

  // The whole text, tables in a fixed order.
  std::string Write() const;

 private:
  friend struct BestTimesReader;
  static std::size_t Index(const BestTable& table);
  // Puts an entry read from a file at its place; returns its rank or 0 if the table is full of
  // faster ones.
  int Insert(std::size_t table, const BestTime& entry);

  std::array<std::array<BestTime, kEntries>, kTables> entries_{};
  std::array<std::size_t, kTables> counts_{};
  std::size_t newestTable_ = kTables;  // kTables: no newest entry
  std::size_t newestIndex_ = 0;
};

enum class BestTimesStatus : std::uint8_t {
  Read,           // read; bad lines skipped, as counted
  Empty,          // no text at all: no times yet
  Unreadable,     // the file could not be read at all: a folder, no permission (told by the store)
  TooLarge,       // larger than the tables can be
  NotBestTimes,   // the first line names no best times of this program
  NewerVersion,   // written by a newer version of the program
};

struct BestTimesReading {
  BestTimes times;  // empty unless Read
  BestTimesStatus status = BestTimesStatus::Empty;
  std::size_t skipped = 0;  // lines that were no entry, or did not fit a table of ten
};

// Reads the tables line by line: a line that is no entry is skipped and counted, the others kept.
// A file that is no table of best times, or too new to be understood, gives empty tables and
// says so, so that the caller keeps it rather than writing over it.
BestTimesReading ReadBestTimes(std::string_view text);

}  // namespace tessaro
