#pragma once

#include <atomic>
#include <cstdint>

#include "platform/PlatformThreads.h"

// A counting semaphore over the system's.
class YSemaphore {
 public:
  YSemaphore(std::int32_t initialCount, std::int32_t maximumCount) : kernel(initialCount, maximumCount) {}
  YSemaphore(const YSemaphore&) = delete;
  YSemaphore& operator=(const YSemaphore&) = delete;
  virtual ~YSemaphore() = default;

  // Takes one unit, waiting for it forever with wait, or not at all; true when a unit was taken.
  virtual bool Wait(bool wait) { return kernel.Wait(wait); }
  virtual void Release() { kernel.Release(); }

 private:
  platform::Semaphore kernel;
};

// A semaphore that calls the system only when a thread actually has to block or be woken: its own
// count holds the units available when positive, minus the number of blocked waiters when negative.
// The system semaphore starts empty and only ever carries wake-ups.
class YLightSemaphore final : public YSemaphore {
 public:
  explicit YLightSemaphore(std::int32_t maximumCount) : YSemaphore(0, maximumCount) {}

  bool Wait(bool wait) override;
  void Release() override;

  std::int32_t GetCount() const { return count.load(std::memory_order_acquire); }

 private:
  std::atomic<std::int32_t> count{0};
};
