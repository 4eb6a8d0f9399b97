#include "font_preload.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

FontPreload::FontPreload() {
  try {
    thread_ = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
    // No thread to be had: Qt loads the configuration itself when it first needs it.
  }
}

FontPreload::~FontPreload() { Wait(); }

void FontPreload::Wait() {
  if (thread_.joinable()) thread_.join();
}
