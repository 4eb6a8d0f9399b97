#include "game_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "atomic_writer.h"
#include "private_mounts.h"
#include "saved_game_log.h"
#include "saved_game/saved_play.h"
#include "solver.h"

namespace tessaro {
namespace {

using fixtures::PrivateMounts;
using fixtures::SameHistory;
using fixtures::SavedPlay;
using File = TGameStore::File;

Raetsel Make(const RaetselCode& code) {
  static const Solver solver;
  return MakeRaetsel(solver, code);
}

std::string Bytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<none>";
  return file.readAll().toStdString();
}

void Put(const QString& path, const std::string& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

// What the store tells, as it arrives on the interface thread.
struct Told {
  int failed = 0, recovered = 0, kept = 0;
  QString detail, keptAs;
  bool onInterfaceThread = true;
};

class GameStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    // Folders of its own for every test.
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
      const QString folder = home_.filePath(QString::fromLatin1(name).toLower());
      ASSERT_TRUE(QDir().mkpath(folder));
      ::chmod(QFile::encodeName(folder).constData(), 0700);
      qputenv(name, QFile::encodeName(folder));
    }
    data_ = home_.filePath(QStringLiteral("xdg_data_home"));
    folder_ = data_ + QStringLiteral("/tessaro");
  }
  void TearDown() override {
    if (mounted_) PrivateMounts::Unmount(data_.toStdString());
  }

  // The store's data home as a small file system of its own.
  bool MountData(std::size_t bytes) {
    if (!PrivateMounts::Available()) return false;
    mounted_ = PrivateMounts::Mount(data_.toStdString(), bytes);
    return mounted_;
  }

  std::unique_ptr<TGameStore> Store() {
    auto store = std::make_unique<TGameStore>();
    QObject::connect(store.get(), &TGameStore::SaveFailed, [this](File, const QString& detail) {
      ++told_.failed;
      told_.detail = detail;
      told_.onInterfaceThread = told_.onInterfaceThread && QThread::currentThread() == qApp->thread();
    });
    QObject::connect(store.get(), &TGameStore::SaveRecovered, [this](File) { ++told_.recovered; });
    QObject::connect(store.get(), &TGameStore::RefusedFileKept, [this](File, const QString& keptAs) {
      ++told_.kept;
      told_.keptAs = keptAs;
    });
    return store;
  }

  // Waits for the disk, then lets the interface thread take in what the store tells.
  void Settle(TGameStore& store) {
    store.Flush();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < until) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  static std::string TextOf(const PlayHistory& history, const SavedSettings& settings = {}) {
    return WriteSavedGame(history, settings);
  }
  static SavedGameSnapshot SnapshotOf(const PlayHistory& history, const SavedSettings& settings = {}) {
    SavedGameLog log;
    log.Reset(history);
    return log.Snapshot(settings);
  }

  QTemporaryDir home_;
  QString data_, folder_;
  bool mounted_ = false;
  Told told_;
};

// A game of some steps; each call one step more.
class Game {
 public:
  const PlayHistory& Step() {
    ++steps_;
    play_.Drop(steps_ % 24 + 1, 10 * steps_, 500 + steps_);
    return play_.history();
  }
  const PlayHistory& history() const { return play_.history(); }

 private:
  SavedPlay play_;
  int steps_ = 0;
};

TEST_F(GameStoreTest, TheFolderIsTessaroInTheDataHome) {
  EXPECT_EQ(TGameStore::DefaultFolder(), folder_);
  EXPECT_EQ(TGameStore().PathOf(File::Game), folder_ + QStringLiteral("/saved-game"));
  // Without XDG_DATA_HOME the data home is ~/.local/share.
  const QByteArray home = qgetenv("HOME");
  qunsetenv("XDG_DATA_HOME");
  qputenv("HOME", QFile::encodeName(home_.path()));
  EXPECT_EQ(TGameStore::DefaultFolder(), home_.filePath(QStringLiteral(".local/share/tessaro")));
  qputenv("HOME", home);
}

