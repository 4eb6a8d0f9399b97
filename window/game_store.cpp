/*
 * Keeps the saved game and the best times as files in one folder. ReadBounded reads a file only if
 * it is a plain file within a size limit, and MoveAside renames a refused file to the first free
 * numbered name without replacing any earlier one. ReadGame falls back to the ".previous" file
 * when the saved game is refused. A refused file that cannot be moved yet is handed to
 * KeepAsideFirst, which moves it from the writer's before-hook instead. Writes go through one
 * writer made on first use. Its results come back through a queued call to Written, which tracks a
 * failing flag per file.
 */
#include "game_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "atomic_writer.h"

namespace {

using tessaro::SavedGameError;

// Indexed by the value of File (Game 0, BestTimes 1), so the order must follow the enum.
const char* const kFileNames[] = {"saved-game", "best-times"};

struct FileRead {
  enum Kind { Missing, Unreadable, TooLarge, Read } kind = Missing;
  std::string bytes;
};

// Reads a plain file of at most limit bytes. Opening does not wait for a writer, as opening a
// named pipe for reading would; anything that is no plain file is unreadable, and a file larger
// than the limit is not read at all.
FileRead ReadBounded(const QString& path, std::size_t limit) {
  FileRead result;
  // O_NONBLOCK keeps open from waiting for a writer when the path is a named pipe; O_NOCTTY keeps
  // a terminal device from becoming the controlling terminal.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // ENOENT and ENOTDIR (some part of the path is no folder) count as no file at all; every other
    // error, such as EACCES, counts as unreadable.
    result.kind = errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Unreadable;
    return result;
  }
  struct stat st {};
  // Checked on the open descriptor, so the type and size belong to the very file that is then
  // read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    result.kind = FileRead::Unreadable;
    return result;
  }
  if (static_cast<std::uint64_t>(st.st_size) > limit) {
    ::close(fd);
    result.kind = FileRead::TooLarge;
    return result;
  }
  // One byte more than allowed shows a file that grew since.
  result.bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t got = 0;
  // The buffer starts one byte past the reported size and grows only when full. For example, with
  // a reported size of 0 and a limit of 100, it grows 1, 3, 7, ... up to 101, so a file that gave
  // more than it reported still stops at limit + 1.
  for (;;) {
    if (got == result.bytes.size()) {
      if (result.bytes.size() > limit) break;
      result.bytes.resize(std::min(limit + 1, result.bytes.size() * 2 + 1));
    }
    const ssize_t n = ::read(fd, result.bytes.data() + got, result.bytes.size() - got);
    // A read cut short by a signal is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      result.kind = FileRead::Unreadable;
      result.bytes.clear();
      return result;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  result.bytes.resize(got);
  // Having got limit + 1 bytes means the file holds more than the limit; its bytes are dropped, as
  // they are for a file too large from the start.
  result.kind = got > limit ? FileRead::TooLarge : FileRead::Read;
  if (result.kind == FileRead::TooLarge) result.bytes.clear();
  return result;
}

// Gone: the source no longer exists. Full: all kMaxKept names are taken.
enum class Kept { Moved, Gone, Full, Failed };

// Moves from to the first free <base>.refused-<n>, never over one kept before.
Kept MoveAside(const QString& from, const QString& base, QString& keptAs) {
  const QByteArray source = QFile::encodeName(from);
  struct stat st {};
  // lstat, so that a symbolic link is moved as a link and its target is not checked.
  if (::lstat(source.constData(), &st) != 0) return errno == ENOENT ? Kept::Gone : Kept::Failed;
  for (int n = 1; n <= TGameStore::kMaxKept; ++n) {
    const QString to = base + QStringLiteral(".refused-%1").arg(n);
    const QByteArray target = QFile::encodeName(to);
    // RENAME_NOREPLACE makes the rename fail with EEXIST when the name is taken, so the loop moves
    // on to the next number.
    int moved = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    // EINVAL or ENOSYS means the flag is not supported; the taken name is then checked by hand
    // before a plain rename.
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // A file system that cannot refuse to replace: look first.
      if (::lstat(target.constData(), &st) == 0) continue;
      moved = ::rename(source.constData(), target.constData());
    }
    if (moved == 0) {
      keptAs = to;
      return Kept::Moved;
    }
    if (errno == EEXIST || errno == ENOTEMPTY) continue;
    // ENOENT here means the source vanished between the lstat and the rename.
    return errno == ENOENT ? Kept::Gone : Kept::Failed;
  }
  return Kept::Full;
}

}  // namespace

QString TGameStore::DefaultFolder() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return data.isEmpty() ? QString() : data + QStringLiteral("/tessaro");
}

TGameStore::TGameStore(const QString& folder, QObject* parent) : QObject(parent), folder_(folder) {}

TGameStore::~TGameStore() { writer_.reset(); }

// With an empty folder this would give a path at the root; every reader and saver checks folder_
// first.
QString TGameStore::PathOf(File file) const {
  return folder_ + QLatin1Char('/') + QLatin1String(kFileNames[static_cast<int>(file)]);
}

TAtomicWriter& TGameStore::Writer() {
  if (!writer_) {
    std::vector<TAtomicWriter::Target> targets = {{PathOf(File::Game), true}, {PathOf(File::BestTimes), false}};
    // The callback runs on the writing thread, so Written is posted to this object's thread
    // instead of being called directly.
    writer_ = std::make_unique<TAtomicWriter>(std::move(targets), [this](int file, bool written, const QString& detail) {
      QMetaObject::invokeMethod(this, [this, file, written, detail] { Written(static_cast<File>(file), written, detail); },
                                Qt::QueuedConnection);
    });
  }
  return *writer_;
}

