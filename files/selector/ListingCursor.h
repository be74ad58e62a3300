#pragma once

#include <chrono>
#include <cstdint>

// The busy cursor over a listing of the GUI thread that takes longer than a frame: switched on
// once the listing has run that long, put back as it was when the listing ends. GUI thread only.
class YListingCursor {
 public:
  YListingCursor() : start(std::chrono::steady_clock::now()) {}
  ~YListingCursor();
  YListingCursor(const YListingCursor&) = delete;
  YListingCursor& operator=(const YListingCursor&) = delete;

  // One entry listed; the clock is read every few entries.
  void Step() {
    if (!shown && (++steps & 31) == 0) CheckTime();
  }

 private:
  void CheckTime();

  std::chrono::steady_clock::time_point start;
  std::int32_t steps = 0;
  std::int32_t saved = -1;
  bool shown = false;
};
