#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "plugin/modular/YModularProcessor.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "plugin/multiparameters/YMultiParameterTarget.h"
#include "support/GainModule.h"
#include "support/PluginFixtures.h"

namespace {

using Processor = YAudioPluginModular::Processor;

// A chain of one processor whose meters are host rows, and three multiparameters.
class ChainClear : public ::testing::Test, protected GainChain {
 protected:
  ChainClear() {
    plugin.processorFlags |= YAudioPluginWithFX::ShowsMeters;
    plugin.CreateMultiParameters(3);
    plugin.modules.Append(gain.descriptor.get());
    plugin.SetProcessor({0, 0}, *gain.descriptor);
    YAudioPlugin::RefreshParameters(plugin, false);
  }

  // A block's meter readings, marked for the interface timer.
  static void MarkMeters(Processor& processor) {
    const float samples[] = {0.5f, -0.25f};
    const float* channels[] = {samples};
    processor.UpdateInputMeters(channels, 2, 1);
  }

  // Links multiparameter m to the host row of that name.
  YParameterLink& Link(std::int32_t m, const char* row) {
    auto link = std::make_unique<YMultiParameterTarget>(&plugin);
    link->ParameterName = YString::FromLatin1(row);
    link->ResolveTarget();
    YMultiParameter& multiParameter = *plugin.GetMultiParameters()[m];
    return *multiParameter.Links[multiParameter.AppendLink(std::move(link))];
  }
};

TEST_F(ChainClear, LinksIntoTheChainGoAndTheOthersKeepTheirTargets) {
  Processor& processor = *plugin.GetCell({0, 0});
  YMultiParameter& meter = *plugin.GetMultiParameters()[0];
  meter.Mode = YMultiParameter::Meter;
  plugin.MarkEditorOpen(true);  // the meter's block step reads only for a reader
  EXPECT_EQ(Link(0, "Gain 1 - Meters - In").GetTarget(), &processor.GetMeter(Processor::In));
  Link(1, "Gain 1 - Enabled");
  YParameterLink& own = Link(1, "Param 3");
  YParameterBase* ownTarget = &plugin.GetMultiParameters()[2]->Value;
  ASSERT_EQ(own.GetTarget(), ownTarget);

  MarkMeters(processor);

  plugin.ClearChain();
  // The meter's block step reads its first target; the timer posts the marked meters.
  plugin.ProcessMultiParameters(64);
  plugin.DrainParameterChanges();

  EXPECT_EQ(meter.GetLinkCount(), 0);
  ASSERT_EQ(plugin.GetMultiParameters()[1]->GetLinkCount(), 1);
  EXPECT_EQ(plugin.GetMultiParameters()[1]->GetTarget(0), &own);
  EXPECT_EQ(own.GetTarget(), ownTarget);
  for (std::int32_t row = 0; row < plugin.GetRowCount(); ++row) {
    EXPECT_EQ(std::string(plugin.GetRow(row)->name).rfind("Gain 1", 0), std::string::npos) << plugin.GetRow(row)->name;
  }
}

TEST_F(ChainClear, ReplacingAProcessorDropsOnlyTheLinksIntoIt) {
  Processor& second = *plugin.SetProcessor({1, 0}, *gain.descriptor);
  YAudioPlugin::RefreshParameters(plugin, false);
  YMultiParameter& meter = *plugin.GetMultiParameters()[0];
  meter.Mode = YMultiParameter::Meter;
  plugin.MarkEditorOpen(true);  // the meter's block step reads only for a reader
  Link(0, "Gain 1 - Meters - In");
  YParameterLink& kept = Link(1, "Gain 2 - Meters - In");

  MarkMeters(*plugin.GetCell({0, 0}));

  Processor& replacement = *plugin.SetProcessor({0, 0}, *gain.descriptor);
  plugin.ProcessMultiParameters(64);
  plugin.DrainParameterChanges();

  EXPECT_EQ(meter.GetLinkCount(), 0);
  EXPECT_EQ(kept.GetTarget(), &second.GetMeter(Processor::In));
  // The table was built again with the new processor's rows.
  const std::int32_t row = plugin.FindParameter(YString("Gain 1 - Meters - In"));
  ASSERT_GE(row, 0);
  EXPECT_EQ(plugin.GetHostRowParameter(row), &replacement.GetMeter(Processor::In));
}

}  // namespace
