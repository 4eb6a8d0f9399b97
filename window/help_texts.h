#pragma once
// The texts of the help menu: the rules of the game and what the about box says, in the
// language spoken (language.h).

#include <QString>

class QKeySequence;

// The rules as rich text, for the rules dialog.
QString RulesText();
// Name, version, one line on the game and the Qt version it runs on, as rich text.
QString AboutText();
// A key sequence as a German keyboard labels it ("Strg+Umschalt+Z").
QString GermanKeys(const QKeySequence& keys);
// The same as the keyboard of the language spoken labels it: "Strg+Umschalt+Z", "Ctrl+Shift+Z".
QString KeyNames(const QKeySequence& keys);
