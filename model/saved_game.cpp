/*
 * Writes a play history and its settings as the line-based saved-game text, and reads such text
 * back into a history. Writing keeps the states SavedRange picks, then emits the header and one
 * record per state; each record after the first names only what differs from the state before it.
 * Reading goes through SavedGameReader, which reads line by line and applies each record to a copy
 * of the newest state. It rebuilds the board from the tiles' cells and pictures, checks the result
 * against its Rätsel, and records it in a PlayHistory. Every check throws a Failure, which Read
 * turns into an error and a line number.
 */
#include "saved_game.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "tileset.h"

namespace tessaro {

namespace {

constexpr int kCells = kColumns * kRows;
constexpr std::size_t kItems = std::tuple_size_v<Stacking>;  // the 24 tiles and the count label
// Marks a tile that is entered in no cell. It must fit the int8_t of CellOfTile, so cell indexes
// must stay below 128.
constexpr int kNoCell = -1;

constexpr std::array<RaetselFrame, 3> kFrames = {RaetselFrame::Rot, RaetselFrame::Gelb, RaetselFrame::Mehrfarbig};

// Orders the frame's colours left, right, top, bottom, the order in which RebuildBoard passes
// PlayState::bars to ResetBoard.
std::array<EdgeColor, 4> BarsOf(RaetselFrame frame) {
  const Frame f = FrameColours(frame);
  return {f.left, f.right, f.top, f.bottom};
}

// The inverse of BarsOf over the three frames. It gives nullopt when the bars match none of them.
std::optional<RaetselFrame> FrameOfBars(const std::array<EdgeColor, 4>& bars) {
  for (RaetselFrame frame : kFrames)
    if (BarsOf(frame) == bars) return frame;
  return std::nullopt;
}

// Per tile (index n - 1) the cell it is entered in, or kNoCell.
using CellOfTile = std::array<std::int8_t, kTileCount>;

// Inverts the board, which holds a tile number per cell, into a cell per tile. Cell values outside
// 1..kTileCount, such as 0 for an empty cell, are skipped, and tiles that are on no cell keep
// kNoCell.
CellOfTile CellsOf(const BoardState& board) {
  CellOfTile cells;
  cells.fill(kNoCell);
  for (int cell = 0; cell < kCells; ++cell)
    if (const std::int32_t tile = board.Board[static_cast<std::size_t>(cell)]; tile >= 1 && tile <= kTileCount)
      cells[static_cast<std::size_t>(tile - 1)] = static_cast<std::int8_t>(cell);
  return cells;
}

// --- writing ------------------------------------------------------------------------------------

void AppendNumber(std::string& out, std::int64_t value) {
  // Any int64 in decimal takes at most 20 characters with its sign, so to_chars cannot run out of
  // room and its ptr is the end of the digits.
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

void AppendZoom(std::string& out, double zoom) {
  // Tenths of thousandths, written without trailing zeros: 1.25, 0.75, 1.
  const auto scaled = static_cast<std::int64_t>(zoom * 10000 + 0.5);
  // Rounds half up to whole ten-thousandths; 1.25 gives 12500, which is written as the whole part
  // 1 followed by the fraction 2500.
  AppendNumber(out, scaled / 10000);
  // The fraction is spelled as exactly four digits, leading zeros kept, and then its trailing
  // zeros are cut. 2500 gives "2500" and then "25", so the text is 1.25; 500 gives "0500" and then
  // "05", so the text is 0.05. A zero fraction writes no point at all.
  if (std::int64_t fraction = scaled % 10000; fraction != 0) {
    char digits[5] = {};
    for (int i = 3; i >= 0; --i, fraction /= 10) digits[i] = static_cast<char>('0' + fraction % 10);
    int length = 4;
    while (digits[length - 1] == '0') --length;
    out += '.';
    out.append(digits, static_cast<std::size_t>(length));
  }
}

// The fewest items that, moved to the top in their order, turn before into after: the shortest
// tail of after whose removal leaves the rest of after in before's order.
std::size_t RaisedTail(const Stacking& before, const Stacking& after) {
  // Equal orders need no ^ field; the writer leaves it out when this returns 0.
  if (before == after) return 0;
  // Tries the shortest tail first. For before 1,2,3,0 and after 1,3,0,2, tail 1 raises {2}, and
  // before without 2 reads 1,3,0, which is after's head; so 1 is returned and the writer writes
  // ^=2.
  for (std::size_t tail = 1; tail < kItems; ++tail) {
    std::uint32_t raised = 0;
    for (std::size_t i = kItems - tail; i < kItems; ++i) raised |= 1u << after[i];
    std::size_t k = 0;
    bool same = true;
    for (std::uint8_t item : before) {
      if ((raised >> item) & 1) continue;
      // With the raised items skipped, before must match after position by position from after's
      // start.
      if (after[k++] != item) {
        same = false;
        break;
      }
    }
    if (same) return tail;
  }
  return kItems;
}

// Writes " n=left,top,turns,cell", with the cell as its column digit followed by its row digit,
// which is the form ReadTile parses, as in " 7=536,160,1,11".
void AppendTile(std::string& out, int tile, const TileState& t, int cell) {
  out += ' ';
  AppendNumber(out, tile);
  out += '=';
  AppendNumber(out, t.left);
  out += ',';
  AppendNumber(out, t.top);
  out += ',';
  AppendNumber(out, t.turns);
  out += ',';
  if (cell == kNoCell) {
    out += '-';
  } else {
    const Cell at = BoardState::CellAt(cell);
    out += static_cast<char>('0' + at.column);
    out += static_cast<char>('0' + at.row);
  }
}

// --- reading ------------------------------------------------------------------------------------

struct Failure {
  // Thrown by Fail and caught only in SavedGameReader::Read, so a partly read game never leaves
  // the reader.
  SavedGameError error;
};

// Numbers as the writer writes them: an optional minus, then digits only.
template <class Int>
bool ParseInteger(std::string_view text, Int& value) {
  // from_chars also refuses leading blanks, and a minus for an unsigned Int, so a count never
  // reads as negative. Leading zeros are accepted.
  if (text.empty() || text.front() == '+') return false;
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed, so "12x" fails although 12 was read. A value out of Int's
  // range gives result_out_of_range and fails.
  return problem == std::errc() && end == text.data() + text.size();
}

// Takes one or two whole digits and at most four decimals, mirroring AppendZoom. For example,
// "1.25" gives units 1, fraction 25 and scale 100. "1." and ".5" are refused.
bool ParseZoom(std::string_view text, double& zoom) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  std::int64_t units = 0;
  if (whole.empty() || whole.size() > 2 || !ParseInteger(whole, units) || units < 0) return false;
  std::int64_t fraction = 0, scale = 1;
  if (point != std::string_view::npos) {
    const std::string_view digits = text.substr(point + 1);
    if (digits.empty() || digits.size() > 4) return false;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      fraction = fraction * 10 + (c - '0');
      scale *= 10;
    }
  }
  // One division of exact integers: the double nearest the decimal written.
  zoom = static_cast<double>(units * scale + fraction) / static_cast<double>(scale);
  return true;
}

// One record's fields, split at single spaces; an empty field is malformed.
class Fields {
 public:
  explicit Fields(std::string_view text) : rest_(text) {}
  // Yields each space-separated piece in turn, empty ones included. "a  b" yields "a", "" and "b",
  // and a trailing space yields a final "". After the last piece, done_ makes every call return
  // false.
  bool Next(std::string_view& field) {
    if (done_) return false;
    const std::size_t space = rest_.find(' ');
    field = rest_.substr(0, space);
    if (space == std::string_view::npos)
      done_ = true;
    else
      rest_.remove_prefix(space + 1);
    return true;
  }

