// Rätsel in the window: started from the menu or by a code, fixed tiles that refuse every move,
// the hint and the solution around them, undo, and the way back to the described game.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "field_cursor.h"
#include "game_fixture.h"
#include "raetsel.h"
#include "raetsel_play.h"
#include "solvability_label.h"

using namespace tessaro;
using game::CellPlace;
using game::MenuGame;
using game::TilePos;
using game::Turned;
using game::TrayPlace;

namespace {

// The place the cursor frames, as the field's accessible focus names it.
QString AtCursor(QWidget* field) {
  QAccessibleInterface* place = QAccessible::queryAccessibleInterface(field)->focusChild();
  return place && place->role() == QAccessible::ListItem ? place->text(QAccessible::Name) : QString();
}

const RaetselCode kCode4711{RaetselFrame::Rot, RaetselLevel::Schwer, 4711};

void Key(game::Player& g, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(g.win(), static_cast<Qt::Key>(key), modifiers);
}

// Walks the cursor to the place with the arrows, as a player would.
void GoTo(game::Player& g, FieldPlace to) {
  for (int i = 0; i < 20 && !(g.keys().CursorPlace() == to); ++i) {
    const FieldPlace at = g.keys().CursorPlace();
    if (at.square != to.square)
      Key(g, at.square ? Qt::Key_Left : Qt::Key_Right);
    else if (at.column != to.column)
      Key(g, at.column > to.column ? Qt::Key_Left : Qt::Key_Right);
    else
      Key(g, at.row > to.row ? Qt::Key_Up : Qt::Key_Down);
  }
  QCOMPARE(g.keys().CursorPlace(), to);
}

struct FixedTile {
  int tile;
  int turns;
  Cell cell;
};

std::vector<FixedTile> FixedOf(const Raetsel& r) {
  std::vector<FixedTile> tiles;
  for (int column = 1; column <= kColumns; ++column)
    for (int row = 1; row <= kRows; ++row)
      if (const Placement p = r.fixed[static_cast<std::size_t>(BoardState::CellIndex(column, row))]; p.tile != 0)
        tiles.push_back({p.tile, p.turns, {column, row}});
  return tiles;
}

// Every fixed tile where and as the Rätsel has it, entered in its cell and marked.
bool FixedInPlace(MenuGame& g, const Raetsel& r) {
  for (const FixedTile& f : FixedOf(r))
    if (TilePos(*g, f.tile) != CellPlace(f.cell.column, f.cell.row) || g.play().Turns(f.tile) != f.turns ||
        !(g->board.FindTile(f.tile) == f.cell) || !g->I[f.tile]->Fixed() || !g.play().IsFixed(f.tile))
      return false;
  return true;
}

Raetsel Start(MenuGame& g, const RaetselCode& code) {
  g.top->raetsel()->NextNumber = [number = code.number] { return number; };
  QRadioButton* choice = std::array<QRadioButton*, 3>{g->R1, g->R2, g->R3}[static_cast<int>(code.frame)];
  if (!choice->isChecked()) QTest::mouseClick(choice, Qt::LeftButton);
  g.top->raetsel()->levelAction(code.level)->trigger();
  return MakeRaetsel(g.top->solver(), code);
}

void Hint(MenuGame& g) { QTest::keyClick(g.win(), Qt::Key_H); }

}  // namespace

class RaetselPlayTest : public QObject {
  Q_OBJECT

