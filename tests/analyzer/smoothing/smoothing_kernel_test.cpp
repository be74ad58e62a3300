#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analyzer/smoothing/YSmoothingKernel.h"

// The periodic average against the plain wrapped sum, on periods shorter than, equal to and longer
// than the kernel, in place and out of place, direct and by FFT.
TEST(SmoothingKernel, PeriodicAverageMatchesTheWrappedSum) {
  for (int n : {1, 2, 5, 64, 300, 8192}) {
    std::vector<float> x(n);
    for (int i = 0; i < n; ++i) x[i] = std::sin(0.05f * i * i) + (i == n / 2 ? 3.0f : 0.0f);
    for (double width : {1.0, 2.0, 7.5, 31.0, 64.0, 256.0}) {
      SCOPED_TRACE(testing::Message() << "n " << n << " width " << width);
      YSmoothingKernel kernel(width);
      const int h = kernel.GetHalfWidth();
      const float* c = kernel.GetCoefficients();
      std::vector<float> direct(n), fast(n), inPlace(x), forcedFast(n);
      kernel.ApplyPeriodic(x.data(), direct.data(), n, false);
      kernel.ApplyPeriodic(x.data(), fast.data(), n, true);
      kernel.ApplyPeriodic(inPlace.data(), inPlace.data(), n, true);
      // The FFT form at every half width: where it takes over changes no result.
      kernel.SetFastHalfWidth(0);
      kernel.ApplyPeriodic(x.data(), forcedFast.data(), n, true);
      for (int j = 0; j < n; ++j) {
        double sum = 0.0;
        for (int t = 0; t <= 2 * h; ++t) sum += c[t] * x[(((j + t - h) % n) + n) % n];
        if (h <= 1) sum = x[j];
        ASSERT_NEAR(direct[j], sum, 1e-4) << j;
        ASSERT_NEAR(fast[j], sum, 1e-4) << j;
        ASSERT_NEAR(inPlace[j], sum, 1e-4) << j;
        ASSERT_NEAR(forcedFast[j], sum, 1e-4) << j;
      }
    }
  }
}