 private:
  std::string_view rest_;
  bool done_ = false;
};

// Splits a value at commas.
class Parts {
 public:
  explicit Parts(std::string_view text) : rest_(text) {}
  // Works like Fields::Next but with commas. An empty part, as in "3,,7", reaches ParseInteger as
  // empty text and is refused there.
  bool Next(std::string_view& part) {
    if (done_) return false;
    const std::size_t comma = rest_.find(',');
    part = rest_.substr(0, comma);
    if (comma == std::string_view::npos)
      done_ = true;
    else
      rest_.remove_prefix(comma + 1);
    return true;
  }

 private:
  std::string_view rest_;
  bool done_ = false;
};

// A Rätsel as the check needs it, made once per code.
struct MadeRaetsel {
  RaetselCode code;
  // Bit n - 1 is set for each tile n the Rätsel fixes; it is compared with PlayState::fixed.
  std::uint32_t fixedTiles = 0;
  // The placement fixed in each cell; tile 0 means the cell holds none.
  Layout fixed{};
};

// Holds the read position and the state carried from record to record. line_, cells_ and made_ are
// never reset, so one reader serves only one reading.
class SavedGameReader {
 public:
  SavedGameReader(std::string_view text, const RaetselMaker& make) : text_(text), make_(make) {}

  SavedGameReading Read() {
    SavedGameReading result;
    try {
      result.game = ReadAll();
    } catch (const Failure& failure) {
      result.game.reset();
      result.error = failure.error;
      result.line = line_;
    }
    return result;
  }

