/*
 * Smooths a row of values with a bell-shaped window, as a weighted average or a weighted maximum.
 * Build makes the coefficients; a pass copies the input with its margins into scratch and works
 * from there, so input and output may be one array. The average runs directly or through an FFT,
 * whose kernel transform is kept until the padded length or the coefficients change. Since passes
 * write scratch and that transform, two must not run on one kernel at once.
 */
#include "analyzer/smoothing/YSmoothingKernel.h"

#include <algorithm>
#include <cmath>

#include "dsp/kernels/SimdKernelTable.h"
#include "platform/vector/PlatformFFT.h"
#include "platform/vector/PlatformVector.h"

YSmoothingKernel::YSmoothingKernel(double newWidth) { Build(newWidth, 0.0); }

void YSmoothingKernel::Build(double newWidth, double newShape) {
  if (std::fabs(newWidth - width) < 1e-10 && std::fabs(newShape - shape) < 1e-10) return;
  width = newWidth;
  shape = newShape;
  // ceil(width) < 1, and NaN, leave no coefficients to build.
  if (!(width > 0.0)) return;
  const double w = std::min(width, kMaxWidth);
  const std::int32_t d = static_cast<std::int32_t>(std::ceil(w));
  halfWidth = d;
  coefficients.SetLength(2 * d + 1);
  // The kept transform belongs to the old coefficients, and the new kernel can need the same
  // padded length, so the length alone would not reveal the change.
  transformValid = 0;
  float* c = coefficients.GetData();
  c[d] = 1.0f;
  // Only the left half is computed, then mirrored. For width 2, d is 2 and the weights are exp(-4)
  // = 0.018, exp(-1) = 0.368 and 1; with the mirrored half they total 1.772, which makes the
  // centre 0.564.
  for (std::int32_t k = 1; k <= d; ++k) {
    const double x = 2.0 * k / w;
    c[d - k] = std::exp(static_cast<float>(-(x * x)));
  }
  if (std::fabs(shape) >= 1e-10) {
    SimdKernelTable::Get<KernelSlot::ScaleOffsetFloat>()(c, c, d, static_cast<float>(1.0 - shape),
                                                          static_cast<float>(shape));
  }
  float sum = 0.0f;
  platform::VectorSumAccurate(c, d, &sum);
  std::reverse_copy(c, c + d, c + d + 1);
  totalWeight = 2.0 * sum + 1.0;
  platform::VectorMultiplyConstantInPlace(static_cast<float>(1.0 / totalWeight), c, 2 * d + 1);
}

void YSmoothingKernel::Pad(const float* x, float* q, std::int32_t n, std::int32_t length) const {
  const std::int32_t h = halfWidth;
  std::fill(q, q + h, x[0]);
  std::copy(x, x + n, q + h);
  std::fill(q + h + n, q + length, x[n - 1]);
}

std::int32_t YSmoothingKernel::PrepareConvolution(std::int32_t n, bool fast) {
  const std::int32_t h = halfWidth;
  const std::int32_t length = fast ? NextPowerOfTwo(n + 2 * h) : n + 2 * h;
  if (scratch.GetLength() < length) scratch.SetLength(length);
  if (fast && length != transformValid) {
    transform.SetLength(length);
    float* t = transform.GetData();
    std::fill(t, t + length, 0.0f);
    std::copy(coefficients.GetData(), coefficients.GetData() + 2 * h + 1, t);
    fft.SetSize(length);
    fft.SetNormalized(true);
    fft.Forward(t);
    transformValid = length;
  }
  return length;
}

void YSmoothingKernel::PadPeriodic(const float* x, float* q, std::int32_t n, std::int32_t length) const {
  const std::int32_t h = halfWidth;
  // Starts h places before x[0], wrapped as often as needed: with n = 5 and h = 7 the start is
  // x[3], and q[7] is x[0] again.
  std::int32_t source = (n - h % n) % n;
  for (std::int32_t i = 0; i < length; ++i) {
    q[i] = x[source];
    if (++source == n) source = 0;
  }
}

void YSmoothingKernel::ApplyAverage(const float* x, float* y, std::int32_t n, bool allowFast) {
  Apply(x, y, n, allowFast, false);
}

void YSmoothingKernel::ApplyPeriodic(const float* x, float* y, std::int32_t n, bool allowFast) {
  Apply(x, y, n, allowFast, true);
}

void YSmoothingKernel::Apply(const float* x, float* y, std::int32_t n, bool allowFast, bool periodic) {
  const std::int32_t h = halfWidth;
  if (n < 1) return;
  if (h <= 1) {
    if (x != y) std::copy(x, x + n, y);
    return;
  }
  const bool fast = allowFast && h >= fastHalfWidth;
  // Must precede the padding: it may resize scratch, and its result says how far the margins
  // reach.
  const std::int32_t length = PrepareConvolution(n, fast);
  if (periodic) {
    PadPeriodic(x, scratch.GetData(), n, length);
  } else {
    Pad(x, scratch.GetData(), n, length);
  }
  Convolve(y, n, length, fast);
}

void YSmoothingKernel::Convolve(float* y, std::int32_t n, std::int32_t length, bool fast) {
  const std::int32_t h = halfWidth;
  float* q = scratch.GetData();
  const float* c = coefficients.GetData();
  if (!fast) {
    for (std::int32_t j = 0; j < n; ++j) y[j] = c[0] * q[j];
    for (std::int32_t t = 1; t <= 2 * h; ++t) {
      SimdKernelTable::Get<KernelSlot::MultiplyAddConstFloat>()(y, q + t, n, c[t]);
    }
    return;
  }
  fft.Forward(q);
  platform::VectorMultiplyPerm(transform.GetData(), q, length);
  fft.Inverse(q);
  if (std::fabs(fft.GetScale() - 1.0) >= 1e-10) {
    platform::VectorMultiplyConstantInPlace(static_cast<float>(fft.GetScale()), q, length);
  }
  // Circular convolution puts the value for point j at j + 2h, which draws on q[j] to q[j + 2h]
  // and so never wraps round the end; the kernel's symmetry makes its reversed order irrelevant.
  std::copy(q + 2 * h, q + 2 * h + n, y);
}

void YSmoothingKernel::ApplyPeak(const float* x, float* y, std::int32_t n) {
  const std::int32_t h = halfWidth;
  if (n < 1) return;
  if (h <= 1) {
    if (x != y) std::copy(x, x + n, y);
    return;
  }
  if (scratch.GetLength() < 2 * n + 2 * h) scratch.SetLength(2 * n + 2 * h);
  float* r = scratch.GetData();
  float* q = r + n;
  Pad(x, q, n, n + 2 * h);
  const float* c = coefficients.GetData();
  for (std::int32_t j = 0; j < n; ++j) y[j] = c[0] * q[j];
  for (std::int32_t t = 1; t <= 2 * h; ++t) {
    for (std::int32_t j = 0; j < n; ++j) r[j] = c[t] * q[t + j];
    for (std::int32_t j = 0; j < n; ++j) y[j] = std::max(y[j], r[j]);
  }
  // Undoes the normalisation, so the centre weighs 1 and a lone peak keeps its height; at width 2
  // its neighbours get 0.368 and 0.018 of it.
  platform::VectorMultiplyConstantInPlace(static_cast<float>(totalWeight), y, n);
}