TEST_F(GameStoreTest, WithoutASavedGameThereIsNothingToResumeAndNothingIsWritten) {
  auto store = Store();
  const TGameStore::GameAtStart start = store->ReadGame(Make);
  EXPECT_FALSE(start.game);
  EXPECT_EQ(start.refused, SavedGameError::None);
  EXPECT_TRUE(start.keptAs.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(folder_));
}

TEST_F(GameStoreTest, ASavedGameIsResumedAfterARestartAndTheOneBeforeIsKept) {
  // A Rätsel with a step undone.
  SavedPlay play;
  play.StartRaetsel(Make({RaetselFrame::Gelb, RaetselLevel::Mittel, 77}));
  play.Drop(24, 90, 530);
  play.Turn(24);
  play.Undo();
  const SavedSettings settings{1.75, true, true, 61000, true};
  const std::string saved = TextOf(play.history(), settings);
  {
    auto store = Store();
    ASSERT_FALSE(store->ReadGame(Make).game);
    store->SaveGame(SnapshotOf(play.history(), settings));
  }  // quitting writes what waits
  auto store = Store();
  const TGameStore::GameAtStart start = store->ReadGame(Make);
  ASSERT_TRUE(start.game);
  EXPECT_TRUE(SameHistory(start.game->history, play.history()));
  EXPECT_EQ(start.game->settings, settings);
  EXPECT_EQ(start.text, saved);
  EXPECT_FALSE(start.fromPrevious);

  // The next write keeps the file it replaces.
  play.Redo();
  store->SaveGame(SnapshotOf(play.history(), settings));
  Settle(*store);
  EXPECT_EQ(Bytes(store->PathOf(File::Game)), TextOf(play.history(), settings));
  EXPECT_EQ(Bytes(store->PathOf(File::Game) + QStringLiteral(".previous")), saved);
  EXPECT_EQ(told_.failed, 0);
}

TEST_F(GameStoreTest, ARefusedFileIsKeptUnderANameOfItsOwnAndNothingIsWrittenOverIt) {
  Game game;
  game.Step();
  const std::string good = TextOf(game.history());
  struct Bad {
    const char* name;
    std::function<void(const QString& path)> make;
    SavedGameError error;
    std::string bytes;  // what the kept file holds, for a plain file
  };
  std::mt19937 random(7);
  std::string noise(20 << 20, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const std::string newer = "tessaro-saved-game 2\n" + good.substr(good.find('\n') + 1);
  const std::string cut = good.substr(0, good.size() / 2);
  const std::vector<Bad> bad = {
      {"an empty file", [](const QString& p) { Put(p, ""); }, SavedGameError::Empty, ""},
      {"a file cut short", [&](const QString& p) { Put(p, cut); }, SavedGameError::Truncated, cut},
      {"a newer version", [&](const QString& p) { Put(p, newer); }, SavedGameError::NewerVersion, newer},
      {"20 MB of random bytes", [&](const QString& p) { Put(p, noise); }, SavedGameError::TooLarge, noise},
      {"a folder instead of a file", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p + QStringLiteral("/inside"))); },
       SavedGameError::Unreadable, ""},
      {"a named pipe, which must not hold the start up",
       [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }, SavedGameError::Unreadable, ""},
  };
  ASSERT_TRUE(QDir().mkpath(folder_));
  int kept = 0;
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    auto store = Store();
    const QString path = store->PathOf(File::Game);
    b.make(path);
    const TGameStore::GameAtStart start = store->ReadGame(Make);
    EXPECT_FALSE(start.game);
    EXPECT_EQ(start.refused, b.error);
    ++kept;
    // Never over one kept before.
    EXPECT_EQ(start.keptAs, path + QStringLiteral(".refused-%1").arg(kept));
    const QFileInfo keptFile(start.keptAs);
    if (keptFile.isFile()) {
      EXPECT_EQ(Bytes(start.keptAs), b.bytes);
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    // The new game goes where the refused one was.
    store->SaveGame(SnapshotOf(game.history()));
    Settle(*store);
    EXPECT_EQ(Bytes(path), good);
    ASSERT_TRUE(QFile::remove(path));
  }
  // Every one is still there as it was.
  EXPECT_TRUE(QFileInfo(folder_ + QStringLiteral("/saved-game.refused-5/inside")).isDir());
  EXPECT_EQ(Bytes(folder_ + QStringLiteral("/saved-game.refused-3")), newer);
  EXPECT_EQ(told_.failed, 0);
}

