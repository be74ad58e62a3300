#include <algorithm>
#include <cmath>

#include "foundation/threads/YLocker.h"
#include "modulation/generator/YSignalGenerator.h"

void YSignalGenerator::RenderHarmonics(float* destination, const HarmonicSettings& H, bool final) {
  (void)final;
  constexpr std::int32_t N = kLength;
  YLocker renderLocker(&RenderLock);
  std::fill(destination, destination + N, 0.0f);
  const std::int32_t count = std::clamp(Count, 0, kMaxHarmonics);
  for (std::int32_t i = 0; i < count; ++i) {
    // Stored magnitudes lie in 0 … 1; a loaded one far outside must not overflow the sum.
    const float m = std::isfinite(H.Magnitudes[i]) ? std::clamp(H.Magnitudes[i], -1e15f, 1e15f) : 0.0f;
    const float angle = std::isfinite(H.Phases[i]) ? H.Phases[i] * 6.2831855f : 0.0f;
    const std::int32_t k = i + 1;
    destination[2 * k] = m * m * std::sin(angle);
    destination[2 * k + 1] = -m * m * std::cos(angle);
  }
  // Perm layout: harmonic k at 2k (real) and 2k + 1 (imaginary).
  Transform.SetSize(N);
  Transform.SetNormalized(true);
  Transform.Inverse(destination);
  if (std::fabs(Transform.GetScale() - 1.0) >= 1e-10) {
    const float gain = static_cast<float>(Transform.GetScale());
    for (std::int32_t n = 0; n < N; ++n) destination[n] *= gain;
  }
  // A sample that is not a number must not slip past the peak (max ignores it).
  float peak = 0.0f;
  for (std::int32_t n = 0; n < N; ++n) {
    const float v = std::fabs(destination[n]);
    peak = std::isnan(v) ? v : std::max(peak, v);
    if (std::isnan(v)) break;
  }
  float gain = 1.0f;
  if (!std::isfinite(peak)) {
    std::fill(destination, destination + N, 0.0f);
  } else if (Normalize) {
    if (peak > 1e-10f) gain = 1.0f / peak;
  } else {
    gain = 4096.0 * peak > 1.0 ? 1.0f / peak : 4096.0f;
  }
  if (gain != 1.0f) {
    for (std::int32_t n = 0; n < N; ++n) destination[n] *= gain;
  }
  if (Invert) {
    for (std::int32_t n = 0; n < N; ++n) destination[n] = -destination[n];
  }
}
