#include "atomic_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes a rename into the folder last through a power cut.
void SyncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

TAtomicWriter::TAtomicWriter(std::vector<Target> targets, Report report) : report_(std::move(report)) {
  for (Target& t : targets) {
    files_.push_back(std::make_unique<File>());
    files_.back()->target = std::move(t);
  }
}

TAtomicWriter::~TAtomicWriter() {
  stopping_ = true;
  handed_.fetch_add(1);
  handed_.notify_one();
  if (thread_.joinable()) thread_.join();
  for (auto& file : files_) delete file->waiting.exchange(nullptr);
}

void TAtomicWriter::Write(int file, Text text) {
  Text* fresh = new Text(std::move(text));
  delete files_.at(static_cast<std::size_t>(file))->waiting.exchange(fresh, std::memory_order_acq_rel);
  std::call_once(started_, [this] { thread_ = std::thread([this] { Run(); }); });
  handed_.fetch_add(1, std::memory_order_release);
  handed_.notify_one();
}

void TAtomicWriter::SetBefore(int file, Before before) {
  const std::lock_guard lock(beforeMutex_);
  File& f = *files_.at(static_cast<std::size_t>(file));
  f.before = std::move(before);
  ++f.beforeSet;
}

bool TAtomicWriter::Idle() const {
  return !busy_ && std::none_of(files_.begin(), files_.end(), [](const auto& f) { return f->waiting.load() != nullptr; });
}

void TAtomicWriter::Flush() {
  std::unique_lock lock(idleMutex_);
  idle_.wait(lock, [this] { return Idle(); });
}

void TAtomicWriter::Run() {
  // Woken by a hand-over, a thread of the usual kind may take the processor from the interface
  // thread that woke it, which then waits while the text is put together; a batch thread waits
  // for its turn instead.
  const sched_param batch{};
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
  std::size_t next = 0;  // files take turns
  for (;;) {
    const std::uint32_t seen = handed_.load(std::memory_order_acquire);
    // Busy before anything is taken up, so that Flush never sees a text neither waiting nor written.
    busy_ = true;
    bool wrote = false;
    for (std::size_t k = 0; k < files_.size(); ++k) {
      File& file = *files_[(next + k) % files_.size()];
      const std::unique_ptr<Text> text(file.waiting.exchange(nullptr, std::memory_order_acq_rel));
      if (!text) continue;
      QString detail;
      const bool written = WriteOne(file, *text, detail);
      report_(static_cast<int>((next + k) % files_.size()), written, detail);
      next = (next + k + 1) % files_.size();
      wrote = true;
      break;
    }
    busy_ = false;
    {
      const std::lock_guard lock(idleMutex_);  // a Flush between its test and its sleep sees this
    }
    idle_.notify_all();
    if (wrote) continue;
    if (stopping_) break;  // and all written
    handed_.wait(seen, std::memory_order_acquire);
  }
}

bool TAtomicWriter::WriteOne(File& file, const Text& text, QString& detail) {
  Before before;
  unsigned beforeSet = 0;
  {
    const std::lock_guard lock(beforeMutex_);
    before = file.before;
    beforeSet = file.beforeSet;
  }
  if (before) {
    if (!before(detail)) return false;
    const std::lock_guard lock(beforeMutex_);
    if (file.beforeSet == beforeSet) file.before = nullptr;
  }
  return WriteFile(file, text(), detail);
}

bool TAtomicWriter::WriteFile(File& file, const QByteArray& text, QString& detail) {
  const QString& path = file.target.path;
  const QFileInfo info(path);
  const QString folder = info.absolutePath();
  if (!QDir().mkpath(folder)) {
    detail = QStringLiteral("the folder %1 cannot be made").arg(folder);
    return false;
  }
  if (!file.swept) {
    Sweep(path);
    file.swept = true;
  }
  // The previous file is only a second chance; a write goes on without it.
  if (file.target.keepPrevious) KeepPrevious(path);
  QSaveFile out(path);
  // Unbuffered, so that a disk that is full shows in the write itself: QSaveFile takes neither a
  // buffer that fails to flush in commit() nor a short write for an error, and would put a
  // truncated file in place of the good one.
  if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    detail = out.errorString();
    return false;
  }
  const qint64 wrote = out.write(text);
  // commit() syncs too, but takes no failure of it for one.
  const bool synced = wrote == text.size() && (::fsync(out.handle()) == 0 || errno == EINVAL);
  if (!synced) {
    detail = wrote == text.size() ? QString::fromLocal8Bit(std::strerror(errno))
                                  : out.error() != QFileDevice::NoError ? out.errorString()
                                                                        : QStringLiteral("the disk took only part of the file");
    out.cancelWriting();
    out.commit();  // removes the temporary file
    return false;
  }
  if (!out.commit()) {
    detail = out.errorString();
    return false;
  }
  SyncFolder(folder);
  return true;
}

bool TAtomicWriter::KeepPrevious(const QString& path) {
  const QByteArray from = QFile::encodeName(path);
  const QByteArray previous = QFile::encodeName(path + QStringLiteral(".previous"));
  const QByteArray linked = previous + ".new";
  struct stat st {}, kept {};
  if (::lstat(from.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // After a write that failed it is kept already; and renaming one link of a file onto another
  // of the same file would do nothing at all.
  if (::lstat(previous.constData(), &kept) == 0 && kept.st_dev == st.st_dev && kept.st_ino == st.st_ino) return true;
  ::unlink(linked.constData());  // from a write that was cut short
  if (::link(from.constData(), linked.constData()) != 0) {
    // No hard links here: a copy, as safe if slower.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EXDEV && errno != EMLINK) return false;
    if (!QFile::copy(path, QFile::decodeName(linked))) return false;
  }
  if (::rename(linked.constData(), previous.constData()) != 0) {
    ::unlink(linked.constData());
    return false;
  }
  return true;
}

bool TAtomicWriter::IsLeftOverTemporary(const QString& fileName, const QString& of) {
  if (fileName.size() != of.size() + 7 || !fileName.startsWith(of) || fileName[of.size()] != QLatin1Char('.')) return false;
  for (qsizetype i = of.size() + 1; i < fileName.size(); ++i) {
    const QChar c = fileName[i];
    if (!(c.isLetterOrNumber() && c.unicode() < 128)) return false;
  }
  return true;
}

void TAtomicWriter::Sweep(const QString& path) {
  const QFileInfo info(path);
  const QDir folder = info.absoluteDir();
  const QString name = info.fileName();
  for (const QString& entry : folder.entryList({name + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System))
    if (IsLeftOverTemporary(entry, name)) QFile::remove(folder.filePath(entry));
}