 private:
  [[noreturn]] static void Fail(SavedGameError error) { throw Failure{error}; }

  // The next line without its line feed; a text that ends before one is truncated.
  std::string_view NextLine() {
    // Counted before the line is checked, so a failure here reports this line.
    ++line_;
    // Searches at most one byte past the longest allowed line. A 1024-byte line whose feed is at
    // offset 1024 passes, while 1025 bytes without a feed is Malformed. Text that runs out before
    // a feed is Truncated, and so is a line asked for at the very end of the text, where limit is
    // 0.
    const std::size_t limit = std::min(text_.size() - at_, kMaxSavedRecordBytes + 1);
    const void* feed = std::memchr(text_.data() + at_, '\n', limit);
    if (!feed) Fail(limit > kMaxSavedRecordBytes ? SavedGameError::Malformed : SavedGameError::Truncated);
    const auto length = static_cast<std::size_t>(static_cast<const char*>(feed) - (text_.data() + at_));
    const std::string_view line = text_.substr(at_, length);
    // Skips the line feed too, so at_ points at the first byte of the next line.
    at_ += length + 1;
    return line;
  }

  void FirstLine() {
    const std::string_view magic = kSavedGameMagic;
    const std::size_t feed = text_.find('\n');
    const std::string_view line = text_.substr(0, feed);
    const auto digits = [](std::string_view d) {
      return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    ++line_;
    // Without a feed, a text that could still grow into a valid first line, such as "tessaro-sav"
    // or "tessaro-saved-game 1", counts as cut short.
    if (feed == std::string_view::npos) {
      // A start of a first line is a file cut short; anything else is some other file.
      const bool start = line.size() <= magic.size() ? magic.substr(0, line.size()) == line
                                                     : line.substr(0, magic.size()) == magic &&
                                                           line[magic.size()] == ' ' && digits(line.substr(magic.size() + 1));
      Fail(start ? SavedGameError::Truncated : SavedGameError::NotASavedGame);
    }
    // The line must be the magic, one space and at least one digit, and nothing else.
    if (line.size() <= magic.size() + 1 || line.substr(0, magic.size()) != magic || line[magic.size()] != ' ' ||
        !digits(line.substr(magic.size() + 1)))
      Fail(SavedGameError::NotASavedGame);
    const std::string_view number = line.substr(magic.size() + 1);
    int version = 0;
    // A version with too many digits for int fails to parse and counts as newer, as 2 does; digits
    // alone leave only 0 below the current version, and 0 is NotASavedGame.
    if (!ParseInteger(number, version) || version > kSavedGameVersion) Fail(SavedGameError::NewerVersion);
    if (version != kSavedGameVersion) Fail(SavedGameError::NotASavedGame);
    at_ = feed + 1;
  }

  // Reads a line as the key, one space and a non-empty value, and returns the value. Any other key
  // is Malformed, so the settings must come in the fixed order in which ReadAll asks for them.
  std::string_view Setting(std::string_view key) {
    const std::string_view line = NextLine();
    if (line.size() <= key.size() + 1 || line.substr(0, key.size()) != key || line[key.size()] != ' ')
      Fail(SavedGameError::Malformed);
    return line.substr(key.size() + 1);
  }

  // Only the exact words are accepted; "On" or "yes " is Malformed.
  bool Switch(std::string_view key, std::string_view yes, std::string_view no) {
    const std::string_view value = Setting(key);
    if (value == yes) return true;
    if (value != no) Fail(SavedGameError::Malformed);
    return false;
  }

  // The look's line, which a file that follows the desktop (and every file written before the
  // look was kept) leaves out: the next line is then the next setting's. There is no line for
  // the desktop's look, so that a file read and written again is the same text.
  Appearance AppearanceLine() {
    constexpr std::string_view key = "appearance ";
    // Peeks without consuming the line or counting it, so when the line is absent, the next
    // Setting reads "states" at the same place.
    if (text_.substr(at_, key.size()) != key) return Appearance::Desktop;
    // The key is passed without its space, because Setting checks the space itself.
    const std::string_view value = Setting(key.substr(0, key.size() - 1));
    if (value == "light") return Appearance::Light;
    if (value != "dark") Fail(SavedGameError::Malformed);
    return Appearance::Dark;
  }

  std::size_t Count(std::string_view key) {
    std::size_t value = 0;
    // Counts are parsed as size_t, so a minus sign fails.
    if (!ParseInteger(Setting(key), value)) Fail(SavedGameError::Malformed);
    return value;
  }

  std::optional<SavedGame> ReadAll() {
    // Checked before FirstLine, so a huge text is refused without being searched.
    if (text_.empty()) Fail(SavedGameError::Empty);
    if (text_.size() > kMaxSavedGameBytes) Fail(SavedGameError::TooLarge);
    FirstLine();

    SavedSettings settings;
    // A zoom that does not parse is Malformed, and a well-formed zoom out of range is BadSetting.
    // "123" and "9.00001" are Malformed, while "12" is BadSetting.
    if (!ParseZoom(Setting("zoom"), settings.zoom)) Fail(SavedGameError::Malformed);
    if (settings.zoom < kMinSavedZoom || settings.zoom > kMaxSavedZoom) Fail(SavedGameError::BadSetting);
    settings.liveCount = Switch("live-count", "on", "off");
    settings.clockShown = Switch("clock-shown", "on", "off");
    if (!ParseInteger(Setting("clock"), settings.clockMs)) Fail(SavedGameError::Malformed);
    if (settings.clockMs < 0 || settings.clockMs > kMaxSavedClockMs) Fail(SavedGameError::BadSetting);
    settings.helped = Switch("helped", "yes", "no");
    settings.appearance = AppearanceLine();
    const std::size_t states = Count("states");
    // A PlayHistory needs at least one state to be built from.
    if (states == 0) Fail(SavedGameError::Malformed);
    if (states > kMaxSavedSteps + 1) Fail(SavedGameError::TooLarge);
    const std::size_t position = Count("position");
    if (position >= states) Fail(SavedGameError::BadPosition);

    PlayState state;
    // The first record names everything, so it is read into a fresh state with no predecessor.
    ReadRecord(nullptr, state);
    std::optional<SavedGame> game(std::in_place, SavedGame{PlayHistory(state), settings});
    // Every record line takes at least five bytes ("s k=" and its feed). So the remaining bytes /
    // 4 + 1 exceeds the number of records the text can still hold, and it caps the reservation.
    PlayHistory& history = game->history;
    // Room for the states the text can hold at all, so that a file claiming many builds nothing large.
    history.Reserve(std::min(states, (text_.size() - at_) / 4 + 1));
    // Each later record is applied to a copy of the newest state, so the fields it leaves out keep
    // their values. The newest state itself is passed as before, for the checks of what changed.
    for (std::size_t i = 1; i < states; ++i) {
      PlayState next = history.Current();
      ReadRecord(&history.Current(), next);
      history.Record(next);
    }
    // The end line must follow exactly the claimed number of records. If a record is missing, this
    // reads an "s" line; if there is an extra one, "end" is not where it is read. Bytes after
    // "end\n" fail the next check.
    if (NextLine() != kSavedGameEnd.substr(0, kSavedGameEnd.size() - 1)) Fail(SavedGameError::Malformed);
    if (at_ != text_.size()) Fail(SavedGameError::Malformed);
    while (history.Position() > position) history.Undo();
    // The Undo steps above have moved the history back to the position read. The states after it
    // stay in the history, to be redone.
    return game;
  }

  // Reads the next record into state, which holds the state before it (nothing for the first),
  // and checks the state it makes.
  void ReadRecord(const PlayState* before, PlayState& state) {
    const std::string_view line = NextLine();
    // A record is "s", a space and at least one field. For "s ", Fields yields an empty field,
    // which has no '=' and is refused.
    if (line.size() < 2 || line[0] != 's' || line[1] != ' ') Fail(SavedGameError::Malformed);
    Fields fields(line.substr(2));

    const bool first = before == nullptr;
    // cells_ carries each tile's cell from one record to the next. Only the first record starts it
    // empty, and that record must name every tile.
    if (first) cells_.fill(kNoCell);
    // Kept so that RebuildBoard can clear the cells in which the named tiles sat before this
    // record moved them.
    const CellOfTile cellsBefore = cells_;
    std::uint32_t named = 0;   // tiles this record names, bit n - 1
    bool frame = false, raetsel = false, fixed = false, stacking = false;
    std::string_view field;
    while (fields.Next(field)) {
      const std::size_t equals = field.find('=');
      if (equals == std::string_view::npos || equals == 0) Fail(SavedGameError::Malformed);
      const std::string_view key = field.substr(0, equals);
      const std::string_view value = field.substr(equals + 1);
      if (key == "f") {
        // Once makes any key given twice in one record Malformed.
        Once(frame);
        std::optional<RaetselFrame> f;
        for (RaetselFrame candidate : kFrames)
          if (value == FrameWord(candidate)) f = candidate;
        if (!f) Fail(SavedGameError::BadFrame);
        state.bars = BarsOf(*f);
      } else if (key == "r") {
        Once(raetsel);
        state.raetsel = value == "-" ? RaetselCode{} : ReadCode(value);
      } else if (key == "x") {
        Once(fixed);
        state.fixed = value == "-" ? 0 : ReadTileList(value);
      } else if (key == "^") {
        Once(stacking);
        ReadStacking(value, first, state.stacking);
      } else {
        int tile = 0;
        if (!ParseInteger(key, tile)) Fail(SavedGameError::Malformed);
        // Tile keys must be 1 to kTileCount, each at most once per record. A bad or repeated tile
        // is WrongTiles, while a key that is no number at all is Malformed.
        if (tile < 1 || tile > kTileCount || ((named >> (tile - 1)) & 1)) Fail(SavedGameError::WrongTiles);
        named |= 1u << (tile - 1);
        // ReadTile writes the tile's new cell straight into cells_, while cellsBefore still holds
        // the old one.
        ReadTile(value, state.tiles[static_cast<std::size_t>(tile - 1)], cells_[static_cast<std::size_t>(tile - 1)]);
      }
    }
    if (first) {
      // The first record has no predecessor to inherit from, so it must name the frame, the
      // Rätsel, the fixed tiles, the stacking and, below, every tile.
      if (!frame || !raetsel || !fixed || !stacking) Fail(SavedGameError::Malformed);
      if (named != (1u << kTileCount) - 1) Fail(SavedGameError::WrongTiles);
    }

    // A new frame resets the whole board, so every tile is placed again. Otherwise only the named
    // tiles move, and the other tiles stay where the copied board has them.
    RebuildBoard(state, first || frame ? (1u << kTileCount) - 1 : named, cellsBefore, first || frame);
    // The Rätsel is checked only when something it compares may have changed: the code, the fixed
    // mask, the frame, or a fixed tile.
    if (first || raetsel || fixed || frame || (named & state.fixed)) CheckRaetsel(state);
    // A later record must change something SamePlay compares; otherwise the record is refused with
    // NoChange.
    if (!first && before->SamePlay(state)) Fail(SavedGameError::NoChange);
  }

  static void Once(bool& seen) {
    if (seen) Fail(SavedGameError::Malformed);
    seen = true;
  }

  static RaetselCode ReadCode(std::string_view value) {
    const CodeReading reading = ReadRaetselCode(value);
    // Exactly as written, without the blanks and capitals a player may type.
    if (!reading.code || FormatRaetselCode(*reading.code) != value) Fail(SavedGameError::Malformed);
    return *reading.code;
  }

  // "3,7,19" gives bits 2, 6 and 18. Repeats are refused; the order of the tiles is not checked.
  static std::uint32_t ReadTileList(std::string_view value) {
    std::uint32_t tiles = 0;
    Parts parts(value);
    std::string_view part;
    while (parts.Next(part)) {
      int tile = 0;
      if (!ParseInteger(part, tile)) Fail(SavedGameError::Malformed);
      if (tile < 1 || tile > kTileCount || ((tiles >> (tile - 1)) & 1)) Fail(SavedGameError::WrongTiles);
      tiles |= 1u << (tile - 1);
    }
    return tiles;
  }

  static void ReadStacking(std::string_view value, bool first, Stacking& stacking) {
    std::array<std::uint8_t, kItems> raised{};
    std::size_t count = 0;
    std::uint32_t seen = 0;
    Parts parts(value);
    std::string_view part;
    while (parts.Next(part)) {
      int item = 0;
      if (!ParseInteger(part, item)) Fail(SavedGameError::Malformed);
      // Items run from 0, the count label, to kTileCount, so seen uses 25 of its 32 bits.
      if (item < 0 || item > kTileCount || ((seen >> item) & 1)) Fail(SavedGameError::BadStacking);
      seen |= 1u << item;
      raised[count++] = static_cast<std::uint8_t>(item);
    }
    // The first record must list all kItems items.
    if (first && count != kItems) Fail(SavedGameError::BadStacking);
    // The items not raised keep their order beneath those raised.
    Stacking next{};
    // For stacking 1,2,3,0 and ^=2, the unraised 1,3,0 come first and then 2, giving 1,3,0,2. This
    // undoes what RaisedTail found.
    std::size_t k = 0;
    for (std::uint8_t item : stacking)
      if (!((seen >> item) & 1)) next[k++] = item;
    for (std::size_t i = 0; i < count; ++i) next[k++] = raised[i];
    stacking = next;
  }

  static void ReadTile(std::string_view value, TileState& tile, std::int8_t& cell) {
    Parts parts(value);
    std::string_view left, top, turns, where, more;
    if (!parts.Next(left) || !parts.Next(top) || !parts.Next(turns) || !parts.Next(where) || parts.Next(more))
      Fail(SavedGameError::Malformed);
    // Exactly four parts are required, and the format checks come before the range checks, so
    // "1,2" is Malformed while "1,2,5,-" is BadTurns.
    std::int64_t x = 0, y = 0;
    // Parsed as 64 bits, so a large value reaches the FarOutside test instead of failing to parse.
    // After that test, the cast to int32 below is exact.
    if (!ParseInteger(left, x) || !ParseInteger(top, y)) Fail(SavedGameError::Malformed);
    if (x < -kMaxSavedPlace || x > kMaxSavedPlace || y < -kMaxSavedPlace || y > kMaxSavedPlace)
      Fail(SavedGameError::FarOutside);
    int t = 0;
    if (!ParseInteger(turns, t)) Fail(SavedGameError::Malformed);
    if (t < 0 || t > 3) Fail(SavedGameError::BadTurns);
    // A cell is the column digit followed by the row digit, each counted from 1; "21" is column 2,
    // row 1. Any other form is BoardMismatch.
    if (where == "-") {
      cell = kNoCell;
    } else {
      if (where.size() != 2 || where[0] < '1' || where[0] > '0' + kColumns || where[1] < '1' || where[1] > '0' + kRows)
        Fail(SavedGameError::BoardMismatch);
      cell = static_cast<std::int8_t>(BoardState::CellIndex(where[0] - '0', where[1] - '0'));
    }
    tile = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<std::uint8_t>(t)};
  }

