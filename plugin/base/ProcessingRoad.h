#pragma once

#include <cstdint>
#include <cstring>

// What the bypass, the channel modes and the sub-block loop share on the processing road.

// A bypass crossfade at or above this has ended.
inline constexpr double kBypassCrossfadeDone = 0.9999999999;
// A bypass crossfade's speed: it ends in 50 ms.
inline constexpr double kBypassFadePerSecond = 20.0;

// A null run or a count of 0 or less is left alone.
inline void ZeroSamples(float* samples, std::int32_t count) {
  if (samples != nullptr && count > 0) std::memset(samples, 0, sizeof(float) * static_cast<std::size_t>(count));
}

// The runs may overlap (routing in place); a null run, the same run or a count of 0 or less is
// left alone.
inline void CopySamples(const float* source, float* destination, std::int32_t count) {
  if (source != destination && source != nullptr && destination != nullptr && count > 0)
    std::memmove(destination, source, sizeof(float) * static_cast<std::size_t>(count));
}
