#pragma once
// Which language the game speaks, German or English, and the translations that make it so.
// German is the language of the source texts: speaking it needs nothing loaded, but the plural
// forms of the texts with a count and, once a dialog opens, Qt's own texts in German.

#include <QByteArray>
#include <QString>
#include <QStringList>

enum class TLanguage { German, English };

// German where the first of the user's interface languages (Qt's uiLanguages(), LANGUAGE's list
// first) is German, and where the locale of messages (LC_ALL, LC_MESSAGES or LANG, the first set)
// is C or POSIX or none is set, as gettext ignores LANGUAGE there; English for every other.
TLanguage ChooseLanguage(const QStringList& uiLanguages, const QByteArray& messagesLocale);
// The same for this process: its environment and Qt's system locale.
TLanguage SystemLanguage();

// Speaks language from now on, in texts made from now on. English installs the game's English
// (Qt's own texts are English already); German takes it out again and loads nothing.
void UseLanguage(TLanguage language);
TLanguage CurrentLanguage();

// Qt's own texts (a line edit's menu, the standard buttons) in German, for a dialog about to
// open: loaded only then, since start-up pays for every file it reads. Nothing in English.
void UseQtTexts();

// text in the plural form the language gives count, with shown (the count's digits unless
// given) put in for %n. The text is marked for the translation tools with
// QT_TRANSLATE_N_NOOP(context, text).
QString CountedText(const char* context, const char* text, int count, const QString& shown = {});
// A number as the language groups its digits: "8.329.120", "8,329,120".
QString GroupedNumber(long long number);