  // Enters the tiles in their cells, the sides read off their pictures as a drop reads them.
  // Only the tiles given change, unless the board is laid out afresh inside a new frame.
  void RebuildBoard(PlayState& state, std::uint32_t tiles, const CellOfTile& cellsBefore, bool afresh) {
    BoardState& board = state.board;
    if (afresh) {
      board.ResetBoard(state.bars[0], state.bars[1], state.bars[2], state.bars[3]);
    } else {
      // All moved tiles are cleared before any tile is placed. So two tiles that swap cells in one
      // record, say 3 from 11 to 21 and 5 from 21 to 11, both find their new cells empty.
      for (int n = 1; n <= kTileCount; ++n)
        if (const int cell = cellsBefore[static_cast<std::size_t>(n - 1)]; ((tiles >> (n - 1)) & 1) && cell != kNoCell) {
          const Cell at = BoardState::CellAt(cell);
          board.ClearCell(at.column, at.row);
        }
    }
    for (int n = 1; n <= kTileCount; ++n) {
      const int cell = cells_[static_cast<std::size_t>(n - 1)];
      if (!((tiles >> (n - 1)) & 1) || cell == kNoCell) continue;
      const auto [column, row] = BoardState::CellAt(cell);
      const TileState& t = state.tiles[static_cast<std::size_t>(n - 1)];
      // A tile entered in a cell must lie exactly on it. Cell 21 needs left 536 + 75 = 611 and top
      // 160, and a cell that is already taken means two tiles in one cell.
      if (board.TileAt(column, row) != 0 || t.left != SavedCellLeft(column) || t.top != SavedCellTop(row))
        Fail(SavedGameError::BoardMismatch);
      board.PlaceTile(column, row, n);
      // The cell's seams come from the tile's picture as turned, never from the file.
      const TileEdges e = TurnedTileEdges(n, t.turns);
      board.SetCellEdges(column, row, e.left, e.right, e.top, e.bottom);
    }
  }

