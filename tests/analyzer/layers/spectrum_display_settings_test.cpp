/*
 * Runs a spectrum of 1024 magnitudes through the display steps (slope, gain, bands, decibels and
 * normalization) and through a kernel bank's smoothing, and compares single points with
 * hand-computed values. The settings are read through pointers to values the caller owns, so those
 * have to live until the step has run. Apply, SpectrumToDecibels and Normalize change the array in
 * place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analyzer/layers/SpectrumDisplaySettings.h"
#include "analyzer/layers/SpectrumLayer.h"
#include "analyzer/smoothing/YSmoothingKernelBank.h"

namespace {

std::vector<float> Ones() { return std::vector<float>(1024, 1.0f); }

}  // namespace

TEST(SpectrumDisplaySettings, SlopeGainAndBands) {
  {
    const double slope = 3.0;
    YSpectrumDisplaySettings d;
    d.slope = &slope;
    auto s = Ones();
    d.Apply(s.data());
    EXPECT_FLOAT_EQ(s[0], 1.0f);
    // The boost grows in decibels along the curve: point 0 gets none, point 1023 gets 3 × 9.9658 ×
    // 1023 / 1024 ≈ 29.87 dB.
    EXPECT_NEAR(20.0 * std::log10(s[1023]), 3.0 * 9.9658 * 1023 / 1024, 1e-3);
  }
  {
    const double slope = 9e-5;
    YSpectrumDisplaySettings d;
    d.slope = &slope;
    auto s = Ones();
    d.Apply(s.data());
    EXPECT_EQ(s[1023], 1.0f) << "a slope below 1e-4 does nothing";
  }
  {
    const double gain = -6.0;
    YSpectrumDisplaySettings d;
    d.gain = &gain;
    auto s = Ones();
    d.Apply(s.data());
    EXPECT_NEAR(s[500], std::pow(10.0, -6.0 / 20), 1e-6);
  }
  struct Row {
    std::int32_t viewType;
    int bands;
  };
  for (const Row row : {Row{1, 30}, Row{2, 10}, Row{0, 0}, Row{7, 0}}) {
    SCOPED_TRACE(row.viewType);
    YSpectrumDisplaySettings d;
    d.viewType = &row.viewType;
    std::vector<float> s(1024);
    for (int i = 0; i < 1024; ++i) s[i] = static_cast<float>(i);
    d.Apply(s.data());
    if (row.bands == 0) {
      EXPECT_EQ(s[5], 5.0f);
      continue;
    }
    for (int k = 0; k < row.bands; ++k) {
      // Integer edges make the bands meet without gaps: of 30, the first is [0, 34) and the second
      // [34, 68). On a rising ramp the largest value is the last, so point 0 must read 33.
      const int a = k * 1024 / row.bands;
      const int b = (k + 1) * 1024 / row.bands;
      EXPECT_EQ(s[a], static_cast<float>(b - 1)) << "band " << k;
    }
    if (row.bands == 30) {
      EXPECT_EQ(s[33], 33.0f) << "the first band is [0, 34)";
    }
  }
}

TEST(SpectrumDisplaySettings, DecibelsFloorAtMinus200) {
  std::vector<float> s(1024, 0.0f);
  s[1] = 1.0f;
  s[2] = 10.0f;
  s[3] = -5.0f;
  s[4] = std::nanf("");
  // Zero, negative and NaN magnitudes have no usable logarithm, so all three must land on the
  // floor.
  SpectrumToDecibels(s.data());
  EXPECT_NEAR(s[0], -200.0f, 1e-3f);
  EXPECT_NEAR(s[1], 0.0f, 1e-6f);
  EXPECT_NEAR(s[2], 20.0f, 1e-4f);
  EXPECT_NEAR(s[3], -200.0f, 1e-3f);
  EXPECT_NEAR(s[4], -200.0f, 1e-3f) << "not a number";
}

TEST(SpectrumDisplaySettings, NormalizeCases) {
  struct Row {
    const char* name;
    bool normalize;
    bool above0;
    float reference;
    float expected;  // the value 1 after normalising
  };
  // With only above 0 set, the curve is divided by the reference just when that exceeds 1. With
  // normalize set it is divided either way: 1 / 0.5 = 2, and a reference of 0 gives 1 / 1e-4 =
  // 1e4.
  const Row rows[] = {
      {"above 0 leaves a quiet curve", false, true, 0.5f, 1.0f},
      {"above 0 pulls a loud curve", false, true, 2.0f, 0.5f},
      {"normalize divides", true, false, 0.5f, 2.0f},
      {"neither", false, false, 2.0f, 1.0f},
      {"reference floored at 1e-4", true, false, 0.0f, 1e4f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    YSpectrumLayer layer;
    layer.display.normalize = &row.normalize;
    layer.display.normalizeAbove0 = &row.above0;
    layer.display.normalizationLevel = &row.reference;
    std::fill(layer.GetSpectrum(), layer.GetSpectrum() + 1024, 1.0f);
    layer.Normalize(layer.GetSpectrum());
    EXPECT_FLOAT_EQ(layer.GetSpectrum()[10], row.expected);
  }
}

TEST(SpectrumDisplaySettings, BankBlendsKernelsByTheEnvelope) {
  YSmoothingKernelBank bank;
  // The widths are 4, 4 + 12 / 4 = 7 and 16.
  bank.SetWidthRange(4.0, 16.0);  // three kernels
  ASSERT_EQ(bank.GetCount(), 3);
  bank.GetSmoothnessEnvelope().SetLine(0.5, 0.5);
  std::vector<float> x(1024, 0.0f);
  x[512] = 1.0f;
  std::vector<float> k0(1024), k1(1024), y(1024);
  bank.GetKernel(0).ApplyAverage(x.data(), k0.data(), 1024, false);
  bank.GetKernel(1).ApplyAverage(x.data(), k1.data(), 1024, false);
  bank.SmoothAverage(x.data(), y.data(), 1024, true);
  // The input is a single impulse, so k0 and k1 are the kernels' own shapes. A flat envelope of
  // 0.5 must mix these two equally, not pick the middle kernel alone.
  for (int j : {500, 510, 512, 520}) EXPECT_NEAR(y[j], 0.5f * (k0[j] + k1[j]), 1e-6f) << j;
}
