#pragma once

#include <cstdint>

#include "foundation/threads/YTimerService.h"

// A timer service that never ticks: a benchmark measures the store alone, without the interface
// timer's thread running beside it.
class NoTimers final : public YTimerService {
 public:
  void Start(YTimerClient*, std::uint32_t) override {}
  void Stop(YTimerClient*) override {}
};
