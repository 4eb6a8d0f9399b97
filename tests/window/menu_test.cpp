// The program's window: the menu bar above the client panel, its commands and their keys.
#include <QAccessible>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QtTest>

#include <functional>

#include "game_fixture.h"
#include "raetsel_play.h"
#include "solvability_label.h"

using namespace tessaro;
using game::CellPlace;
using game::Game;
using game::MenuGame;
using game::TilePos;
using game::TrayPlace;

namespace {

// Runs check on the modal dialog the action opens, then closes it; returns whether one opened.
bool WithDialog(QAction* action, const std::function<void(QMessageBox&)>& check) {
  bool seen = false;
  // The check is queued before the trigger because a modal box runs its own event loop, so trigger
  // returns only once the box has closed; the zero-delay timer fires inside that loop, while the
  // box is the active modal widget. If no QMessageBox is modal by then, seen stays false and the
  // caller's QVERIFY fails.
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      seen = true;
      check(*box);
      // Accepting closes the box, which ends its event loop and lets trigger below return.
      box->accept();
    }
  });
  action->trigger();
  return seen;
}

}  // namespace

// Each slot builds its own MenuGame, so no window, step or checked entry carries over from one
// test to the next.
class MenuTest : public QObject {
  Q_OBJECT

 private slots:
  void theClientPanelLiesBeneathTheMenuBarPixelForPixel() {
    MenuGame m;
    Game plain;
    // The bar's height comes from the style, so every size and position below is measured relative
    // to it: the window is 958 wide and 720 plus the bar tall.
    const int bar = m.top->menuBar()->height();
    QVERIFY(bar > 0);
    QCOMPARE(m.top->size(), QSize(958, 720 + bar));
    // Equal minimum and maximum sizes keep the window at a fixed size.
    QCOMPARE(m.top->minimumSize(), m.top->maximumSize());
    QVERIFY(!(m.top->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(m.top->windowTitle(), QStringLiteral("Tessaro-Quadrate"));
    // The panel's top left corner sits exactly at the bar's lower edge, with nothing between them.
    QCOMPARE(m->P8->mapTo(m.top.get(), QPoint(0, 0)), QPoint(0, bar));
    QCOMPARE(m->P8->geometry(), QRect(0, 0, 958, 720));
    // The same moves give the same pixels as the window without a menu.
    for (game::Player* g : {static_cast<game::Player*>(&m), static_cast<game::Player*>(&plain)}) {
      g->place(4, 1, 1);
      g->turn(7);
      g->drag(12, {10, 10}, {600, 300});
    }
    QCOMPARE(m->P8->grab().toImage(), plain->P8->grab().toImage());
  }

  void theMenusListTheCommandsWithTheirKeys() {
    MenuGame g;
    const QList<QAction*> bar = g.top->menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar[0]->text(), QStringLiteral("&Spiel"));
    QCOMPARE(bar[1]->text(), QStringLiteral("&Hilfe"));
    struct Entry {
      QAction* action;
      const char* text;
      QList<QKeySequence> keys;
    };
    // Each entry's text holds its mnemonic and, after the tab, the German key name shown in the
    // menu. Redo answers to two shortcuts, and the menu shows only the first. Showing the solution
    // and the solvability have no key.
    const Entry entries[] = {
        {g.top->newGameAction(), "&Neues Spiel\tStrg+N", {QKeySequence(QStringLiteral("Ctrl+N"))}},
        {g.top->undoAction(), "&Rückgängig\tStrg+Z", {QKeySequence(QStringLiteral("Ctrl+Z"))}},
        {g.top->redoAction(), "&Wiederholen\tStrg+Umschalt+Z",
         {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))}},
        {g.top->hintAction(), "&Tipp\tH", {QKeySequence(QStringLiteral("H"))}},
        {g.top->solutionAction(), "&Lösung zeigen", {}},
        {g.top->solvabilityAction(), "Lösb&arkeit anzeigen", {}},
        {g.top->quitAction(), "&Beenden\tStrg+Q", {QKeySequence(QStringLiteral("Ctrl+Q"))}},
        {g.top->rulesAction(), "&Spielregeln\tF1", {QKeySequence(QStringLiteral("F1"))}},
        {g.top->aboutAction(), "Ü&ber Tessaro-Quadrate", {}},
    };
    for (const Entry& e : entries) {
      QCOMPARE(e.action->text(), QString::fromUtf8(e.text));
      QCOMPARE(e.action->shortcuts(), e.keys);
    }
    QVERIFY(g.top->solvabilityAction()->isCheckable());
    QVERIFY(!g.top->solvabilityAction()->isChecked());
    const QList<QAction*> game = g.top->gameMenu()->actions();
    // Ten actions and three separators, at indices 4, 7 and 11.
    QCOMPARE(game.size(), 13);  // with three separators
    QCOMPARE(game[0], g.top->newGameAction());
    // The Rätsel's submenu sits in the game menu as its menuAction.
    QCOMPARE(game[1], g.top->raetsel()->newMenu()->menuAction());
    QCOMPARE(game[2], g.top->raetsel()->enterAction());
    QCOMPARE(game[3], g.top->raetsel()->copyAction());
    QCOMPARE(game[3]->text(), QStringLiteral("&Code kopieren"));
    QVERIFY(game[3]->shortcuts().isEmpty());
    QVERIFY(game[4]->isSeparator());
    QCOMPARE(game[5], g.top->undoAction());
    QCOMPARE(game[6], g.top->redoAction());
    QVERIFY(game[7]->isSeparator());
    QCOMPARE(game[8], g.top->hintAction());
    QCOMPARE(game[9], g.top->solutionAction());
    QCOMPARE(game[10], g.top->solvabilityAction());
    QVERIFY(game[11]->isSeparator());
    QCOMPARE(game[12], g.top->quitAction());
    QCOMPARE(g.top->helpMenu()->actions(), (QList<QAction*>{g.top->rulesAction(), g.top->aboutAction()}));
    // Within a menu no two entries share a mnemonic, so that each letter chooses one at once.
    for (QMenu* menu : {g.top->gameMenu(), g.top->helpMenu(), g.top->raetsel()->newMenu()}) {
      QStringList letters;
      for (const QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        const QString text = a->text().section(QLatin1Char('\t'), 0, 0);
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        // Every entry that is not a separator must have an ampersand with a letter after it.
        QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(text));
        const QString letter = text.mid(amp + 1, 1).toLower();
        QVERIFY2(!letters.contains(letter), qPrintable(menu->title() + QStringLiteral(": ") + text));
        letters << letter;
      }
    }
  }

  void undoAndRedoAreEnabledOnlyWhenThereIsAStep() {
    MenuGame g;
    QVERIFY(!g.top->undoAction()->isEnabled());
    QVERIFY(!g.top->redoAction()->isEnabled());
    // A placed tile is one step, so undo becomes available and redo does not.
    g.place(3, 1, 1);
    QVERIFY(g.top->undoAction()->isEnabled());
    g.top->undoAction()->trigger();
    QVERIFY(!g.top->undoAction()->isEnabled());
    QVERIFY(g.top->redoAction()->isEnabled());
    g.top->redoAction()->trigger();
    // Redo puts tile 3 back on the cell it was placed on.
    QCOMPARE(g->board.FindTile(3), (Cell{1, 1}));
    QVERIFY(!g.top->redoAction()->isEnabled());
  }

  // The keys act whatever has the focus in the strip, and leave the focus where it is.
  void theKeysWorkWhateverHasTheFocus_data() {
    // The column is 1 for the red frame's radio button R1 and 0 for the New Game button D1.
    QTest::addColumn<int>("focus");
    QTest::newRow("roter Rahmen") << 1;
    QTest::newRow("Neues Spiel") << 0;
  }
  void theKeysWorkWhateverHasTheFocus() {
    QFETCH(int, focus);
    MenuGame g;
    QWidget* focused = focus ? static_cast<QWidget*>(g->R1) : g->D1;
    focused->setFocus();
    g.place(3, 1, 1);
    // The keys go to whichever widget has the focus, so the shortcuts must reach the window from
    // both of them.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    // Undo returns tile 3 to its own tray place.
    QCOMPARE(TilePos(*g, 3), TrayPlace(3));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(g->board.FindTile(3), (Cell{1, 1}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(g.trayIsFresh());
    QCOMPARE(QApplication::focusWidget(), focused);
    // Ctrl+N leaves the red frame chosen.
    QVERIFY(g->R1->isChecked());
  }

  // The keyboard operation of the strip is as it is without the menu bar.
  void theStripKeepsItsFocusOrder() {
    MenuGame g;
    g.top->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g.top.get()));
    // On activation, the focus starts on the red frame's button.
    QCOMPARE(QApplication::focusWidget(), g->R1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), g->D1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), g->R1);
    // The arrow moves the check from R1 to R2, and the panel's colour follows, to yellow.
    QTest::keyClick(g->R1, Qt::Key_Right);
    QVERIFY(g->R2->isChecked());
    QCOMPARE(g->P1->Color(), kYellow);
    QCOMPARE(QApplication::focusWidget(), g->R2);
  }

  void theMenuOpensWithItsMnemonicButNotWhileATileIsInHand() {
    MenuGame g;
    g.top->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g.top.get()));
    // Pressing 38 pixels into tray place 2 takes tile 2 in hand. While it is held, Alt+S, F1 and
    // Ctrl+Q below must do nothing: no menu opens, no dialog appears, the window stays and the
    // tile stays selected.
    g.press(Qt::LeftButton, TrayPlace(2) + QPoint(38, 38));
    g.move({450, 300});
    QTest::keyClick(g.win(), Qt::Key_S, Qt::AltModifier);
    QVERIFY(!g.top->gameMenu()->isVisible());
    QTest::keyClick(g.win(), Qt::Key_F1);
    QTest::keyClick(g.win(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(g.top->isVisible());
    QCOMPARE(g->Selected, 2);
    g.release(Qt::LeftButton, {450, 300});
    // The grab's offset holds through the drag: released at (450, 300), the tile lands at (450 −
    // 38, 300 − 38) = (412, 262).
    QCOMPARE(TilePos(*g, 2), QPoint(412, 262));

    // With the hand empty, the same mnemonic opens the menu.
    QTest::keyClick(g.win(), Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(g.top->gameMenu()->isVisible());
    QTest::keyClick(g.top->gameMenu(), Qt::Key_Escape);
    QTRY_VERIFY(!g.top->gameMenu()->isVisible());
  }

  // Alt alone hands the keyboard to the menu bar; H then opens "Hilfe" and gives no hint.
  void afterAltAloneALetterIsTheMenusMnemonic() {
    MenuGame g;
    g.top->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g.top.get()));
    // Styles without this hint never give the bar the keyboard on Alt alone, so the test has
    // nothing to check there.
    if (!g.top->style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, g.top->menuBar()))
      QSKIP("this style has no menu bar navigation by Alt alone");
    QTest::keyClick(g.win(), Qt::Key_Alt);
    QTRY_VERIFY(g.top->menuBar()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H);
    QTRY_VERIFY(g.top->helpMenu()->isVisible());
    // History position 0: the H that went to the bar made no hint step.
    QCOMPARE(g.play().History()->Position(), std::size_t{0});
    QVERIFY(g.trayIsFresh());
    QTest::keyClick(g.top->helpMenu(), Qt::Key_Escape);
    // The first Escape closes the help menu; the second leaves the bar and returns the keyboard to
    // the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!g.top->menuBar()->hasFocus());
    // With the bar left, H is the hint again.
    QTest::keyClick(g.win(), Qt::Key_H);
    // A hint counts as one step in the history.
    QCOMPARE(g.play().History()->Position(), std::size_t{1});
  }

  // For a screen reader: "Lösbarkeit anzeigen" says whether it is on (Qt's own entry), and the
  // corner's texts are among the window's children (Qt lists only the menus as the menu bar's).
  void theCheckableEntryAndTheCornerAreThereForAScreenReader() {
    MenuGame g;
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(g.top->gameMenu());
    QAccessibleInterface* entry = nullptr;
    // The entry is found by the action it stands for, not by its position in the menu.
    for (int i = 0; i < menu->childCount(); ++i)
      if (menu->child(i)->object() == g.top->solvabilityAction()) entry = menu->child(i);
    QVERIFY(entry);
    QVERIFY(entry->state().checkable);
    QVERIFY(!entry->state().checked);
    g.top->solvabilityAction()->setChecked(true);
    QVERIFY(entry->state().checked);
    g.top->solvabilityAction()->setChecked(false);

    // The hint is given first so that its label has a text to look for.
    g.top->hintAction()->trigger();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(g.top.get());
    QStringList labels;
    // The labels are searched two levels down, among the children of the window's children, and
    // only static texts are collected.
    for (int i = 0; i < window->childCount(); ++i) {
      QAccessibleInterface* child = window->child(i);
      for (int k = 0; k < child->childCount(); ++k)
        if (child->child(k)->role() == QAccessible::StaticText) labels << child->child(k)->text(QAccessible::Name);
    }
    QVERIFY2(labels.contains(g.top->hintText()->text()), qPrintable(labels.join(QStringLiteral(" | "))));
    QVERIFY(!g.top->hintText()->text().isEmpty());
    QCOMPARE(labels.size(), 3);  // the Rätsel's code, the hint's text and the live count's
  }

  void theRulesExplainPlayAndTheKeys() {
    MenuGame g;
    // WithDialog returns false if no message box opened, and that fails the test as well.
    QVERIFY(WithDialog(g.top->rulesAction(), [](QMessageBox& box) {
      QCOMPARE(box.windowTitle(), QStringLiteral("Spielregeln"));
      // Each part is a UTF-8 literal, so quotation marks and umlauts are compared as written.
      for (const char* part : {"linken Maustaste", "rechten Maustaste", "mehrfarbiger Rahmen", "Fehler", "Strg+Z",
                               "Strg+Umschalt+Z", "Strg+Y", "Strg+N", "„Tipp“ (H)", "Lösung zeigen",
                               "Lösbarkeit anzeigen", "F6", "Pfeiltasten", "Escape", "D dreht"})
        QVERIFY2(box.text().contains(QString::fromUtf8(part)), part);
    }));
  }

  void theAboutBoxNamesTheGameItsVersionAndQt() {
    MenuGame g;
    QVERIFY(WithDialog(g.top->aboutAction(), [](QMessageBox& box) {
      QCOMPARE(box.windowTitle(), QString::fromUtf8("Über Tessaro-Quadrate"));
      QVERIFY(box.text().contains(QStringLiteral("Tessaro-Quadrate 1.")));
      // qVersion gives the Qt version the program runs with.
      QVERIFY(box.text().contains(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())));
    }));
  }

  // Gone while a tile is in hand: the drag ends as the window goes, and nothing it tells may
  // reach the window that is no longer there.
  void theWindowCanGoInTheMiddleOfADrag() {
    // The game is held on the heap so that it can be destroyed while the drag is still running.
    auto g = std::make_unique<MenuGame>();
    g->top->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(g->top.get()));
    g->press(Qt::LeftButton, TrayPlace(5) + QPoint(38, 38));
    g->move(CellPlace(2, 2) + QPoint(38, 38));
    QCOMPARE((*g)->Selected, 5);
    // Destroying the game here ends the drag in the middle, with tile 5 still in hand over cell
    // (2, 2).
    g.reset();
  }

  void quitClosesTheWindow() {
    MenuGame g;
    // Ctrl+Q alone is enough: the window is hidden without any dialog.
    QTest::keyClick(g.win(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!g.top->isVisible());
  }
};

// QTEST_MAIN creates the application and runs each private slot in order.
QTEST_MAIN(MenuTest)
#include "menu_test.moc"
