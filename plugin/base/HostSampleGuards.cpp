#include "plugin/base/HostSampleGuards.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr std::uint32_t kExponentBits = 0x7F800000u;

bool IsNonFinite(float x) { return (std::bit_cast<std::uint32_t>(x) & kExponentBits) == kExponentBits; }

// Whether some sample is a NaN or beyond ±kHostSampleLimit: what the bound would change. Loads
// only; a NaN fails "at most the limit" as an out-of-range magnitude does. Sixteen samples a step
// into two findings, so that no step waits for the one before, then four a step and one.
bool NeedsBound(const float* samples, std::int32_t count) {
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  const __m128 limit = _mm_set1_ps(kHostSampleLimit);
  const auto beyond = [&](std::int32_t at) {
    return _mm_cmpnle_ps(_mm_and_ps(_mm_loadu_ps(samples + at), magnitude), limit);
  };
  __m128 found = _mm_setzero_ps();
  __m128 alsoFound = _mm_setzero_ps();
  std::int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    found = _mm_or_ps(found, _mm_or_ps(beyond(i), beyond(i + 4)));
    alsoFound = _mm_or_ps(alsoFound, _mm_or_ps(beyond(i + 8), beyond(i + 12)));
  }
  for (; i + 4 <= count; i += 4) found = _mm_or_ps(found, beyond(i));
  bool any = _mm_movemask_ps(_mm_or_ps(found, alsoFound)) != 0;
  for (; i < count; ++i) any |= !(std::fabs(samples[i]) <= kHostSampleLimit);
  return any;
}

}  // namespace

void BoundForHost(float* samples, std::int32_t count) {
  // Every module's output passes here, and nearly every block is already in bounds: a look that
  // only reads, and the writing pass only for a block that has something to change.
  if (!NeedsBound(samples, count)) return;
  // Four lanes in four instructions. A NaN fails the comparison with itself and is masked to 0
  // first, so the lanes' maximum and minimum, which differ from std::max and std::min only where
  // an operand is a NaN, give what the scalar tail gives.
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
  // Every host input passes here: eight lanes a step, the exponent's bits compared as integers.
  const __m128i exponent = _mm_set1_epi32(static_cast<std::int32_t>(kExponentBits));
  __m128i found = _mm_setzero_si128();
  std::int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i a = _mm_and_si128(_mm_castps_si128(_mm_loadu_ps(samples + i)), exponent);
    const __m128i b = _mm_and_si128(_mm_castps_si128(_mm_loadu_ps(samples + i + 4)), exponent);
    found = _mm_or_si128(found, _mm_or_si128(_mm_cmpeq_epi32(a, exponent), _mm_cmpeq_epi32(b, exponent)));
  }
  bool any = _mm_movemask_epi8(found) != 0;
  for (; i < count; ++i) any |= IsNonFinite(samples[i]);
  return any;
}

void CopyFiniteSamples(const float* source, float* destination, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) destination[i] = IsNonFinite(source[i]) ? 0.0f : source[i];
}
