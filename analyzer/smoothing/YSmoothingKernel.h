#pragma once

#include <cstdint>

#include "dsp/primitives/AlignedFloats.h"

// A normalised symmetric smoothing kernel of 2d + 1 coefficients, d = ceil(width): a bell
// exp(−(2k / width)²) at shape 0, flat at shape 1, the two blended between. The coefficients sum
// to 1. Whoever applies the kernel keeps its own transform of it and rebuilds that when
// transformValid is cleared.
class YSmoothingKernel {
 public:
  // The widest kernel; wider requests are built at this width.
  static constexpr double kMaxWidth = 65536.0;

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

  AlignedFloats scratch;
  bool transformValid = false;

 private:
  std::int32_t halfWidth = 0;
  double width = 0.0;
  double shape = 0.0;
  AlignedFloats coefficients;
  double totalWeight = 0.0;
};
