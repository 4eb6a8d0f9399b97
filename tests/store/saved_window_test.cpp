// The saved game against the real window, which it does not include: the places a file names for
// the cells and the tray are the window's, and every state the window's own moves make is one
// the reader takes back unchanged, its sides read off the sheet the program carries.
#include <QApplication>

#include <gtest/gtest.h>

#include "game_panel.h"
#include "hint.h"
#include "keyboard_play.h"
#include "play.h"
#include "raetsel.h"
#include "saved_game.h"
#include "saved_game/saved_play.h"
#include "solver.h"
#include "utessaro.h"

namespace tessaro {
namespace {

const Solver& TheSolver() {
  static const Solver solver;
  return solver;
}
Raetsel Make(const RaetselCode& code) { return MakeRaetsel(TheSolver(), code); }

TEST(SavedWindow, TheCellsAndTheTrayLieWhereTheWindowLaysTiles) {
  const TGamePanel panel(nullptr);
  Tmemory* form = panel.form();
  form->show();
  for (int column = 1; column <= kColumns; ++column)
    for (int row = 1; row <= kRows; ++row)
      EXPECT_EQ(panel.keys()->PlaceTopLeft({true, column, row}), QPoint(SavedCellLeft(column), SavedCellTop(row)));
  for (int n = 1; n <= kTileCount; ++n)
    EXPECT_EQ(panel.keys()->PlaceTopLeft({false, SheetColumn(n) + 1, SheetRow(n) + 1}),
              QPoint(fixtures::kTrayLeft + fixtures::kTrayPitch * SheetColumn(n), fixtures::kTrayTop + fixtures::kTrayPitch * SheetRow(n)));
}

TEST(SavedWindow, EveryStateTheWindowMakesIsReadBackAsItWas) {
  const TGamePanel panel(nullptr);
  Tmemory* form = panel.form();
  TPlay& play = *panel.play();
  form->ShowMessage = [](const QString&) {};
  form->show();
  // Tiles turned into cells, turned there, laid anywhere, on top of each other; a Rätsel; undo.
  for (int n = 1; n <= 8; ++n) play.CarryOut({HintMove::Kind::Place, n, {(n - 1) % 4 + 1, (n - 1) / 4 + 1}, n % 4});
  play.TurnWhereItLies(3);
  play.Lift(9, {700, 500});
  play.LayDown(std::nullopt);
  play.Lift(10, {-300, 4000});
  play.LayDown(std::nullopt);
  play.Lift(11, {705, 498});
  play.LayDown(std::nullopt);
  play.CarryOut({HintMove::Kind::TakeBack, 2, {2, 1}, 0});
  play.StartRaetsel(Make({RaetselFrame::Mehrfarbig, RaetselLevel::Leicht, 321}), TheSolver());
  play.TurnWhereItLies(24);
  play.Undo();
  form->R2->click();  // the yellow frame: a new game

  const PlayHistory& history = *play.History();
  ASSERT_GT(history.Size(), 15u);
  const SavedGameReading reading = ReadSavedGame(WriteSavedGame(history, {}), Make);
  ASSERT_TRUE(reading.game) << "refused at line " << reading.line;
  EXPECT_TRUE(fixtures::SameHistory(reading.game->history, history));
}

}  // namespace
}  // namespace tessaro

int main(int argc, char** argv) {
  // Offscreen also when the build lists the tests, which runs no test environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
