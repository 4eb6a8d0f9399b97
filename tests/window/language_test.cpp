// The game in German or English: the choice from the environment, the plural forms, and in
// English every text the window shows or says, each fitting its component.
#include <QAbstractButton>
#include <QAccessible>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtGui/private/qguiapplication_p.h>
#include <QtTest>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <cstdio>
#include <functional>

#include "game_fixture.h"
#include "game_texts.h"
#include "help_texts.h"
#include "hint.h"
#include "language.h"
#include "live_count.h"
#include "raetsel_play.h"
#include "solvability_label.h"
#include "best_times_box.h"
#include "saved_play.h"
#include "zoom.h"

using namespace tessaro;
using game::MenuGame;

namespace {

constexpr char kChildFlag[] = "--show-language";

// In a child of its own: the program's start under the environment it was given, and what its
// window then shows, "<button>|<first menu>".
int ShowLanguage(int argc, char** argv) {
  QApplication app(argc, argv);
  UseLanguage(SystemLanguage());
  TZoom zoom;
  zoom.Start();
  std::printf("%s|%s\n", qPrintable(zoom.window()->form()->D1->text()), qPrintable(zoom.window()->gameMenu()->title()));
  return 0;
}

// Hears what a screen reader would: the focused place's name and every notification.
class Listener {
 public:
  Listener() {
    heard_ = &said;
    QAccessible::installUpdateHandler(&Listener::Hear);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
  }
  ~Listener() {
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    QAccessible::installUpdateHandler(nullptr);
    heard_ = nullptr;
  }
  QStringList said;

 private:
  static void Hear(QAccessibleEvent* event) {
    QAccessibleInterface* what = event->accessibleInterface();
    if (!heard_ || !what) return;
    if ((event->type() == QAccessible::Focus && what->role() == QAccessible::ListItem) ||
        (event->type() == QAccessible::ObjectShow && what->role() == QAccessible::Notification))
      heard_->append(what->text(QAccessible::Name));
  }
  static QStringList* heard_;
};
QStringList* Listener::heard_ = nullptr;

// The German source texts' pieces between their placeholders, as whole words, where the English
// differs: none of them may show in an English text. Read from the English translation itself,
// so that a text added to the sources and translated is checked too.
QList<QRegularExpression> GermanPieces() {
  QFile file(QStringLiteral(TESSARO_TS_EN));
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", TESSARO_TS_EN);
  const QString ts = QString::fromUtf8(file.readAll());
  const auto unescape = [](QString s) {
    s.replace(QLatin1String("<byte value=\"xd\"/>"), QLatin1String("\r"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&apos;"), QLatin1String("'"));
    s.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
    return s.replace(QLatin1String("&amp;"), QLatin1String("&"));
  };
  QList<QRegularExpression> pieces;
  static const QRegularExpression message(QStringLiteral("<source>(.*?)</source>\\s*<translation>(.*?)</translation>"),
                                          QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression split(QStringLiteral("%n|%\\d|<[^>]*>|[\\r\\n]+"));
  for (const QRegularExpressionMatch& m : message.globalMatch(ts)) {
    const QString source = unescape(m.captured(1)).remove(QLatin1Char('&'));
    const QString english = unescape(m.captured(2)).remove(QLatin1Char('&'));
    for (QString piece : source.split(split)) {
      piece = piece.trimmed();
      while (!piece.isEmpty() && QStringLiteral(",;:.").contains(piece.back())) piece.chop(1);
      if (piece.size() < 3 || english.contains(piece)) continue;
      pieces << QRegularExpression(QStringLiteral("(?<!\\w)") + QRegularExpression::escape(piece) + QStringLiteral("(?!\\w)"));
    }
  }
  if (pieces.size() < 80) qFatal("only %d German pieces read from %s", int(pieces.size()), TESSARO_TS_EN);
  return pieces;
}

// Every text of a widget and its children that a player reads or hears.
void CollectTexts(QWidget* root, QStringList& texts) {
  QList<QWidget*> all = root->findChildren<QWidget*>();
  all.prepend(root);
  for (QWidget* w : all) {
    texts << w->windowTitle() << w->accessibleName() << w->accessibleDescription() << w->toolTip();
    if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
    if (auto* browser = qobject_cast<QTextBrowser*>(w)) texts << browser->toPlainText();
  }
}

void CollectMenu(QMenu* menu, QStringList& texts) {
  texts << menu->title();
  for (QAction* a : menu->actions()) {
    texts << a->text() << a->toolTip() << a->statusTip();
    if (a->menu()) CollectMenu(a->menu(), texts);
  }
}

// Runs check on the modal dialog the action opens, then closes it.
void WithDialog(const std::function<void()>& open, const std::function<void(QWidget&)>& check) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      seen = true;
      check(*box);
      if (auto* dialog = qobject_cast<QDialog*>(box)) dialog->reject();
    }
  });
  open();
  QVERIFY(seen);
}

