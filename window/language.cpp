#include "language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

TLanguage current = TLanguage::German;
std::unique_ptr<QTranslator> gameTexts;    // the game's English, installed while English is spoken
std::unique_ptr<QTranslator> qtTexts;      // Qt's own texts in German, once a dialog asks for them
std::unique_ptr<QTranslator> germanCounts; // German's plural forms, asked directly and never installed

// The language part of "de_AT.UTF-8@euro" or "de-Latn-AT": "de".
QByteArray LanguagePart(const QByteArray& name) {
  qsizetype end = 0;
  while (end < name.size() && name[end] != '_' && name[end] != '-' && name[end] != '.' && name[end] != '@') ++end;
  return name.left(end).toLower();
}

void Remove(std::unique_ptr<QTranslator>& translator) {
  if (!translator) return;
  QCoreApplication::removeTranslator(translator.get());
  translator.reset();
}

std::unique_ptr<QTranslator> Loaded(const QString& name, const QString& folder) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(name, folder)) return nullptr;
  return translator;
}

}  // namespace

TLanguage ChooseLanguage(const QStringList& uiLanguages, const QByteArray& messagesLocale) {
  const QByteArray locale = LanguagePart(messagesLocale);
  if (locale.isEmpty() || locale == "c" || locale == "posix") return TLanguage::German;
  if (uiLanguages.isEmpty()) return TLanguage::German;
  return LanguagePart(uiLanguages.first().toLatin1()) == "de" ? TLanguage::German : TLanguage::English;
}

TLanguage SystemLanguage() {
  QByteArray messages = qgetenv("LC_ALL");
  if (messages.isEmpty()) messages = qgetenv("LC_MESSAGES");
  if (messages.isEmpty()) messages = qgetenv("LANG");
  // Under C or POSIX no language is asked for: Qt's system locale need not be asked either.
  if (ChooseLanguage({QStringLiteral("en")}, messages) == TLanguage::German) return TLanguage::German;
  return ChooseLanguage(QLocale::system().uiLanguages(), messages);
}

void UseLanguage(TLanguage language) {
  Remove(gameTexts);
  Remove(qtTexts);
  current = language;
  if (language == TLanguage::German) return;
  gameTexts = Loaded(QStringLiteral("tessaro_en"), QStringLiteral(":/i18n"));
  if (gameTexts) QCoreApplication::installTranslator(gameTexts.get());
}

TLanguage CurrentLanguage() { return current; }

void UseQtTexts() {
  // Qt's own texts are English in its sources, as its English translation is empty.
  if (qtTexts || current == TLanguage::English) return;
  qtTexts = Loaded(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (qtTexts) QCoreApplication::installTranslator(qtTexts.get());
}

QString CountedText(const char* context, const char* text, int count, const QString& shown) {
  // German's forms come from a translator of their own, never installed: installing one tells
  // every window of a change of language, and German needs it for these texts only.
  if (current == TLanguage::German && !germanCounts) germanCounts = Loaded(QStringLiteral("tessaro_de"), QStringLiteral(":/i18n"));
  const QTranslator* forms = current == TLanguage::German ? germanCounts.get() : gameTexts.get();
  QString said = forms ? forms->translate(context, text, nullptr, count) : QString();
  if (said.isEmpty()) said = QString::fromUtf8(text);
  return said.replace(QLatin1String("%n"), shown.isNull() ? QString::number(count) : shown);
}

QString GroupedNumber(long long number) {
  QString digits = QString::number(number < 0 ? -number : number);
  const QChar separator = current == TLanguage::German ? QLatin1Char('.') : QLatin1Char(',');
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, separator);
  return number < 0 ? QLatin1Char('-') + digits : digits;
}
