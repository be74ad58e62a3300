#pragma once

#include <cstdint>

// The state of the user input this thread is handling (the window system's modifier byte), or
// none. A post keeps the poster's state with its queue entry, and the entry's handlers run with it
// again: a click whose handler runs from the queue later still sees the keys held on the click,
// whatever the keyboard holds by then.
class YInputStateScope {
 public:
  static constexpr std::int32_t kNone = -1;

  explicit YInputStateScope(std::int32_t state) : previous(current) { current = state; }
  ~YInputStateScope() { current = previous; }
  YInputStateScope(const YInputStateScope&) = delete;
  YInputStateScope& operator=(const YInputStateScope&) = delete;

  // kNone outside any input.
  static std::int32_t Current() { return current; }

 private:
  static inline thread_local std::int32_t current = kNone;
  std::int32_t previous;
};
