// The game remembered, at the window: a game saved and started again shows the same pixels and
// names and plays on with undo and redo; bad saved files start the described game, say so once
// and are kept; a folder that cannot be written never stops play; the clock, pause and the best
// times. Every test has a folder of its own.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

#include "best_times.h"
#include "game_window.h"
#include "hint.h"
#include "keyboard_play.h"
#include "play.h"
#include "play_clock.h"
#include "raetsel.h"
#include "saved_game.h"
#include "saved_play.h"
#include "solvability_label.h"
#include "solver.h"
#include "store/private_mounts.h"
#include "tileset.h"
#include "utessaro.h"
#include "worked_solution.h"

// Short failure reports: a picture by its size, texts as they read.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QImage& image, std::ostream* out) { *out << "image " << image.width() << "x" << image.height(); }
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }
inline void PrintTo(const QStringList& texts, std::ostream* out) { *out << texts.join(QStringLiteral(" | ")).toStdString(); }
QT_END_NAMESPACE

namespace {

using tessaro::RaetselCode;
using tessaro::RaetselFrame;
using tessaro::RaetselLevel;

const tessaro::Solver& TheSolver() {
  static const tessaro::Solver solver;
  return solver;
}

QPoint TrayPlace(int tile) { return {tessaro::SheetColumn(tile) * 80 + 78, tessaro::SheetRow(tile) * 80 + 72}; }

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// One run of the program on a folder: the saved play, and the window showing what it read.
class Session {
 public:
  explicit Session(const QString& folder) : saved(folder) {
    QObject::connect(&saved, &TSavedPlay::Said, [this](const QString& text) { said << text; });
    const TSavedPlay::AtStart& start = saved.Read();
    window = std::make_unique<TGameWindow>();
    window->form()->ShowMessage = [this](const QString& text) { messages << text; };
    if (start.history) window->play()->Adopt(*start.history);
    saved.Attach(*window);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) qFatal("window not exposed");
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window.get());
  }
  ~Session() {
    if (window) Quit();
  }
  // Quits as the program does: saved, on disk, the window gone.
  void Quit() {
    saved.Quit();
    window.reset();
  }
  // What has been written so far is on disk, and its reports are in.
  void Settle() {
    saved.store().Flush();
    QCoreApplication::processEvents();
  }

  TPlay& play() { return *window->play(); }
  Tmemory& form() { return *window->form(); }
  QImage Panel() { return window->form()->grab().toImage(); }
  // Every tile's name and description for a screen reader, and the count's text.
  QStringList Names() {
    QStringList names{form().L1->text()};
    for (int n = 1; n <= tessaro::kTileCount; ++n) names << form().I[n]->accessibleName() << form().I[n]->accessibleDescription();
    return names;
  }
  bool FreshGame() {
    for (int n = 1; n <= tessaro::kTileCount; ++n)
      if (form().I[n]->pos() != TrayPlace(n)) return false;
    for (auto tile : form().board.Board)
      if (tile != 0) return false;
    return !window->undoAction()->isEnabled();
  }
  // A tile taken by keys, turned in hand and laid into a cell, as a player does.
  void Lay(int tile, int turns, int column, int row) {
    play().Lift(tile, QPoint(tessaro::SavedCellLeft(column), tessaro::SavedCellTop(row)));
    for (int i = 0; i < turns; ++i) play().TurnInHand();
    play().LayDown(tessaro::Cell{column, row});
  }
  // The worked solution of the red frame, all but the cells given, by keys.
  void WorkedSolution(int leaveOut = 0) {
    int k = 0;
    for (int row = 1; row <= 4; ++row)
      for (int column = 1; column <= 4; ++column) {
        if (k++ < leaveOut) continue;
        const auto p = tessaro::fixtures::kRedSolution[row - 1][column - 1];
        Lay(p.tile, p.turns, column, row);
      }
  }

  TSavedPlay saved;
  std::unique_ptr<TGameWindow> window;
  QStringList said;
  QStringList messages;
};

class Remember : public ::testing::Test {
 protected:
  QString Folder() const { return home_.path() + QStringLiteral("/tessaro"); }
  QString GamePath() const { return Folder() + QStringLiteral("/saved-game"); }
  QTemporaryDir home_;
};

// --- round trips -----------------------------------------------------------------------------

struct Played {
  const char* name;
  std::function<void(Session&)> play;
};

