#include "analyzer/layers/SpectrumDisplaySettings.h"

#include <algorithm>
#include <cmath>

#include "analyzer/smoothing/YSmoothingKernelBank.h"
#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/math/Decibels.h"
#include "platform/vector/PlatformVector.h"
#include "platform/vector/PlatformVectorAnalysis.h"

namespace {

constexpr std::int32_t kPoints = 1024;
// ln 10 / 20 × 9.9658 octaves / 1024 points: one dB per octave as a factor per point.
constexpr double kSlopePerPoint = 0.0011204639902226592;
// Stored tilts and gains are bounded where they are used, so that together they leave any
// spectrum finite (±24 dB per octave over the ten octaves, ±120 dB).
constexpr double kMaxSlope = 24.0;
constexpr double kMaxGain = 120.0;

// value within ±limit; NaN as 0.
double Bounded(double value, double limit) { return value == value ? std::clamp(value, -limit, limit) : 0.0; }

}  // namespace

void YSpectrumDisplaySettings::Apply(float* s) const {
  if (slope != nullptr && std::fabs(*slope) >= 1e-4) {
    const double f = std::exp(Bounded(*slope, kMaxSlope) * kSlopePerPoint);
    if (std::fabs(f - 1.0) >= 1e-10) SimdKernelTable::Get<KernelSlot::ExponentialGainFloat>()(s, s, kPoints, f);
  }
  if (gain != nullptr) {
    platform::VectorMultiplyConstantInPlace(static_cast<float>(std::exp(Bounded(*gain, kMaxGain) * kNepersPerDecibel)), s,
                                            kPoints);
  }
  if (smoother != nullptr) {
    if (peakSmoothing != nullptr && *peakSmoothing) {
      smoother->SmoothPeak(s, s, kPoints);
    } else {
      smoother->SmoothAverage(s, s, kPoints, true);
    }
  }
  std::int32_t bands = 0;
  if (bandCount != nullptr && *bandCount > 0) {
    bands = std::min(*bandCount, kPoints);
  } else if (viewType != nullptr && *viewType == 1) {
    bands = 30;
  } else if (viewType != nullptr && *viewType == 2) {
    bands = 10;
  }
  for (std::int32_t k = 0; k < bands; ++k) {
    const std::int32_t a = k * kPoints / bands;
    const std::int32_t b = (k + 1) * kPoints / bands;
    float m = 0.0f;
    platform::VectorMax(s + a, b - a, &m);
    platform::VectorSet(m, s + a, b - a);
  }
}

void SpectrumToDecibels(float* s) {
  platform::VectorThresholdBelowInPlace(s, kPoints, 1e-10f);
  for (std::int32_t i = 0; i < kPoints; ++i) {
    // A value that is not a number draws at the floor, not as a NaN coordinate.
    const float v = s[i] == s[i] ? s[i] : 1e-10f;
    s[i] = std::log(v) * static_cast<float>(kDecibelsPerNeper);
  }
}
