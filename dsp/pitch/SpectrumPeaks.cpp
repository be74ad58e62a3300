/*
 * Locates peaks and valleys in a spectrum and smooths one, working on arrays the caller owns. Both
 * functions keep no state between calls, so neither depends on the other having run. Unusable
 * arguments end a call early, without an error.
 */
#include "dsp/pitch/SpectrumPeaks.h"

#include <algorithm>
#include <cmath>

#include "platform/vector/PlatformVectorAnalysis.h"

std::int32_t FindSpectralPeaks(const float* values, std::int32_t count, std::int32_t* peaks, std::int32_t* bounds,
                               std::int32_t maxPeaks) {
  const std::int32_t limit = std::min(maxPeaks, count);
  if (count < 5 || values == nullptr || peaks == nullptr) {
    if (bounds != nullptr) bounds[0] = std::max(count, 0);
    return 0;
  }
  std::int32_t n = 0;
  for (std::int32_t j = 2; j <= count - 3 && n < limit; ++j) {
    const float v = values[j];
    if (v > values[j - 2] && v > values[j - 1] && v > values[j + 1] && v > values[j + 2]) peaks[n++] = j;
  }
  if (bounds == nullptr) return n;
  // Without a peak, count overwrites this entry below.
  bounds[0] = 1;
  for (std::int32_t k = 1; k < n; ++k) {
    const std::int32_t a = peaks[k - 1];
    const std::int32_t b = peaks[k];
    if (a < b - 1) {
      float minimum;
      int index;
      // Only bins strictly between the peaks are searched: for peaks 4 and 9 that is bins 5 to 8,
      // and index 2 gives bin 7.
      platform::VectorMinIndex(values + a + 1, b - 1 - a, &minimum, &index);
      bounds[k] = a + 1 + index;
    } else {
      bounds[k] = b;
    }
  }
  bounds[n] = count;
  return n;
}

void SmoothSpectrum(const float* source, float* destination, std::int32_t count, double sampleRate) {
  if (count <= 0 || source == nullptr || destination == nullptr) return;
  std::copy(source, source + count, destination);
  // At 48000 Hz with 2048 bins c is 0.5, so the middle coefficient is 0.5^0.5, about 0.707.
  const double c = sampleRate * 0.021333333333333333 / count;
  const float coefficients[3] = {static_cast<float>(std::exp2(-0.5145731728297583 * c)),
                                 static_cast<float>(std::exp2(-c)),
                                 static_cast<float>(std::exp2(-1.7369655941662063 * c))};
  float* x = destination;
  for (const float k : coefficients) {
    float y = 0.0f;
    for (std::int32_t i = count - 1; i >= 0; --i) {
      y = x[i] + k * (y - x[i]);
      x[i] = y;
    }
    // This pass has a steady gain of k / (1 − k); at c = 1 the three gains 7/3, 1 and 3/7 multiply
    // to 1.
    y = 0.0f;
    for (std::int32_t i = 0; i < count; ++i) {
      y = (y + x[i]) * k;
      x[i] = y;
    }
  }
}