 private slots:
  void theMenuStartsARaetselOfTheCheckedFrameAsOneStep_data() {
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("level");
    QTest::newRow("rot, schwer") << 0 << 2;
    QTest::newRow("gelb, mittel") << 1 << 1;
    QTest::newRow("mehrfarbig, leicht") << 2 << 0;
  }
  void theMenuStartsARaetselOfTheCheckedFrameAsOneStep() {
    QFETCH(int, frame);
    QFETCH(int, level);
    MenuGame g;
    const RaetselCode code{static_cast<RaetselFrame>(frame), static_cast<RaetselLevel>(level), 4711};
    QCOMPARE(g.top->windowTitle(), QStringLiteral("Tessaro-Quadrate"));
    QRadioButton* choice = std::array<QRadioButton*, 3>{g->R1, g->R2, g->R3}[frame];
    if (!choice->isChecked()) QTest::mouseClick(choice, Qt::LeftButton);
    // A game under way: one tile in the square, one turned in the tray.
    g.place(24, 2, 2);
    g.turn(5);
    const PlayState before = g.play().CaptureState();
    const Raetsel r = Start(g, code);
    const std::size_t at = g.play().History()->Position();
    QVERIFY(FixedInPlace(g, r));
    QCOMPARE(g.play().FixedTiles(), r.FixedTiles());
    QVERIFY(g->board == BoardWith(g.top->solver(), FrameColours(code.frame), r.fixed));
    for (int n = 1; n <= kTileCount; ++n) {
      if (g.play().IsFixed(n)) continue;
      QCOMPARE(TilePos(*g, n), TrayPlace(n));
      QCOMPARE(g.play().Turns(n), 0);
      QVERIFY(!g->I[n]->Fixed());
    }
    QCOMPARE(g->L1->text(), QStringLiteral("0 Fehler"));
    QCOMPARE(g.top->windowTitle(),
             QString::fromUtf8("Tessaro-Quadrate – Rätsel ") + QString::fromStdString(FormatRaetselCode(code)));
    QVERIFY(g.messages.isEmpty());

    // One step: undo brings back the game before it, redo the Rätsel.
    Key(g, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(g.play().History()->Position(), at - 1);
    QVERIFY(g.play().CaptureState().SamePlay(before));
    QVERIFY(choice->isChecked());
    QCOMPARE(g.play().FixedTiles(), 0u);
    for (int n = 1; n <= kTileCount; ++n) QVERIFY(!g->I[n]->Fixed());
    QCOMPARE(g.top->windowTitle(), QStringLiteral("Tessaro-Quadrate"));
    Key(g, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(FixedInPlace(g, r));
    QCOMPARE(g.top->windowTitle(),
             QString::fromUtf8("Tessaro-Quadrate – Rätsel ") + QString::fromStdString(FormatRaetselCode(code)));
  }

  void aCodeOfAnotherFrameChecksItsChoiceQuietly() {
    MenuGame g;
    const std::size_t at = g.play().History()->Position();
    g.top->raetsel()->Start({RaetselFrame::Mehrfarbig, RaetselLevel::Mittel, 12});
    QVERIFY(g->R3->isChecked());
    QCOMPARE(g->P2->Color(), kYellow);
    QCOMPARE(g->P1->Color(), kRed);
    QCOMPARE(g.play().History()->Position(), at + 1);  // no new game of its own beside the Rätsel
    QVERIFY(g.play().FixedTiles() != 0);
    // Undo gives back the red frame with its choice.
    Key(g, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(g->R1->isChecked());
    QCOMPARE(g->P2->Color(), kRed);
  }

  void aFixedTileRefusesTheMouseAndTheKeys() {
    MenuGame g;
    const Raetsel r = Start(g, kCode4711);
    const PlayState start = g.play().CaptureState();
    const std::size_t at = g.play().History()->Position();
    g->L1->setText(QStringLiteral("unberührt"));  // shows whether anything evaluated
    for (const FixedTile& f : FixedOf(r)) {
      QTest::qWait(0);
      // A left drag to a free place, and a left click on it.
      g.drag(f.tile, {38, 38}, TrayPlace(f.tile) + QPoint(38, 38));
      g.drag(f.tile, {10, 10}, TilePos(*g, f.tile) + QPoint(10, 10));
      // A right click, and a double one.
      g.turn(f.tile, 2);
      QTest::mouseDClick(g.win(), Qt::RightButton, {}, TilePos(*g, f.tile) + QPoint(38, 38) + g->P8->mapTo(g.top.get(), QPoint(0, 0)));
      QVERIFY(FixedInPlace(g, r));
      QVERIFY(g->I[f.tile]->picture() == Turned(f.tile, f.turns));
      QCOMPARE(g.play().History()->Position(), at);
      QCOMPARE(g->L1->text(), QStringLiteral("unberührt"));
      QCOMPARE(g->Selected, 0);
    }
    // The pointer shows no hand over a fixed tile, as over the background.
    const FixedTile any = FixedOf(r).front();
    g.move(TilePos(*g, any.tile) + QPoint(38, 38));
    QCOMPARE(g->P8->cursor().shape(), Qt::ArrowCursor);
    g.move(TrayPlace(24) + QPoint(38, 38));
    QCOMPARE(g->P8->cursor().shape(), Qt::PointingHandCursor);
    // By keys: Return and Space pick nothing up, D turns nothing, and the cursor says why.
    Key(g, Qt::Key_F6);
    const FixedTile f = FixedOf(r).front();
    GoTo(g, {true, f.cell.column, f.cell.row});
    for (int key : {Qt::Key_Return, Qt::Key_Space}) {
      Key(g, key);
      QCOMPARE(g.play().KeyTile(), 0);
      QVERIFY2(AtCursor(g->P8).contains(QString::fromUtf8("Stein %1 ist fest und lässt sich nicht aufnehmen").arg(f.tile)),
               qPrintable(AtCursor(g->P8)));
    }
    Key(g, Qt::Key_D);
    QVERIFY2(AtCursor(g->P8).contains(QString::fromUtf8("Stein %1 ist fest und lässt sich nicht drehen").arg(f.tile)),
             qPrintable(AtCursor(g->P8)));
    QVERIFY(FixedInPlace(g, r));
    QCOMPARE(g.play().Turns(f.tile), f.turns);
    QCOMPARE(g.play().History()->Position(), at);
    QVERIFY(g.play().CaptureState().SamePlay(start));
    // The note goes with the next move of the cursor, and with the Rätsel.
    Key(g, Qt::Key_Left);
    QVERIFY(!AtCursor(g->P8).contains(QString::fromUtf8("lässt sich nicht")));
    Key(g, Qt::Key_Right);
    Key(g, Qt::Key_Return);
    QVERIFY(AtCursor(g->P8).contains(QString::fromUtf8("lässt sich nicht")));
    Key(g, Qt::Key_N, Qt::ControlModifier);
    QVERIFY2(!AtCursor(g->P8).contains(QString::fromUtf8("lässt sich nicht")), qPrintable(AtCursor(g->P8)));
  }

  void aFixedTileIsNamedFixedAndMarkedOverItsPicture() {
    MenuGame g;
    const QImage plain = g->I[1]->grab().toImage();
    const Raetsel r = Start(g, kCode4711);
    for (const FixedTile& f : FixedOf(r)) {
      QVERIFY2(g->I[f.tile]->accessibleName().endsWith(QStringLiteral("; fest")), qPrintable(g->I[f.tile]->accessibleName()));
      QCOMPARE(g->I[f.tile]->accessibleDescription(), g->I[f.tile]->accessibleName());
      // The picture, which sampling reads, is the turned tile alone; the view draws the mark.
      QVERIFY(g->I[f.tile]->picture() == Turned(f.tile, f.turns));
      // Drawn in the tile's own coordinates: at any device scale the mark covers the same part.
      const QImage shown = g->I[f.tile]->grab().toImage();
      const qreal scale = shown.devicePixelRatio();
      const auto at = [&](qreal x, qreal y) { return shown.pixelColor(int(x * scale), int(y * scale)); };
      QCOMPARE(at(38, 38), QColor(0x20, 0x20, 0x20));  // the rivet's dark centre
      QCOMPARE(at(38, 31), QColor(Qt::white));         // and its ring
      // Small: a little beyond the ring, and near the sides, the picture shows as it is.
      for (const QPoint p : {QPoint(38, 27), QPoint(49, 38), QPoint(10, 38), QPoint(38, 66)}) {
        const EdgeColor c = g->I[f.tile]->picture().Pixel(p.x(), p.y());
        QCOMPARE(at(p.x(), p.y()), QColor(RedOf(c), GreenOf(c), BlueOf(c)));
      }
    }
    for (int n = 1; n <= kTileCount; ++n)
      if (!g.play().IsFixed(n)) QVERIFY(!g->I[n]->accessibleName().contains(QStringLiteral("fest")));
    // A new game takes the marks away: the tile looks as before.
    g->D1->click();
    QCOMPARE(g->I[1]->grab().toImage(), plain);
    for (int n = 1; n <= kTileCount; ++n) QVERIFY(!g->I[n]->accessibleName().contains(QStringLiteral("fest")));
  }

  void theHintAndTheSolutionNeverMoveAFixedTile() {
    MenuGame g;
    const Raetsel r = Start(g, kCode4711);
    // A tile the solution does not use, dropped into a free cell it fits or not: a dead end.
    int stray = 1;
    while (std::any_of(r.solution.begin(), r.solution.end(), [&](Placement p) { return p.tile == stray; })) ++stray;
    int freeCell = 0;
    while (r.fixed[static_cast<std::size_t>(freeCell)].tile != 0) ++freeCell;
    g.place(stray, freeCell / kRows + 1, freeCell % kRows + 1);
    QCOMPARE(g->board.FindTile(stray), (Cell{freeCell / kRows + 1, freeCell % kRows + 1}));
    Hint(g);
    QCOMPARE(TilePos(*g, stray), TrayPlace(stray));
    QVERIFY(FixedInPlace(g, r));
    // Again, then the solution: it fills the one solution and congratulates once.
    g.place(stray, freeCell / kRows + 1, freeCell % kRows + 1);
    g.top->solutionAction()->trigger();
    QVERIFY(FixedInPlace(g, r));
    for (int cell = 0; cell < kColumns * kRows; ++cell)
      QCOMPARE(g->board.Board[static_cast<std::size_t>(cell)], r.solution[static_cast<std::size_t>(cell)].tile);
    QCOMPARE(g.messages, QStringList{QString::fromUtf8(kSolvedMessage)});
  }

  void followedHintByHintARaetselEndsInOneCongratulation_data() {
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("level");
    QTest::newRow("rot, schwer") << 0 << 2;
    QTest::newRow("gelb, leicht") << 1 << 0;
    QTest::newRow("mehrfarbig, schwer") << 2 << 2;
  }
  void followedHintByHintARaetselEndsInOneCongratulation() {
    QFETCH(int, frame);
    QFETCH(int, level);
    MenuGame g;
    g.top->solvabilityAction()->trigger();
    const Raetsel r = Start(g, {static_cast<RaetselFrame>(frame), static_cast<RaetselLevel>(level), 321});
    QTRY_COMPARE(g.top->solvability()->text(), QString::fromUtf8("noch 1 Lösung"));
    const int free = kColumns * kRows - r.FixedCount();
    for (int i = 0; i < free; ++i) {
      QVERIFY(g.top->hintAction()->isEnabled());
      Hint(g);
      QVERIFY(FixedInPlace(g, r));
      QCOMPARE(g.messages.size(), i + 1 == free ? 1 : 0);
    }
    for (int cell = 0; cell < kColumns * kRows; ++cell)
      QCOMPARE(g->board.Board[static_cast<std::size_t>(cell)], r.solution[static_cast<std::size_t>(cell)].tile);
    QCOMPARE(g->L1->text(), QStringLiteral("0 Fehler"));
    QVERIFY(!g.top->hintAction()->isEnabled());
    QTRY_COMPARE(g.top->solvability()->text(), QString::fromUtf8("gelöst"));
  }

  void theFrameChoiceAndNewGameStartTheDescribedGameAgain() {
    MenuGame g;
    Start(g, {RaetselFrame::Gelb, RaetselLevel::Schwer, 99});
    g->D1->click();
    QVERIFY(g.trayIsFresh());
    QCOMPARE(g.play().FixedTiles(), 0u);
    QCOMPARE(g->P1->Color(), kYellow);
    QCOMPARE(g.top->windowTitle(), QStringLiteral("Tessaro-Quadrate"));
    // Every tile moves again.
    g.place(7, 1, 1);
    QCOMPARE(TilePos(*g, 7), CellPlace(1, 1));

    Start(g, {RaetselFrame::Gelb, RaetselLevel::Leicht, 99});
    QVERIFY(g.play().FixedTiles() != 0);
    QTest::mouseClick(g->R3, Qt::LeftButton);
    QVERIFY(g.trayIsFresh());
    QCOMPARE(g.play().FixedTiles(), 0u);
    QCOMPARE(g->P2->Color(), kYellow);
    QCOMPARE(g->P1->Color(), kRed);
    QCOMPARE(g.top->windowTitle(), QStringLiteral("Tessaro-Quadrate"));
  }

  void theCodeDialogRefusesBadCodesAndChangesNothing() {
    MenuGame g;
    g.place(3, 4, 4);
    const PlayState before = g.play().CaptureState();
    const std::size_t at = g.play().History()->Position();
    g.top->raetsel()->enterAction()->trigger();
    TRaetselDialog* dialog = g.top->raetsel()->dialog();
    QVERIFY(dialog && dialog->isVisible());
    const struct {
      const char* text;
      CodeError error;
    } cases[] = {
        {"", CodeError::Shape},           {"rot-schwer", CodeError::Shape},       {"blau-schwer-5", CodeError::Frame},
        {"rot-hart-5", CodeError::Level}, {"rot-schwer-0", CodeError::Number},    {"rot-schwer-1000000", CodeError::Number},
        {"rot-schwer-05", CodeError::Number}, {"rot-schwer-5x", CodeError::Number},
    };
    for (const auto& c : cases) {
      dialog->edit()->setText(QString::fromUtf8(c.text));
      QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
      QVERIFY2(dialog->isVisible(), c.text);
      QCOMPARE(dialog->message()->text(), QString::fromStdString(CodeErrorText(c.error)));
      QVERIFY(g.play().CaptureState().SamePlay(before));
      QCOMPARE(g.play().History()->Position(), at);
    }
    // Typing anew clears the refusal; a good code, typed with Return, starts its Rätsel.
    dialog->edit()->clear();
    QTest::keyClicks(dialog->edit(), QStringLiteral("Gelb-Mittel-77"));
    QVERIFY(dialog->message()->text().isEmpty());
    QTest::keyClick(dialog->edit(), Qt::Key_Return);
    QVERIFY(!dialog->isVisible());
    const Raetsel r = MakeRaetsel(g.top->solver(), {RaetselFrame::Gelb, RaetselLevel::Mittel, 77});
    QVERIFY(FixedInPlace(g, r));
    QVERIFY(g->R2->isChecked());
    QCOMPARE(g.play().History()->Position(), at + 1);
    QVERIFY(g.top->windowTitle().endsWith(QStringLiteral("gelb-mittel-77")));
    // Cancelled, the dialog starts nothing.
    g.top->raetsel()->enterAction()->trigger();
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->message()->text().isEmpty());
    dialog->edit()->setText(QStringLiteral("rot-schwer-1"));
    dialog->reject();
    QCOMPARE(g.play().History()->Position(), at + 1);
  }

  void theMenuEntriesDoNothingWhileATileIsInHand() {
    MenuGame g;
    const QPoint from = TilePos(*g, 2) + QPoint(38, 38);
    g.press(Qt::LeftButton, from);
    g.move(from + QPoint(30, 0));
    const std::size_t at = g.play().History()->Position();
    g.top->raetsel()->levelAction(RaetselLevel::Schwer)->trigger();
    g.top->raetsel()->enterAction()->trigger();
    QCOMPARE(g.play().History()->Position(), at);
    QCOMPARE(g.play().FixedTiles(), 0u);
    QVERIFY(!g.top->raetsel()->dialog());
    QCOMPARE(g->Selected, 2);
    g.release(Qt::LeftButton, from + QPoint(30, 0));
    // The entries sit beneath "Neues Spiel" in "Spiel".
    const QList<QAction*> actions = g.top->gameMenu()->actions();
    QCOMPARE(actions.indexOf(g.top->raetsel()->newMenu()->menuAction()), actions.indexOf(g.top->newGameAction()) + 1);
    QCOMPARE(actions.indexOf(g.top->raetsel()->enterAction()), actions.indexOf(g.top->newGameAction()) + 2);
    QCOMPARE(g.top->raetsel()->newMenu()->title(), QString::fromUtf8("Neues Rät&sel"));
    QCOMPARE(g.top->raetsel()->enterAction()->text(), QString::fromUtf8("Rätsel &eingeben…"));
    QCOMPARE(g.top->raetsel()->newMenu()->actions(),
             (QList<QAction*>{g.top->raetsel()->levelAction(RaetselLevel::Leicht), g.top->raetsel()->levelAction(RaetselLevel::Mittel),
                              g.top->raetsel()->levelAction(RaetselLevel::Schwer)}));
    QCOMPARE(g.top->raetsel()->levelAction(RaetselLevel::Mittel)->text(), QStringLiteral("&Mittel"));
  }
};

QTEST_MAIN(RaetselPlayTest)
#include "raetsel_play_test.moc"
