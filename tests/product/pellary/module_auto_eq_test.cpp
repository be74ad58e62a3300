#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "HostRows.h"
#include "support/PluginFixtures.h"

namespace module_auto_eq_test {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = 48000.0;
constexpr std::int32_t kBlock = 512;

// The module with the auto-EQ, set up as a chain sets it up, run in place as the chain runs it.
struct AutoEqModule {
  AutoEqModule() : plugin(MakeHostModule(PellaryPlugin::Variant::Orvinth)) {
    plugin->sampleRate = kRate;
    plugin->SetProcessChannelCount(2);
    plugin->SetChannelStride(2);
    plugin->SetMaximumBlockLength(kBlock);
    plugin->OnSetup();
    for (PellaryBand* band : plugin->bandSet.GetBandList().Bands) band->Enabled = false;
    Redesign();
  }
  // One band on: type 0 (a peak) of the gain at 1 kHz, Q 1.
  void SetBand(double gain) {
    PellaryBand& band = *plugin->bandSet.GetBandList().Bands[0];
    band.Enabled = true;
    band.Type = PellaryBandType::Peak;
    band.X = 3.0;
    band.Y = gain;
    band.Width = BandQToWidth(1.0);
    band.RefreshProcessingValues();
    Redesign();
  }
  // What the update step does for new bands, then the next block designs them.
  void Redesign() {
    plugin->bandSet.ReserveStorage(plugin->GetBlockExchanger());
    plugin->bandSet.Changed.store(true);
  }
  // x on both channels through the module, in place; the output.
  std::vector<float> Run(const std::vector<float>& x) {
    std::vector<float> left(x), right(x);
    for (std::size_t done = 0; done + kBlock <= x.size(); done += kBlock) {
      float* channels[4] = {left.data() + done, right.data() + done, nullptr, nullptr};
      plugin->ProcessSignal(channels, channels, kBlock);
    }
    return left;
  }

  std::unique_ptr<PellaryPlugin> plugin;
};

std::vector<float> Noise(std::size_t n) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> uniform(-0.25f, 0.25f);
  std::vector<float> x(n);
  for (float& v : x) v = uniform(random);
  return x;
}

double LevelDb(const std::vector<float>& x) {
  double sum = 0.0;
  for (std::size_t i = x.size() / 2; i < x.size(); ++i) sum += static_cast<double>(x[i]) * x[i];
  return 10.0 * std::log10(sum / static_cast<double>(x.size() - x.size() / 2) + 1e-30);
}

// Perform equalize fits the difference of the two captures and places it in the module's bands.
TEST(PellaryAutoEq, EqualizePlacesTheFittedBandsInTheModule) {
  const ManualTimers timers;
  const DialogSink dialogs;
  AutoEqModule module;
  const std::vector<float> noise = Noise(static_cast<std::size_t>(kRate * 4));
  module.SetBand(6.0);
  const std::vector<float> target = module.Run(noise);
  module.plugin->bandSet.GetBandList().Bands[0]->Enabled = false;
  module.Redesign();
  PellaryAutoEqSwitches& switches = module.plugin->autoEqSwitches;
  switches.OnPerformAnalyseTarget(true);
  module.Run(target);
  switches.OnPerformAnalyseTarget(false);
  switches.OnPerformAnalyseSource(true);
  module.Run(noise);
  switches.OnPerformAnalyseSource(false);
  switches.OnPerformEqualize(true);
  const PellaryBand* strongest = nullptr;
  for (const PellaryBand* band : module.plugin->bandSet.GetBandList().Bands) {
    if (band->Enabled && (strongest == nullptr || std::fabs(band->Y) > std::fabs(strongest->Y))) strongest = band;
  }
  ASSERT_NE(strongest, nullptr) << "no band placed";
  EXPECT_NEAR(std::pow(10.0, strongest->X), 1000.0, 100.0);
  EXPECT_NEAR(strongest->Y, -6.0, 1.5);
  EXPECT_TRUE(module.plugin->bandSet.Changed.load()) << "the next block designs the placed bands";
}

// While a capture runs, the band filters stay out of the signal, which the capture measures.
TEST(PellaryAutoEq, ACaptureMeasuresTheSignalWithoutTheBands) {
  const ManualTimers timers;
  const DialogSink dialogs;
  AutoEqModule module;
  module.SetBand(12.0);
  std::vector<float> sine(static_cast<std::size_t>(kRate));
  for (std::size_t i = 0; i < sine.size(); ++i) sine[i] = 0.05f * static_cast<float>(std::sin(2.0 * kPi * 1000.0 * i / kRate));
  const double in = LevelDb(sine);
  EXPECT_NEAR(LevelDb(module.Run(sine)) - in, 12.0, 0.5) << "the band boosts";
  module.plugin->autoEqSwitches.OnPerformAnalyseTarget(true);
  EXPECT_NEAR(LevelDb(module.Run(sine)) - in, 0.0, 0.5) << "no band while the target is captured";
  module.plugin->autoEqSwitches.OnPerformAnalyseTarget(false);
  EXPECT_NEAR(LevelDb(module.Run(sine)) - in, 12.0, 0.5) << "the band again after the capture";
}

}  // namespace

}  // namespace module_auto_eq_test