std::vector<Played> PlayedGames() {
  return {
      {"the described game after a drop", [](Session& r) { r.Lay(7, 0, 1, 1); }},
      {"a Rätsel with fixed tiles",
       [](Session& r) {
         r.play().StartRaetsel(tessaro::MakeRaetsel(TheSolver(), {RaetselFrame::Gelb, RaetselLevel::Leicht, 4711}), TheSolver());
         r.play().Lift(24, QPoint(120, 530));
         r.play().LayDown(std::nullopt);
       }},
      {"tiles overlapping",
       [](Session& r) {
         for (auto [tile, at] : {std::pair{9, QPoint(700, 500)}, {10, QPoint(720, 510)}, {3, QPoint(730, 480)}}) {
           r.play().Lift(tile, at);
           r.play().LayDown(std::nullopt);
         }
         // Picked up and put back: no step, but on top now.
         r.play().Lift(10, QPoint(500, 500));
         r.play().PutBack();
       }},
      {"a tile turned in a cell",
       [](Session& r) {
         r.Lay(5, 1, 2, 3);
         r.play().TurnWhereItLies(5);
         r.play().TurnWhereItLies(5);
       }},
      {"a history with undone steps",
       [](Session& r) {
         r.Lay(1, 0, 1, 1);
         r.Lay(2, 3, 2, 1);
         r.form().R3->click();  // a new game in the mixed frame
         r.Lay(5, 0, 3, 1);
         r.play().Undo();
         r.play().Undo();
       }},
  };
}

TEST_F(Remember, AGameStartedAgainShowsTheSamePixelsAndNamesAndPlaysOn) {
  for (const Played& game : PlayedGames()) {
    SCOPED_TRACE(game.name);
    QTemporaryDir home;
    const QString folder = home.path() + QStringLiteral("/tessaro");
    QImage shown, undone, redone;
    QStringList names, undoneNames;
    bool couldRedo = false;
    {
      Session before(folder);
      game.play(before);
      ASSERT_TRUE(before.play().CanUndo());
      couldRedo = before.play().CanRedo();
      names = before.Names();
      before.play().Undo();
      undone = before.Panel();
      undoneNames = before.Names();
      before.play().Redo();
      redone = before.Panel();
      EXPECT_EQ(before.Names(), names);
    }
    {
      const std::string text = ReadAll(folder + QStringLiteral("/saved-game")).toStdString();
      const tessaro::SavedGameReading reading = tessaro::ReadSavedGame(
          text, [](const RaetselCode& code) { return tessaro::MakeRaetsel(TheSolver(), code); });
      EXPECT_TRUE(reading.game) << "refused at line " << reading.line << " for " << int(reading.error) << ":\n" << text;
    }
    Session after(folder);
    EXPECT_TRUE(after.said.isEmpty()) << after.said.join('\n').toStdString();
    EXPECT_EQ(after.Panel(), redone);
    EXPECT_EQ(after.Names(), names);
    EXPECT_TRUE(after.window->undoAction()->isEnabled());
    EXPECT_EQ(after.window->redoAction()->isEnabled(), couldRedo);
    after.play().Undo();
    EXPECT_EQ(after.Panel(), undone);
    EXPECT_EQ(after.Names(), undoneNames);
    after.play().Redo();
    EXPECT_EQ(after.Panel(), redone);
    EXPECT_EQ(after.Names(), names);
  }
}

TEST_F(Remember, AFirstGameNobodyPlayedLeavesNoFile) {
  {
    Session r(Folder());
    QTest::qWait(20);  // the clock runs, and is not worth a file
  }
  EXPECT_FALSE(QFileInfo::exists(Folder())) << "the game without a step keeps no files, as the described game";
  {
    Session r(Folder());
    r.saved.clock().shownAction()->setChecked(true);  // a setting switched is kept
  }
  Session again(Folder());
  EXPECT_TRUE(again.saved.clock().Shown());
  EXPECT_TRUE(again.FreshGame());
}

TEST_F(Remember, ASolvedGameIsNotResumedButItsSettingsAre) {
  {
    Session before(Folder());
    before.window->solvabilityAction()->setChecked(true);
    before.saved.clock().shownAction()->setChecked(true);
    before.WorkedSolution();
    ASSERT_EQ(before.messages.size(), 1);
  }
  Session after(Folder());
  EXPECT_TRUE(after.FreshGame());
  EXPECT_TRUE(after.window->solvabilityAction()->isChecked());
  EXPECT_TRUE(after.saved.clock().Shown());
  EXPECT_LT(after.saved.clock().Ms(), 1000);
}

