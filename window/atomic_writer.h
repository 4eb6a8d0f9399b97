#pragma once
// Writes files on a thread of its own, so that the interface never waits for the disk. Each file
// is replaced atomically through QSaveFile, its write and commit() checked and its data synced
// before the rename, and the folder synced after it, so that a kill or a power cut at any moment
// leaves the file as it was before the write or as after it. Only the newest text handed
// over for a file waits: a text that is overtaken before its turn is never written.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TAtomicWriter {
 public:
  struct Target {
    QString path;
    // Before each write the file it replaces is kept as path + ".previous", by a hard link where
    // the file system has them, so that keeping it costs no copy.
    bool keepPrevious = false;
  };
  // Made on the writing thread, so that putting a large text together costs the interface nothing.
  using Text = std::function<QByteArray()>;
  // Runs on the writing thread before each write of its file until it returns true; a write it
  // refuses fails with the detail it gives.
  using Before = std::function<bool(QString& detail)>;
  // Told on the writing thread after every write: the file's index, whether it is on disk, and
  // why not.
  using Report = std::function<void(int file, bool written, const QString& detail)>;

  TAtomicWriter(std::vector<Target> targets, Report report);
  // Writes what still waits, then stops the thread.
  ~TAtomicWriter();
  TAtomicWriter(const TAtomicWriter&) = delete;
  TAtomicWriter& operator=(const TAtomicWriter&) = delete;

  // Hands a text over for the file; it replaces any text still waiting for it, which is then
  // never made. Takes no lock: an exchange and a wake-up. The thread starts with the first text.
  void Write(int file, Text text);
  // Sets the file's hook; the interface thread sets one rarely, so it takes a lock.
  void SetBefore(int file, Before before);
  // Waits until every text handed over has been written or has failed.
  void Flush();

  // Files in the folder that a killed write left behind, named as QSaveFile names them: the
  // file's name, a full stop and six letters or digits.
  static bool IsLeftOverTemporary(const QString& fileName, const QString& of);

 private:
  struct File {
    Target target;
    std::atomic<Text*> waiting{nullptr};  // the newest text handed over, not yet taken up
    Before before;           // empty when nothing is to happen first; under beforeMutex_
    unsigned beforeSet = 0;  // counts SetBefore, so that a done one does not clear a newer
    bool swept = false;      // left-over temporaries removed; the writing thread's own
  };
  void Run();
  bool WriteOne(File& file, const Text& text, QString& detail);
  bool WriteFile(File& file, const QByteArray& text, QString& detail);
  static bool KeepPrevious(const QString& path);
  void Sweep(const QString& path);
  bool Idle() const;

  std::vector<std::unique_ptr<File>> files_;
  Report report_;
  std::atomic<std::uint32_t> handed_{0};  // counts hand-overs; the writing thread sleeps on it
  std::atomic<bool> stopping_{false};
  std::atomic<bool> busy_{false};         // the writing thread is taking texts up or writing
  std::mutex beforeMutex_;
  std::mutex idleMutex_;                  // for Flush to sleep on
  std::condition_variable idle_;
  std::once_flag started_;
  std::thread thread_;
};
