#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "ChainModules.h"
#include "plugin/modular/YModularProcessor.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/multiparameters/YMultiParameterTarget.h"

namespace chain_meter_readers_test {

namespace {

constexpr std::int32_t kBlock = 48;

// One processor whose meters are host rows, and three multiparameters: the first a meter that
// follows the processor's input level in dB.
class ChainMeterReaders : public ChainFixture {
 protected:
  ChainMeterReaders() {
    SetUp(1);
    plugin.processorFlags |= YAudioPluginWithFX::ShowsMeters;
    plugin.CreateMultiParameters(3);
    processor = &Add(addHalf, 0, 0);
    YAudioPlugin::RefreshParameters(plugin, false);
    plugin.Setup();
    meter().Mode = YMultiParameter::Meter;
    YString row = processor->fullName;
    row.Append(YString(" - Meters - In dB"));
    Link(0, row);
  }

  YMultiParameter& meter() { return *plugin.GetMultiParameters()[0]; }
  double InDecibels() { return processor->GetMeter(Processor::InDecibels).GetEdited(); }

  void Link(std::int32_t m, const YString& row) {
    auto link = std::make_unique<YMultiParameterTarget>(&plugin);
    link->ParameterName = row;
    link->ResolveTarget();
    ASSERT_NE(link->GetTarget(), nullptr);
    plugin.GetMultiParameters()[m]->AppendLink(std::move(link));
  }

  // Blocks of a constant input through the plug-in's own block.
  void Play(float level, std::int32_t blocks) {
    std::vector<float> in(kBlock, level);
    std::vector<float> out(kBlock, 0.0f);
    float* inputs[] = {in.data()};
    float* outputs[] = {out.data()};
    for (std::int32_t i = 0; i < blocks; ++i) plugin.ProcessBlock(inputs, outputs, kBlock, YTransportRecord());
  }

  Processor* processor = nullptr;
};

double Decibels(float level) { return 20.0 * std::log10(static_cast<double>(level)); }

TEST_F(ChainMeterReaders, UnreadTheMeterIsNotReadAndAReaderSeesItsTargetInTheNextBlock) {
  const double shown = meter().GetBoundValue();
  Play(0.5f, 8);
  // The processor's meter a meter multiparameter links to moves, so that a reader's first look is
  // right; the multiparameter does not read it while no editor or host row does.
  EXPECT_NEAR(InDecibels(), Decibels(0.5f), 1e-9);
  EXPECT_EQ(meter().GetBoundValue(), shown);
  plugin.MarkEditorOpen(true);
  Play(0.5f, 1);
  EXPECT_NEAR(meter().GetBoundValue(), processor->GetMeter(Processor::InDecibels).GetNormalized(), 1e-12);
  EXPECT_GT(meter().GetBoundValue(), 0.5);
}

TEST_F(ChainMeterReaders, AMeterOthersFollowIsReadWithoutAReader) {
  // Another multiparameter's expression reads the meter: the audio depends on it.
  meter().Dependants.Add(1);
  Play(0.5f, 2);
  EXPECT_GT(meter().GetBoundValue(), 0.5);
}

// With only a meter asking for blocks the multiparameters at rest are not looked at: a position
// left behind its value stays until a look is due (an update owed, a value put back), whose block
// looks at every multiparameter.
TEST_F(ChainMeterReaders, AtRestTheOthersAreLookedAtOnlyWhenALookIsDue) {
  YMultiParameter& driver = *plugin.GetMultiParameters()[1];
  Link(1, YString("Param 3"));
  Play(0.5f, 1);
  ASSERT_FALSE(plugin.GetMultiParametersNeedBlocks());
  const double value = driver.GetProcessingValue();
  driver.Position = value - 0.25;
  Play(0.5f, 2);
  EXPECT_EQ(driver.Position, value - 0.25);
  plugin.MarkMultiParameterLookDue();
  Play(0.5f, 1);
  EXPECT_EQ(driver.Position, value);
}

}  // namespace

}  // namespace chain_meter_readers_test