  void CheckRaetsel(const PlayState& state) {
    // A code with number 0 stands for no Rätsel, which fixes no tiles.
    if (state.raetsel.number == 0) {
      if (state.fixed != 0) Fail(SavedGameError::RaetselMismatch);
      return;
    }
    const MadeRaetsel& made = Made(state.raetsel);
    if (state.fixed != made.fixedTiles || state.bars != BarsOf(state.raetsel.frame)) Fail(SavedGameError::RaetselMismatch);
    // Each fixed tile must sit in its cell with its turns. Cells the Rätsel leaves open are not
    // compared here.
    for (int cell = 0; cell < kCells; ++cell) {
      const Placement p = made.fixed[static_cast<std::size_t>(cell)];
      if (p.tile == 0) continue;
      if (state.board.Board[static_cast<std::size_t>(cell)] != p.tile ||
          state.tiles[static_cast<std::size_t>(p.tile - 1)].turns != p.turns)
        Fail(SavedGameError::RaetselMismatch);
    }
  }

  // Searches the cache linearly. A new code beyond kMaxSavedRaetsel codes is TooLarge, so each
  // reading makes at most that many Rätsel. The reference returned points into made_ and is used
  // before the next call, which may move the elements.
  const MadeRaetsel& Made(const RaetselCode& code) {
    for (const MadeRaetsel& m : made_)
      if (m.code == code) return m;
    if (made_.size() >= kMaxSavedRaetsel) Fail(SavedGameError::TooLarge);
    const Raetsel r = make_(code);
    made_.push_back({code, r.FixedTiles(), r.fixed});
    return made_.back();
  }

