#include "product/pellary/PellaryPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "support/FailingNew.h"
#include "support/StringPrinting.h"

namespace {

using Factory = YAudioPlugin* (*)(const YPluginCreationInfo&);

struct KindRow {
  const char* kind;
  Factory factory;
  const char* name;
  std::int32_t inputBuses;
  std::int32_t bandHostParameters;
  bool plain;
  std::int32_t modulators;
  std::int32_t multiParameters;  // after the base settles the counts
  bool leading;
};

const KindRow Kinds[] = {
    {"Pellarix", CreatePellarix, "Orvinth", 2, 7, true, 4, 0, false},
    {"PellarixEx", CreatePellaryEx, "Orvinth", 2, 7, false, 4, 64, false},
    {"Quenfold", CreateQuenfold, "Quenfold", 1, 10, false, 0, 40, true},
};

TEST(PellaryPlugin, FactoryTable) {
  for (const KindRow& row : Kinds) {
    std::unique_ptr<YAudioPlugin> made(row.factory(YPluginCreationInfo()));
    auto* plugin = dynamic_cast<PellaryPlugin*>(made.get());
    ASSERT_NE(plugin, nullptr) << row.kind;
    EXPECT_EQ(Printable(plugin->GetName()), row.name) << row.kind;
    EXPECT_EQ(Printable(plugin->GetNameTexts()[YAudioPluginCore::Identifier]), "EQ") << row.kind;
    EXPECT_EQ(plugin->GetInputBusCount(), row.inputBuses) << row.kind;
    EXPECT_EQ(plugin->GetTotalInputBusCount(), row.inputBuses) << row.kind;
    EXPECT_EQ(plugin->hostParameterBandCount, row.bandHostParameters) << row.kind;
    EXPECT_EQ(plugin->autoEqualization, 1) << row.kind;
    const bool plain = (plugin->GetFeatures().roleFlags & YAudioPlugin::FeatureSettings::IsModule) != 0;
    EXPECT_EQ(plain, row.plain) << row.kind;
    EXPECT_EQ(plugin->GetFeatures().lfoCount, row.modulators) << row.kind;
    EXPECT_EQ(plugin->leadingMultiParameters, row.leading) << row.kind;
    // What the base makes of the counts when the module is initialised.
    plugin->ParameterListChanged();
    const std::int32_t own = plain ? 0 : plugin->GetFeatures().multiParameterCount;
    EXPECT_EQ(own, row.multiParameters) << row.kind;
  }
}

TEST(PellaryPlugin, OrvinthKeepsPellaryAsItsThirdName) {
  std::unique_ptr<YAudioPlugin> made(CreatePellaryEx(YPluginCreationInfo()));
  EXPECT_EQ(Printable(made->GetNameTexts()[YAudioPluginCore::Family]), "Pellary");
  EXPECT_EQ(Printable(made->GetNameTexts()[YAudioPluginCore::Folder]), "Orvinth");
  std::unique_ptr<YAudioPlugin> quenfold(CreateQuenfold(YPluginCreationInfo()));
  EXPECT_EQ(Printable(quenfold->GetNameTexts()[YAudioPluginCore::Family]), "Quenfold");
}

TEST(PellaryPlugin, ThePlainModule) {
  PellaryPlugin plugin{YPluginCreationInfo()};
  EXPECT_EQ(Printable(plugin.GetName()), "Pellary");
  EXPECT_EQ(plugin.autoEqualization, 0);
  EXPECT_EQ(plugin.GetInputBusCount(), 2);
  EXPECT_EQ(plugin.hostParameterBandCount, 5);
  EXPECT_EQ(plugin.GetFeatures().multiParameterCountOverride, 64);
  EXPECT_EQ(plugin.bandSet.Lock, &plugin.bandLock);
  EXPECT_EQ(PellaryPlugin::CentreFrequency, 632.4555320336765);
  EXPECT_NEAR(PellaryPlugin::CentreFrequency, std::sqrt(20.0 * 20000.0), 1e-12);
}

TEST(PellaryPlugin, TheTailFollowsTheDesignedSectionsAndTheLatencyStaysZero) {
  PellaryPlugin plugin{YPluginCreationInfo()};
  EXPECT_EQ(plugin.GetTailLength(), 1024);
  plugin.bandSet.ListenFilterOn = true;
  plugin.bandSet.ListenFrequency = 1000.0;
  plugin.bandSet.SetFormat(2, 48000.0);
  plugin.bandSet.UpdateFilters();
  EXPECT_EQ(plugin.bandSet.Processors.FilterCount, 0) << "no band designed";
  EXPECT_EQ(plugin.GetTailLength(), 2048);
  EXPECT_EQ(plugin.GetLatency(), 0);
}

// Every allocation of the construction fails in turn: each failure reaches the caller as the
// exception it was, and the sanitizer's leak check at exit finds nothing left of the parts built.
TEST(PellaryPlugin, AFailingAllocationInAnyConstructorLeaksNothing) {
  for (const KindRow& row : Kinds) {
    int failures = 0;
    for (int n = 0;; ++n) {
      allocationsBeforeFailure = n;
      YAudioPlugin* made = nullptr;
      try {
        made = row.factory(YPluginCreationInfo());
      } catch (const std::bad_alloc&) {
        ++failures;
      }
      allocationsBeforeFailure = -1;
      if (made != nullptr) {
        delete made;
        break;
      }
      ASSERT_LT(n, 100000) << row.kind;
    }
    EXPECT_GT(failures, 10) << row.kind;
  }
}

// Every allocation of the host parameters' creation fails in turn: the failure reaches the caller
// as it was, the module can be destroyed, and nothing leaks; a creation that then succeeds makes
// the whole table.
TEST(PellaryPlugin, AFailingAllocationInTheParametersLeaksNothing) {
  for (const KindRow& row : {Kinds[0], Kinds[2]}) {
    int failures = 0;
    for (int n = 0;; ++n) {
      std::unique_ptr<YAudioPlugin> made(row.factory(YPluginCreationInfo()));
      auto& plugin = static_cast<PellaryPlugin&>(*made);
      bool failed = false;
      allocationsBeforeFailure = n;
      try {
        plugin.CreateParameters();
      } catch (const std::bad_alloc&) {
        failed = true;
      }
      allocationsBeforeFailure = -1;
      if (!failed) {
        EXPECT_EQ(plugin.bandSet.bandParameters.Sets.GetCount(), row.bandHostParameters) << row.kind;
        break;
      }
      ++failures;
      // Made again after a failure, the parameters are complete.
      {
        plugin.CreateParameters();
        EXPECT_EQ(plugin.bandSet.bandParameters.Sets.GetCount(), row.bandHostParameters) << row.kind << " " << n;
        EXPECT_NE(plugin.bandSet.lowPassType, nullptr) << row.kind << " " << n;
      }
      ASSERT_LT(n, 1000000) << row.kind;
    }
    // At least one allocation per band set and per pass-filter parameter.
    EXPECT_GE(failures, row.bandHostParameters + 4) << row.kind;
  }
}

}  // namespace

