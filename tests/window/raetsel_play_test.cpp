// Rätsel in the window: started from the menu or by a code, fixed tiles that refuse every move,
// the hint and the solution around them, undo, and the way back to the described game.
#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "field_cursor.h"
#include "game_fixture.h"
#include "raetsel.h"
#include "raetsel_play.h"
#include "solvability_label.h"
#include "tileset.h"
#include "zoom.h"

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

  // A dead end of two wrong tiles that only taking a fixed tile away would mend: "Tipp" takes the
  // two back, the later first, and "Lösung zeigen" does the same in one step; no fixed tile moves.
  void aDeadEndOnlyAFixedTileWouldMendKeepsEveryFixedTile() {
    MenuGame g;
    const Raetsel r = Start(g, kCode4711);
    const struct {
      int tile, turns, column, row;
    } wrong[] = {{7, 3, 1, 1}, {11, 3, 1, 3}};
    for (const auto& w : wrong) {
      QVERIFY(!g.play().IsFixed(w.tile));
      g.turn(w.tile, w.turns);
      g.place(w.tile, w.column, w.row);
      QCOMPARE(g->board.FindTile(w.tile), (Cell{w.column, w.row}));
    }
    // What makes the board such a dead end: no mismatch, no completion, none with either wrong
    // tile taken away, but one with a fixed tile taken away.
    const Solver& solver = g.top->solver();
    const BoardState dead = g->board;
    QCOMPARE(dead.CountErrors(), 0);
    QVERIFY(!solver.Complete(dead).Completable());
    for (const auto& w : wrong) {
      BoardState without = dead;
      without.ClearCell(w.column, w.row);
      QVERIFY2(!solver.Complete(without).Completable(), qPrintable(QStringLiteral("without tile %1").arg(w.tile)));
    }
    const std::vector<FixedTile> fixed = FixedOf(r);
    QVERIFY(std::any_of(fixed.begin(), fixed.end(), [&](const FixedTile& f) {
      BoardState without = dead;
      without.ClearCell(f.cell.column, f.cell.row);
      return solver.Complete(without).Completable();
    }));
    const std::size_t at = g.play().History()->Position();
    for (int k : {1, 0}) {
      g.top->hintAction()->trigger();
      const int tile = wrong[k].tile;
      QCOMPARE(g.top->hintText()->text(), QString::fromUtf8("Sackgasse: Stein %1 zurückgelegt").arg(tile));
      QCOMPARE(TilePos(*g, tile), TrayPlace(tile));
      QCOMPARE(g.play().Turns(tile), wrong[k].turns);
      QVERIFY(FixedInPlace(g, r));
      QCOMPARE(g.play().FixedTiles(), r.FixedTiles());
    }
    QCOMPARE(g.play().History()->Position(), at + 2);
    QVERIFY(solver.Complete(g->board).Completable());
    // Back to the dead end, then the whole solution at once.
    Key(g, Qt::Key_Z, Qt::ControlModifier);
    Key(g, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(g->board == dead);
    g.top->solutionAction()->trigger();
    QVERIFY(g.top->hintText()->text().startsWith(QString::fromUtf8("Lösung: 2 Steine zurückgelegt, ")));
    QVERIFY(FixedInPlace(g, r));
    QCOMPARE(g.play().FixedTiles(), r.FixedTiles());
    for (int cell = 0; cell < kColumns * kRows; ++cell)
      QCOMPARE(g->board.Board[static_cast<std::size_t>(cell)], r.solution[static_cast<std::size_t>(cell)].tile);
    QCOMPARE(g.play().History()->Position(), at + 1);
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

  // Every reason the dialog gives shows whole: its lines wrapped inside the label, the label
  // inside the dialog and clear of the field and the buttons, as the dialog lies on the screen.
  void theCodeDialogGrowsToShowTheWholeReason_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("error");
    QTest::newRow("no code") << QStringLiteral("rot-schwer") << int(CodeError::Shape);
    QTest::newRow("no frame") << QStringLiteral("blau-schwer-5") << int(CodeError::Frame);
    QTest::newRow("no level") << QStringLiteral("rot-hart-5") << int(CodeError::Level);
    QTest::newRow("no number") << QStringLiteral("rot-schwer-05") << int(CodeError::Number);
  }
  void theCodeDialogGrowsToShowTheWholeReason() {
    QFETCH(QString, text);
    QFETCH(int, error);
    MenuGame g;
    g.top->raetsel()->enterAction()->trigger();
    TRaetselDialog* dialog = g.top->raetsel()->dialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const auto wholeReasonShows = [dialog](const char* when) {
      QLabel* message = dialog->message();
      QVERIFY2(message->isVisible() && !message->text().isEmpty(), when);
      const QRect inDialog(message->mapTo(dialog, QPoint(0, 0)), message->size());
      QVERIFY2(dialog->rect().contains(inDialog), when);
      for (QWidget* other : dialog->findChildren<QWidget*>())
        if (other->isVisible() && other != message && !other->isAncestorOf(message) && !dynamic_cast<QLabel*>(other) &&
            other->parentWidget() == dialog)
          QVERIFY2(!QRect(other->mapTo(dialog, QPoint(0, 0)), other->size()).intersects(inDialog),
                   qPrintable(QStringLiteral("%1: %2 covers the reason").arg(QLatin1String(when), other->metaObject()->className())));
      QVERIFY2(!QRect(dialog->okButton()->mapTo(dialog, QPoint(0, 0)), dialog->okButton()->size()).intersects(inDialog), when);
      // Drawn as the label draws it: wrapped into its contents, aligned as it is aligned.
      const QRect drawn = message->fontMetrics().boundingRect(message->contentsRect(),
                                                              int(message->alignment()) | Qt::TextWordWrap, message->text());
      QVERIFY2(message->contentsRect().contains(drawn),
               qPrintable(QStringLiteral("%1: the text needs %2 x %3 pixels, the label has %4 x %5")
                              .arg(QLatin1String(when))
                              .arg(drawn.width())
                              .arg(drawn.height())
                              .arg(message->contentsRect().width())
                              .arg(message->contentsRect().height())));
    };
    const QSize before = dialog->size();
    dialog->edit()->setText(text);
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    QCOMPARE(dialog->message()->text(), QString::fromStdString(CodeErrorText(CodeError(error))));
    QVERIFY(dialog->isVisible());
    wholeReasonShows("refused");
    QCOMPARE(dialog->width(), before.width());
    // Made as small as it will go by hand, it still shows the reason whole.
    dialog->resize(1, 1);
    QTest::qWait(0);
    wholeReasonShows("made smallest");
    // Refused again after typing, which cleared the reason, the reason shows whole again.
    QTest::keyClick(dialog->edit(), Qt::Key_End);
    QTest::keyClicks(dialog->edit(), QStringLiteral("x"));
    QVERIFY(dialog->message()->text().isEmpty());
    QTest::keyClick(dialog->edit(), Qt::Key_Return);
    wholeReasonShows("refused again");
    dialog->reject();
  }

  // A code pasted with blanks of other kinds around it starts its Rätsel; blanks inside are refused.
  void theCodeDialogTakesAPastedCodeWithUnicodeBlanksAround() {
    MenuGame g;
    const std::size_t at = g.play().History()->Position();
    g.top->raetsel()->enterAction()->trigger();
    TRaetselDialog* dialog = g.top->raetsel()->dialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const auto paste = [dialog](const QString& text) {
      QGuiApplication::clipboard()->setText(text);
      dialog->edit()->clear();
      QTest::keyClick(dialog->edit(), Qt::Key_V, Qt::ControlModifier);
      QCOMPARE(dialog->edit()->text(), text);
      QTest::keyClick(dialog->edit(), Qt::Key_Return);
    };
    paste(QString::fromUtf8("gelb-mittel-\xC2\xA0" "77"));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->message()->text(), QString::fromStdString(CodeErrorText(CodeError::Number)));
    QCOMPARE(g.play().History()->Position(), at);
    paste(QString::fromUtf8("\xEF\xBB\xBF\xC2\xA0 gelb-mittel-77\xE2\x80\xAF\xE3\x80\x80\xE2\x80\x89"));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(g.play().RaetselPlayed(), (RaetselCode{RaetselFrame::Gelb, RaetselLevel::Mittel, 77}));
    QCOMPARE(g.play().History()->Position(), at + 1);
  }

  // "Code kopieren" can act exactly while a Rätsel is played, and copies its code and nothing else.
  void theCodeIsShownAndCopiedExactlyWhileARaetselIsPlayed() {
    MenuGame g;
    QAction* copy = g.top->raetsel()->copyAction();
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto copied = [&] {
      clipboard->setText(QStringLiteral("unberührt"));
      copy->trigger();
      return clipboard->text();
    };
    const auto shows = [&](const char* code) {
      const QString named = *code ? QString::fromUtf8("Rätsel ") + QString::fromUtf8(code) : QString();
      QCOMPARE(g.top->raetsel()->codeText()->text(), named);
      QCOMPARE(g.top->windowTitle(), named.isEmpty() ? QStringLiteral("Tessaro-Quadrate") : QString::fromUtf8("Tessaro-Quadrate – ") + named);
      QCOMPARE(copy->isEnabled(), *code != 0);
      QCOMPARE(copied(), *code ? QString::fromUtf8(code) : QStringLiteral("unberührt"));
    };
    shows("");
    Start(g, kCode4711);
    shows("rot-schwer-4711");
    Key(g, Qt::Key_Z, Qt::ControlModifier);  // undo back out of the Rätsel
    shows("");
    Key(g, Qt::Key_Y, Qt::ControlModifier);  // redo into it
    shows("rot-schwer-4711");
    // Moves in the Rätsel keep it; a code entered names the new one.
    int free = 1;
    while (g.play().IsFixed(free)) ++free;
    g.place(free, 1, 1);
    g.turn(free);
    shows("rot-schwer-4711");
    g.top->raetsel()->Start({RaetselFrame::Mehrfarbig, RaetselLevel::Leicht, 999999});
    shows("mehrfarbig-leicht-999999");
    // A new game, by the menu's key, the button or a frame choice, ends it.
    Key(g, Qt::Key_N, Qt::ControlModifier);
    shows("");
    Start(g, kCode4711);
    g->D1->click();
    shows("");
    Start(g, kCode4711);
    QTest::mouseClick(g->R2, Qt::LeftButton);
    shows("");
    QCOMPARE(g.play().FixedTiles(), 0u);
  }

  // The code lies in the menu bar's corner, in every view of the window, full screen included:
  // beside the menus, above the client panel, its text whole, the panel's pixels as they were.
  void theCodeShowsInTheMenuBarInEveryView() {
    TZoom zoom;
    zoom.Built = [](TGameWindow& w) { w.form()->ShowMessage = [](const QString&) {}; };
    zoom.Start();
    QCoreApplication::processEvents();
    QVERIFY(QTest::qWaitForWindowExposed(zoom.window()));
    const auto codeShows = [&zoom](const QString& want, const char* view) {
      TGameWindow* w = zoom.window();
      QLabel* code = w->raetsel()->codeText();
      QMenuBar* bar = w->menuBar();
      QCOMPARE(code->text(), want);
      QVERIFY2(code->isVisible(), view);
      const QRect inBar(code->mapTo(bar, QPoint(0, 0)), code->size());
      QVERIFY2(bar->rect().contains(inBar), view);
      QVERIFY2(!QRect(w->form()->mapTo(w, QPoint(0, 0)), w->form()->size()).intersects(QRect(code->mapTo(w, QPoint(0, 0)), code->size())), view);
      // Its text whole in the label, and every menu whole left of it.
      QVERIFY2(code->fontMetrics().horizontalAdvance(want) <= code->contentsRect().width(), view);
      QVERIFY2(code->fontMetrics().height() <= code->contentsRect().height(), view);
      for (QAction* menu : bar->actions()) {
        const QRect item = bar->actionGeometry(menu);
        QVERIFY2(!item.isEmpty() && item.right() < inBar.left(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(view), menu->text())));
      }
      // On the screen.
      const QRect screen = w->screen()->geometry();
      QVERIFY2(screen.contains(QRect(code->mapToGlobal(QPoint(0, 0)), code->size())), view);
    };
    const QImage plain = zoom.window()->form()->grab().toImage();
    zoom.window()->raetsel()->Start({RaetselFrame::Mehrfarbig, RaetselLevel::Leicht, 999999});
    const QImage raetsel = zoom.window()->form()->grab().toImage();
    QVERIFY(raetsel != plain);
    const QString want = QString::fromUtf8("Rätsel mehrfarbig-leicht-999999");
    codeShows(want, "in the window");
    zoom.SetFullScreen(true);
    QCoreApplication::processEvents();
    QVERIFY(QTest::qWaitForWindowExposed(zoom.window()));
    QVERIFY(zoom.window()->isFullScreen());
    codeShows(want, "in full screen");
    zoom.SetFullScreen(false);
    QCoreApplication::processEvents();
    QVERIFY(QTest::qWaitForWindowExposed(zoom.window()));
    codeShows(want, "back in the window");
    // The client panel draws as it did with the code shown in the window and without a Rätsel.
    QCOMPARE(zoom.window()->form()->grab().toImage(), raetsel);
    zoom.window()->form()->R1->click();  // a new game in the red frame again
    codeShows(QString(), "after a new game");
    QCOMPARE(zoom.window()->form()->grab().toImage(), plain);
  }

  // A fixed tile's refusal of a key is shown in the menu bar's corner as it is said to a screen
  // reader, and stays there until the next step, undo or redo, as a hint's text does.
  void aRefusalByKeysShowsInTheCornerUntilTheNextStep_data() {
    QTest::addColumn<int>("clearedBy");
    QTest::newRow("a drop") << 0;
    QTest::newRow("a tile put down by keys") << 1;
    QTest::newRow("undo") << 2;
    QTest::newRow("redo") << 3;
    QTest::newRow("a new game") << 4;
  }
  void aRefusalByKeysShowsInTheCornerUntilTheNextStep() {
    QFETCH(int, clearedBy);
    MenuGame g;
    const Raetsel r = Start(g, kCode4711);
    int loose = 1;
    while (g.play().IsFixed(loose)) ++loose;
    if (clearedBy == 3) {  // a step to redo
      g.turn(loose);
      Key(g, Qt::Key_Z, Qt::ControlModifier);
    }
    QLabel* corner = g.top->hintText();
    QVERIFY(corner->text().isEmpty());
    Key(g, Qt::Key_F6);
    const FixedTile f = FixedOf(r).front();
    GoTo(g, {true, f.cell.column, f.cell.row});
    const auto refused = [&](int key, const char* what) {
      Key(g, key);
      const QString said = QString::fromUtf8("Stein %1 ist fest und lässt sich nicht %2").arg(f.tile).arg(QString::fromUtf8(what));
      QCOMPARE(corner->text(), said);
      QVERIFY2(AtCursor(g->P8).contains(said), qPrintable(AtCursor(g->P8)));
      // Seen whole in the menu bar.
      QVERIFY(corner->isVisible());
      QVERIFY(g.top->menuBar()->rect().contains(QRect(corner->mapTo(g.top->menuBar(), QPoint(0, 0)), corner->size())));
      QVERIFY(corner->fontMetrics().horizontalAdvance(said) <= corner->contentsRect().width());
    };
    refused(Qt::Key_Return, "aufnehmen");
    refused(Qt::Key_D, "drehen");
    refused(Qt::Key_Space, "aufnehmen");
    // Moving the cursor is no step: the corner keeps its text, while the place's name moves on.
    Key(g, Qt::Key_Left);
    QVERIFY(!AtCursor(g->P8).contains(QString::fromUtf8("lässt sich nicht")));
    QVERIFY(corner->text().contains(QString::fromUtf8("lässt sich nicht aufnehmen")));
    Key(g, Qt::Key_Right);
    refused(Qt::Key_Return, "aufnehmen");
    const std::size_t at = g.play().History()->Position();
    switch (clearedBy) {
      case 0: g.drag(loose, {38, 38}, {460, 100}); break;
      case 1:
        GoTo(g, {false, SheetColumn(loose) + 1, SheetRow(loose) + 1});
        Key(g, Qt::Key_Return);
        QVERIFY(!corner->text().isEmpty());  // picked up: no step yet
        Key(g, Qt::Key_Down);
        Key(g, Qt::Key_Return);
        break;
      case 2: Key(g, Qt::Key_Z, Qt::ControlModifier); break;
      case 3: Key(g, Qt::Key_Y, Qt::ControlModifier); break;
      case 4: Key(g, Qt::Key_N, Qt::ControlModifier); break;
    }
    QVERIFY(g.play().History()->Position() != at);
    QCOMPARE(corner->text(), QString());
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