void TGameStore::KeepAsideFirst(File file, const QStringList& refused) {
  const QString base = PathOf(file);
  // Runs on the writing thread before the file's next write. Returning false with detail stops on
  // the first file that cannot be moved; Gone and Full let the write go on.
  Writer().SetBefore(static_cast<int>(file), [this, file, base, refused](QString& detail) {
    for (const QString& path : refused) {
      QString keptAs;
      switch (MoveAside(path, base, keptAs)) {
        case Kept::Moved:
          QMetaObject::invokeMethod(this, [this, file, keptAs] { emit RefusedFileKept(file, keptAs); }, Qt::QueuedConnection);
          break;
        case Kept::Gone:
        case Kept::Full: break;  // nothing left to keep, or no room: the write goes on
        case Kept::Failed:
          detail = QStringLiteral("the refused file %1 cannot be moved aside").arg(path);
          return false;
      }
    }
    return true;
  });
}

TGameStore::GameAtStart TGameStore::ReadGame(const tessaro::RaetselMaker& make) {
  GameAtStart result;
  if (folder_.isEmpty()) return result;
  // Returns false only when the file is missing. Otherwise reading carries either the parsed game
  // or the reason for refusal, and text is filled only after a successful read.
  const auto read = [&](const QString& path, tessaro::SavedGameReading& reading, std::string& text) {
    FileRead file = ReadBounded(path, tessaro::kMaxSavedGameBytes);
    switch (file.kind) {
      case FileRead::Missing: return false;
      case FileRead::Unreadable: reading.error = SavedGameError::Unreadable; break;
      case FileRead::TooLarge: reading.error = SavedGameError::TooLarge; break;
      case FileRead::Read:
        reading = tessaro::ReadSavedGame(file.bytes, make);
        text = std::move(file.bytes);
        break;
    }
    return true;
  };

  const QString path = PathOf(File::Game);
  tessaro::SavedGameReading reading;
  // Without a saved game, the previous file is not looked at either.
  if (!read(path, reading, result.text)) return result;
  if (reading.game) {
    result.game = std::move(reading.game);
    return result;
  }
  // The text of a refused file is not kept. The file is moved aside under its own name, for
  // example saved-game.refused-1.
  result.refused = reading.error;
  result.text.clear();
  QStringList pending;  // refused files the folder does not let be moved now
  // Only a failed move is retried before the first write; Gone and Full need nothing more.
  if (MoveAside(path, path, result.keptAs) == Kept::Failed) pending << path;

  // The file the last write replaced holds the game as it was one write before.
  const QString previous = path + QStringLiteral(".previous");
  tessaro::SavedGameReading before;
  std::string text;
  // A previous file that holds a game replaces the refused one, while refused still tells why the
  // main file was refused. One that is refused itself is kept under the saved game's numbering.
  if (read(previous, before, text)) {
    if (before.game) {
      result.game = std::move(before.game);
      result.text = std::move(text);
      result.fromPrevious = true;
    } else {
      QString keptAs;
      if (MoveAside(previous, path, keptAs) == Kept::Failed) pending << previous;
    }
  }
  if (!pending.isEmpty()) KeepAsideFirst(File::Game, pending);
  return result;
}

void TGameStore::SaveGame(tessaro::SavedGameSnapshot snapshot) {
  if (folder_.isEmpty()) {
    // Reported through Written, so this failure is told once, just as a failed write would be.
    Written(File::Game, false, QStringLiteral("there is no home folder to keep the game in"));
    return;
  }
  // The snapshot moves into the job, and its text is built on the writing thread.
  Writer().Write(static_cast<int>(File::Game), [snapshot = std::move(snapshot)] {
    const std::string text = snapshot.Text();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
  });
}

TGameStore::BestTimesAtStart TGameStore::ReadBestTimes() {
  BestTimesAtStart result;
  if (folder_.isEmpty()) return result;
  FileRead file = ReadBounded(PathOf(File::BestTimes), tessaro::kMaxBestTimesBytes);
  using tessaro::BestTimesStatus;
  switch (file.kind) {
    case FileRead::Missing: return result;
    case FileRead::Unreadable: result.reading.status = BestTimesStatus::Unreadable; break;
    case FileRead::TooLarge: result.reading.status = BestTimesStatus::TooLarge; break;
    case FileRead::Read: result.reading = tessaro::ReadBestTimes(file.bytes); break;
  }
  const BestTimesStatus status = result.reading.status;
  // Any other status, such as Unreadable or TooLarge, moves the file aside so that it is not
  // written over.
  if (status == BestTimesStatus::Read || status == BestTimesStatus::Empty) return result;
  if (MoveAside(PathOf(File::BestTimes), PathOf(File::BestTimes), result.keptAs) == Kept::Failed)
    KeepAsideFirst(File::BestTimes, {PathOf(File::BestTimes)});
  return result;
}

void TGameStore::SaveBestTimes(const tessaro::BestTimes& times) {
  if (folder_.isEmpty()) {
    Written(File::BestTimes, false, QStringLiteral("there is no home folder to keep the best times in"));
    return;
  }
  // Unlike the game, the text is built here and a copy goes to the writing thread.
  const std::string text = times.Write();  // a few kB
  Writer().Write(static_cast<int>(File::BestTimes), [text] { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); });
}

void TGameStore::Flush() {
  if (writer_) writer_->Flush();
}

// Tells only the changes: fail, fail, succeed emits SaveFailed once and then SaveRecovered once.
void TGameStore::Written(File file, bool written, const QString& detail) {
  bool& failing = failing_[static_cast<int>(file)];
  if (!written && !failing) {
    failing = true;
    emit SaveFailed(file, detail);
  } else if (written && failing) {
    failing = false;
    emit SaveRecovered(file);
  }
}
