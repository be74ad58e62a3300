// The vector exponential and logarithm against the exact functions (in double) over the range the
// dynamic bands use them on: gains of ±96 dB for the exponential, detector levels from 1e-15 (the
// floor the logarithmic shape adds) to 24 dB above full scale for the logarithm. The errors are
// stated in dB, the unit a listener hears and the one the bound of 1e-4 dB is given in.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dsp/kernels/SimdKernelTable.h"

namespace {

using T = SimdKernelTable;
using S = KernelSlot;

constexpr double DecibelsPerNeper = 8.685889638065035;
constexpr double NepersPerDecibel = 0.11512925464970228;

std::string Text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

// An odd count, so that the one-at-a-time remainder is measured too.
constexpr int Points = 200003;

TEST(ExpLogKernels, ExponentialOfAGainStaysFarBelowATenThousandthOfADecibel) {
  std::vector<float> decibels(Points);
  for (int i = 0; i < Points; ++i) decibels[i] = static_cast<float>(-96.0 + 192.0 * i / (Points - 1));
  std::vector<double> factors(Points);
  T::Get<S::ExpScaledDouble>()(factors.data(), decibels.data(), Points, NepersPerDecibel);
  double worst = 0.0;
  for (int i = 0; i < Points; ++i) {
    const double exact = std::exp(decibels[i] * NepersPerDecibel);
    worst = std::max(worst, std::fabs(factors[i] / exact - 1.0));
  }
  // Measured: 2.2e-16 relative (one rounding of a double), 1.9e-15 dB.
  EXPECT_LT(worst, 1e-15);
  RecordProperty("worst_relative_error", Text(worst));
}

TEST(ExpLogKernels, LogarithmOfALevelStaysFarBelowATenThousandthOfADecibel) {
  std::vector<float> levels(Points);
  std::mt19937 random(3);
  std::uniform_real_distribution<double> exponent(std::log(1e-15), std::log(16.0));
  for (int i = 0; i < Points; ++i) {
    // Half a log sweep, half random: every mantissa range and the values next to 1.
    levels[i] = static_cast<float>(i % 2 == 0 ? std::exp(exponent(random)) : 0.999 + 0.002 * i / Points);
  }
  std::vector<float> logs(Points);
  T::Get<S::LogFloat>()(logs.data(), levels.data(), Points);
  double worst = 0.0;
  for (int i = 0; i < Points; ++i) {
    const double exact = std::log(static_cast<double>(levels[i]));
    worst = std::max(worst, std::fabs(logs[i] - exact) * DecibelsPerNeper);
  }
  // Measured: 1.7e-5 dB of level, at 1e-15: half a float step of a logarithm of −34.5, which
  // rounding the exact logarithm to a float costs as well.
  EXPECT_LT(worst, 2.5e-5);
  RecordProperty("worst_error_db", Text(worst));
}

TEST(ExpLogKernels, EdgeValuesFollowTheExactFunctions) {
  constexpr float Inf = std::numeric_limits<float>::infinity();
  constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x;
    float log;  // NaN: a NaN
  };
  const Case cases[] = {{0.0f, -Inf}, {-0.0f, -Inf}, {-1.0f, NaN}, {NaN, NaN}, {Inf, Inf}, {-Inf, NaN},
                        {1.0f, 0.0f}, {1e-40f, std::log(1e-40f)}, {std::numeric_limits<float>::max(),
                                                                  std::log(std::numeric_limits<float>::max())}};
  for (const Case& c : cases) {
    float y = 0.0f;
    T::Get<S::LogFloat>()(&y, &c.x, 1);
    if (std::isnan(c.log)) {
      EXPECT_TRUE(std::isnan(y)) << c.x;
    } else if (std::isinf(c.log)) {
      EXPECT_EQ(y, c.log) << c.x;
    } else {
      EXPECT_NEAR(y, c.log, 1e-4) << c.x;
    }
  }
  // The exponential lets a NaN through and saturates at the ends of the double range.
  const float inputs[] = {NaN, -1000.0f, 1000.0f, 0.0f, 1.0f};
  double outputs[5];
  T::Get<S::ExpScaledDouble>()(outputs, inputs, 5, 1.0);
  EXPECT_TRUE(std::isnan(outputs[0]));
  EXPECT_GE(outputs[1], 0.0);
  EXPECT_LT(outputs[1], 1e-307);
  EXPECT_GT(outputs[2], 1e307);
  EXPECT_EQ(outputs[3], 1.0);
  EXPECT_NEAR(outputs[4], M_E, 1e-15);
}

}  // namespace
