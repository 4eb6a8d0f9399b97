#pragma once
// Where the game keeps what it remembers, in its XDG data folder: the saved game and the best
// times. It reads them at start, bounded in size and without waiting on anything that is no
// plain file, and hands every write to a thread of its own (atomic_writer.h), so that play never
// waits for the disk and a folder that cannot be written never stops it: a failure is told once,
// and the next write tries again. Nothing the player had is ever written over: a file that is
// refused is first moved aside under a name of its own.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

#include "best_times.h"
#include "saved_game.h"
#include "saved_game_log.h"

class TAtomicWriter;

class TGameStore : public QObject {
  Q_OBJECT

 public:
  enum class File { Game, BestTimes };
  Q_ENUM(File)

  // $XDG_DATA_HOME/tessaro, by default ~/.local/share/tessaro; empty when there is no home.
  static QString DefaultFolder();
  // Refused files kept aside, at most, per kind; beyond that a refused file is not kept.
  static constexpr int kMaxKept = 20;

  explicit TGameStore(const QString& folder = DefaultFolder(), QObject* parent = nullptr);
  // Writes what still waits, then returns.
  ~TGameStore() override;

  QString Folder() const { return folder_; }
  QString PathOf(File file) const;  // the saved game "saved-game", the best times "best-times"

  struct GameAtStart {
    // The game to resume, unless it is solved (SavedGame::Solved): then a new one begins, with its
    // settings. Nothing when there was no saved game or none was taken: start as described.
    std::optional<tessaro::SavedGame> game;
    std::string text;  // what the game was read from, for SavedGameLog::Reset
    tessaro::SavedGameError refused = tessaro::SavedGameError::None;  // why the saved game was refused
    bool fromPrevious = false;  // the game is that of the file the last write replaced
    QString keptAs;  // where the refused file now lies; empty when none was or it could not be moved yet
  };
  // Reads the saved game; call it once, before the first save. A refused file is moved aside at
  // once, or, when the folder does not allow that now, just before the first write.
  GameAtStart ReadGame(const tessaro::RaetselMaker& make);

  // Hands the text over to be written; returns at once. The text is put together on the
  // writing thread.
  void SaveGame(tessaro::SavedGameSnapshot snapshot);

  struct BestTimesAtStart {
    tessaro::BestTimesReading reading;
    QString keptAs;  // where a file that holds no best times this program reads now lies
  };
  BestTimesAtStart ReadBestTimes();
  // Hands the tables over to be written, once the new entry is in them.
  void SaveBestTimes(const tessaro::BestTimes& times);

  // Waits until everything handed over is on disk or has failed: for quitting, and for tests.
  void Flush();

 signals:
  // A write of the file failed: told once, until a write of it succeeds again.
  void SaveFailed(TGameStore::File file, const QString& detail);
  // A write of the file succeeded after failing.
  void SaveRecovered(TGameStore::File file);
  // A refused file that could not be moved aside at start was moved, just before the first write.
  void RefusedFileKept(TGameStore::File file, const QString& keptAs);

 private:
  // Moves the refused files (the file itself, or the one before it) aside before the file's
  // first write, where the folder did not allow it at start.
  void KeepAsideFirst(File file, const QStringList& refused);
  void Written(File file, bool written, const QString& detail);
  TAtomicWriter& Writer();

  QString folder_;
  std::unique_ptr<TAtomicWriter> writer_;  // made with the first save
  bool failing_[2] = {false, false};
};