// --- bad files -------------------------------------------------------------------------------

std::string GoodText() {
  QTemporaryDir home;
  const QString folder = home.path() + QStringLiteral("/tessaro");
  {
    Session r(folder);
    r.play().StartRaetsel(tessaro::MakeRaetsel(TheSolver(), {RaetselFrame::Rot, RaetselLevel::Schwer, 4711}), TheSolver());
    r.play().Lift(24, QPoint(100, 520));
    r.play().LayDown(std::nullopt);
    r.play().TurnWhereItLies(24);
    r.play().Lift(23, QPoint(120, 530));
    r.play().LayDown(std::nullopt);
    r.play().Undo();
  }
  return ReadAll(folder + QStringLiteral("/saved-game")).toStdString();
}

std::string Replaced(std::string text, const std::string& what, const std::string& by) {
  const std::size_t at = text.find(what);
  if (at == std::string::npos) ADD_FAILURE() << "no " << what;
  else text.replace(at, what.size(), by);
  return text;
}

std::string Random(std::size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

TEST_F(Remember, ABadFileStartsTheDescribedGameSaysSoOnceAndIsKept) {
  const std::string good = GoodText();
  ASSERT_FALSE(good.empty());
  std::vector<std::pair<std::string, std::string>> bad = {
      {"empty", ""},
      {"a wrong first line", Replaced(good, "tessaro-saved-game 1", "tessaro-saved-gam 1")},
      {"a newer version", Replaced(good, "tessaro-saved-game 1", "tessaro-saved-game 2")},
      {"a tile twice", Replaced(good, " 2=", " 1=78,72,0,- 2=")},
      {"turns 4", Replaced(good, "24=100,520,1,-", "24=100,520,4,-")},
      {"a place far outside", Replaced(good, "24=100,", "24=9999999,")},
      {"a board that does not match", Replaced(good, "24=100,520,0,-", "24=100,520,0,44")},
      {"a Rätsel code whose tiles differ", Replaced(good, "r=rot-schwer-4711", "r=rot-schwer-4712")},
      {"20 MB of random bytes", Random(20 << 20)},
  };
  // Cut short after every line but the last.
  for (std::size_t at = good.find('\n'), line = 1; at + 1 < good.size(); at = good.find('\n', at + 1), ++line)
    bad.push_back({"cut after line " + std::to_string(line), good.substr(0, at + 1)});
  bad.push_back({"a folder instead of a file", {}});
  for (const auto& [name, text] : bad) {
    SCOPED_TRACE(name);
    QTemporaryDir home;
    const QString folder = home.path() + QStringLiteral("/tessaro");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/saved-game");
    const bool isFolder = name == "a folder instead of a file";
    if (isFolder) {
      ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    } else {
      WriteAll(path, QByteArray::fromStdString(text));
    }
    Session r(folder);
    EXPECT_TRUE(r.FreshGame());
    ASSERT_EQ(r.said.size(), 1);
    EXPECT_EQ(r.window->hintText()->text(), r.said.first());
    // Kept beside, as it was.
    const QString kept = path + QStringLiteral(".refused-1");
    if (isFolder) {
      EXPECT_TRUE(QFileInfo(kept + QStringLiteral("/inside")).isDir());
    } else {
      EXPECT_EQ(ReadAll(kept).toStdString(), text);
    }
    // Play goes on and is kept, saying nothing more.
    r.Lay(7, 0, 1, 1);
    r.Settle();
    EXPECT_EQ(r.said.size(), 1);
    EXPECT_TRUE(r.window->hintText()->text().isEmpty());
    r.Quit();
    Session again(folder);
    EXPECT_TRUE(again.said.isEmpty());
    EXPECT_EQ(again.form().board.TileAt(1, 1), 7);
  }
}

// --- folders that cannot be written ----------------------------------------------------------

// Plays a few steps on a store that cannot write: play goes on, one message.
void PlaysOnSayingOnce(Session& r) {
  for (int n = 1; n <= 4; ++n) {
    r.Lay(n, 0, n, 1);
    r.Settle();
  }
  EXPECT_EQ(r.form().board.TileAt(4, 1), 4);
  ASSERT_EQ(r.said.size(), 1) << r.said.join('\n').toStdString();
  EXPECT_EQ(r.said.first(), TSavedPlay::tr("Das Spiel lässt sich nicht speichern"));
}

TEST_F(Remember, AFileInTheWayOfTheFolderNeverStopsPlay) {
  WriteAll(home_.path() + QStringLiteral("/tessaro"), "not a folder");
  Session r(Folder());
  PlaysOnSayingOnce(r);
  EXPECT_EQ(ReadAll(Folder()), QByteArray("not a folder"));
}

TEST_F(Remember, AReadOnlyFolderNeverStopsPlayAndKeepsThePreviousFileAsItWas) {
  // A file system mounted read-only, which holds for root too; else a folder without write permission.
  using tessaro::fixtures::PrivateMounts;
  const bool mounted = PrivateMounts::Available() && QDir().mkpath(Folder()) && PrivateMounts::Mount(Folder().toStdString(), 1 << 20);
  if (!mounted && ::geteuid() == 0) GTEST_SKIP() << "root writes into a folder without write permission";
  {
    Session before(Folder());
    before.Lay(9, 0, 4, 4);
  }
  const QByteArray kept = ReadAll(GamePath());
  ASSERT_FALSE(kept.isEmpty());
  if (mounted) ASSERT_TRUE(PrivateMounts::SetReadOnly(Folder().toStdString(), true));
  else ASSERT_TRUE(QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::ExeOwner));
  {
    Session r(Folder());
    EXPECT_EQ(r.form().board.TileAt(4, 4), 9);
    PlaysOnSayingOnce(r);
  }
  EXPECT_EQ(ReadAll(GamePath()), kept);
  if (mounted) PrivateMounts::Unmount(Folder().toStdString());
  else QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(Remember, AFullDiskNeverStopsPlayAndTheNextStepTriesAgain) {
  if (!tessaro::fixtures::PrivateMounts::Available()) GTEST_SKIP() << "no mount namespace of the test's own";
  ASSERT_TRUE(QDir().mkpath(Folder()));
  ASSERT_TRUE(tessaro::fixtures::PrivateMounts::Mount(Folder().toStdString(), 64 << 10));
  {
    Session before(Folder());
    before.Lay(9, 0, 4, 4);
  }
  const QByteArray kept = ReadAll(GamePath());
  ASSERT_FALSE(kept.isEmpty());
  // Filled up to the last byte. The previous file goes first: a write that replaces it frees
  // its pages, and the disk would not be full for that write.
  QFile::remove(GamePath() + QStringLiteral(".previous"));
  const QString filler = Folder() + QStringLiteral("/filler");
  {
    QFile file(filler);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (file.write(block) == block.size()) {
    }
    while (file.write("x", 1) == 1) {
    }
  }
  {
    Session r(Folder());
    PlaysOnSayingOnce(r);
    EXPECT_EQ(ReadAll(GamePath()), kept);
    // Room again: the next step is kept.
    QFile::remove(filler);
    r.Lay(5, 0, 1, 2);
    r.Settle();
    EXPECT_EQ(r.said.size(), 1);
  }
  Session after(Folder());
  EXPECT_EQ(after.form().board.TileAt(1, 2), 5);
  tessaro::fixtures::PrivateMounts::Unmount(Folder().toStdString());
}

// --- the clock and pause -----------------------------------------------------------------------

// Waits until the condition holds, for up to 5 s, handling events meanwhile.
template <typename Condition>
bool Eventually(Condition condition) {
  return QTest::qWaitFor(condition, 5000);
}

// The clock stands still: what it shows does not change while time passes.
void StandsStill(TPlayClock& clock) {
  EXPECT_FALSE(clock.Running());
  const std::int64_t at = clock.Ms();
  QTest::qWait(30);
  EXPECT_EQ(clock.Ms(), at);
}

TEST_F(Remember, TheClockRunsOnlyWhileThePlayerCanPlay) {
  Session r(Folder());
  TPlayClock& clock = r.saved.clock();
  ASSERT_TRUE(r.window->isActiveWindow());
  EXPECT_TRUE(Eventually([&] { return clock.Running(); })) << "clock.Running()";
  r.Lay(3, 0, 1, 1);
  QTest::qWait(30);
  const std::int64_t played = clock.Ms();
  EXPECT_GT(played, 0);

  // Inactive: another window has the keyboard.
  QWidget other;
  other.show();
  other.activateWindow();
  EXPECT_TRUE(Eventually([&] { return !r.window->isActiveWindow(); })) << "!r.window->isActiveWindow()";
  EXPECT_TRUE(Eventually([&] { return !clock.Running(); })) << "!clock.Running()";
  StandsStill(clock);
  r.window->activateWindow();
  EXPECT_TRUE(Eventually([&] { return clock.Running(); })) << "clock.Running()";
  other.hide();

  // Minimised.
  r.window->showMinimized();
  EXPECT_TRUE(Eventually([&] { return !clock.Running(); })) << "!clock.Running()";
  StandsStill(clock);
  r.window->showNormal();
  r.window->activateWindow();
  EXPECT_TRUE(Eventually([&] { return clock.Running(); })) << "clock.Running()";

  // A dialog open.
  bool checked = false;
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(Eventually([&] { return !clock.Running(); })) << "!clock.Running()";
    StandsStill(clock);
    checked = true;
    QApplication::activeModalWidget()->close();
  });
  r.window->rulesAction()->trigger();
  EXPECT_TRUE(checked);
  r.window->activateWindow();  // as a window manager gives it back
  EXPECT_TRUE(Eventually([&] { return r.window->isActiveWindow(); }));
  EXPECT_TRUE(Eventually([&] { return clock.Running(); })) << "clock.Running()";

  // A menu open.
  r.window->gameMenu()->popup(QPoint(10, 10));
  EXPECT_TRUE(Eventually([&] { return !clock.Running(); })) << "!clock.Running()";
  StandsStill(clock);
  r.window->gameMenu()->hide();
  EXPECT_TRUE(Eventually([&] { return clock.Running(); })) << "clock.Running()";

  // Undo leaves it as it is; a new game starts it from zero.
  const std::int64_t beforeUndo = clock.Ms();
  r.window->undoAction()->trigger();
  EXPECT_GE(clock.Ms(), beforeUndo);
  r.form().D1->click();
  r.Lay(3, 0, 1, 1);  // a new game from the fresh one: one step
  r.form().D1->click();
  EXPECT_LT(clock.Ms(), 50);
}

