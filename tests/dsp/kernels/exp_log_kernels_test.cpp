// The vector exponential and logarithm against the exact functions (in double) over the range the
// dynamic bands use them on: gains of ±96 dB for the exponential, detector levels from 1e-15 (the
// floor the logarithmic shape adds) to 24 dB above full scale for the logarithm. The errors are
// stated in dB, the unit a listener hears and the one the bound of 1e-4 dB is given in. The base-2
// forms on floats are held to the same bound over the level detector's range: levels from 1e-15
// (the offset its logarithms add) to 60 dB above full scale (the largest power the dynamic bands
// pass it), so exponents from −50 to 10.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dsp/kernels/SimdKernelTable.h"
#include "foundation/math/Decibels.h"

namespace {

using T = SimdKernelTable;
using S = KernelSlot;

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
  T::Get<S::ExpScaledDouble>()(factors.data(), decibels.data(), Points, kNepersPerDecibel);
  double worst = 0.0;
  for (int i = 0; i < Points; ++i) {
    const double exact = std::exp(decibels[i] * kNepersPerDecibel);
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
    worst = std::max(worst, std::fabs(logs[i] - exact) * kDecibelsPerNeper);
  }
  // Measured: 1.7e-5 dB of level, at 1e-15: half a float step of a logarithm of −34.5, which
  // rounding the exact logarithm to a float costs as well.
  EXPECT_LT(worst, 2.5e-5);
  RecordProperty("worst_error_db", Text(worst));
}

constexpr double DecibelsPerOctave = 6.020599913279624;

TEST(ExpLogKernels, BaseTwoFormsStayFarBelowATenThousandthOfADecibelOverTheDetectorsRange) {
  std::vector<float> exponents(Points);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> uniform(-50.0f, 10.0f);
  for (int i = 0; i < Points; ++i) {
    // A sweep, random values, and the values next to the integers where the range reduction turns.
    const float sweep = -50.0f + 60.0f * static_cast<float>(i) / (Points - 1);
    exponents[i] = i % 3 == 0 ? sweep : i % 3 == 1 ? uniform(random) : std::round(sweep) + (i % 2 ? 1e-6f : -1e-6f);
  }
  std::vector<float> powers(Points);
  T::Get<S::Exp2Float>()(powers.data(), exponents.data(), Points);
  double worstExp = 0.0;
  for (int i = 0; i < Points; ++i) {
    const double exact = std::exp2(static_cast<double>(exponents[i]));
    worstExp = std::max(worstExp, std::fabs(std::log2(powers[i] / exact)) * DecibelsPerOctave);
  }
  // Measured: 7.9e-7 dB (9.1e-8 relative, under one float step).
  EXPECT_LT(worstExp, 2e-6);
  RecordProperty("exp2_worst_error_db", Text(worstExp));

  // The logarithm of levels from 1e-15 to 1e3, and of the values around 1 where it is smallest.
  std::vector<float> levels(Points);
  std::uniform_real_distribution<double> octaves(std::log2(1e-15), std::log2(1e3));
  for (int i = 0; i < Points; ++i) {
    levels[i] = static_cast<float>(i % 2 == 0 ? std::exp2(octaves(random)) : 0.999 + 0.002 * i / Points);
  }
  std::vector<float> logs(Points);
  T::Get<S::Log2Float>()(logs.data(), levels.data(), Points);
  double worstLog = 0.0;
  double worstNearOne = 0.0;
  for (int i = 0; i < Points; ++i) {
    const double exact = std::log2(static_cast<double>(levels[i]));
    const double error = std::fabs(logs[i] - exact) * DecibelsPerOctave;
    worstLog = std::max(worstLog, error);
    if (i % 2 == 1) worstNearOne = std::max(worstNearOne, error);
  }
  // Measured: 1.2e-5 dB at the quietest levels, half a float step of a logarithm near −50, which
  // rounding the exact logarithm to a float costs as well; 1.4e-9 dB next to 1.
  EXPECT_LT(worstLog, 2e-5);
  EXPECT_LT(worstNearOne, 1e-8);
  RecordProperty("log2_worst_error_db", Text(worstLog));
  RecordProperty("log2_worst_error_near_one_db", Text(worstNearOne));
}

TEST(ExpLogKernels, BaseTwoFormsAtTheirEdges) {
  constexpr float Inf = std::numeric_limits<float>::infinity();
  constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float Smallest = std::numeric_limits<float>::denorm_min();
  constexpr float Largest = std::numeric_limits<float>::max();
  struct Case {
    float x;
    float expected;  // NaN: a NaN; otherwise exact, or within two float steps
  };
  const Case logs[] = {{0.0f, -Inf},        {-0.0f, -Inf},     {-1.0f, NaN},     {-Smallest, NaN},
                       {NaN, NaN},          {Inf, Inf},        {-Inf, NaN},      {1.0f, 0.0f},
                       {2.0f, 1.0f},        {0.5f, -1.0f},     {Smallest, -149.0f}, {1e-40f, std::log2(1e-40f)},
                       {Largest, std::log2(Largest)}, {1e-15f, std::log2(1e-15f)}};
  const Case powers[] = {{0.0f, 1.0f},      {-0.0f, 1.0f},     {NaN, NaN},       {Inf, Inf},
                         {-Inf, 0.0f},      {1.0f, 2.0f},      {-1.0f, 0.5f},    {127.0f, 1.7014118e38f},
                         {128.0f, Inf},     {1000.0f, Inf},    {-126.0f, 1.17549435e-38f},
                         {-149.0f, Smallest}, {-140.5f, std::exp2(-140.5f)}, {-151.0f, 0.0f}, {-1000.0f, 0.0f},
                         {1e-40f, 1.0f},    {-1e-40f, 1.0f},   {0.5f, std::sqrt(2.0f)}, {-50.0f, std::exp2(-50.0f)},
                         // Both sides of where the bounds are left out.
                         {125.0f, std::exp2(125.0f)}, {-125.0f, std::exp2(-125.0f)},
                         {125.5f, std::exp2(125.5f)}, {-125.5f, std::exp2(-125.5f)}};
  const auto check = [](auto slot, const Case* cases, std::size_t count, const char* name) {
    for (std::size_t i = 0; i < count; ++i) {
      const Case& c = cases[i];
      // Each value in every lane position and in the one-at-a-time remainder.
      for (int lane = 0; lane < 5; ++lane) {
        float x[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
        x[lane] = c.x;
        float y[5];
        slot(y, x, 5);
        if (std::isnan(c.expected)) {
          EXPECT_TRUE(std::isnan(y[lane])) << name << " of " << c.x;
        } else if (std::isinf(c.expected) || c.expected == 0.0f) {
          EXPECT_EQ(y[lane], c.expected) << name << " of " << c.x;
        } else {
          EXPECT_NEAR(y[lane], c.expected, 2.5e-7f * std::fabs(c.expected) + Smallest) << name << " of " << c.x;
        }
      }
    }
  };
  check(T::Get<S::Log2Float>(), logs, std::size(logs), "log2");
  check(T::Get<S::Exp2Float>(), powers, std::size(powers), "exp2");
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
