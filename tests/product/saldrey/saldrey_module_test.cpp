/*
 * Exercises the Saldrey plugin through a fixture: its identity and parameter table, the way
 * parameter changes raise updates, and its tail length, allocations and analyzer settings. Each
 * test builds its own SaldreyFixture and reads the plugin's members directly, so no state passes
 * between tests. Several follow the same path: a value is applied, a flag such as averagingChanged
 * or the equalizer's NeedsUpdate goes up, and a later step (Update, a processed block or
 * ProcessUpdate) takes it down. Those tests depend on call order, because a flag left over from
 * setup would satisfy a check without the change under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SaldreyFixture.h"
#include "support/AllocationCounter.h"
#include "support/StringPrinting.h"

TEST(SaldreyModule, IdentityAndFactory) {
  SaldreyFixture fixture;
  const SaldreyPlugin& plugin = *fixture.plugin;
  EXPECT_EQ(Printable(plugin.GetName()), "Saldrey");
  EXPECT_EQ(plugin.GetInputBusCount(), 2);
  EXPECT_EQ(plugin.GetTotalInputBusCount(), 2);
  EXPECT_TRUE((plugin.GetFeatures().roleFlags & YAudioPlugin::FeatureSettings::IsModule) != 0);
  EXPECT_EQ(plugin.equalizer.model.GetBandCount(), 10);
  // The model counts bands, while this list counts their sections. Each band owns kSectionsPerBand
  // neighbouring entries, with its fundamental first, at a multiple of that constant.
  EXPECT_EQ(plugin.equalizer.bands.GetBandCount(), SaldreyBandModel::SectionsFor(10));
  // Only each band's fundamental keeps its block form; its repeats and harmonics make theirs per block.
  for (std::int32_t i = 0; i < plugin.equalizer.bands.GetBandCount(); ++i) {
    EXPECT_EQ(fixture.plugin->equalizer.bands.GetBand(i).Form != nullptr, i % SaldreyBandModel::kSectionsPerBand == 0)
        << i;
  }
  EXPECT_TRUE(plugin.collapsedBandsPanel);
  EXPECT_FALSE(plugin.collapsedSaldreyPanel);
}

TEST(SaldreyModule, HostParametersInOrder) {
  struct Row {
    const char* name;
    const char* key;
    double min;
    double max;
    double value;
    bool marksPendingUpdate;
  };
  // The order is part of the test: own[i] is compared with rows[i], so a parameter inserted or
  // moved shifts each row after it.
  const Row rows[] = {
      {"Dry/Wet", "Depth", 0, 1, 1, true},
      {"Shift", "Shift", -24, 24, 0, true},
      {"Gain", "Gain", -24, 24, 0, false},
      {"Soft saturation", "SoftSaturation", 0, 1, 0, true},
      {"Smoothness", "smooth", 0, 0.2, 0.05, true},
      {"Average length", "average", 0, 5, 0.3, true},
      {"Nonlinear gain", "NonlinearGain", 0, 1, 0, true},
      {"RESERVED1", "slope", 0, 6, 3, true},
      {"RESERVED2", "overlap", 0, 0.8, 0.5, true},
      {"RESERVED3", "channelmode", 0, 3, 2, true},
      {"RESERVED4", "analyzergain", -24, 24, 0, true},
      {"RESERVED5", "psychoacousticsimulation", 0, 1, 0, true},
  };
  SaldreyFixture fixture;
  SaldreyPlugin& plugin = *fixture.plugin;
  const std::vector<YParameter*> own = OwnParameters(plugin);
  // Must stop the test on a mismatch, since the loop runs to own.size() and would index past the
  // end of rows.
  ASSERT_EQ(own.size(), std::size(rows));
  for (std::size_t i = 0; i < own.size(); ++i) {
    const Row& row = rows[i];
    YParameter& p = *own[i];
    EXPECT_EQ(Printable(YString(p.Name)), row.name) << i;
    EXPECT_EQ(Printable(YString(p.ShortName)), row.key) << row.name;
    EXPECT_EQ(p.HasFlags(YParameterBase::MarksPluginChanged), row.marksPendingUpdate) << row.name;
    // A parameter of another type skips the range checks, and its min, max and value columns go
    // unread. The retired channel mode is therefore also read directly after the loop.
    if (auto* c = dynamic_cast<YDoubleParameter*>(&p)) {
      auto* value = dynamic_cast<YNumericValue<double>*>(c->GetValue());
      ASSERT_NE(value, nullptr) << row.name;
      EXPECT_DOUBLE_EQ(value->Min, row.min) << row.name;
      EXPECT_DOUBLE_EQ(value->Max, row.max) << row.name;
      EXPECT_DOUBLE_EQ(value->Get(), row.value) << row.name;
    }
  }
  EXPECT_EQ(plugin.retiredChannelMode.Value.Get(), 2);
  // HostName is separate from the Name compared above: none of these three texts appears in the
  // table's name column.
  EXPECT_EQ(Printable(YString(plugin.equalizer.gain.HostName)), "Output");
  EXPECT_EQ(Printable(YString(plugin.equalizer.saturation.HostName)), "Saturation");
  EXPECT_EQ(Printable(YString(plugin.autoEq.averagingTime.HostName)), "Averaging");
  EXPECT_EQ(plugin.equalizer.shift.Version, 150200);
  EXPECT_EQ(plugin.equalizer.nonlinearGain.Version, 160700);
}

TEST(SaldreyModule, DesignHandlersRaiseTheUpdate) {
  SaldreyFixture fixture;
  SaldreyEqualizer& equalizer = fixture.plugin->equalizer;
  for (YFormattedParameterOf<YDoubleValue>* p :
       std::initializer_list<YFormattedParameterOf<YDoubleValue>*>{&equalizer.dryWet, &equalizer.nonlinearGain}) {
    // Clears what setup or the previous parameter left raised; without it the second pass could
    // succeed on the first one's flag.
    equalizer.Update();
    ASSERT_FALSE(equalizer.NeedsUpdate());
    p->ApplyNormalized(0.5);
    EXPECT_TRUE(equalizer.NeedsUpdate()) << Printable(YString(p->Name));
  }
  equalizer.Update();
  equalizer.shift.ApplyNormalized(0.75);
  EXPECT_TRUE(equalizer.NeedsUpdate());
  // Read after the shift change and before the block, so the difference is what the block itself
  // designs: one new generation for one pending change.
  const std::int32_t generation = equalizer.designGeneration;
  fixture.Run({std::vector<float>(64), std::vector<float>(64)}, 64);
  EXPECT_EQ(equalizer.designGeneration, generation + 1);
  fixture.plugin->autoEq.averagingTime.ApplyNormalized(0.5);
  EXPECT_TRUE(fixture.plugin->averagingChanged.load());
}

// The analysis settings and the retired rows take a host change at once, wherever in the block
// it falls; the equalizer's own rows are scheduled at their sample offsets.
TEST(SaldreyModule, HostChangesOfTheAnalysisAndReservedRowsApplyAtOnce) {
  SaldreyFixture fixture;
  SaldreyPlugin& plugin = *fixture.plugin;
  // A module kind leaves its table to the chain; here it is made as the chain would.
  plugin.YAudioPluginBase::UpdateParameterOrder(true);
  // Awake and past its first block: a scheduled change waits for its sample offset.
  plugin.SetBlockFlags(0);
  plugin.SetAsleep(0);
  // Finds a row by the parameter's address, not its name, and gives -1 when the table has none.
  const auto rowOf = [&](const YParameter& parameter) {
    for (std::int32_t i = 0; i < plugin.GetRowCount(); ++i)
      if (plugin.GetRow(i)->parameter == &parameter) return i;
    return -1;
  };
  const struct {
    YParameter* parameter;
    // True expects the applied value to move as soon as the change is drained; false expects
    // GetNormalized alone to move and the applied value to stay.
    bool atOnce;
  } rows[] = {
      {&plugin.autoEq.smoothness, true},  {&plugin.autoEq.averagingTime, true},
      {&plugin.retiredSlope, true},       {&plugin.retiredOverlap, true},
      {&plugin.retiredAnalyzerGain, true}, {&plugin.equalizer.dryWet, false},
  };
  for (const auto& row : rows) {
    const std::string name = Printable(YString(row.parameter->Name));
    const std::int32_t index = rowOf(*row.parameter);
    ASSERT_GE(index, 0) << name;
    plugin.averagingChanged.store(false);
    const double before = row.parameter->GetAppliedNormalized();
    // Picks a target at least 0.25 away from the current value (1 gives 0.25, 0 gives 0.75), so a
    // change that was missed or came too early can't hide within the 1e-9 tolerance.
    const double value = before < 0.5 ? 0.75 : 0.25;
    // 300 is an offset inside the block, so a scheduled row must still hold its old applied value
    // after the drain.
    plugin.SetParameterFromHost(300, index, value);
    // The next block's start takes the change up.
    plugin.DrainRowChanges();
    EXPECT_NEAR(row.parameter->GetNormalized(), value, 1e-9) << name;
    EXPECT_NEAR(row.parameter->GetAppliedNormalized(), row.atOnce ? value : before, 1e-9) << name;
    if (row.parameter == &plugin.autoEq.averagingTime) {
      EXPECT_TRUE(plugin.averagingChanged.load()) << "its handler runs with the host's change";
    }
  }
}

TEST(SaldreyModule, TailGrowsWithActiveSections) {
  SaldreyFixture fixture;
  // The three lengths expected in this test fit 1024 * (enabled bands + 1): 2048 for one band,
  // 1024 for none and 4096 for three.
  EXPECT_EQ(fixture.plugin->GetTailLength(), 2048) << "the default layout has one band on";
  fixture.DisableBands();
  fixture.plugin->equalizer.Update();
  EXPECT_EQ(fixture.plugin->GetTailLength(), 1024);
  for (std::int32_t b = 0; b < 3; ++b) {
    YEqBand& band = fixture.Band(b);
    band.Enabled = true;
    // X is a base-10 logarithm: b = 1 gives log10(1000) = 3. Fields are written directly here, so
    // RefreshProcessingValues has to follow them.
    band.X = std::log10(500.0 * (b + 1));
    band.Y = 3.0;
    band.RefreshProcessingValues();
  }
  fixture.plugin->equalizer.Update();
  EXPECT_EQ(fixture.plugin->GetTailLength(), 4096);
}

TEST(SaldreyModule, ProcessingAllocatesNothingAfterSetup) {
  if (!AllocationCounter::kAvailable) GTEST_SKIP() << "needs a sanitizer build";
  SaldreyFixture fixture;
  SaldreyPlugin& plugin = *fixture.plugin;
  std::vector<float> left(512, 0.25f), right(512, -0.25f), outLeft(512), outRight(512);
  float* inputs[4] = {left.data(), right.data(), nullptr, nullptr};
  float* outputs[2] = {outLeft.data(), outRight.data()};
  SaldreyPlugin::ProcessingContext context;
  // The context and a first block come before the counter exists, which keeps first-use
  // allocations and the vectors above out of the count.
  plugin.PrepareContext(nullptr, context);
  plugin.ProcessSignal(inputs, outputs, 512);
  AllocationCounter counter;
  // Each round turns on one more band and moves saturation (0 to 0.6) and shift (0 to 9), then
  // marks the equalizer, so the blocks run with a new design pending instead of repeating a
  // settled one. Both ProcessSignal and the context path run inside the count.
  for (std::int32_t round = 0; round < 4; ++round) {
    YEqBand& band = fixture.Band(round);
    band.Enabled = true;
    band.Y = 4.0;
    band.X = std::log10(300.0 * (round + 1));
    band.RefreshProcessingValues();
    SaldreyFixture::SetValue(plugin.equalizer.saturation, 0.2 * round);
    SaldreyFixture::SetValue(plugin.equalizer.shift, 3.0 * round);
    plugin.equalizer.MarkForUpdate();
    plugin.ProcessSignal(inputs, outputs, 512);
    plugin.RefreshBeforeContexts(nullptr);
    plugin.ProcessContext(nullptr, context, inputs, outputs, 512);
  }
  EXPECT_EQ(counter.GetCount(), 0);
}

// The analyzer takes the averaging and smoothness over in the GUI update step: after the
// averaging handler, and after a pending update that a parameter change raised on the audio thread.
TEST(SaldreyModule, AnalyzerFollowsItsParametersInTheUpdateStep) {
  SaldreyFixture fixture;
  SaldreyPlugin& plugin = *fixture.plugin;
  plugin.autoEq.averagingTime.Value.Put(1.5);
  // This 0.3 is normalized: 0.3 * 5, the top of the range, is the 1.5 just put. The 0.3 expected
  // from the analyzer below is something else, the default average length, still in place until
  // ProcessUpdate runs.
  plugin.autoEq.averagingTime.ApplyNormalized(0.3);
  EXPECT_TRUE(plugin.averagingChanged.load());
  EXPECT_DOUBLE_EQ(plugin.autoEq.AnalyzerSettings().averageLength, 0.3) << "nothing on the thread that applied it";
  plugin.ProcessUpdate();
  EXPECT_FALSE(plugin.averagingChanged.load());
  EXPECT_DOUBLE_EQ(plugin.autoEq.AnalyzerSettings().averageLength, 1.5);

  // The second route: OnSetupApplied raises analyzerUpdatePending rather than averagingChanged,
  // and ProcessUpdate must clear that flag and carry the smoothness over too.
  plugin.autoEq.smoothness.Value.Put(0.1);
  plugin.OnSetupApplied();
  EXPECT_TRUE(plugin.analyzerUpdatePending.load());
  plugin.ProcessUpdate();
  EXPECT_FALSE(plugin.analyzerUpdatePending.load());
  EXPECT_DOUBLE_EQ(plugin.autoEq.AnalyzerSettings().smoothness, 0.1);
}