TEST_F(GameStoreTest, ARefusedGameResumesTheFileTheLastWriteReplaced) {
  Game game;
  game.Step();
  game.Step();
  const std::string before = TextOf(game.history());
  {
    auto store = Store();
    store->ReadGame(Make);
    store->SaveGame(SnapshotOf(game.history()));
    Settle(*store);
    game.Step();
    store->SaveGame(SnapshotOf(game.history()));
    Settle(*store);
  }
  const QString path = folder_ + QStringLiteral("/saved-game");
  std::string damaged = Bytes(path);
  damaged.replace(damaged.size() - 4, 4, "fin\n");
  Put(path, damaged);
  auto store = Store();
  const TGameStore::GameAtStart start = store->ReadGame(Make);
  ASSERT_TRUE(start.game);
  EXPECT_TRUE(start.fromPrevious);
  EXPECT_EQ(start.refused, SavedGameError::Malformed);
  EXPECT_EQ(start.text, before);
  EXPECT_EQ(start.keptAs, path + QStringLiteral(".refused-1"));
}

TEST_F(GameStoreTest, AFileInTheWayOfTheFolderStopsNothingAndIsToldOnce) {
  ASSERT_TRUE(QDir().mkpath(data_));
  Put(folder_, "a file where the folder belongs");
  Game game;
  auto store = Store();
  EXPECT_FALSE(store->ReadGame(Make).game);
  for (int i = 0; i < 3; ++i) {
    store->SaveGame(SnapshotOf(game.Step()));
    Settle(*store);
  }
  EXPECT_EQ(told_.failed, 1);
  EXPECT_TRUE(told_.onInterfaceThread);
  EXPECT_FALSE(told_.detail.isEmpty());
  EXPECT_EQ(Bytes(folder_), "a file where the folder belongs");
  // Out of the way, the next write tries again and succeeds.
  ASSERT_TRUE(QFile::remove(folder_));
  store->SaveGame(SnapshotOf(game.Step()));
  Settle(*store);
  EXPECT_EQ(told_.recovered, 1);
  EXPECT_EQ(Bytes(store->PathOf(File::Game)), TextOf(game.history()));
}

TEST_F(GameStoreTest, AReadOnlyFolderStopsNothingLosesNothingAndIsToldOnce) {
  if (!MountData(1 << 20)) GTEST_SKIP() << "no file system of the test's own can be mounted here";
  Game game;
  auto store = Store();
  store->ReadGame(Make);
  store->SaveGame(SnapshotOf(game.Step()));
  Settle(*store);
  const std::string kept = Bytes(store->PathOf(File::Game));
  ASSERT_EQ(kept, TextOf(game.history()));

  ASSERT_TRUE(PrivateMounts::SetReadOnly(data_.toStdString(), true));
  for (int i = 0; i < 3; ++i) {
    store->SaveGame(SnapshotOf(game.Step()));
    Settle(*store);
  }
  EXPECT_EQ(told_.failed, 1);
  EXPECT_TRUE(told_.onInterfaceThread);
  EXPECT_EQ(Bytes(store->PathOf(File::Game)), kept);

  ASSERT_TRUE(PrivateMounts::SetReadOnly(data_.toStdString(), false));
  store->SaveGame(SnapshotOf(game.Step()));
  Settle(*store);
  EXPECT_EQ(told_.recovered, 1);
  EXPECT_EQ(Bytes(store->PathOf(File::Game)), TextOf(game.history()));
  EXPECT_EQ(Bytes(store->PathOf(File::Game) + QStringLiteral(".previous")), kept);
}

