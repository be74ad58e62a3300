#pragma once

#include <atomic>
#include <cstdint>

// Takes the interface's editor-busy flag for a scope when it is free (0 to 1) and gives it back at
// the end, so that a size change arriving while an editor opens or resizes fails at once instead
// of waiting or echoing back to the host.
class EditorBusyFlag {
 public:
  explicit EditorBusyFlag(std::atomic<std::int32_t>& flag) : flag(flag) {
    std::int32_t expected = 0;
    taken = flag.compare_exchange_strong(expected, 1, std::memory_order_acq_rel);
  }
  ~EditorBusyFlag() {
    if (!taken) return;
    std::int32_t expected = 1;
    flag.compare_exchange_strong(expected, 0, std::memory_order_acq_rel);
  }
  EditorBusyFlag(const EditorBusyFlag&) = delete;
  EditorBusyFlag& operator=(const EditorBusyFlag&) = delete;

  bool Taken() const { return taken; }

 private:
  std::atomic<std::int32_t>& flag;
  bool taken = false;
};