namespace {

// The module's own block: the band set redesigns when marked changed, then filters the
// processed channels; the first block designs what the set-up prepared.
TEST(PellaryPlugin, ABlockRedesignsChangedBandsAndFiltersTheChannels) {
  std::unique_ptr<YAudioPlugin> made(CreateQuenfold(YPluginCreationInfo()));
  auto& plugin = static_cast<PellaryPlugin&>(*made);
  auto* band = new PellaryBand;
  band->X = 3.0;
  band->Y = 12.0;
  band->RefreshProcessingValues();
  plugin.bandSet.GetBandList().Bands.Append(band);
  plugin.bandSet.BandCount = 1;
  plugin.sampleRate = 48000.0;
  plugin.SetProcessChannelCount(2);
  plugin.OnSetup();
  std::vector<float> left(512), right(512);
  for (int i = 0; i < 512; ++i) left[i] = right[i] = static_cast<float>(0.1 * std::sin(2.0 * 3.141592653589793 * 1000.0 * i / 48000.0));
  float* inputs[4] = {left.data(), right.data(), nullptr, nullptr};
  std::vector<float> outLeft(512), outRight(512);
  float* outputs[2] = {outLeft.data(), outRight.data()};
  plugin.ProcessSignal(inputs, outputs, 512);
  EXPECT_FALSE(plugin.bandSet.Changed.load());
  EXPECT_EQ(plugin.GetTailLength(), 2048);
  double peak = 0.0;
  for (int i = 256; i < 512; ++i) peak = std::max(peak, double(std::fabs(outRight[i])));
  EXPECT_NEAR(20.0 * std::log10(peak / 0.1), 12.0, 0.1) << "+12 dB at the band's centre";
}

}  // namespace
