#pragma once
// Reading the system's font configuration is the longest single step before the first frame
// (tens of XML files), and it needs nothing from Qt. FontPreload starts it on a thread of its
// own while the application object is built; Wait() must come before the first text is laid
// out, so that Qt finds the configuration loaded instead of loading it a second time.

#include <thread>

class FontPreload {
 public:
  FontPreload();
  ~FontPreload();
  FontPreload(const FontPreload&) = delete;
  FontPreload& operator=(const FontPreload&) = delete;

  void Wait();

 private:
  std::thread thread_;
};
