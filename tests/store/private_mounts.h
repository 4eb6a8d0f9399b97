#pragma once
// Small file systems the store's tests make for themselves: a tmpfs that is full or read-only,
// mounted in a mount namespace of the test's own, so that nothing outside sees it. Root enters
// one directly; anyone else through a user namespace where the kernel allows that. Without
// either the tests that need them are skipped, and the file in the way still shows a folder
// that cannot be written.

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace tessaro::fixtures {

class PrivateMounts {
 public:
  // Call first thing in main, while the process has one thread only.
  static void Enter() {
    if (::geteuid() == 0) {
      available_ = ::unshare(CLONE_NEWNS) == 0;
    } else {
      const uid_t uid = ::getuid();
      const gid_t gid = ::getgid();
      available_ = ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && Put("/proc/self/setgroups", "deny") &&
                   Put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
                   Put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    // Mounts made here stay here.
    available_ = available_ && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }
  static bool Available() { return available_; }

  // A tmpfs of the given size on the folder.
  static bool Mount(const std::string& folder, std::size_t bytes) {
    return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + std::to_string(bytes)).c_str()) == 0;
  }
  static bool SetReadOnly(const std::string& folder, bool readOnly) {
    return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
  }
  static void Unmount(const std::string& folder) { ::umount2(folder.c_str(), MNT_DETACH); }

 private:
  static bool Put(const char* path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    out.close();
    return bool(out);
  }
  static inline bool available_ = false;
};

}  // namespace tessaro::fixtures
