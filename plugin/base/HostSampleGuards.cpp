#include "plugin/base/HostSampleGuards.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::uint32_t kExponentBits = 0x7F800000u;

bool IsNonFinite(float x) { return (std::bit_cast<std::uint32_t>(x) & kExponentBits) == kExponentBits; }

}  // namespace

void BoundForHost(float* samples, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    float x = samples[i];
    // A NaN fails the comparison with itself; written so the loop stays vectorisable.
    x = x == x ? x : 0.0f;
    samples[i] = std::min(std::max(x, -kHostSampleLimit), kHostSampleLimit);
  }
}

bool HasNonFiniteSample(const float* samples, std::int32_t count) {
  std::uint32_t found = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint32_t bits;
    std::memcpy(&bits, samples + i, sizeof bits);
    found |= static_cast<std::uint32_t>((bits & kExponentBits) == kExponentBits);
  }
  return found != 0;
}

void CopyFiniteSamples(const float* source, float* destination, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) destination[i] = IsNonFinite(source[i]) ? 0.0f : source[i];
}