  // The text and the maker belong to the caller and must outlive the reader. ReadSavedGame uses
  // the reader within a single call.
  std::string_view text_;
  const RaetselMaker& make_;
  std::size_t at_ = 0;    // where the next line starts
  std::size_t line_ = 0;  // lines read, the current one included
  CellOfTile cells_{};    // the state's cell of each tile, as the records so far make it
  // The Rätsel made so far, one entry per code.
  std::vector<MadeRaetsel> made_;
};

}  // namespace

TileEdges TurnedTileEdges(int tile, int turns) {
  // A quarter turn takes pixel (x, y) to (75 - y, x), so the pixel a sample point reads after
  // the turns lay, before them, where turning the point back the same number of times puts it.
  static const auto table = [] {
    // Built once, on the first call. Each entry maps each sample point back through the turns to
    // the unturned picture.
    std::array<std::array<TileEdges, 4>, kTileCount> edges{};
    constexpr int last = kTileSize - 1;
    for (int n = 1; n <= kTileCount; ++n)
      for (int t = 0; t < 4; ++t) {
        EdgeColor side[4];
        for (const SamplePoint& p : kSamplePoints) {
          int x = p.x, y = p.y;
          // Each step undoes one clockwise quarter turn: (x, y) becomes (y, last - x). After one
          // turn, the top-right point (last, 0) reads pixel (0, 0), the top-left corner that the
          // turn carried there.
          for (int k = 0; k < t; ++k) {
            const int back = x;
            x = y;
            y = last - back;
          }
          side[static_cast<int>(p.edge)] = TilePixel(x, y, kTiles[static_cast<std::size_t>(n - 1)]);
        }
        edges[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(t)] = {
            side[static_cast<int>(Edge::Left)], side[static_cast<int>(Edge::Right)], side[static_cast<int>(Edge::Top)],
            side[static_cast<int>(Edge::Bottom)]};
      }
    return edges;
  }();
  // at throws std::out_of_range for a tile outside 1..kTileCount or turns outside 0..3, instead of
  // reading past the table.
  return table.at(static_cast<std::size_t>(tile - 1)).at(static_cast<std::size_t>(turns));
}

