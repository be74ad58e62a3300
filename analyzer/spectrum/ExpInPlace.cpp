/*
 * Runs the exponential in blocks of at most 256 values through a stack buffer of doubles,
 * narrowing each block back to float; 600 values go as 256, 256 and 88.
 */
#include "analyzer/spectrum/ExpInPlace.h"

#include <algorithm>

#include "dsp/kernels/SimdKernelTable.h"

void ExpInPlace(float* x, std::int32_t n) {
  constexpr std::int32_t kChunk = 256;
  double exact[kChunk];
  const auto exp = SimdKernelTable::Get<KernelSlot::ExpScaledDouble>();
  for (std::int32_t at = 0; at < n; at += kChunk) {
    const std::int32_t count = std::min(kChunk, n - at);
    exp(exact, x + at, count, 1.0);
    for (std::int32_t i = 0; i < count; ++i) x[at + i] = static_cast<float>(exact[i]);
  }
}
