#pragma once
// The texts the model gives in German, in the language the game speaks (language.h): the count,
// the congratulation, the hint's and the solution's texts, the live count and why a text is no
// Rätsel code. In German they are the model's own, letter for letter.

#include <QString>
#include <cstdint>

#include "hint.h"
#include "raetsel_code.h"

QString CountText(int count);  // "2 Fehler"
QString SolvedText();          // "Gratulation! Das Puzzle wurde gelöst!"
QString HintText(const tessaro::HintMove& move);
QString SolutionText(const tessaro::SolutionPlan& plan);
QString LiveCountText(std::uint64_t ways, bool solved);
QString CodeRefusalText(tessaro::CodeError error);