bool SavedGame::Solved() const {
  const BoardState& board = history.Current().board;
  // An empty or partly filled board is never solved, whatever its error count.
  return board.IsFull() && board.CountErrors() == 0;
}

SavedGameReading ReadSavedGame(std::string_view text, const RaetselMaker& make) {
  return SavedGameReader(text, make).Read();
}

void AppendSavedHeader(std::string& out, const SavedSettings& settings, std::size_t states, std::size_t position) {
  // Within the bounds a reader takes, so that no setting costs the game.
  const double zoom = std::isfinite(settings.zoom) ? std::clamp(settings.zoom, kMinSavedZoom, kMaxSavedZoom) : 1.0;
  const std::int64_t clock = std::clamp<std::int64_t>(settings.clockMs, 0, kMaxSavedClockMs);
  out += kSavedGameMagic;
  out += ' ';
  AppendNumber(out, kSavedGameVersion);
  out += "\nzoom ";
  AppendZoom(out, zoom);
  out += settings.liveCount ? "\nlive-count on" : "\nlive-count off";
  out += settings.clockShown ? "\nclock-shown on" : "\nclock-shown off";
  out += "\nclock ";
  AppendNumber(out, clock);
  out += settings.helped ? "\nhelped yes" : "\nhelped no";
  if (settings.appearance == Appearance::Light) out += "\nappearance light";
  if (settings.appearance == Appearance::Dark) out += "\nappearance dark";
  // states and position must agree with the records that follow, since the reader checks their
  // count against the end line.
  out += "\nstates ";
  AppendNumber(out, static_cast<std::int64_t>(states));
  out += "\nposition ";
  AppendNumber(out, static_cast<std::int64_t>(position));
  out += '\n';
}

