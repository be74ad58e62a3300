#pragma once

#include <atomic>
#include <cstdint>

// Claims a busy flag for a scope by one compare-and-exchange from 0 to 1, and clears it when the
// scope ends, exceptions included. A scope that finds the flag set claims nothing: the call is a
// re-entry, or another thread is inside, and the caller gives its neutral answer instead of
// recursing or waiting.
class YBusyScope {
 public:
  explicit YBusyScope(std::atomic<std::int32_t>& flag) : flag(flag) {
    std::int32_t idle = 0;
    claimed = flag.compare_exchange_strong(idle, 1, std::memory_order_acquire);
  }
  YBusyScope(const YBusyScope&) = delete;
  YBusyScope& operator=(const YBusyScope&) = delete;
  ~YBusyScope() {
    if (claimed) flag.store(0, std::memory_order_release);
  }

  bool IsClaimed() const { return claimed; }

 private:
  std::atomic<std::int32_t>& flag;
  bool claimed = false;
};