// A label's or button's text within the component: as wide and as tall as the text needs.
void ExpectFits(QWidget* w) {
  if (!w->isVisible()) return;
  QSize needed;
  if (auto* label = qobject_cast<QLabel*>(w)) {
    if (label->text().isEmpty()) return;
    needed = label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width())) : label->sizeHint();
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    // As wide as the style draws the button with its text; as tall as a line of it, since the
    // described radio buttons are lower than the style's own.
    needed = {button->sizeHint().width(), button->fontMetrics().height()};
  } else {
    return;
  }
  QVERIFY2(needed.width() <= w->width() && needed.height() <= w->height(),
           qPrintable(QStringLiteral("%1 \"%2\": needs %3 x %4, has %5 x %6")
                          .arg(w->objectName(), qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text() : qobject_cast<QAbstractButton*>(w)->text())
                          .arg(needed.width()).arg(needed.height()).arg(w->width()).arg(w->height())));
}

}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { UseLanguage(TLanguage::German); }

  void theChoiceReadsTheFirstInterfaceLanguage() {
    const struct {
      QStringList ui;
      const char* locale;
      TLanguage want;
    } cases[] = {
        {{QStringLiteral("de-DE"), QStringLiteral("de")}, "de_DE.UTF-8", TLanguage::German},
        {{QStringLiteral("de-CH")}, "de_CH.UTF-8", TLanguage::German},
        {{QStringLiteral("de-AT"), QStringLiteral("en")}, "en_US.UTF-8", TLanguage::German},
        {{QStringLiteral("en"), QStringLiteral("de")}, "de_DE.UTF-8", TLanguage::English},
        {{QStringLiteral("fr-FR")}, "fr_FR.UTF-8", TLanguage::English},
        {{QStringLiteral("dsb-DE")}, "dsb_DE.UTF-8", TLanguage::English},  // Lower Sorbian is not German
        {{QStringLiteral("en")}, "C", TLanguage::German},                   // LANGUAGE counts for nothing under C
        {{QStringLiteral("en")}, "C.UTF-8", TLanguage::German},
        {{QStringLiteral("en")}, "POSIX", TLanguage::German},
        {{QStringLiteral("en")}, "", TLanguage::German},
        {{}, "en_US.UTF-8", TLanguage::German},
    };
    for (const auto& c : cases)
      QVERIFY2(ChooseLanguage(c.ui, c.locale) == c.want, qPrintable(c.ui.join(QLatin1Char(':')) + QLatin1Char(' ') + QLatin1String(c.locale)));
  }

  // The program as it starts, in a process of its own for each environment.
  void theProgramSpeaksTheLanguageTheEnvironmentAsksFor() {
    const QString german = QStringLiteral("Neues Spiel|&Spiel"), english = QStringLiteral("New Game|&Game");
    const struct {
      const char* lang;  // nullptr: unset
      const char* language;
      QString want;
    } cases[] = {
        {"de_DE.UTF-8", nullptr, german}, {"en_US.UTF-8", "de_AT:en", german}, {"C", nullptr, german},
        {"POSIX", nullptr, german},       {nullptr, nullptr, german},          {"C.UTF-8", "en", german},
        {"en_US.UTF-8", nullptr, english}, {"en_GB", nullptr, english},        {"fr_FR.UTF-8", nullptr, english},
        {"de_DE.UTF-8", "en:de", english}, {"de_DE.UTF-8", "fr", english},
    };
    for (const auto& c : cases) {
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QLatin1String(name));
      if (c.lang) env.insert(QStringLiteral("LANG"), QLatin1String(c.lang));
      if (c.language) env.insert(QStringLiteral("LANGUAGE"), QLatin1String(c.language));
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
      QProcess child;
      child.setProcessEnvironment(env);
      child.start(QCoreApplication::applicationFilePath(), {QLatin1String(kChildFlag)});
      QVERIFY(child.waitForFinished(30000));
      const QString shown = QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')).last();
      QVERIFY2(shown == c.want, qPrintable(QStringLiteral("LANG=%1 LANGUAGE=%2: %3").arg(QLatin1String(c.lang ? c.lang : "(unset)"),
                                                                                          QLatin1String(c.language ? c.language : "(unset)"), shown)));
    }
  }

  // German's texts with a count are the model's own, letter for letter; English counts in its own.
  void countsTakeTheLanguagesPluralForms() {
    for (int n = 0; n <= 40; ++n) QCOMPARE(CountText(n), QString::fromStdString(ErrorLabel(n)));
    for (std::uint64_t ways : {0ull, 1ull, 2ull, 999ull, 1000ull, 8329120ull, 66004456ull})
      for (bool solved : {false, true}) QCOMPARE(LiveCountText(ways, solved), QString::fromStdString(LiveCountLabel(ways, solved)));
    for (int placed = 0; placed <= 16; ++placed)
      for (int back = 0; back <= 3; ++back) {
        SolutionPlan plan;
        for (int i = 0; i < placed; ++i) plan.fill[static_cast<std::size_t>(i)] = {i + 1, 0};
        for (int i = 0; i < back; ++i) plan.takenBack.push_back(20 + i);
        QCOMPARE(SolutionText(plan), QString::fromStdString(SolutionLabel(plan)));
      }
    for (const HintMove& move : {HintMove{HintMove::Kind::Place, 7, {3, 2}, 1}, HintMove{HintMove::Kind::TakeBack, 12, {1, 1}, 0}})
      QCOMPARE(HintText(move), QString::fromStdString(HintLabel(move)));
    QCOMPARE(SolvedText(), QString::fromUtf8(kSolvedMessage));
    for (int e = 0; e <= 4; ++e) QCOMPARE(CodeRefusalText(CodeError(e)), QString::fromStdString(CodeErrorText(CodeError(e))));

    UseLanguage(TLanguage::English);
    QCOMPARE(CountText(0), QStringLiteral("0 mismatches"));
    QCOMPARE(CountText(1), QStringLiteral("1 mismatch"));
    QCOMPARE(CountText(2), QStringLiteral("2 mismatches"));
    QCOMPARE(LiveCountText(1, false), QStringLiteral("1 solution left"));
    QCOMPARE(LiveCountText(66004456, false), QStringLiteral("66,004,456 solutions left"));
    QCOMPARE(LiveCountText(0, false), QStringLiteral("dead end"));
    QCOMPARE(LiveCountText(0, true), QStringLiteral("solved"));
    SolutionPlan plan;
    plan.fill[0] = {1, 0};
    QCOMPARE(SolutionText(plan), QStringLiteral("Solution: 1 tile placed"));
    plan.takenBack = {4, 5};
    QCOMPARE(SolutionText(plan), QStringLiteral("Solution: 2 tiles put back, 1 placed"));
    QCOMPARE(HintText({HintMove::Kind::Place, 7, {3, 2}, 1}), QStringLiteral("Hint: tile 7 to row 2, column 3"));
    QCOMPARE(KeyNames(QKeySequence(QStringLiteral("Ctrl+Shift+Z"))), QStringLiteral("Ctrl+Shift+Z"));
    UseLanguage(TLanguage::German);
    QCOMPARE(KeyNames(QKeySequence(QStringLiteral("Ctrl+Shift+Z"))), QString::fromUtf8("Strg+Umschalt+Z"));
  }

  // Every menu entry, dialog, corner text and announcement in English: no German text in any.
  void englishLeavesNoGermanText() {
    UseLanguage(TLanguage::English);
    const QList<QRegularExpression> german = GermanPieces();
    QStringList texts;
    {
      // The program's window as it starts, with the view menu, the clock, the pause and the best
      // times (the test's own data folder: no saved game there).
      TSavedPlay saved;
      TZoom zoom;
      saved.Begin(zoom);
      for (QAction* a : zoom.window()->menuBar()->actions())
        if (a->menu()) CollectMenu(a->menu(), texts);
    }
    {
      // The best times' dialog, empty and with an entry, and what the corner says of a solve.
      BestTimes times;
      CollectTexts(std::make_unique<TBestTimesBox>(times, nullptr).get(), texts);
      const BestTable table{RaetselFrame::Gelb, RaetselLevel::Mittel};
      times.Add(table, 65'000, {2026, 12, 17});
      const BestTimes::Entered second = times.Add(table, 75'000, {2026, 12, 18});
      auto box = std::make_unique<TBestTimesBox>(times, nullptr);
      CollectTexts(box.get(), texts);
      texts << box->Tables() << TBestTimesPlay::Said({1, true}, 65'000) << TBestTimesPlay::Said(second, 75'000);
    }
    MenuGame g;
    g.top->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g.top.get()));
    {
      Listener ear;
      const auto key = [&](int k, Qt::KeyboardModifiers m = {}) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : g.top.get(), Qt::Key(k), m);
      };
      key(Qt::Key_F6);
      for (int k : {Qt::Key_Up, Qt::Key_Right, Qt::Key_Return, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return, Qt::Key_D,
                    Qt::Key_Right, Qt::Key_Return, Qt::Key_Left, Qt::Key_Return, Qt::Key_Right, Qt::Key_Escape})
        key(k);
      key(Qt::Key_Z, Qt::ControlModifier);
      key(Qt::Key_Y, Qt::ControlModifier);
      key(Qt::Key_H);
      key(Qt::Key_H);
      key(Qt::Key_Left);
      key(Qt::Key_Return);  // a tile in hand
      key(Qt::Key_Right);
      key(Qt::Key_Return);  // over an occupied cell
      key(Qt::Key_Escape);
      texts << g.top->hintText()->text() << g->L1->text();
      g.top->solutionAction()->trigger();
      texts << g.top->hintText()->text() << g->L1->text();
      key(Qt::Key_N, Qt::ControlModifier);
      g.top->solvabilityAction()->setChecked(true);
      QTRY_VERIFY(g.top->solvability()->text() != QString::fromUtf8("…"));
      texts << g.top->solvability()->text();
      // A Rätsel: its code in the corner, a fixed tile's refusal said and shown.
      g.top->raetsel()->Start({RaetselFrame::Rot, RaetselLevel::Leicht, 4711});
      texts << g.top->raetsel()->codeText()->text() << g.top->windowTitle() << g.top->solvability()->text();
      QTRY_VERIFY(g.top->solvability()->text() != QString::fromUtf8("…"));
      texts << g.top->solvability()->text();
      for (int tile = 1; tile <= kTileCount; ++tile)
        if (g.play().IsFixed(tile)) {
          // The cursor to the fixed tile's cell by keys: to the tray's first place, then along
          // its first row into the square, then to the cell; there Return and D are refused.
          const Cell at = g->board.FindTile(tile);
          for (int i = 0; i < 8; ++i) key(Qt::Key_Left);
          for (int i = 0; i < 8; ++i) key(Qt::Key_Up);
          for (int i = 0; i < 3 + at.column; ++i) key(Qt::Key_Right);
          for (int i = 1; i < at.row; ++i) key(Qt::Key_Down);
          QCOMPARE(g.keys().CursorPlace().square, true);
          key(Qt::Key_Return);
          QVERIFY(!g.top->hintText()->text().isEmpty());
          texts << g.top->hintText()->text();
          key(Qt::Key_D);
          break;
        }
      texts << ear.said;
      QVERIFY(ear.said.size() > 20);
    }
    for (int tile = 1; tile <= kTileCount; ++tile) texts << g->I[tile]->accessibleName() << g->I[tile]->accessibleDescription();
    texts << g.keys().FrameText();
    for (int bar = 0; bar < 4; ++bar) texts << g.keys().BarName(bar);
    for (int row = 1; row <= 6; ++row)
      for (int column = 1; column <= 4; ++column) texts << g.keys().PlaceName({false, column, row});
    CollectTexts(g.top.get(), texts);
    for (QAction* a : g.top->menuBar()->actions())
      if (a->menu()) CollectMenu(a->menu(), texts);
    // The dialogs: rules, about, the Rätsel's code with each refusal, the congratulation.
    WithDialog([&] { g.top->rulesAction()->trigger(); }, [&](QWidget& box) { CollectTexts(&box, texts); });
    WithDialog([&] { g.top->aboutAction()->trigger(); }, [&](QWidget& box) { CollectTexts(&box, texts); });
    g.top->raetsel()->OpenDialog();
    TRaetselDialog* dialog = g.top->raetsel()->dialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    for (const char* typed : {"rot", "blau-schwer-1", "rot-leicht-x", "rot-einfach-1"}) {
      dialog->edit()->setText(QString::fromUtf8(typed));
      dialog->okButton()->click();
      QVERIFY(!dialog->message()->text().isEmpty());
      CollectTexts(dialog, texts);
    }
    dialog->reject();
    texts << SolvedText() << AboutText() << RulesText();
    texts.removeAll(QString());
    // The check would see German: the German names of the field and its count.
    for (const QString& text : {QStringLiteral("Spielfeld"), QStringLiteral("Ablage, Zeile 1, Spalte 1: leer")})
      QVERIFY(std::any_of(german.begin(), german.end(), [&](const QRegularExpression& piece) { return piece.match(text).hasMatch(); }));
    for (const QString& text : texts)
      for (const QRegularExpression& piece : german)
        QVERIFY2(!piece.match(text).hasMatch(), qPrintable(QStringLiteral("German \"%1\" in \"%2\"").arg(piece.pattern(), text)));
  }

  // In English the panel keeps its described geometry, and every label's and button's text lies
  // within its component: the panel's, the corner's with its longest texts, the dialogs'.
  void englishTextsFitTheirComponents() {
    UseLanguage(TLanguage::English);
    MenuGame g;
    QCOMPARE(g->D1->geometry(), QRect(792, 50, 113, 25));
    QCOMPARE(g->R1->geometry(), QRect(48, 72, 113, 17));
    QCOMPARE(g->R2->geometry(), QRect(192, 72, 113, 17));
    QCOMPARE(g->R3->geometry(), QRect(344, 72, 185, 17));
    QCOMPARE(g->L1->pos(), QPoint(792, 480));
    QCOMPARE(g->L2->pos(), QPoint(48, 16));
    QVERIFY(g->L2->width() <= 865 && g->L2->height() <= 42);
    QCOMPARE(g->L2->text().count(QLatin1String("\r\n")), 2);
    const QList<QWidget*> panel = g->findChildren<QWidget*>();
    for (int n = 0; n <= 40; ++n) {
      g->L1->ShowCount(n, CountText(n));
      ExpectFits(g->L1);
      QVERIFY(g->L1->geometry().right() < 958);
    }
    for (QWidget* w : panel) ExpectFits(w);
    // The corner's longest texts.
    g.top->raetsel()->Start({RaetselFrame::Mehrfarbig, RaetselLevel::Schwer, 999999});
    SolutionPlan plan;
    for (int i = 0; i < 16; ++i) plan.fill[static_cast<std::size_t>(i)] = {i + 1, 0};
    for (int i = 0; i < 24; ++i) plan.takenBack.push_back(i + 1);
    g.top->hintText()->setText(SolutionText(plan));
    g.top->solvability()->setText(LiveCountText(66004456, false));
    g.top->menuBar()->adjustSize();
    QApplication::processEvents();
    for (QLabel* label : {g.top->raetsel()->codeText(), g.top->hintText(), static_cast<QLabel*>(g.top->solvability())}) {
      ExpectFits(label);
      QVERIFY(label->mapTo(g.top.get(), QPoint(label->width(), 0)).x() <= g.top->width());
    }
    // The menus left of the corner.
    QWidget* corner = g.top->menuBar()->cornerWidget(Qt::TopRightCorner);
    const QList<QAction*> menus = g.top->menuBar()->actions();
    QVERIFY(g.top->menuBar()->actionGeometry(menus.last()).right() < corner->x());
    // The Rätsel dialog with its longest refusal.
    g.top->raetsel()->OpenDialog();
    TRaetselDialog* dialog = g.top->raetsel()->dialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->edit()->setText(QStringLiteral("x"));
    dialog->okButton()->click();
    QApplication::processEvents();
    for (QWidget* w : dialog->findChildren<QWidget*>()) ExpectFits(w);
    dialog->reject();
  }
};

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (qstrcmp(argv[i], kChildFlag) == 0) return ShowLanguage(argc, argv);
  QApplication app(argc, argv);
  LanguageTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "language_test.moc"
