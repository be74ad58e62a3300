#include "foundation/system/AudioThreadGuard.h"

#include <atomic>
#include <cstring>

#include "foundation/system/Guard.h"

namespace {

struct FailureSlot {
  std::atomic<const char*> label{nullptr};
  std::atomic<std::int32_t> count{0};
};

// Few operations run on the audio thread; a label beyond the table is counted under the last slot.
constexpr std::int32_t kSlotCount = 32;
FailureSlot slots[kSlotCount];
const char kOtherFailures[] = "audio thread";

FailureSlot* FindSlot(const char* label, bool claim) noexcept {
  for (FailureSlot& slot : slots) {
    const char* held = slot.label.load(std::memory_order_acquire);
    // Equal literals of two units may lie apart.
    if (held == label || (held != nullptr && std::strcmp(held, label) == 0)) return &slot;
    if (held == nullptr) {
      if (!claim) return nullptr;
      const char* expected = nullptr;
      if (slot.label.compare_exchange_strong(expected, label, std::memory_order_acq_rel) ||
          std::strcmp(expected, label) == 0) {
        return &slot;
      }
    }
  }
  return nullptr;
}

}  // namespace

void CountAudioThreadFailure(const char* label) noexcept {
  FailureSlot* slot = FindSlot(label, true);
  if (slot == nullptr) slot = FindSlot(kOtherFailures, true);
  if (slot == nullptr) slot = &slots[kSlotCount - 1];
  slot->count.fetch_add(1, std::memory_order_relaxed);
}

void LogAudioThreadFailures() noexcept {
  for (FailureSlot& slot : slots) {
    if (slot.count.exchange(0, std::memory_order_acq_rel) == 0) continue;
    const char* label = slot.label.load(std::memory_order_acquire);
    ReportSystemException(label != nullptr ? label : kOtherFailures);
  }
}

std::int32_t GetAudioThreadFailureCount(const char* label) noexcept {
  const FailureSlot* slot = FindSlot(label, false);
  return slot != nullptr ? slot->count.load(std::memory_order_relaxed) : 0;
}