TEST_F(Remember, PauseCoversTheBoardUntilAKeyOrAClick) {
  Session r(Folder());
  TPlayClock& clock = r.saved.clock();
  r.Lay(3, 0, 1, 1);
  EXPECT_TRUE(Eventually([&] { return clock.Running(); })) << "clock.Running()";
  const QRect panel(r.form().mapTo(r.window.get(), QPoint(0, 0)), r.form().size());
  // Pixels of the three tile colours in the panel's part of the window.
  const auto tilePixels = [&] {
    const QImage shot = r.window->grab(panel).toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QRgb c = shot.pixel(x, y) & 0xFFFFFF;
        count += c == 0xFF0000 || c == 0xFFFF00 || c == 0x00B5FF;
      }
    return count;
  };
  EXPECT_GT(tilePixels(), 24 * 1000);
  for (int resume = 0; resume < 2; ++resume) {
    QTest::keyClick(r.window.get(), resume == 0 ? Qt::Key_P : Qt::Key_F8);
    EXPECT_TRUE(clock.Paused());
    EXPECT_TRUE(clock.cover()->isVisible());
    StandsStill(clock);
    EXPECT_EQ(tilePixels(), 0);
    // A command's key only goes on.
    if (resume == 0) {
      QTest::keyClick(r.window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    } else {
      QTest::mouseClick(clock.cover(), Qt::LeftButton, {}, QPoint(300, 300));
    }
    EXPECT_TRUE(Eventually([&] { return !clock.Paused(); })) << "!clock.Paused()";
    EXPECT_FALSE(clock.cover()->isVisible());
    EXPECT_EQ(r.form().board.TileAt(1, 1), 3);
    EXPECT_TRUE(Eventually([&] { return clock.Running(); })) << "clock.Running()";
    EXPECT_GT(tilePixels(), 24 * 1000);
  }
}

