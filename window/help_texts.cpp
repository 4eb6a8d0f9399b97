/*
 * Builds the help menu's texts at the moment they are asked for, so each one comes out in whatever
 * language is current then. The rules are kept as separate heading-and-paragraph pieces, and each
 * piece is marked for extraction under the context "THelpTexts". At runtime that same context is
 * used to look each piece up. The about text fills the build's version and the running Qt version
 * into one translated pattern. Key sequences are named either in the portable English form or with
 * German modifier words, depending on the language spoken.
 */
#include "help_texts.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QtGlobal>

#include "language.h"

namespace {

// The rules, a heading and its paragraphs at a time, each one text for the translators.
const char* const kRules[] = {
    QT_TRANSLATE_NOOP("THelpTexts",
                      "<h3>Ziel</h3><p>Lege 16 der 24 Quadrate so in das Zielquadrat, dass überall, wo zwei "
                      "Quadrate aneinanderstoßen, gleiche Farben aufeinandertreffen, und dass jede äußere "
                      "Seite die Farbe des Rahmens neben ihr zeigt.</p>"),
    QT_TRANSLATE_NOOP("THelpTexts",
                      "<h3>Ziehen</h3><p>Ein Quadrat mit der linken Maustaste greifen, ziehen und loslassen. "
                      "Über dem Zielquadrat rastet es in das Feld unter dem Mauszeiger ein, wenn dieses frei "
                      "ist; sonst bleibt es liegen, wo es losgelassen wurde.</p>"),
    QT_TRANSLATE_NOOP("THelpTexts",
                      "<h3>Drehen</h3><p>Ein Klick mit der rechten Maustaste dreht ein Quadrat dort, wo es "
                      "liegt, um 90° im Uhrzeigersinn.</p>"),
    QT_TRANSLATE_NOOP("THelpTexts",
                      "<h3>Rahmen und neues Spiel</h3><p>„roter Rahmen“, „gelber Rahmen“ und „mehrfarbiger "
                      "Rahmen“ (links und oben rot, rechts und unten gelb) färben den Rahmen und beginnen ein "
                      "neues Spiel. „Neues Spiel“ (Strg+N) beginnt mit demselben Rahmen von vorn. Bei jedem "
                      "neuen Spiel liegen alle Quadrate wieder ungedreht in der Ablage.</p>"),
    QT_TRANSLATE_NOOP("THelpTexts",
                      "<h3>Zählung</h3><p>Nach jedem Ablegen und nach jeder Drehung eines Quadrats im "
                      "Zielquadrat zeigt die Anzeige unter dem Rahmen, an wie vielen Stellen die Farben nicht "
                      "zusammenpassen, etwa „2 Fehler“. Sind alle 16 Felder belegt und ist kein Fehler mehr "
                      "übrig, ist das Puzzle gelöst.</p>"),
    QT_TRANSLATE_NOOP("THelpTexts",
                      "<h3>Rückgängig und Wiederholen</h3><p>„Rückgängig“ (Strg+Z) nimmt den letzten Zug "
                      "zurück, „Wiederholen“ (Strg+Umschalt+Z oder Strg+Y) macht ihn wieder. Ein Zug ist jedes "
                      "Ablegen, das ein Quadrat anders hinlegt, jede Drehung und jedes neue Spiel, auch durch "
                      "einen Rahmenwechsel: Auch ein versehentlich begonnenes neues Spiel lässt sich so "
                      "zurücknehmen. Wer nach dem Zurücknehmen einen neuen Zug macht, kann die "
                      "zurückgenommenen Züge nicht mehr wiederholen.</p>"),
    QT_TRANSLATE_NOOP("THelpTexts",
                      "<h3>Hilfe</h3><p>„Tipp“ (H) macht einen Zug in Richtung einer Lösung: Lässt sich das "
                      "Zielquadrat mit den liegenden Quadraten noch fertig legen, kommt ein passendes Quadrat "
                      "richtig gedreht in das freie Feld, in das die wenigsten Quadrate passen. Geht es nicht "
                      "mehr weiter, weil Farben nicht zusammenpassen oder weil das Spiel in eine Sackgasse "
                      "geraten ist, legt der Tipp ein Quadrat zurück auf seinen Platz in der Ablage: das "
                      "zuletzt gelegte, nach dessen Herausnehmen es wieder eine Lösung gibt, und wenn es "
                      "keines gibt, das zuletzt gelegte. Wer immer wieder „Tipp“ wählt, kommt so sicher zu "
                      "einer Lösung. Was der Tipp getan hat, steht rechts in der Menüleiste.</p><p>„Lösung "
                      "zeigen“ nimmt zurück, was einer Lösung im Weg liegt, und legt den Rest in einem Zug. "
                      "„Lösbarkeit anzeigen“ zeigt nach jedem Zug, auf wie viele Arten sich das Zielquadrat "
                      "noch fertig legen lässt, ohne ein liegendes Quadrat zu bewegen, oder „Sackgasse“.</p>"),
    QT_TRANSLATE_NOOP("THelpTexts",
                      "<h3>Rätsel</h3><p>„Neues Rätsel“ mit „Leicht“, „Mittel“ oder „Schwer“ beginnt ein "
                      "Rätsel im gewählten Rahmen: Einige Quadrate liegen schon fest im Zielquadrat, mit einem "
                      "Niet in der Mitte markiert, und die übrigen lassen sich auf genau eine Weise dazulegen. "
                      "Feste Quadrate lassen sich weder ziehen noch drehen, und auch der Tipp nimmt sie nie "
                      "zurück. Bei „Schwer“ ist keines zu viel: Ohne eines von ihnen gäbe es mehr als eine "
                      "Lösung; „Mittel“ legt zwei, „Leicht“ vier Quadrate derselben Lösung mehr "
                      "fest.</p><p>Jedes Rätsel hat einen Code aus Rahmen, Stufe und Nummer, etwa "
                      "„rot-schwer-4711“, der im Fenstertitel und in der Menüleiste steht, auch im Vollbild. "
                      "„Code kopieren“ legt ihn in die Zwischenablage, um ihn weiterzugeben. „Rätsel "
                      "eingeben…“ nimmt einen solchen Code an und beginnt genau dieses Rätsel wieder, auf "
                      "jedem Rechner gleich. Ein neues Spiel oder ein Rahmenwechsel beendet das Rätsel; "
                      "„Rückgängig“ holt das Spiel davor zurück.</p>"),
    QT_TRANSLATE_NOOP("THelpTexts",
                      "<h3>Spielen mit der Tastatur</h3><p>F6 wechselt von den Knöpfen unten ins Spielfeld und "
                      "wieder zurück; auch Tab und Umschalt+Tab führen zurück. Im Spielfeld markiert ein "
                      "Rahmen einen Platz der Ablage oder ein Feld des Zielquadrats; die Pfeiltasten bewegen "
                      "ihn. Eingabe oder Leertaste nehmen das oberste Quadrat an dieser Stelle auf, das dann "
                      "mit dem Rahmen wandert, und legen es wieder ab: in ein freies Feld oder auf einen Platz "
                      "der Ablage. Escape legt es zurück, wo es lag. D dreht das Quadrat in der Hand oder das "
                      "an dieser Stelle um 90° im Uhrzeigersinn. Ein festes Quadrat eines Rätsels bleibt, wie "
                      "es ist; rechts in der Menüleiste steht dann, warum.</p>"),
    QT_TRANSLATE_NOOP("THelpTexts",
                      "<h3>Spielen mit einem Bildschirmleser</h3><p>Für einen Bildschirmleser wie Orca ist das "
                      "Spielfeld eine Liste seiner 40 Plätze, 24 in der Ablage und 16 im Zielquadrat; sein "
                      "Name nennt die Farben des Rahmens. Nach F6 folgt der Bildschirmleser dem Rahmen mit den "
                      "Pfeiltasten von Platz zu Platz und nennt jeden mit dem obersten Quadrat darauf und "
                      "dessen Farben, etwa „Zielquadrat, Zeile 2, Spalte 3: Stein 7, oben Rot, rechts Rot, "
                      "unten Gelb, links Blau“, oder „leer“, dazu das Quadrat in der Hand. Was eine Taste "
                      "getan hat, sagt er gleich danach: „Stein 7 aufgenommen“; beim Ablegen den Platz mit dem "
                      "Quadrat und die Zahl der Fehler, etwa „2 Fehler“; „Feld belegt“, wenn das Feld schon "
                      "besetzt ist; „zurückgelegt“ nach Escape; nach D die neuen Farben; „Rand“, wenn der "
                      "Rahmen nicht weiter kann, und „leer“, wo es nichts aufzunehmen gibt. Auch Rückgängig, "
                      "Wiederholen, ein neues Spiel, der Tipp und die Lösung werden angesagt, solange das "
                      "Spielfeld den Fokus hat, und eine neue Zahl der Fehler ebenso. Die Spielregeln lassen "
                      "sich mit den Pfeiltasten Zeile für Zeile lesen.</p>"),
    QT_TRANSLATE_NOOP("THelpTexts",
                      "<h3>Spielen mit dem Finger</h3><p>Auf einem Touchscreen zieht ein Finger ein Quadrat "
                      "wie die linke Maustaste. Ein kurzes Antippen, ohne den Finger zu bewegen, dreht es um "
                      "90° im Uhrzeigersinn wie ein Klick mit der rechten Maustaste. Wer den Finger länger "
                      "liegen lässt oder ihn bewegt, zieht. Ein zweiter Finger während des Ziehens zählt "
                      "nicht.</p>"),
    QT_TRANSLATE_NOOP("THelpTexts",
                      "<h3>Ansicht</h3><p>„Vergrößern“ (Strg++ oder Strg+=) und „Verkleinern“ (Strg+-) ändern "
                      "die Größe des Fensters in Stufen von 75 bis 300 %, höchstens so weit, wie der "
                      "Bildschirm Platz hat; „Originalgröße“ (Strg+0) stellt die natürliche Größe wieder her. "
                      "Passt das Fenster beim Start nicht auf den Bildschirm, öffnet es so groß, wie es passt. "
                      "„Vollbild“ (F11) zeigt das Spielfeld so groß wie möglich auf dem ganzen Bildschirm; F11 "
                      "oder Escape beenden es, Escape aber nicht, solange ein Quadrat in der Hand ist. Das "
                      "Spiel läuft bei jeder Größe unverändert weiter, auch Rückgängig und Wiederholen.</p>"),
    QT_TRANSLATE_NOOP("THelpTexts",
                      "<h3>Zeit, Pause und Bestzeiten</h3><p>„Zeit anzeigen“ im Menü „Ansicht“ zeigt rechts "
                      "in der Menüleiste, wie lange das Spiel schon dauert. Die Uhr läuft nur, solange gespielt "
                      "werden kann: nicht, wenn das Fenster im Hintergrund oder minimiert ist, ein Menü oder "
                      "ein Dialog offen ist oder das Spiel gelöst ist. Ein neues Spiel oder Rätsel beginnt bei "
                      "0:00, Rückgängig ändert die Zeit nicht. „Pause“ (P oder F8) im Menü „Spiel“ verdeckt das "
                      "Spielfeld und hält die Uhr an; jede Taste und jeder Klick spielt weiter.</p><p>Wer ein "
                      "Rätsel oder eine Aufgabe ohne Tipp und ohne „Lösung zeigen“ löst, kommt mit seiner Zeit "
                      "in die Bestzeiten des Rahmens und der Stufe; „Bestzeiten…“ im Menü „Spiel“ zeigt die "
                      "zehn besten jeder Tabelle, die neueste markiert. Wer mit Rückgängig über ein neues Spiel "
                      "hinweg in ein früheres Spiel zurückgeht, spielt es ohne Wertung zu Ende.</p>"),
    QT_TRANSLATE_NOOP("THelpTexts",
                      "<h3>Das Spiel merkt sich alles</h3><p>Nach jedem Zug, bei der Pause und beim Beenden "
                      "wird das Spiel gesichert, mit allen Zügen, der Ansicht, der Lösbarkeitsanzeige und der "
                      "Uhr; beim nächsten Start geht es genau dort weiter, auch Rückgängig und Wiederholen. Ein "
                      "gelöstes Spiel beginnt beim nächsten Start neu.</p>"),
};

}  // namespace

