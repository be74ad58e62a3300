/*
 * Turns linearly spaced FFT magnitudes into points on a logarithmic frequency grid.
 * SetFrequencyRange lays out the grid, Setup converts its frequencies to fractional bin positions
 * and Map fills the points. Low down, where neighbouring points lie at most one bin apart, Map
 * interpolates between bins; from firstSparse on, it takes the maximum or mean of the bins between
 * two points. After a change of range Setup has to run before Map, because the positions still
 * belong to the former grid.
 */
#include "analyzer/spectrum/YLogSpectrum.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "analyzer/spectrum/ExpInPlace.h"
#include "platform/vector/PlatformVector.h"
#include "platform/vector/PlatformVectorAnalysis.h"

// Returns false both for a range it refuses and for one already in place; either way the grid
// stays as it was, and Setup carries on with it.
bool YLogSpectrum::SetFrequencyRange(std::int32_t count, double a, double b) {
  if (count <= 0 || !std::isfinite(a) || !std::isfinite(b) || !(a > 0.0) || !(b > a)) return false;
  if (count == n && std::fabs(a - low) < 1e-10 && std::fabs(b - high) < 1e-10) return false;
  n = count;
  low = a;
  high = b;
  logLow = std::log10(a);
  logHigh = std::log10(b);
  pointsPerDecade = n / (logHigh - logLow);
  frequencies.SetLength(n);
  float* f = frequencies.GetData();
  if (n == 1) {
    f[0] = static_cast<float>(a);
  } else {
    const double step = (logHigh - logLow) / (n - 1);
    for (std::int32_t i = 0; i < n; ++i) f[i] = static_cast<float>(std::exp(std::numbers::ln10 * (logLow + i * step)));
  }
  gridChanged = true;
  return true;
}

void YLogSpectrum::Swap(YLogSpectrum& other) noexcept {
  // Every member moves by exchange or by value, so the whole grid swaps as one record.
  std::swap(*this, other);
}

std::int32_t YLogSpectrum::Setup(std::int32_t size, std::int32_t count, double sampleRate, double a, double b) {
  SetFrequencyRange(count, a, b);
  if (size < 2 || !(sampleRate > 0.0) || !std::isfinite(sampleRate) || n == 0) return binLimit;
  if (size == fftSize && std::fabs(sampleRate - rate) < 1e-10 && !gridChanged) return binLimit;
  gridChanged = false;
  fftSize = size;
  rate = sampleRate;
  binPositions.SetLength(n);
  auxiliary.SetLength(fftSize / 2);
  const double m = 2.0 * (fftSize / 2);
  const double top = rate / 2.0 - 1.0;
  const float* f = frequencies.GetData();
  float* positions = binPositions.GetData();
  // With size 4096 at 48000 Hz a bin is 11.72 Hz wide, so 1000 Hz lies at 85.33. Frequencies are
  // capped 1 Hz below half the rate, so points above that share one position.
  for (std::int32_t i = 0; i < n; ++i) positions[i] = static_cast<float>(std::min<double>(f[i], top) * m / rate);
  firstSparse = n;
  for (std::int32_t i = 1; i < n; ++i) {
    if (positions[i] - positions[i - 1] > 1.0f) {
      firstSparse = i;
      break;
    }
  }
  // Room for bin b and the b + 1 that interpolation reads: a position of 87.4 gives 89, indices 0
  // to 88.
  binLimit = static_cast<std::int32_t>(positions[std::min(firstSparse, n - 1)]) + 2;
  return binLimit;
}

std::int32_t YLogSpectrum::GetSourceLength() const {
  if (n == 0 || fftSize < 2) return 0;
  // The dense region reads up to binLimit, a cell of the sparse one up to its top position.
  const std::int32_t top = static_cast<std::int32_t>(binPositions.GetData()[n - 1]);
  return std::min(std::max(binLimit, top), fftSize / 2);
}

void YLogSpectrum::Map(const float* src, float* dst, bool useMax, bool linearInterpolation) {
  if (n == 0 || fftSize < 2) return;
  if (work.GetLength() < binLimit) work.SetLength(binLimit);
  Map(src, dst, useMax, linearInterpolation, work.GetData());
}

// The caller's w must hold at least binLimit values; src is only read, as the sparse region needs
// it without the logarithm.
void YLogSpectrum::Map(const float* src, float* dst, bool useMax, bool linearInterpolation, float* w) const {
  if (n == 0 || fftSize < 2) return;
  const std::int32_t bins = fftSize / 2;
  const std::int32_t limit = binLimit;
  // The dense region may reach one bin past the last magnitude (the Nyquist bin, which the
  // magnitudes do not hold): it repeats the last one.
  const std::int32_t copied = std::min(limit, bins);
  platform::VectorCopy(src, w, copied);
  std::fill(w + copied, w + limit, src[bins - 1]);
  if (!linearInterpolation) {
    // Interpolating logarithms gives geometric means: halfway between 1 and 100 lies 10, not 50.5.
    // The small offset keeps the logarithm of a zero magnitude finite.
    for (std::int32_t i = 0; i < limit; ++i) w[i] = std::log(w[i] + 1e-15f);
  }
  const float* positions = binPositions.GetData();
  for (std::int32_t p = 0; p < firstSparse; ++p) {
    const std::int32_t b = static_cast<std::int32_t>(positions[p]);
    const float d = positions[p] - static_cast<float>(b);
    const float e = w[b];
    const float f = w[b + 1];
    if (b >= 1 && b < limit - 2) {
      const float before = w[b - 1];
      const float after = w[b + 2];
      if ((e > before && e > f) || (e < f && f > after)) {
        // Catmull-Rom through the four bins around the peak.
        dst[p] = e + d * (0.5f * (f - before) +
                          d * (0.5f * (d * (after + 3.0f * (e - f) - before) + (-5.0f * e - after)) + (before + 2.0f * f)));
        continue;
      }
    }
    dst[p] = e + d * (f - e);
  }
  if (!linearInterpolation) {
    ExpInPlace(dst, firstSparse);
  }
  for (std::int32_t p = firstSparse; p < n; ++p) {
    // Each cell starts at the bin where the previous one ended, so none is skipped or counted
    // twice: positions 85.3 and 87.9 cover bins 85 and 86.
    const std::int32_t from = static_cast<std::int32_t>(positions[p - 1]);
    const std::int32_t to = static_cast<std::int32_t>(positions[p]);
    if (to <= from) {
      // Points capped at the same top position have no bins between them, and neither do those
      // after them.
      std::fill(dst + p, dst + n, 0.0f);
      return;
    }
    if (useMax) {
      platform::VectorMax(src + from, to - from, dst + p);
    } else {
      float sum = 0.0f;
      platform::VectorSumAccurate(src + from, to - from, &sum);
      dst[p] = static_cast<float>(static_cast<double>(sum) / (to - from));
    }
  }
}
