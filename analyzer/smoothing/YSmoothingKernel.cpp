#include "analyzer/smoothing/YSmoothingKernel.h"

#include <algorithm>
#include <cmath>

#include "dsp/kernels/SimdKernelTable.h"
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
  transformValid = false;
  float* c = coefficients.GetData();
  c[d] = 1.0f;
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
