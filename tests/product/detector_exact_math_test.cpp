// The level detectors' vector logarithms and exponentials (and their comparisons made between
// logarithms) and the dynamic sections' gain factors in float lanes against the exact functions
// sample by sample, through the whole product at its factory state and through the dynamic
// equalizer's band path with eight dynamic bands. The bound is 1e-4 dB: in every block, the
// output's level (its RMS) and every sample's difference measured against the block's peak.
// Measured: factory default 8.6e-8 dB of level, samples within 4.6e-6 dB of the peak; eight
// dynamic bands 3.2e-7 dB and 2.2e-6 dB.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/system/MessageBox.h"
#include "modulation/modulators/YLevelDetector.h"
#include "product/pellary/PellaryPluginBandSet.h"
#include "product/pellary/YFilterCascade.h"
#include "support/ProductRender.h"

namespace {

struct ExactMath {
  explicit ExactMath(bool exact) {
    YLevelDetector::SetExactMath(exact);
    YFilterCascade::SetExactGainFactors(exact);
  }
  ~ExactMath() {
    YLevelDetector::SetExactMath(false);
    YFilterCascade::SetExactGainFactors(false);
  }
};

struct Deviation {
  double level = 0.0;   // the largest difference of a block's RMS, in dB
  double sample = 0.0;  // the largest difference of a sample against its block's peak, in dB
};

// 20·log10(1 + e): the gain change that moves a sample by e of its value.
double Decibels(double relative) { return 20.0 * std::log10(1.0 + relative); }

Deviation Compare(const std::vector<float>& vector, const std::vector<float>& exact, std::size_t block) {
  Deviation worst;
  for (std::size_t start = 0; start + block <= exact.size(); start += block) {
    double peak = 0.0, difference = 0.0, ours = 0.0, theirs = 0.0;
    for (std::size_t i = start; i < start + block; ++i) {
      peak = std::max(peak, std::fabs(double{exact[i]}));
      difference = std::max(difference, std::fabs(double{vector[i]} - exact[i]));
      ours += double{vector[i]} * vector[i];
      theirs += double{exact[i]} * exact[i];
    }
    if (peak == 0.0) {
      EXPECT_EQ(difference, 0.0) << "block at " << start;
      continue;
    }
    worst.level = std::max(worst.level, std::fabs(10.0 * std::log10(ours / theirs)));
    worst.sample = std::max(worst.sample, Decibels(difference / peak));
  }
  return worst;
}

std::string Text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2g", value);
  return text;
}

void ExpectWithinATenThousandthOfADecibel(const Deviation& deviation, const char* name) {
  EXPECT_LT(deviation.level, 1e-4) << name;
  EXPECT_LT(deviation.sample, 1e-4) << name;
  testing::Test::RecordProperty(std::string(name) + "_level_db", Text(deviation.level));
  testing::Test::RecordProperty(std::string(name) + "_sample_db", Text(deviation.sample));
}

TEST(DetectorExactMath, FactoryDefaultStaysWithinATenThousandthOfADecibel) {
  const YMessageBoxPresenter previous = SetMessageBoxPresenter([](const YString&) {});
  std::vector<float> exact;
  {
    const ExactMath on(true);
    exact = RenderProduct(-1);
  }
  const std::vector<float> vector = RenderProduct(-1);
  SetMessageBoxPresenter(previous);
  ASSERT_EQ(vector.size(), exact.size());
  EXPECT_NE(vector, exact) << "the two paths are the same path";
  ExpectWithinATenThousandthOfADecibel(Compare(vector, exact, kProductRenderBlock), "factory_default");
}

// Eight Peak bands with a depth of −6 dB, on noise loud and quiet in turns, in blocks of 512.
std::vector<float> RenderDynamicBands() {
  constexpr int kBlock = 512;
  PellaryPluginBandSet set;
  for (int i = 0; i < 8; ++i) {
    auto* band = new PellaryBand;
    band->X = std::log10(60.0 * std::pow(1.8, i));
    band->Y = i % 2 == 0 ? 4.0 : -3.0;
    band->Dynamics.Depth = -6.0;
    band->RefreshProcessingValues();
    set.GetBandList().Bands.Append(band);
  }
  set.BandCount = 8;
  set.Reserve(kBlock, 2);
  set.SetFormat(2, 48000.0);
  set.UpdateFilters();
  std::uint32_t seed = 99;
  std::vector<float> input[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
  std::vector<float> output[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
  std::vector<float> rendered;
  for (int block = 0; block < 60; ++block) {
    const float level = block % 12 < 6 ? 0.7f : 0.03f;
    for (auto& channel : input) {
      for (float& x : channel) {
        seed = seed * 1664525u + 1013904223u;
        x = level * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
      }
    }
    const float* in[2] = {input[0].data(), input[1].data()};
    float* out[2] = {output[0].data(), output[1].data()};
    set.Process(in, nullptr, out, kBlock, 2, nullptr);
    for (const auto& channel : output) rendered.insert(rendered.end(), channel.begin(), channel.end());
  }
  return rendered;
}

TEST(DetectorExactMath, EightDynamicBandsStayWithinATenThousandthOfADecibel) {
  std::vector<float> exact;
  {
    const ExactMath on(true);
    exact = RenderDynamicBands();
  }
  const std::vector<float> vector = RenderDynamicBands();
  ASSERT_EQ(vector.size(), exact.size());
  EXPECT_NE(vector, exact) << "the two paths are the same path";
  ExpectWithinATenThousandthOfADecibel(Compare(vector, exact, 512), "eight_dynamic_bands");
}

}  // namespace
