#pragma once
// The code that names a Rätsel (raetsel.h): frame, level and number, as in "rot-schwer-4711".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaro {

enum class RaetselFrame : std::uint8_t { Rot, Gelb, Mehrfarbig };
enum class RaetselLevel : std::uint8_t { Leicht, Mittel, Schwer };

inline constexpr std::int32_t kMaxRaetselNumber = 999999;

struct RaetselCode {
  RaetselFrame frame = RaetselFrame::Rot;
  RaetselLevel level = RaetselLevel::Schwer;
  std::int32_t number = 0;  // 1..kMaxRaetselNumber; 0 names no Rätsel
  friend bool operator==(const RaetselCode&, const RaetselCode&) = default;
};

// Why a text is no code.
enum class CodeError : std::uint8_t {
  None,
  Shape,   // not three parts joined by hyphens
  Frame,   // the first part is no frame
  Level,   // the second part is no level
  Number,  // the third part is no number from 1 to 999999 written without leading zeros
};

struct CodeReading {
  std::optional<RaetselCode> code;
  CodeError error = CodeError::None;  // None exactly when there is a code
};

// Which words a code may be read with: the German, which every code is written with and files
// and the command line take, or also the English ones a player may type ("red-hard-4711"),
// which name the same Rätsel.
enum class CodeWords : std::uint8_t { German, GermanOrEnglish };

// Reads a code as FormatRaetselCode writes it, from UTF-8. Blanks before and after it are ignored
// (Unicode's white space, such as the no-break space, and the zero width space, word joiner and
// byte order mark) and letters may be capitals, since codes are typed and pasted; anything else
// must be exact: one hyphen between the parts and the number as it is written, so
// "rot-schwer-04711" and "rot-schwer-47 11" are no codes.
CodeReading ReadRaetselCode(std::string_view text, CodeWords words = CodeWords::German);
// "rot-schwer-4711": lower case, the number without leading zeros.
std::string FormatRaetselCode(const RaetselCode& code);
// A German sentence saying what is wrong, as the game's dialog says it in German
// (window/game_texts.h gives it in the language spoken); empty for None.
std::string CodeErrorText(CodeError error);

// "rot", "gelb", "mehrfarbig"; "leicht", "mittel", "schwer".
std::string_view FrameWord(RaetselFrame frame);
std::string_view LevelWord(RaetselLevel level);
// The English words of a code: "red", "yellow", "mixed"; "easy", "medium", "hard".
std::string_view EnglishFrameWord(RaetselFrame frame);
std::string_view EnglishLevelWord(RaetselLevel level);

}  // namespace tessaro
