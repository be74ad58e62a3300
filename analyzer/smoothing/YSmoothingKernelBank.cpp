/*
 * Smooths a spectrum by an amount that varies along the row. SetWidthRange builds a ladder of
 * kernels; a pass runs each of them over the whole input, then mixes two neighbouring results at
 * each point by a position taken from the envelope curve. The positions are kept between passes
 * until the curve is rebuilt, the point count changes or the kernels are set again. The passes
 * take the lock themselves, while SetWidthRange, Resize, Truncate and Clear leave that to their
 * caller.
 */
#include "analyzer/smoothing/YSmoothingKernelBank.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/threads/YLocker.h"

namespace {

constexpr double kInverseLn2 = 1.4426950408889634;

// An infinite or NaN width would reach the logarithm in SetWidthRange and give a kernel count that
// no integer can hold.
double FiniteOrOne(double width) { return std::isfinite(width) ? width : 1.0; }

}  // namespace

YSmoothingKernelBank::YSmoothingKernelBank() {
  // The widest kernels at the low end of the grid, the narrowest at the top.
  smoothnessEnv.SetLine(1.0, 0.0);
}

void YSmoothingKernelBank::SetWidthRange(double narrow, double wide) {
  const double c = std::max(FiniteOrOne(narrow), 1.0);
  const double d = std::max(FiniteOrOne(wide), c);
  if (std::fabs(d - widest) < 1e-10 && std::fabs(c - narrowest) < 1e-10) return;
  widest = d;
  narrowest = c;
  // Roughly one kernel per doubling of the width: from 1 to 10, log2 is 3.32, so g is 4 and the
  // five widths are 1, 1.5625, 3.25, 6.0625 and 10.
  const std::int32_t g = static_cast<std::int32_t>(std::ceil(std::log(d / c) * kInverseLn2));
  if (g > 0) {
    Resize(g + 1, true);
    for (std::int32_t i = 0; i <= g; ++i) {
      kernels[i]->Build(c + static_cast<double>(i) * i * (d - c) / (static_cast<double>(g) * g), 0.0);
    }
  } else if (c > 1.0) {
    Resize(1, true);
    kernels[0]->Build(c, 0.0);
  } else {
    Resize(0, true);
  }
  curve.Clear();
  // Positions are scaled by the kernel count; zero, which no pass has as its length, makes the
  // next blending pass compute them again.
  positionCount = 0;
}

void YSmoothingKernelBank::Resize(std::int32_t n, bool deleteSurplus) {
  if (n < GetCount()) {
    if (deleteSurplus) Truncate(n, false);
    return;
  }
  while (GetCount() < n) kernels.Append(new YSmoothingKernel(1.0));
}

void YSmoothingKernelBank::Truncate(std::int32_t n, bool detachOnly) {
  if (n > GetCount()) return;
  kernels.SetCount(std::max(n, 0), detachOnly);
}

void YSmoothingKernelBank::Clear() { kernels.Clear(); }

void YSmoothingKernelBank::ComputePositions(std::int32_t n) {
  positions.SetLength(n);
  float* g = positions.GetData();
  // FillRamp runs the curve segment by segment.
  curve.FillRamp(g, 0.0, 1.0 / std::max(n - 1, 1), n);
  const float top = static_cast<float>(GetCount() - 1);
  // With five kernels an envelope value of 0.75 becomes 2.25: three quarters of kernel 2 and one
  // quarter of kernel 3.
  for (std::int32_t i = 0; i < n; ++i) g[i] = g[i] * g[i] * top;
  positionCount = n;
}

template <typename Apply>
void YSmoothingKernelBank::Smooth(const float* src, float* dst, std::int32_t n, Apply apply) {
  if (n < 1) return;
  // Every pass holds the lock, also with one kernel or none: a rebuild of the kernels on another
  // thread must not change their count or free one under a pass, and a kernel's scratch and
  // transform are shared by the passes.
  YLocker locker(&lock);
  const std::int32_t m = GetCount();
  if (m == 0) {
    if (src != dst) std::memmove(dst, src, sizeof(float) * static_cast<std::size_t>(n));
    return;
  }
  if (m == 1) {
    apply(*kernels[0], src, dst);
    return;
  }
  const bool rebuilt = curve.Build(*smoothnessEnvelope, false, false);
  if (rebuilt || n != positionCount) ComputePositions(n);
  spectra.SetLength(m * n);
  float* all = spectra.GetData();
  // All rows are finished before dst is written, since src may be the same array.
  for (std::int32_t i = 0; i < m; ++i) apply(*kernels[i], src, all + static_cast<std::int64_t>(i) * n);
  const float* g = positions.GetData();
  for (std::int32_t j = 0; j < n; ++j) {
    const float w = g[j];
    const std::int32_t b = static_cast<std::int32_t>(w);
    if (b < 0 || !(w >= 0.0f)) {
      dst[j] = all[j];
    } else if (b < m - 1) {
      const float lo = all[static_cast<std::int64_t>(b) * n + j];
      const float hi = all[static_cast<std::int64_t>(b + 1) * n + j];
      dst[j] = lo + (w - static_cast<float>(b)) * (hi - lo);
    } else {
      // The top position, m - 1, has no kernel above it to blend with.
      dst[j] = all[static_cast<std::int64_t>(m - 1) * n + j];
    }
  }
}

void YSmoothingKernelBank::SmoothAverage(const float* src, float* dst, std::int32_t n, bool allowFast) {
  Smooth(src, dst, n, [&](YSmoothingKernel& k, const float* x, float* y) { k.ApplyAverage(x, y, n, allowFast); });
}

void YSmoothingKernelBank::SmoothPeak(const float* src, float* dst, std::int32_t n) {
  Smooth(src, dst, n, [&](YSmoothingKernel& k, const float* x, float* y) { k.ApplyPeak(x, y, n); });
}
