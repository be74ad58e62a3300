#pragma once

#include <atomic>
#include <cstdint>

#include "plugin/parameters/YParameterBase.h"

// The meters whose value the audio thread changed since the GUI side last looked: a fixed set of
// slots that the audio thread fills without a lock or an allocation, and that the interface timer
// empties, posting each meter's display event on its own thread. A meter marked again before the
// drain keeps its one slot; a meter whose post was missed is simply marked again by the next block.
// A marked meter that goes takes its mark with it, and a table that goes tells the meters it holds.
class YMeterMarks final : public YParameterMarkTable {
 public:
  static constexpr std::int32_t kSlotCount = 256;

  YMeterMarks() = default;
  YMeterMarks(const YMeterMarks&) = delete;
  YMeterMarks& operator=(const YMeterMarks&) = delete;
  ~YMeterMarks() {
    for (std::atomic<YParameterBase*>& slot : slots) {
      if (YParameterBase* meter = slot.load(std::memory_order_acquire)) meter->ForgetMarkedIn(this);
    }
  }

  // Audio thread. False when every slot is taken by other meters (the mark is dropped and counted).
  bool Mark(YParameterBase* meter) {
    // Noted before the slot is taken: a drain that gives the mark out forgets it after.
    meter->NoteMarkedIn(this);
    const auto address = reinterpret_cast<std::uintptr_t>(meter);
    std::uint32_t slot = static_cast<std::uint32_t>((address >> 4) ^ (address >> 12)) & (kSlotCount - 1);
    for (std::int32_t probe = 0; probe < kSlotCount; ++probe, slot = (slot + 1) & (kSlotCount - 1)) {
      YParameterBase* held = slots[slot].load(std::memory_order_relaxed);
      if (held == meter) return true;
      if (held != nullptr) continue;
      if (slots[slot].compare_exchange_strong(held, meter, std::memory_order_release, std::memory_order_relaxed) ||
          held == meter) {
        pending.store(true, std::memory_order_release);
        return true;
      }
    }
    // Not in the table: nothing to take along.
    meter->ForgetMarkedIn(this);
    dropped.fetch_add(1, std::memory_order_relaxed);
    return false;
  }

  // GUI side: takes every mark out and hands its meter to post, once per drain.
  template <typename Post>
  void Drain(Post post) {
    if (!pending.exchange(false, std::memory_order_acq_rel)) return;
    for (std::atomic<YParameterBase*>& slot : slots) {
      YParameterBase* held = slot.load(std::memory_order_acquire);
      if (held == nullptr) continue;
      held->ForgetMarkedIn(this);
      if (YParameterBase* meter = slot.exchange(nullptr, std::memory_order_acquire)) post(meter);
    }
  }

  // Drops the marks of a meter that is going away (off the audio thread).
  void Forget(const YParameterBase* meter) override {
    meter->ForgetMarkedIn(this);
    for (std::atomic<YParameterBase*>& slot : slots) {
      YParameterBase* held = const_cast<YParameterBase*>(meter);
      slot.compare_exchange_strong(held, nullptr, std::memory_order_relaxed);
    }
  }

  std::int64_t GetDroppedCount() const { return dropped.load(std::memory_order_relaxed); }

 private:
  std::atomic<YParameterBase*> slots[kSlotCount];
  std::atomic<bool> pending{false};
  std::atomic<std::int64_t> dropped{0};
};
