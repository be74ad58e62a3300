/*
 * Checks a cutoff that moves along the logarithm of its range and reads Off at one end, and a
 * level whose linear gain is its square. Both have a bound number and an applied one: positions
 * from the host go to the applied number, while loading a cutoff or applying a gain factor moves
 * both. GetRamp remembers where the last ramp ended, so its calls build on each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "plugin/parameters/YFrequencyParameterOffAt.h"
#include "plugin/parameters/YRampedDecibelParameter.h"
#include "storage/tree/YXMLItem.h"
#include "support/StoredAttributes.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"

namespace level_and_cutoff_parameters_test {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Stored as log10 Hz; a stored number that lands within 1e-4 Hz of an end loads as that end, and
// one that is not finite loads the default (here 20 kHz).
TEST(FrequencyParameterOffAt, StoresLog10AndSnapsLoadsToTheEnds) {
  double hertz = 10000.0;
  YFrequencyParameterOffAtMax lowPass(hertz, 20.0, 20000.0);
  EXPECT_EQ(lowPass.ToStoredValue(10000.0), 4.0);
  YXMLItem saved;
  lowPass.StoreUnderKey(Saving(saved), YString("Cut"), 20000.0);
  // GetAttribute takes no key and returns what HasAttribute has just found, so HasAttribute must
  // run first.
  EXPECT_NEAR(saved.HasAttribute("Cut") ? saved.GetAttribute().AsDouble() : 0.0, 4.0, 1e-15);

  struct Row {
    double stored;
    double expected;
  };
  // An end that is 5e-5 Hz off snaps, while 19999.9 is 0.1 Hz away and stays. 9.0 means 10^9 Hz
  // and stops at 20000. Minus infinity gives the default 20000, not the lower end.
  for (const Row& row : {Row{4.0, 10000.0}, Row{std::log10(20000.0 - 5e-5), 20000.0},
                         Row{std::log10(20.0 + 5e-5), 20.0}, Row{std::log10(19999.9), 19999.9}, Row{9.0, 20000.0},
                         Row{-3.0, 20.0}, Row{kNaN, 20000.0}, Row{kInf, 20000.0}, Row{-kInf, 20000.0}}) {
    YXMLItem item;
    item.SetAttribute(YString("Cut"), DoubleValue(row.stored));
    hertz = 1000.0;
    lowPass.StoreUnderKey(Loading(item), YString("Cut"), 20000.0);
    EXPECT_NEAR(hertz, row.expected, 1e-9) << row.stored;
    // The ends are compared exactly, because the Off text belongs to the end itself: a position
    // 1e-9 below the top already reads 20.0 kHz.
    if (row.expected == 20000.0 || row.expected == 20.0) {
      EXPECT_EQ(hertz, row.expected) << row.stored;
    }
    EXPECT_EQ(lowPass.GetApplied(), hertz) << row.stored;
  }
}

TEST(FrequencyParameterOffAt, TheHostPathMovesAlongTheLogarithmAndShowsTheEndText) {
  double low = 20.0;
  YFrequencyParameterOffAtMin highPass(low, 20.0, 20000.0);
  highPass.ApplyNormalized(0.5);
  // Halfway is 20 * 1000^0.5 = 632.46 Hz; in the same way 1 kHz lies at log10(50) / 3 = 0.5663.
  EXPECT_NEAR(highPass.GetApplied(), 632.4555320336759, 1e-9);
  EXPECT_NEAR(highPass.GetAppliedNormalized(), 0.5, 1e-12);
  EXPECT_EQ(highPass.GetTextForNormalized(0.0), YString("Off"));
  EXPECT_EQ(highPass.GetTextForNormalized(0.5), YString("632.5 Hz"));
  // Still Off, because this text comes from the bound number, which ApplyNormalized left at 20.
  EXPECT_EQ(highPass.GetText(), YString("Off"));
  EXPECT_NEAR(highPass.ParseNormalized(YString("1 kHz")), 0.5663233347786729, 1e-12);
  EXPECT_EQ(highPass.GetDefaultNormalized(), 0.0);

  double high = 20000.0;
  YFrequencyParameterOffAtMax lowPass(high, 20.0, 20000.0);
  EXPECT_EQ(lowPass.GetTextForNormalized(1.0), YString("Off"));
  EXPECT_EQ(lowPass.GetTextForNormalized(1.0 - 1e-9), YString("20.0 kHz"));
  EXPECT_EQ(lowPass.GetDefaultNormalized(), 1.0);
}

TEST(RampedDecibelParameter, RampsRunInLinearGainFromTheLastRampsEnd) {
  double level = 1.0;
  YRampedDecibelParameter gain(level, 0.0, 2.0);
  gain.SyncApplied();
  double start = -1.0;
  double step = -1.0;
  EXPECT_FALSE(gain.GetRamp(64, start, step, 0.5));
  EXPECT_EQ(start, 0.5);
  EXPECT_EQ(step, 0.0);

  gain.ApplyNormalized(1.0);  // level 2: gain 4
  EXPECT_TRUE(gain.GetRamp(64, start, step, 0.5));
  EXPECT_EQ(start, 0.5);
  // With scale 0.5 the ramp climbs from 0.5 to 2 over 64 samples.
  EXPECT_DOUBLE_EQ(step, (4.0 * 0.5 - 0.5) / 64);
  EXPECT_FALSE(gain.GetRamp(64, start, step, 0.5));
  EXPECT_EQ(start, 2.0);
  EXPECT_EQ(step, 0.0);

  gain.ApplyNormalized(0.5);
  // The remembered end is unscaled: it read 2 with scale 0.5 and reads 4 with scale 1.
  EXPECT_TRUE(gain.GetRamp(0, start, step, 1.0));
  EXPECT_EQ(start, 4.0);
  EXPECT_EQ(step, 0.0);  // a block of no samples
}

TEST(RampedDecibelParameter, GainFactorsScaleTheGainWithinTheRange) {
  struct Row {
    double factor;
    double expected;
  };
  // A factor moves the level by its square root: 4 turns 0.5 into 1, and 100 would give 5 but
  // stops at 2. Negative factors act as silence, while NaN leaves the level alone.
  for (const Row& row : {Row{4.0, 1.0}, Row{0.25, 0.25}, Row{100.0, 2.0}, Row{0.0, 0.0}, Row{-4.0, 0.0}, Row{kNaN, 0.5},
                         Row{kInf, 2.0}}) {
    double level = 0.5;
    YRampedDecibelParameter gain(level, 0.0, 2.0);
    gain.Value.Changed = false;
    EXPECT_TRUE(gain.ApplyGainDecibels(row.factor)) << row.factor;
    EXPECT_EQ(level, row.expected) << row.factor;
    if (!std::isnan(row.factor)) {
      EXPECT_EQ(gain.GetApplied(), row.expected) << row.factor;
      EXPECT_TRUE(gain.Value.Changed) << row.factor;
      EXPECT_TRUE(gain.AppliedChanged) << row.factor;
    }
  }
  double level = 0.5;
  YRampedDecibelParameter gain(level, 0.0, 2.0);
  // 0.5 squared is a gain of 0.25, about -12.04 dB.
  EXPECT_EQ(gain.GetText(), YString("-12.0 dB"));
}

}  // namespace

}  // namespace level_and_cutoff_parameters_test