TEST_F(GameStoreTest, AFullDiskStopsNothingLosesNothingAndIsToldOnce) {
  if (!MountData(256 << 10)) GTEST_SKIP() << "no file system of the test's own can be mounted here";
  Game game;
  auto store = Store();
  store->ReadGame(Make);
  store->SaveGame(SnapshotOf(game.Step()));
  Settle(*store);
  const std::string kept = Bytes(store->PathOf(File::Game));
  ASSERT_EQ(kept, TextOf(game.history()));

  // The rest of the disk taken.
  const QString filler = data_ + QStringLiteral("/filler");
  {
    QFile fill(filler);
    ASSERT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (fill.write(block) == block.size()) {
    }
  }
  for (int i = 0; i < 40; ++i) game.Step();  // a text larger than what is left
  for (int i = 0; i < 3; ++i) {
    store->SaveGame(SnapshotOf(game.Step()));
    Settle(*store);
  }
  EXPECT_EQ(told_.failed, 1);
  EXPECT_EQ(Bytes(store->PathOf(File::Game)), kept);
  EXPECT_EQ(QDir(folder_).entryList(QDir::Files), (QStringList{QStringLiteral("saved-game"), QStringLiteral("saved-game.previous")}))
      << "no temporary file left behind";

  ASSERT_TRUE(QFile::remove(filler));
  store->SaveGame(SnapshotOf(game.Step()));
  Settle(*store);
  EXPECT_EQ(told_.recovered, 1);
  EXPECT_EQ(Bytes(store->PathOf(File::Game)), TextOf(game.history()));
}

TEST_F(GameStoreTest, ARefusedFileInAReadOnlyFolderIsKeptBeforeTheFirstWrite) {
  if (!MountData(1 << 20)) GTEST_SKIP() << "no file system of the test's own can be mounted here";
  ASSERT_TRUE(QDir().mkpath(folder_));
  const std::string damaged = "tessaro-saved-game 7\nfrom a newer program\n";
  Put(folder_ + QStringLiteral("/saved-game"), damaged);
  ASSERT_TRUE(PrivateMounts::SetReadOnly(data_.toStdString(), true));

  Game game;
  auto store = Store();
  const TGameStore::GameAtStart start = store->ReadGame(Make);
  EXPECT_EQ(start.refused, SavedGameError::NewerVersion);
  EXPECT_TRUE(start.keptAs.isEmpty());
  store->SaveGame(SnapshotOf(game.Step()));
  Settle(*store);
  EXPECT_EQ(told_.failed, 1);
  EXPECT_EQ(Bytes(store->PathOf(File::Game)), damaged);

  ASSERT_TRUE(PrivateMounts::SetReadOnly(data_.toStdString(), false));
  store->SaveGame(SnapshotOf(game.Step()));
  Settle(*store);
  EXPECT_EQ(told_.kept, 1);
  EXPECT_EQ(told_.keptAs, store->PathOf(File::Game) + QStringLiteral(".refused-1"));
  EXPECT_EQ(Bytes(told_.keptAs), damaged);
  EXPECT_EQ(Bytes(store->PathOf(File::Game)), TextOf(game.history()));
  EXPECT_EQ(told_.recovered, 1);
}

TEST_F(GameStoreTest, LeftOversOfAKilledWriteAreRemovedAndNothingElse) {
  ASSERT_TRUE(QDir().mkpath(folder_));
  for (const char* name : {"saved-game.Ab12Cd", "saved-game.zzzzzz", "saved-game.refused-1", "saved-game.notes", "other.Ab12Cd"})
    Put(folder_ + QLatin1Char('/') + QLatin1String(name), name);
  Game game;
  auto store = Store();
  store->ReadGame(Make);
  store->SaveGame(SnapshotOf(game.Step()));
  Settle(*store);
  QStringList left = QDir(folder_).entryList(QDir::Files);
  left.sort();
  EXPECT_EQ(left, (QStringList{QStringLiteral("other.Ab12Cd"), QStringLiteral("saved-game"), QStringLiteral("saved-game.notes"),
                               QStringLiteral("saved-game.refused-1")}));
}

