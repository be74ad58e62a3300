/*
 * Checks a decibel gain bound to a caller's double. Applying a position moves the applied gain,
 * which GetRamp turns into a linear start and a step per sample, while ApplyGainDecibels moves the
 * bound and applied values together. GetRamp also moves RampStart on, so the order of its calls
 * matters.
 */
#include "plugin/parameters/YGainParameter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/StringPrinting.h"

namespace {

TEST(GainParameter, IsBuiltOverItsRangeWithTheDecibelFormat) {
  double gain = 30.0;
  YGainParameter parameter(gain, -24.0, 24.0);
  // The bound number is clamped to 24, while Default keeps the 30 it started from. Inc is the span
  // over 4000: 48 / 4000 = 0.012.
  EXPECT_EQ(gain, 24.0);
  EXPECT_EQ(parameter.Value.Default, 30.0);
  EXPECT_DOUBLE_EQ(parameter.Value.Inc, 0.012);
  EXPECT_EQ(parameter.GetText(), YString("+24.00 dB"));
}

// The ramp runs from where the last one ended to the applied gain, once per change.
TEST(GainParameter, RampsInLinearGainFromTheLastEnd) {
  double gain = -6.0;
  YGainParameter parameter(gain, -24.0, 24.0);
  parameter.SyncApplied();
  const double scale = 0.5;
  double start = 0.0, step = 1.0;
  EXPECT_FALSE(parameter.GetRamp(64, start, step, scale));
  // -6 dB is the factor 10^(-6/20) = 10^-0.3, and scale multiplies it afterwards.
  EXPECT_DOUBLE_EQ(start, scale * std::pow(10.0, -0.3));
  EXPECT_EQ(step, 0.0);

  parameter.ApplyNormalized(0.5);  // 0 dB
  EXPECT_TRUE(parameter.GetRamp(64, start, step, scale));
  EXPECT_DOUBLE_EQ(start, scale * std::pow(10.0, -0.3));
  EXPECT_DOUBLE_EQ(start + 64 * step, scale);
  EXPECT_EQ(parameter.RampStart, 0.0);

  EXPECT_FALSE(parameter.GetRamp(64, start, step, scale));
  EXPECT_DOUBLE_EQ(start, scale);
  EXPECT_EQ(step, 0.0);
}

TEST(GainParameter, ARampOverNoSamplesHasNoStep) {
  double gain = 0.0;
  YGainParameter parameter(gain, -24.0, 24.0);
  // Zero and negative counts must not divide the ramp. The call still reports the change, starts
  // at -12 dB (10^-0.6) and moves RampStart on to the applied 0 dB.
  for (std::int32_t n : {0, -5}) {
    parameter.RampStart = -12.0;
    double start = 0.0, step = 1.0;
    EXPECT_TRUE(parameter.GetRamp(n, start, step, 1.0)) << n;
    EXPECT_DOUBLE_EQ(start, std::pow(10.0, -0.6)) << n;
    EXPECT_EQ(step, 0.0) << n;
    EXPECT_EQ(parameter.RampStart, 0.0) << n;
  }
}

TEST(GainParameter, ApplyGainDecibelsMovesBothValuesWithinTheRange) {
  double gain = 0.0;
  YGainParameter parameter(gain, -24.0, 24.0);
  // A factor adds to the level: 2 is 20 * log10(2) = 6.0206 dB. Five doublings would reach 30.1
  // dB, so the gain stops at 24.
  EXPECT_TRUE(parameter.ApplyGainDecibels(2.0));
  EXPECT_NEAR(gain, 6.0206, 1e-4);
  EXPECT_EQ(parameter.GetApplied(), gain);
  EXPECT_TRUE(parameter.AppliedChanged);
  EXPECT_TRUE(parameter.Value.Changed);
  for (int i = 0; i < 4; ++i) parameter.ApplyGainDecibels(2.0);
  EXPECT_EQ(gain, 24.0);
  parameter.ApplyGainDecibels(0.0);  // silence: the bottom of the range
  EXPECT_EQ(gain, -24.0);
  EXPECT_EQ(parameter.GetApplied(), -24.0);
  // A factor that is no gain must not jump to the top of the range.
  for (double noGain : {-2.0, std::nan("")}) {
    EXPECT_TRUE(parameter.ApplyGainDecibels(noGain));
    EXPECT_EQ(gain, -24.0) << noGain;
    EXPECT_EQ(parameter.GetApplied(), -24.0) << noGain;
  }
}

}  // namespace