void AppendStateRecord(std::string& out, const PlayState* before, const PlayState& state) {
  out += 's';
  // Each of f, r and x is written in full when it differs from before, and always when before is
  // null.
  if (!before || before->bars != state.bars) {
    const std::optional<RaetselFrame> frame = FrameOfBars(state.bars);
    out += " f=";
    out += frame ? FrameWord(*frame) : std::string_view("-");  // no frame of the game: read back as none
  }
  if (!before || before->raetsel != state.raetsel) {
    out += " r=";
    out += state.raetsel.number == 0 ? std::string("-") : FormatRaetselCode(state.raetsel);
  }
  if (!before || before->fixed != state.fixed) {
    out += " x=";
    // An empty mask writes "-", and the loop adds nothing. Otherwise the tiles are written in
    // rising order, as "3,7,19".
    if (state.fixed == 0) out += '-';
    bool comma = false;
    for (int n = 1; n <= kTileCount; ++n)
      if ((state.fixed >> (n - 1)) & 1) {
        if (comma) out += ',';
        AppendNumber(out, n);
        comma = true;
      }
  }
  // A first record lists all kItems items. A later one lists only the raised tail, or nothing when
  // the order is unchanged.
  if (const std::size_t tail = before ? RaisedTail(before->stacking, state.stacking) : kItems; tail > 0) {
    out += " ^=";
    for (std::size_t i = kItems - tail; i < kItems; ++i) {
      if (i > kItems - tail) out += ',';
      AppendNumber(out, state.stacking[i]);
    }
  }
  const CellOfTile cells = CellsOf(state.board);
  const CellOfTile cellsBefore = before ? CellsOf(before->board) : CellOfTile{};
  for (int n = 1; n <= kTileCount; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    // A tile is written again when its place or its turns changed, or when its cell, read off the
    // board, changed.
    if (!before || before->tiles[i] != state.tiles[i] || cellsBefore[i] != cells[i])
      AppendTile(out, n, state.tiles[i], cells[i]);
  }
  out += '\n';
}

StateRange SavedRange(const PlayHistory& history) {
  const std::size_t size = history.Size(), at = history.Position();
  constexpr std::size_t most = kMaxSavedSteps + 1;
  StateRange range;
  // When the history is too long, the oldest states go, unless that would drop the state shown.
  // With 10005 states and position 2, first is min(4, 2) = 2 and end is 10003, so the two newest
  // states go instead.
  range.first = size > most ? std::min(size - most, at) : 0;
  range.end = std::min(size, range.first + most);

  // Runs of states playing one Rätsel (or none); fewer distinct Rätsel by whole runs, the oldest
  // first, then those to be redone furthest ahead, never the run of the state shown.
  struct Run {
    std::size_t start;
    RaetselCode code;
  };
  std::vector<Run> runs;
  std::vector<std::pair<RaetselCode, std::size_t>> uses;  // per Rätsel, its runs
  // Counts the runs per Rätsel code, skipping codes with number 0. A code whose count falls to 0
  // is removed, so uses.size() is the number of distinct Rätsel kept.
  const auto use = [&](const RaetselCode& code, int change) {
    if (code.number == 0) return;
    auto it = std::find_if(uses.begin(), uses.end(), [&](const auto& u) { return u.first == code; });
    if (it == uses.end()) it = uses.insert(uses.end(), {code, 0});
    it->second = static_cast<std::size_t>(static_cast<int>(it->second) + change);
    if (it->second == 0) uses.erase(it);
  };
  // A new run starts wherever a state's code differs from the code of the state before it.
  for (std::size_t i = range.first; i < range.end; ++i)
    if (const RaetselCode& code = history.At(i).raetsel; runs.empty() || !(runs.back().code == code)) {
      runs.push_back({i, code});
      use(code, +1);
    }
  std::size_t front = 0;
  // Drops whole runs from the front while the next run still starts at or before the state shown,
  // so the shown state's run is always kept.
  while (uses.size() > kMaxSavedRaetsel && front + 1 < runs.size() && runs[front + 1].start <= at) {
    use(runs[front].code, -1);
    range.first = runs[++front].start;
  }
  // Then drops runs from the back that start after the state shown. It stops when only one run is
  // left from front onward.
  while (uses.size() > kMaxSavedRaetsel && runs.size() > front + 1 && runs.back().start > at) {
    use(runs.back().code, -1);
    range.end = runs.back().start;
    runs.pop_back();
  }
  return range;
}

std::string WriteSavedGame(const PlayHistory& history, const SavedSettings& settings) {
  const StateRange range = SavedRange(history);
  std::string out;
  // 48 bytes per state is only a first guess; the string grows when records are longer.
  out.reserve(256 + (range.end - range.first) * 48);
  // The position is counted from the first state kept.
  AppendSavedHeader(out, settings, range.end - range.first, history.Position() - range.first);
  for (std::size_t i = range.first; i < range.end; ++i)
    AppendStateRecord(out, i == range.first ? nullptr : &history.At(i - 1), history.At(i));
  out += kSavedGameEnd;
  return out;
}

}  // namespace tessaro