TEST_F(GameStoreTest, ANewBestSurvivesARestart) {
  const BestTable table{RaetselFrame::Mehrfarbig, RaetselLevel::Schwer};
  {
    auto store = Store();
    TGameStore::BestTimesAtStart start = store->ReadBestTimes();
    EXPECT_EQ(start.reading.status, BestTimesStatus::Empty);
    BestTimes times = start.reading.times;
    times.Add(table, 200000, {2025, 6, 1});
    ASSERT_TRUE(times.Add(table, 150000, {2025, 6, 2}).newBest);
    store->SaveBestTimes(times);
  }  // quitting writes what waits
  auto store = Store();
  const TGameStore::BestTimesAtStart start = store->ReadBestTimes();
  EXPECT_EQ(start.reading.status, BestTimesStatus::Read);
  ASSERT_EQ(start.reading.times.Entries(table).size(), 2u);
  EXPECT_EQ(start.reading.times.Entries(table).front().ms, 150000);
  EXPECT_EQ(start.reading.times.NewestRank(table), 1);
}

TEST_F(GameStoreTest, BestTimesOfAnotherKindAreKeptNotWrittenOver) {
  ASSERT_TRUE(QDir().mkpath(folder_));
  const std::string newer = "tessaro-best-times 2\nrot leicht 1000 2030-01-01 fast\n";
  Put(folder_ + QStringLiteral("/best-times"), newer);
  auto store = Store();
  const TGameStore::BestTimesAtStart start = store->ReadBestTimes();
  EXPECT_EQ(start.reading.status, BestTimesStatus::NewerVersion);
  EXPECT_EQ(start.keptAs, folder_ + QStringLiteral("/best-times.refused-1"));
  BestTimes times;
  times.Add({RaetselFrame::Rot, RaetselLevel::Leicht}, 5000, {2025, 1, 1});
  store->SaveBestTimes(times);
  Settle(*store);
  EXPECT_EQ(Bytes(start.keptAs), newer);
  EXPECT_EQ(Bytes(store->PathOf(File::BestTimes)), times.Write());
}

// The writer itself: a text overtaken while it waits is never made, let alone written.
TEST(AtomicWriter, OnlyTheNewestWaitingTextIsWritten) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("file"));
  std::mutex mutex;
  std::condition_variable opened;
  bool held = true;
  std::vector<int> reported;
  TAtomicWriter writer({{path, false}}, [&](int, bool written, const QString&) {
    const std::lock_guard lock(mutex);
    reported.push_back(written);
  });
  std::atomic<int> made{0};
  // The first write waits in its hook until let go; meanwhile two more texts arrive.
  bool entered = false;
  writer.SetBefore(0, [&](QString&) {
    std::unique_lock lock(mutex);
    entered = true;
    opened.notify_all();
    opened.wait(lock, [&] { return !held; });
    return true;
  });
  const auto text = [&](const char* t) {
    return [&made, t] {
      ++made;
      return QByteArray(t);
    };
  };
  writer.Write(0, text("first"));
  {
    std::unique_lock lock(mutex);
    opened.wait(lock, [&] { return entered; });
  }
  writer.Write(0, text("second"));
  writer.Write(0, text("third"));
  {
    const std::lock_guard lock(mutex);
    held = false;
  }
  opened.notify_all();
  writer.Flush();
  EXPECT_EQ(Bytes(path), "third");
  EXPECT_EQ(made.load(), 2);
  EXPECT_EQ(reported, (std::vector<int>{1, 1}));
}

TEST(AtomicWriter, KnowsTheLeftOversOfItsOwnFilesOnly) {
  EXPECT_TRUE(TAtomicWriter::IsLeftOverTemporary(QStringLiteral("saved-game.a1B2c3"), QStringLiteral("saved-game")));
  EXPECT_FALSE(TAtomicWriter::IsLeftOverTemporary(QStringLiteral("saved-game.refused-1"), QStringLiteral("saved-game")));
  EXPECT_FALSE(TAtomicWriter::IsLeftOverTemporary(QStringLiteral("saved-game.previous"), QStringLiteral("saved-game")));
  EXPECT_FALSE(TAtomicWriter::IsLeftOverTemporary(QStringLiteral("saved-game.a1-2c3"), QStringLiteral("saved-game")));
  EXPECT_FALSE(TAtomicWriter::IsLeftOverTemporary(QStringLiteral("best-times.a1B2c3"), QStringLiteral("saved-game")));
}

}  // namespace
}  // namespace tessaro

int main(int argc, char** argv) {
  tessaro::fixtures::PrivateMounts::Enter();
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