TEST_F(Remember, AKeyThatEndsAPauseDoesNothingElseWhereverTheFocusWas) {
  Session r(Folder());
  QWindow* win = r.window->windowHandle();
  QTest::keyClick(win, Qt::Key_Down);  // the frame choices: yellow, a new game
  ASSERT_TRUE(r.form().R2->isChecked());
  r.Lay(3, 0, 1, 1);
  const QImage before = r.Panel();
  QTest::keyClick(win, Qt::Key_P);
  ASSERT_TRUE(r.saved.clock().Paused());
  QTest::keyClick(win, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Eventually([&] { return !r.saved.clock().Paused(); }));
  EXPECT_EQ(r.form().board.TileAt(1, 1), 3);
  EXPECT_EQ(r.Panel(), before);
  EXPECT_TRUE(r.form().R2->hasFocus());
}

TEST_F(Remember, TheClockAndItsShowingAreKeptAcrossAStart) {
  std::int64_t played = 0;
  {
    Session before(Folder());
    before.saved.clock().shownAction()->setChecked(true);
    before.Lay(3, 0, 1, 1);
    QTest::qWait(1100);
    EXPECT_EQ(before.saved.clock().label()->text(), QStringLiteral("0:01"));
    before.saved.clock().SetPaused(true);
    played = before.saved.clock().Ms();
  }
  Session after(Folder());
  EXPECT_TRUE(after.saved.clock().Shown());
  EXPECT_TRUE(after.saved.clock().label()->isVisible());
  EXPECT_GE(after.saved.clock().Ms(), played);
  EXPECT_LT(after.saved.clock().Ms(), played + 1000);
}

