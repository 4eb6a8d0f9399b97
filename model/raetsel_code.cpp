#include "raetsel_code.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tessaro {

namespace {

constexpr std::array<std::string_view, 3> kFrameWords = {"rot", "gelb", "mehrfarbig"};
constexpr std::array<std::string_view, 3> kLevelWords = {"leicht", "mittel", "schwer"};
constexpr std::array<std::string_view, 3> kEnglishFrameWords = {"red", "yellow", "mixed"};
constexpr std::array<std::string_view, 3> kEnglishLevelWords = {"easy", "medium", "hard"};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameWord(std::string_view typed, std::string_view word) {
  return typed.size() == word.size() &&
         std::equal(typed.begin(), typed.end(), word.begin(), [](char a, char b) { return Lower(a) == b; });
}

template <std::size_t N>
int WordIndex(std::string_view typed, const std::array<std::string_view, N>& words) {
  for (std::size_t i = 0; i < N; ++i)
    if (SameWord(typed, words[i])) return static_cast<int>(i);
  return -1;
}

// The German word's index, or with English words allowed the English one's; each part of a code
// on its own.
template <std::size_t N>
int WordIndex(std::string_view typed, const std::array<std::string_view, N>& german, const std::array<std::string_view, N>& english,
              CodeWords words) {
  const int found = WordIndex(typed, german);
  return found >= 0 || words == CodeWords::German ? found : WordIndex(typed, english);
}

// What a pasted code may carry around it unseen: Unicode's white space (the ASCII blanks and line
// breaks, the no-break spaces, the typographic spaces U+2000..U+200A, the ideographic space and
// the rest of White_Space), and the characters of no width that text from a web page or a word
// processor brings along: the zero width space, the word joiner and the byte order mark U+FEFF.
bool Blank(char32_t c) {
  switch (c) {
    case 0x0009: case 0x000A: case 0x000B: case 0x000C: case 0x000D: case 0x0020:
    case 0x0085: case 0x00A0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
    case 0x200B: case 0x2060: case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

constexpr char32_t kNoCharacter = 0xFFFFFFFF;

bool Continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the UTF-8 sequence the byte leads, 0 if it leads none.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// The character a UTF-8 sequence of exactly these bytes encodes, or kNoCharacter for anything
// else: a stray or missing continuation byte, an overlong form, a surrogate or more than U+10FFFF.
char32_t Decode(std::string_view bytes) {
  const std::size_t length = bytes.empty() ? 0 : SequenceLength(static_cast<unsigned char>(bytes[0]));
  if (length == 0 || bytes.size() != length) return kNoCharacter;
  constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t c = static_cast<unsigned char>(bytes[0]) & kLeadBits[length];
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (!Continuation(b)) return kNoCharacter;
    c = (c << 6) | (b & 0x3Fu);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kNoCharacter;
  return c;
}

// The number of bytes of the first character if it is a blank, else 0.
std::size_t LeadingBlank(std::string_view text) {
  if (text.empty()) return 0;
  const std::size_t length = SequenceLength(static_cast<unsigned char>(text[0]));
  if (length == 0 || length > text.size()) return 0;
  return Blank(Decode(text.substr(0, length))) ? length : 0;
}

// The same for the last character: its lead byte is the last one that is no continuation byte.
std::size_t TrailingBlank(std::string_view text) {
  std::size_t length = 1;
  while (length < 4 && length < text.size() && Continuation(static_cast<unsigned char>(text[text.size() - length]))) ++length;
  if (length > text.size()) return 0;
  return Blank(Decode(text.substr(text.size() - length))) ? length : 0;
}

}  // namespace

CodeReading ReadRaetselCode(std::string_view text, CodeWords words) {
  while (const std::size_t n = LeadingBlank(text)) text.remove_prefix(n);
  while (const std::size_t n = TrailingBlank(text)) text.remove_suffix(n);
  const std::size_t first = text.find('-');
  const std::size_t second = first == std::string_view::npos ? first : text.find('-', first + 1);
  if (second == std::string_view::npos || text.find('-', second + 1) != std::string_view::npos) return {{}, CodeError::Shape};
  const std::string_view frame = text.substr(0, first);
  const std::string_view level = text.substr(first + 1, second - first - 1);
  const std::string_view number = text.substr(second + 1);

  RaetselCode code;
  const int f = WordIndex(frame, kFrameWords, kEnglishFrameWords, words);
  if (f < 0) return {{}, CodeError::Frame};
  code.frame = static_cast<RaetselFrame>(f);
  const int l = WordIndex(level, kLevelWords, kEnglishLevelWords, words);
  if (l < 0) return {{}, CodeError::Level};
  code.level = static_cast<RaetselLevel>(l);
  if (number.empty() || number.size() > 6 || number.front() == '0') return {{}, CodeError::Number};
  code.number = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return {{}, CodeError::Number};
    code.number = code.number * 10 + (c - '0');
  }
  return {code, CodeError::None};
}

std::string FormatRaetselCode(const RaetselCode& code) {
  return std::string(FrameWord(code.frame)) + "-" + std::string(LevelWord(code.level)) + "-" + std::to_string(code.number);
}

std::string CodeErrorText(CodeError error) {
  switch (error) {
    case CodeError::None: break;
    case CodeError::Shape: return "Ein Code hat drei Teile mit Bindestrichen dazwischen: Rahmen, Stufe und Nummer, etwa „rot-schwer-4711“.";
    case CodeError::Frame: return "Der Rahmen am Anfang des Codes muss „rot“, „gelb“ oder „mehrfarbig“ sein.";
    case CodeError::Level: return "Die Stufe in der Mitte des Codes muss „leicht“, „mittel“ oder „schwer“ sein.";
    case CodeError::Number: return "Die Nummer am Ende des Codes muss eine Zahl von 1 bis 999999 sein, ohne führende Null.";
  }
  return {};
}

std::string_view FrameWord(RaetselFrame frame) { return kFrameWords.at(static_cast<std::size_t>(frame)); }
std::string_view LevelWord(RaetselLevel level) { return kLevelWords.at(static_cast<std::size_t>(level)); }
std::string_view EnglishFrameWord(RaetselFrame frame) { return kEnglishFrameWords.at(static_cast<std::size_t>(frame)); }
std::string_view EnglishLevelWord(RaetselLevel level) { return kEnglishLevelWords.at(static_cast<std::size_t>(level)); }

}  // namespace tessaro
