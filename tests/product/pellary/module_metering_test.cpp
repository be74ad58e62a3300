#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "product/pellary/PellaryPlugin.h"

namespace module_metering_test {

namespace {

constexpr double Rate = 48000.0;
constexpr int Block = 512;

// What a meter was last given per shown channel.
struct RecordingMeter : PellaryBandMeter {
  void SetValue(std::int32_t channel, float value, std::int32_t) override { values[channel] = value; }
  void SetUpperValue(std::int32_t channel, float value, std::int32_t) override { uppers[channel] = value; }
  std::map<std::int32_t, float> values;
  std::map<std::int32_t, float> uppers;
};

struct MeterRow {
  std::string name;
  double depth;
  double link;
  std::int32_t firstChannel;
  int block = Block;  // samples a block, at most Block
};

void PrintTo(const MeterRow& row, std::ostream* os) { *os << row.name; }

const MeterRow MeterRows[] = {
    {"static", 0.0, 1.0, 0},
    {"linked", -6.0, 1.0, 0},
    {"unlinked", -6.0, 0.0, 0},
    {"from channel 1", 5.0, 0.0, 1},
    // Blocks that end between the eight lanes the deepest gain is looked for in.
    {"linked, blocks of 509", -6.0, 1.0, 0, 509},
    {"unlinked rising, blocks of 13", 5.0, 0.0, 0, 13},
};

class BandMeters : public testing::TestWithParam<MeterRow> {};

// The metered band's filter feeds its meters: zeros for a static band; for a dynamic one the
// detected level and the gain's range, whose extreme the band reports as its gain.
TEST_P(BandMeters, ShowTheMeteredFilter) {
  const MeterRow& row = GetParam();
  PellaryPluginBandSet set;
  for (int i = 0; i < 2; ++i) {
    auto* band = new PellaryBand;
    band->X = i == 0 ? 2.5 : 3.3;
    band->Y = 3.0;
    band->Dynamics.Depth = i == 1 ? row.depth : 0.0;
    band->Dynamics.LinkChannels = row.link;
    band->RefreshProcessingValues();
    set.GetBandList().Bands.Append(band);
  }
  set.BandCount = 2;
  set.BandMarks[PellaryPluginBandSet::MeteredMark] = 1;
  set.MeterFirstChannel = row.firstChannel;
  RecordingMeter level;
  RecordingMeter gain;
  set.LevelMeter.store(&level);
  set.GainMeter.store(&gain);
  set.Reserve(Block, 2);
  set.SetFormat(2, Rate);
  set.UpdateFilters();
  ASSERT_EQ(set.MeteredFilter, 1);

  std::mt19937 random(3);
  std::uniform_real_distribution<float> uniform(-0.8f, 0.8f);
  std::vector<float> left(row.block), right(row.block);
  for (int k = 0; k < 8; ++k) {
    for (int j = 0; j < row.block; ++j) {
      left[j] = uniform(random);
      right[j] = 0.1f * uniform(random);
    }
    const float* in[2] = {left.data(), right.data()};
    float* out[2] = {left.data(), right.data()};
    set.Process(in, nullptr, out, row.block, 2, nullptr);
  }
  const std::int32_t shown = 2 - row.firstChannel;
  ASSERT_EQ(static_cast<std::int32_t>(level.values.size()), shown) << "only the shown channels";
  ASSERT_EQ(static_cast<std::int32_t>(gain.uppers.size()), shown);
  for (std::int32_t c = row.firstChannel; c < 2; ++c) {
    const std::int32_t s = c - row.firstChannel;
    if (row.depth == 0.0) {
      EXPECT_EQ(level.values[s], 0.0f);
      EXPECT_EQ(gain.values[s], 0.0f);
      EXPECT_EQ(gain.uppers[s], 0.0f);
      continue;
    }
    EXPECT_GT(level.values[s], 0.0f) << c;
    EXPECT_LE(gain.values[s], gain.uppers[s]) << c;
    const double reported = set.Processors.GainTables[1][c] - set.Processors.Filters[1].Gain;
    const double extreme = row.depth < 0.0 ? gain.values[s] : gain.uppers[s];
    EXPECT_NEAR(extreme, reported, 1e-6) << c;
    EXPECT_GE(std::min(gain.values[s], gain.uppers[s]), std::min(row.depth, 0.0) - 1e-6);
    EXPECT_LE(std::max(gain.values[s], gain.uppers[s]), std::max(row.depth, 0.0) + 1e-6);
  }
  if (row.link == 0.0 && row.depth != 0.0 && row.firstChannel == 0) {
    EXPECT_GT(level.values[0], level.values[1]) << "each channel its own level";
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, BandMeters, testing::ValuesIn(MeterRows),
                         [](const testing::TestParamInfo<MeterRow>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

// After every block the module feeds its analyzer while it is shown (editor open, or enabled
// while hidden); the idle advance moves it on without audio.
TEST(PellaryPluginAnalyzerFeed, FeedsWhileShownAndAdvancesWhenIdle) {
  auto plugin = std::make_unique<PellaryPlugin>(YPluginCreationInfo(), PellaryPlugin::Variant::Orvinth);
  plugin->sampleRate = Rate;
  plugin->SetProcessChannelCount(2);
  plugin->OnSetup();
  YSpectrumAnalyzer& analyzer = plugin->autoEq.Analyzer();
  const std::int32_t& fill = analyzer.channels[0].levels[0].fill;
  std::vector<float> signal(4 * 100, 0.25f);
  float* inputs[4] = {signal.data(), signal.data() + 100, signal.data() + 200, signal.data() + 300};
  std::vector<float> out[2] = {std::vector<float>(100), std::vector<float>(100)};
  float* outputs[2] = {out[0].data(), out[1].data()};

  const std::int32_t before = fill;
  plugin->ProcessSignal(inputs, outputs, 100);
  EXPECT_EQ(fill, before) << "hidden: nothing fed";

  // As a stored setting is: applied by the set-up after the load.
  analyzer.enableWhenHidden = true;
  plugin->OnSetup();
  plugin->ProcessSignal(inputs, outputs, 100);
  const std::int32_t fed = fill;
  EXPECT_NE(fed, before) << "enabled while hidden";

  plugin->AdvanceAnalyzerIdle(37);
  EXPECT_NE(fill, fed) << "silence moves it on";
}

// The analysis (the analyzer with its spectra and layout: FFT, window, grids) is made while
// something reads it: an open editor's update step, or an analysis stored to run while hidden; a
// set-up with the editor closed frees it again, and its settings stay.
TEST(PellaryPluginAnalyzerFeed, SpectraAreHeldOnlyWhileRead) {
  auto plugin = std::make_unique<PellaryPlugin>(YPluginCreationInfo(), PellaryPlugin::Variant::Orvinth);
  plugin->sampleRate = Rate;
  plugin->SetProcessChannelCount(2);
  auto held = [&] {
    std::int32_t count = 0;
    const YAutoEqAnalysis* analysis = plugin->autoEq.FindAnalysis();
    if (analysis == nullptr) return count;
    for (const YAnalyzerChannel& channel : analysis->analyzer.channels) {
      for (std::int32_t level = 0; level < YAnalyzerChannel::kLevelCount; ++level) {
        for (std::int32_t k = 0; k < YAnalyzerChannel::kKindCount; ++k) count += channel.GetAccumulator(level, k) != nullptr;
      }
    }
    return count;
  };
  auto fftSize = [&] {
    const YAutoEqAnalysis* analysis = plugin->autoEq.FindAnalysis();
    return analysis != nullptr ? analysis->analyzer.GetFFTSize() : 0;
  };
  plugin->OnSetup();
  EXPECT_EQ(plugin->autoEq.FindAnalysis(), nullptr) << "closed editor";
  plugin->ProcessUpdate();
  EXPECT_GT(held(), 0) << "the update step of an open editor";
  EXPECT_GT(fftSize(), 0) << "the update step of an open editor";
  plugin->ProcessUpdate();
  const std::int32_t shown = held();
  plugin->OnSetup();
  EXPECT_EQ(plugin->autoEq.FindAnalysis(), nullptr) << "set up again with the editor closed";
  plugin->autoEq.AnalyzerSettings().enableWhenHidden = true;
  plugin->OnSetup();
  EXPECT_EQ(held(), shown) << "analysing while hidden";
  EXPECT_GT(fftSize(), 0) << "analysing while hidden";
}

}  // namespace

}  // namespace module_metering_test
