// Random play: long seeded sequences of real Qt input (every mouse button anywhere, double
// clicks, lost activation, the keyboard on the button, the frame choices and in the playing
// field, undo, redo, hints, the solution, new games and the live count from the menu and its
// keys), with the board's rules checked after every event. A failure prints its seed and the shortest sequence found
// that still breaks the same rule, as lines for a window test.
//
//   TESSARO_PLAY_EVENTS  actions to play in all (default 100000), in sequences of 2000
//   TESSARO_PLAY_SEED    seed of the first sequence (default 1); the next ones count up
//   TESSARO_PLAY_SHRINK  replays spent on shortening a failing sequence (default 4000); 0 for a
//                        quick verdict
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "play_generator.h"
#include "play_session.h"
#include "tileset.h"

using namespace play;

namespace {

constexpr std::uint64_t kActionsPerSeed = 2000;
constexpr std::uint64_t kSeedsPerRow = 50;
constexpr int kShrinkReplays = 4000;  // enough to reach a handful of actions from 2000

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (*end) qFatal("%s must be a whole number, not \"%s\"", name, text);
  return value;
}

struct Run {
  std::vector<Action> done;  // the actions sent, the failing one last
  std::optional<Failure> failure;
  int messages = 0;
  int newGames = 0;
  int historyMoves = 0;
  int countsShown = 0;
  int keyMoves = 0;
  std::map<std::string, int> occurred;
};

Run PlaySeed(std::uint64_t seed, std::size_t length, QWidget& elsewhere) {
  Run run;
  Session session(elsewhere);
  Generator generator(seed);
  while (run.done.size() < length && !session.failure())
    for (const Action& a : generator.Next(session)) {
      if (session.Apply(a)) run.done.push_back(a);
      if (session.failure()) break;
    }
  // Let go of everything, watched like the rest.
  const QPoint here = session.pointer();
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
    if (!session.failure() && session.Apply({Action::Release, b, here})) run.done.push_back({Action::Release, b, here});
  run.failure = session.failure();
  run.messages = session.messages();
  run.newGames = session.newGames();
  run.historyMoves = session.historyMoves();
  run.countsShown = session.countsShown();
  run.keyMoves = session.keyMoves();
  run.occurred = session.occurred();
  return run;
}

Run Replay(const std::vector<Action>& actions, QWidget& elsewhere) {
  Run run;
  Session session(elsewhere);
  for (const Action& a : actions) {
    if (session.Apply(a)) run.done.push_back(a);
    if (session.failure()) break;
  }
  run.failure = session.failure();
  return run;
}

// Deletes ever smaller runs of actions while the replay still breaks the same rule (delta
// debugging). Actions that deletion makes impossible, such as the release of a button no
// longer pressed, are dropped by the replay.
std::vector<Action> Shrink(std::vector<Action> actions, const std::string& rule, QWidget& elsewhere, int& replays) {
  const int limit = static_cast<int>(FromEnvironment("TESSARO_PLAY_SHRINK", kShrinkReplays));
  std::size_t parts = 2;
  while (actions.size() >= 2 && replays < limit) {
    const std::size_t chunk = (actions.size() + parts - 1) / parts;
    bool smaller = false;
    for (std::size_t start = 0; start < actions.size() && replays < limit; start += chunk) {
      std::vector<Action> candidate(actions.begin(), actions.begin() + static_cast<std::ptrdiff_t>(start));
      candidate.insert(candidate.end(), actions.begin() + static_cast<std::ptrdiff_t>(std::min(start + chunk, actions.size())),
                       actions.end());
      ++replays;
      Run run = Replay(candidate, elsewhere);
      if (run.failure && run.failure->rule == rule) {
        actions = std::move(run.done);
        parts = std::max<std::size_t>(parts - 1, 2);
        smaller = true;
        break;
      }
    }
    if (!smaller) {
      if (chunk == 1) break;
      parts = std::min(parts * 2, actions.size());
    }
  }
  return actions;
}

QtMessageHandler previousHandler = nullptr;

// QTest warns about every mouse event outside the window; dragging beyond the edges is meant.
void QuietAboutOutsideEvents(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("Mouse event at ")) &&
      message.contains(QLatin1String("outside target window")))
    return;
  previousHandler(type, context, message);
}

}  // namespace

class RandomPlayTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    previousHandler = qInstallMessageHandler(QuietAboutOutsideEvents);
    elsewhere_.setWindowTitle(QStringLiteral("elsewhere"));
    elsewhere_.setGeometry(0, 0, 100, 100);
    elsewhere_.show();
    QVERIFY(QTest::qWaitForWindowExposed(&elsewhere_));
  }
  void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

  // The scripted games must really solve their frame, or the message would go untested.
  void everyFrameHasASolution_data() {
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::newRow("red") << tessaro::kRed << tessaro::kRed << tessaro::kRed << tessaro::kRed;
    QTest::newRow("yellow") << tessaro::kYellow << tessaro::kYellow << tessaro::kYellow << tessaro::kYellow;
    QTest::newRow("mixed") << tessaro::kRed << tessaro::kYellow << tessaro::kRed << tessaro::kYellow;
  }
  void everyFrameHasASolution() {
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, top);
    QFETCH(int, bottom);
    const std::vector<Placement> plan = SolveFrame(left, right, top, bottom);
    QCOMPARE(plan.size(), std::size_t{16});
    tessaro::BoardState board;
    board.ResetBoard(left, right, top, bottom);
    for (int k = 0; k < 16; ++k) {
      tessaro::Picture p = tessaro::DrawTile(tessaro::kTiles[plan[k].tile - 1]);
      for (int t = 0; t < plan[k].turns; ++t) tessaro::Rotate90(p);
      board.PlaceTile(k % 4 + 1, k / 4 + 1, plan[k].tile);
      tessaro::SampleEdges(p, board, k % 4 + 1, k / 4 + 1);
    }
    QVERIFY(board.Evaluate().solved);
  }

  // One row a batch of seeds, so that a long run on demand stays within Qt Test's time limit
  // for a single test function.
  void randomPlayKeepsTheBoardTrue_data() {
    QTest::addColumn<quint64>("firstSeed");
    QTest::addColumn<quint64>("actions");
    const std::uint64_t total = FromEnvironment("TESSARO_PLAY_EVENTS", 100000);
    const std::uint64_t first = FromEnvironment("TESSARO_PLAY_SEED", 1);
    constexpr std::uint64_t kRow = kSeedsPerRow * kActionsPerSeed;
    for (std::uint64_t done = 0; done < total; done += kRow) {
      const std::uint64_t actions = std::min(kRow, total - done);
      const std::uint64_t seed = first + done / kActionsPerSeed;
      const std::uint64_t last = seed + (actions + kActionsPerSeed - 1) / kActionsPerSeed - 1;
      QTest::addRow("seeds %llu..%llu", static_cast<unsigned long long>(seed), static_cast<unsigned long long>(last))
          << quint64{seed} << quint64{actions};
    }
  }
  void randomPlayKeepsTheBoardTrue() {
    QFETCH(quint64, firstSeed);
    QFETCH(quint64, actions);
    std::uint64_t played = 0, seed = firstSeed;
    int messages = 0, newGames = 0, historyMoves = 0, countsShown = 0, keyMoves = 0;
    std::map<std::string, int> occurred;
    std::int64_t raetsel = 0;  // Rätsel started from the menu
    for (std::uint64_t budget = actions; budget > 0; ++seed) {
      const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(kActionsPerSeed, budget));
      budget -= length;
      Run run = PlaySeed(seed, length, elsewhere_);
      played += run.done.size();
      messages += run.messages;
      newGames += run.newGames;
      historyMoves += run.historyMoves;
      countsShown += run.countsShown;
      keyMoves += run.keyMoves;
      for (const auto& [what, times] : run.occurred) occurred[what] += times;
      raetsel += std::count_if(run.done.begin(), run.done.end(),
                               [](const Action& a) { return a.kind == Action::Menu && a.command == Command::Raetsel; });
      if (run.failure) Report(seed, run);
      if (QTest::currentTestFailed()) return;
    }
    qInfo("%llu actions, %d new games, %d congratulations, %d undos and redos, %d tiles put down by keys, %d live "
          "counts shown, %lld Rätsel started",
          static_cast<unsigned long long>(played), newGames, messages, historyMoves, keyMoves, countsShown,
          static_cast<long long>(raetsel));
    std::string tally = "how often each occurred:";
    for (const auto& [what, times] : occurred) tally += "\n  " + std::to_string(times) + "  " + what;
    qInfo("%s", tally.c_str());
    // Enough actions hold several scripted games and walks through the history, so the message
    // and the history must have been reached.
    if (played >= 20000) {
      QVERIFY2(messages > 0, "no sequence solved the square");
      QVERIFY2(raetsel > 0, "no Rätsel was started");
      QVERIFY2(historyMoves > 0, "no undo or redo moved");
      QVERIFY2(keyMoves > 0, "no tile was put down by keys");
    }
  }

 private:
  void Report(std::uint64_t seed, const Run& run) {
    const Failure& f = *run.failure;
    std::string text = "seed " + std::to_string(seed) + ", action " + std::to_string(run.done.size()) +
                       ": rule broken: " + f.rule + "\n  " + f.detail + "\n";
    int replays = 0;
    Run again = Replay(run.done, elsewhere_);
    std::vector<Action> shortest = run.done;
    if (FromEnvironment("TESSARO_PLAY_SHRINK", 1) == 0) {
      text += "not shortened\n";
    } else if (again.failure && again.failure->rule == f.rule) {
      shortest = Shrink(run.done, f.rule, elsewhere_, replays);
      const Run last = Replay(shortest, elsewhere_);
      text += "shortest sequence found (" + std::to_string(shortest.size()) + " of " + std::to_string(run.done.size()) +
              " actions, " + std::to_string(replays) + " replays), ending in: " + (last.failure ? last.failure->detail : "?") + "\n";
    } else {
      text += "a fresh window did not repeat it; the whole sequence:\n";
    }
    for (const Action& a : shortest) text += "    " + Describe(a) + "\n";
    text += "play the seed alone: TESSARO_PLAY_SEED=" + std::to_string(seed) +
            " TESSARO_PLAY_EVENTS=" + std::to_string(kActionsPerSeed) + "\n";
    std::fputs(text.c_str(), stderr);
    QFAIL(("random play broke \"" + f.rule + "\" (seed " + std::to_string(seed) + ")").c_str());
  }

  QWidget elsewhere_;  // takes activation away from the game
};

int main(int argc, char** argv) {
  RefereeingApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  RandomPlayTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "random_play_test.moc"
