#include "plugin/base/HostSampleGuards.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::uint32_t kExponentBits = 0x7F800000u;

bool IsNonFinite(float x) { return (std::bit_cast<std::uint32_t>(x) & kExponentBits) == kExponentBits; }

}  // namespace

void BoundForHost(float* samples, std::int32_t count) {
  // Every module's output passes here: four lanes in four instructions. A NaN fails the comparison
  // with itself and is masked to 0 first, so the lanes' maximum and minimum, which differ from
  // std::max and std::min only where an operand is a NaN, give what the scalar tail gives.
  const __m128 lowest = _mm_set1_ps(-kHostSampleLimit);
  const __m128 highest = _mm_set1_ps(kHostSampleLimit);
  std::int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    __m128 x = _mm_loadu_ps(samples + i);
    x = _mm_and_ps(x, _mm_cmpeq_ps(x, x));
    _mm_storeu_ps(samples + i, _mm_min_ps(_mm_max_ps(x, lowest), highest));
  }
  for (; i < count; ++i) {
    float x = samples[i];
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