// --- best times ------------------------------------------------------------------------------

const tessaro::BestTable kRedFree{RaetselFrame::Rot, std::nullopt};

TEST_F(Remember, ANewBestIsSaidAfterTheCongratulationAndSurvivesAStart) {
  {
    Session r(Folder());
    r.WorkedSolution();
    ASSERT_EQ(r.messages.size(), 1);  // the congratulation, as it was
    ASSERT_FALSE(r.said.isEmpty());
    EXPECT_TRUE(r.said.last().startsWith(TBestTimesPlay::tr("Neue Bestzeit: %1").arg(QString()))) << r.said.last().toStdString();
    EXPECT_EQ(r.window->hintText()->text(), r.said.last());
    // Undone and solved again, the game enters no second time.
    r.play().Undo();
    r.Lay(18, 2, 4, 4);
    r.Lay(18, 2, 4, 4);
  }
  Session after(Folder());
  const auto entries = after.saved.bestTimes().Times().Entries(kRedFree);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(after.saved.bestTimes().Times().NewestRank(kRedFree), 1);
  TBestTimesBox box(after.saved.bestTimes().Times(), nullptr);
  EXPECT_TRUE(box.Tables().contains(QStringLiteral("1. 0:00"))) << box.Tables().toStdString();
  EXPECT_TRUE(box.Tables().contains(QStringLiteral("◀"))) << box.Tables().toStdString();
}

TEST_F(Remember, AHelpedGameEntersNoTableNotEvenThroughUndo) {
  const auto solvedWithHelp = [this](const std::function<void(Session&)>& help) {
    QTemporaryDir home;
    const QString folder = home.path() + QStringLiteral("/tessaro");
    {
      Session r(folder);
      help(r);
      r.WorkedSolution(1);
      EXPECT_EQ(r.messages.size(), 1);
      EXPECT_TRUE(r.saved.Helped());
    }
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/best-times")));
  };
  // A hint.
  solvedWithHelp([](Session& r) { r.window->hintAction()->trigger(); });
  // A hint, a new game, and undo back to the hinted game.
  solvedWithHelp([](Session& r) {
    r.window->hintAction()->trigger();
    r.form().D1->click();
    r.play().Undo();
    EXPECT_EQ(r.form().board.TileAt(1, 1), 1);
  });
  // A hint, then started again from the saved file.
  QTemporaryDir home;
  const QString folder = home.path() + QStringLiteral("/tessaro");
  {
    Session r(folder);
    r.window->hintAction()->trigger();
  }
  {
    Session r(folder);
    EXPECT_TRUE(r.saved.Helped());
    r.WorkedSolution(1);
    EXPECT_EQ(r.messages.size(), 1);
  }
  EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/best-times")));
}

}  // namespace

int main(int argc, char** argv) {
  tessaro::fixtures::PrivateMounts::Enter();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
