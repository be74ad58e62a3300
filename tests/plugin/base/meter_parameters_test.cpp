#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/math/Decibels.h"
#include "plugin/parameters/YFormattedParameter.h"
#include "support/PluginFixtures.h"

namespace {

class MeterParameters : public ::testing::Test {
 protected:
  MeterParameters() {
    plugin.sampleRate = 48000.0;
    plugin.YAudioPluginBase::Setup_Locked();
  }

  // The meters the interface timer would post now, taking their marks.
  std::vector<YParameterBase*> TakeMarked() {
    std::vector<YParameterBase*> marked;
    plugin.GetMeterMarks().Drain([&](YParameterBase* meter) { marked.push_back(meter); });
    return marked;
  }

  ManualTimers timers;
  DialogSink dialogs;
  FakeModule module;
  RecordingPlugin plugin{CreationInfoFor(module)};
};

// A meter over [min, max] whose bound value starts at start.
struct Meter {
  Meter(double start, double min, double max) : value(start), parameter(value, min, max) {
    value = start;
    parameter.Value.Min = min;
    parameter.Value.Max = max;
  }
  double value;
  YFormattedParameter parameter;
};

TEST_F(MeterParameters, LinearFallAndDecayFollowTheRate) {
  Meter linear(0.0, -100.0, 24.0);
  plugin.SetMeterValue(linear.parameter, -100.0, 4800);
  EXPECT_NEAR(linear.value, -4.0, 1e-9);  // 40 units a second
  plugin.SetMeterValue(linear.parameter, -3.0, 48);  // above the fallen value: taken at once
  EXPECT_DOUBLE_EQ(linear.value, -3.0);
  plugin.SetMeterValue(linear.parameter, -100.0, 480000);
  EXPECT_DOUBLE_EQ(linear.value, -100.0);  // held at the minimum

  Meter decay(1.0, 0.0, 2.0);
  plugin.SetMeterValueDecay(decay.parameter, 0.0, 48000);
  EXPECT_NEAR(decay.value, std::exp(-1.0), 1e-12);
  plugin.SetMeterValueDecay(decay.parameter, 0.5, 1);
  EXPECT_DOUBLE_EQ(decay.value, 0.5);
}

TEST_F(MeterParameters, ASetterWritesBothValuesAndFlagsAndMarksTheMeterOnce) {
  Meter meter(0.0, 0.0, 1.0);
  meter.parameter.Value.Changed = false;
  meter.parameter.AppliedChanged = false;
  plugin.SetMeterValueDecay(meter.parameter, 0.75, 64);
  plugin.SetMeterValueDecay(meter.parameter, 0.25, 64);
  EXPECT_DOUBLE_EQ(*meter.parameter.Applied, meter.value);
  EXPECT_TRUE(meter.parameter.Value.Changed);
  EXPECT_TRUE(meter.parameter.AppliedChanged);
  EXPECT_EQ(TakeMarked(), std::vector<YParameterBase*>{&meter.parameter});
  EXPECT_TRUE(TakeMarked().empty());
  // The timer's drain takes the marks too.
  plugin.SetMeterValue(meter.parameter, 0.5, 64);
  plugin.DrainParameterChanges();
  EXPECT_TRUE(TakeMarked().empty());
}

// A meter that rests (at its floor on silence, or held at a value) is not marked, so the GUI gets
// no display event for it; the first reading that moves it is marked again.
TEST_F(MeterParameters, AMeterThatDoesNotMoveIsNotMarked) {
  Meter meter(-100.0, -100.0, 24.0);
  for (int block = 0; block < 4; ++block) plugin.SetMeterValue(meter.parameter, -120.0, 480);
  EXPECT_TRUE(TakeMarked().empty());
  plugin.SetMeterValue(meter.parameter, -20.0, 480);
  EXPECT_EQ(TakeMarked(), std::vector<YParameterBase*>{&meter.parameter});
  Meter held(0.5, 0.0, 1.0);
  plugin.SetMeterValueDecay(held.parameter, 0.5, 0);
  EXPECT_TRUE(TakeMarked().empty());
}

TEST_F(MeterParameters, LimitsAndReadingsThatAreNoNumber) {
  struct Row {
    double start, min, max, level;
    double expected;
  };
  const Row rows[] = {
      {0.0, 0.0, 1.0, 5.0, 1.0},
      {0.0, -1.0, 1.0, -5.0, 0.0},          // the old value falls less than a sample's way
      {0.0, 0.5, 0.25, 0.1, 0.5},           // a minimum above the maximum wins
      {0.0, 0.5, 0.25, 0.9, 0.5},
      {0.25, 0.0, 1.0, HUGE_VAL, 1.0},
      {0.25, 0.0, 1.0, std::nan(""), 0.25},  // ignored
  };
  for (const Row& row : rows) {
    Meter meter(row.start, row.min, row.max);
    plugin.SetMeterValue(meter.parameter, row.level, 1);
    EXPECT_NEAR(meter.value, row.expected, 1e-3) << row.min << " " << row.max << " " << row.level;
  }
}

TEST_F(MeterParameters, TheReductionMeterShowsDeeperCutsAtOnceAndRecoversWithoutPassingItsMinimum) {
  Meter meter(-6.0, -40.0, 0.0);
  double previous = meter.value;
  for (int block = 0; block < 100; ++block) {
    plugin.SetReductionMeterValue(meter.parameter, 1.0, 480);
    EXPECT_GE(meter.value, previous) << block;
    EXPECT_GE(meter.value, -40.0);
    EXPECT_LE(meter.value, 0.0);
    previous = meter.value;
  }
  // One time constant of recovery: the reduction (as a gain below 1) shrinks by e.
  Meter once(-6.0, -40.0, 0.0);
  plugin.SetReductionMeterValue(once.parameter, 1.0, 48000);
  const double reduction = (1.0 - std::pow(10.0, -6.0 / 20.0)) * std::exp(-1.0);
  EXPECT_NEAR(once.value, 20.0 * std::log10(1.0 - reduction), 1e-9);
  // A deeper cut shows at once, in dB of the new gain.
  plugin.SetReductionMeterValue(once.parameter, 0.5, 64);
  EXPECT_NEAR(once.value, 20.0 * std::log10(0.5), 1e-9);
  // A gain of 0 gives 20 * log10(1e-10) before the limits.
  Meter deep(0.0, -300.0, 0.0);
  plugin.SetReductionMeterValue(deep.parameter, 0.0, 64);
  EXPECT_NEAR(deep.value, kDecibelsPerNeper * std::log(1e-10), 1e-9);
  Meter limited(0.0, -40.0, 0.0);
  plugin.SetReductionMeterValue(limited.parameter, 0.0, 64);
  EXPECT_DOUBLE_EQ(limited.value, -40.0);
}

TEST(MeterMarks, AFullSetDropsAndCountsAndForgetTakesAMarkBack) {
  std::vector<std::unique_ptr<YFormattedParameter>> meters;
  std::vector<double> values(YMeterMarks::kSlotCount + 2, 0.0);
  YMeterMarks marks;
  for (std::size_t i = 0; i < values.size(); ++i) {
    meters.push_back(std::make_unique<YFormattedParameter>(values[i], 0.0, 1.0));
    EXPECT_EQ(marks.Mark(meters.back().get()), i < YMeterMarks::kSlotCount) << i;
  }
  EXPECT_EQ(marks.GetDroppedCount(), 2);
  EXPECT_TRUE(marks.Mark(meters[5].get()));  // marked already
  marks.Forget(meters[7].get());
  std::vector<YParameterBase*> posted;
  marks.Drain([&](YParameterBase* meter) { posted.push_back(meter); });
  EXPECT_EQ(posted.size(), static_cast<std::size_t>(YMeterMarks::kSlotCount - 1));
  EXPECT_EQ(std::count(posted.begin(), posted.end(), meters[7].get()), 0);
  EXPECT_EQ(std::count(posted.begin(), posted.end(), meters[5].get()), 1);
  posted.clear();
  marks.Drain([&](YParameterBase* meter) { posted.push_back(meter); });
  EXPECT_TRUE(posted.empty());
}

}  // namespace
