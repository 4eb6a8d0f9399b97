/*
 * Turns the model's results into texts in the spoken language, looked up under the context
 * "TGameTexts". The German source texts are the lookup keys, so changing one loses its
 * translations. Counted texts go through CountedText so that the plural form follows the number.
 */
#include "game_texts.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>

#include "language.h"

using namespace tessaro;

namespace {
// Must match the literal "TGameTexts" in every macro and translate call, since the extraction tool
// reads only literals.
constexpr char kContext[] = "TGameTexts";
}  // namespace

// QT_TRANSLATE_N_NOOP only marks the text for extraction; the lookup with %n happens in
// CountedText under kContext.
QString CountText(int count) { return CountedText(kContext, QT_TRANSLATE_N_NOOP("TGameTexts", "%n Fehler"), count); }

QString SolvedText() { return QCoreApplication::translate("TGameTexts", "Gratulation! Das Puzzle wurde gelöst!"); }

QString HintText(const HintMove& move) {
  switch (move.kind) {
    case HintMove::Kind::Place:
      return QCoreApplication::translate("TGameTexts", "Tipp: Stein %1 nach Zeile %2, Spalte %3")
          .arg(move.tile)
          .arg(move.cell.row)
          .arg(move.cell.column);
    case HintMove::Kind::TakeBack: return QCoreApplication::translate("TGameTexts", "Sackgasse: Stein %1 zurückgelegt").arg(move.tile);
    // None gives an empty text.
    case HintMove::Kind::None: break;
  }
  return {};
}

QString SolutionText(const SolutionPlan& plan) {
  // Entries with tile 0 are not counted. For example, with 2 tiles taken back and 14 placed, the
  // text uses the form for n = 2, and %1 becomes 14.
  const auto placed = static_cast<int>(std::count_if(plan.fill.begin(), plan.fill.end(), [](const Placement& p) { return p.tile != 0; }));
  if (plan.takenBack.empty()) return CountedText(kContext, QT_TRANSLATE_N_NOOP("TGameTexts", "Lösung: %n Steine gelegt"), placed);
  return CountedText(kContext, QT_TRANSLATE_N_NOOP("TGameTexts", "Lösung: %n Steine zurückgelegt, %1 gelegt"),
                     static_cast<int>(plan.takenBack.size()))
      .arg(placed);
}

QString LiveCountText(std::uint64_t ways, bool solved) {
  // Solved is checked first, so a solved board never reads as a dead end.
  if (solved) return QCoreApplication::translate("TGameTexts", "gelöst");
  if (ways == 0) return QCoreApplication::translate("TGameTexts", "Sackgasse");
  // The clamp only picks the plural form; the number shown is the full count, grouped. For
  // example, 5,000,000,000 ways use the form for INT_MAX but show every digit.
  const int count = static_cast<int>(std::min<std::uint64_t>(ways, INT_MAX));
  return CountedText(kContext, QT_TRANSLATE_N_NOOP("TGameTexts", "noch %n Lösungen"), count,
                     GroupedNumber(static_cast<long long>(ways)));
}

QString CodeRefusalText(CodeError error) {
  switch (error) {
    // None has no reason to give, so it yields an empty text.
    case CodeError::None: break;
    case CodeError::Shape:
      return QCoreApplication::translate(
          "TGameTexts", "Ein Code hat drei Teile mit Bindestrichen dazwischen: Rahmen, Stufe und Nummer, etwa „rot-schwer-4711“.");
    case CodeError::Frame:
      return QCoreApplication::translate("TGameTexts", "Der Rahmen am Anfang des Codes muss „rot“, „gelb“ oder „mehrfarbig“ sein.");
    case CodeError::Level:
      return QCoreApplication::translate("TGameTexts", "Die Stufe in der Mitte des Codes muss „leicht“, „mittel“ oder „schwer“ sein.");
    case CodeError::Number:
      return QCoreApplication::translate("TGameTexts",
                                         "Die Nummer am Ende des Codes muss eine Zahl von 1 bis 999999 sein, ohne führende Null.");
  }
  return {};
}
