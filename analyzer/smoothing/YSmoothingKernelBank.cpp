#include "analyzer/smoothing/YSmoothingKernelBank.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kInverseLn2 = 1.4426950408889634;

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