// Translates the pieces one by one and joins them in array order with nothing in between. The
// headings and paragraphs inside each piece carry the layout. The context passed here must match
// the one given to QT_TRANSLATE_NOOP, or no translation is found and the German source piece is
// used instead.
QString RulesText() {
  QString text;
  for (const char* part : kRules) text += QCoreApplication::translate("THelpTexts", part);
  return text;
}

// The whole literal, placeholders included, is one translation key, so a translator may move %1
// and %2 around. The multi-argument arg() fills both placeholders in a single pass: %1 becomes the
// TESSARO_VERSION string and %2 becomes the Qt version reported at runtime, which may differ from
// the one built against. Text substituted for %1 is not scanned again for %2.
QString AboutText() {
  return QCoreApplication::translate("THelpTexts",
                                     "<h3>Tessaro-Quadrate %1</h3>"
                                     "<p>Ein Legespiel für eine Person: 24 Quadrate in drei Farben, von denen 16 in "
                                     "einen farbigen Rahmen passen müssen.</p>"
                                     "<p>Läuft mit Qt %2.</p>")
      .arg(QStringLiteral(TESSARO_VERSION), QString::fromLatin1(qVersion()));
}

// PortableText gives the same English modifier names on every platform, for example
// "Ctrl+Shift+Z". Replacing "Ctrl+" and then "Shift+" turns that into "Strg+Umschalt+Z". Matching
// the trailing plus limits the change to modifier prefixes. replace() acts on every occurrence, so
// each chord of a multi-chord sequence is converted. Other modifiers, such as Alt, keep their
// portable names.
QString GermanKeys(const QKeySequence& keys) {
  QString text = keys.toString(QKeySequence::PortableText);
  text.replace(QLatin1String("Ctrl+"), QString::fromUtf8("Strg+"));
  text.replace(QLatin1String("Shift+"), QString::fromUtf8("Umschalt+"));
  return text;
}

// The language is checked on every call, so a label made after a language change follows the new
// language. Every language other than German gets the unchanged portable text, for example
// "Ctrl+Shift+Z" rather than a platform's native symbols.
QString KeyNames(const QKeySequence& keys) {
  return CurrentLanguage() == TLanguage::German ? GermanKeys(keys) : keys.toString(QKeySequence::PortableText);
}
