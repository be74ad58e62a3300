/*
 * Weights each magnitude by its second and then its third harmonic, and finally scales the result
 * back to the original peak.
 */
#include "analyzer/engine/Deharmonize.h"

#include <cstring>

#include "platform/vector/PlatformVector.h"
#include "platform/vector/PlatformVectorAnalysis.h"

void Deharmonize(float* x, std::int32_t n, double amount, float* scratch) {
  if (!(amount > 1e-10) || n < 1) return;
  float m0 = 0.0f;
  platform::VectorMax(x, n, &m0);
  if (!(m0 > 1e-5f)) return;
  // Both passes read their weights from this untouched copy while x changes.
  std::memcpy(scratch, x, sizeof(float) * static_cast<std::size_t>(n));
  const float* c = scratch;
  auto at = [&](std::int32_t i) { return i < n ? c[i] : 0.0f; };
  double q = 1.0 - amount;
  // Four squarings give (1 - amount)^16: an amount of 0.1 already leaves r at about 0.19.
  for (int s = 0; s < 4; ++s) q *= q;
  const float r = static_cast<float>(q);
  for (std::int32_t k = 2; k <= 3; ++k) {
    const std::int32_t last = (n - 2) / k + 1;
    for (std::int32_t j = 1; j <= last && j < n; ++j) {
      // For j = 5 the sum covers bins 9 and 10 when k is 2, and 13 to 15 when k is 3.
      const std::int32_t b = k * (j - 1) + 1;
      float v = at(b) + at(b + 1);
      if (k == 3) v += at(b + 2);
      const float y = x[j];
      // Blends between y at r = 1 and y * v at r = 0.
      x[j] = y * v + r * (y - y * v);
    }
    x[0] *= r;
    // These bins have no harmonic inside the spectrum, so they are treated as if v were 0.
    for (std::int32_t j = last + 1; j < n; ++j) x[j] *= r;
  }
  float m1 = 0.0f;
  platform::VectorMax(x, n, &m1);
  if (m1 > 1e-20f) platform::VectorMultiplyConstantInPlace(m0 / m1, x, n);
}
