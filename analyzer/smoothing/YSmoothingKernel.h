#pragma once

#include <cstdint>

#include "dsp/fft/YFFT.h"
#include "dsp/primitives/AlignedFloats.h"

// A normalised symmetric smoothing kernel of 2d + 1 coefficients, d = ceil(width): a bell
// exp(−(2k / width)²) at shape 0, flat at shape 1, the two blended between. The coefficients sum
// to 1. The FFT form of the average keeps the transform of the padded coefficients for the padded
// length it was made for (transformValid, 0 when none); new coefficients clear it.
class YSmoothingKernel {
 public:
  // The widest kernel; wider requests are built at this width.
  static constexpr double kMaxWidth = 65536.0;
  // From this half width on the fast forms convolve by FFT: the measured crossover, below which
  // the direct form is quicker.
  static constexpr std::int32_t kDefaultFastHalfWidth = 24;

  explicit YSmoothingKernel(double width);
  YSmoothingKernel(const YSmoothingKernel&) = delete;
  YSmoothingKernel& operator=(const YSmoothingKernel&) = delete;

  // Nothing when width and shape are as they were (within 1e-10); a width of 0 or less (or NaN)
  // keeps the old coefficients.
  void Build(double width, double shape);

  const float* GetCoefficients() const { return coefficients.GetData(); }
  std::int32_t GetCount() const { return coefficients.GetLength(); }
  std::int32_t GetHalfWidth() const { return halfWidth; }
  double GetWidth() const { return width; }
  double GetShape() const { return shape; }
  double GetTotalWeight() const { return totalWeight; }

  // Where the fast forms change over to the FFT; the results do not depend on it.
  void SetFastHalfWidth(std::int32_t halfWidthFrom) { fastHalfWidth = halfWidthFrom; }

  // y[j] = Σ c[t] x[clamp(j + t − h)] over n points, edges repeated: directly, or (allowFast and
  // h at least the fast half width) by FFT convolution. Nothing changes for h ≤ 1. x and y may be the same array.
  void ApplyAverage(const float* x, float* y, std::int32_t n, bool allowFast);
  // The same average over one period of a periodic signal: x[(j + t − h) mod n].
  void ApplyPeriodic(const float* x, float* y, std::int32_t n, bool allowFast);
  // y[j] = totalWeight × max over t of c[t] x[clamp(j + t − h)].
  void ApplyPeak(const float* x, float* y, std::int32_t n);
  // The padded length n + 2h (fast: the next power of two at or above it), with the scratch grown
  // to it and, in the fast form, the kernel's transform for it.
  std::int32_t PrepareConvolution(std::int32_t n, bool fast);

  AlignedFloats scratch;
  std::int32_t transformValid = 0;

 private:
  std::int32_t halfWidth = 0;
  std::int32_t fastHalfWidth = kDefaultFastHalfWidth;
  double width = 0.0;
  double shape = 0.0;
  AlignedFloats coefficients;
  double totalWeight = 0.0;
  YFFT fft;
  AlignedFloats transform;

  // Q = h copies of x[0], x[0 .. n), copies of x[n − 1] up to length values, at q.
  void Pad(const float* x, float* q, std::int32_t n, std::int32_t length) const;
  // Q = x extended periodically by h before and up to length values, at q.
  void PadPeriodic(const float* x, float* q, std::int32_t n, std::int32_t length) const;
  void Apply(const float* x, float* y, std::int32_t n, bool allowFast, bool periodic);
  // The average of the padded values at scratch into y.
  void Convolve(float* y, std::int32_t n, std::int32_t length, bool fast);
};
