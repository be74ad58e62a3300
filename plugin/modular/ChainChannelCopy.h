#pragma once

#include <cstdint>

#include "platform/vector/PlatformVector.h"

// One channel of a chain step passed on: the source copied into the destination, silence where
// there is no source; nothing when there is no destination or both are the same buffer.
inline void CopyChannelOrZero(const float* source, float* destination, std::int32_t n) {
  if (destination == nullptr || source == destination) return;
  if (source == nullptr) {
    platform::VectorZero(destination, n);
  } else {
    platform::VectorCopy(source, destination, n);
  }
}
