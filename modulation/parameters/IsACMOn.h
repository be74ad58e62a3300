#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/system/YGlobalOptions.h"

// The configuration's "ACM" switch; 255 until the configuration was read: off.
inline bool IsACMOn() {
  const std::uint8_t acm = GetGlobalOptions().acm.load(std::memory_order_acquire);
  return acm != 0 && acm != 255;
}
