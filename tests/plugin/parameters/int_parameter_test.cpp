/*
 * Checks an integer parameter, bound to a caller's number or holding its own: conversion to and
 * from 0 to 1 positions, change events, setup, randomizing and storage in a tree. Min and Max are
 * set first, because positions, clamping and random draws depend on them. The event queue and
 * SharedRandomState are global, so tests empty or seed them before relying on them. The store
 * tests save and load StepCount objects through a YXMLItem.
 */
#include "plugin/parameters/YIntParameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "foundation/events/YEventQueue.h"
#include "foundation/math/SharedRandomState.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "support/ParameterFixtures.h"
#include "support/StoredAttributes.h"
#include "support/Trees.h"
#include "support/StringPrinting.h"

namespace int_parameter_test {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Sets the limits alone; a value already outside them stays there until a call such as Clamp moves
// it.
void SetRange(YIntParameter& parameter, std::int32_t min, std::int32_t max) {
  parameter.Value.Min = min;
  parameter.Value.Max = max;
}

struct PositionRow {
  double x;
  std::int32_t expected;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// PositionRow; without it a failing row is printed as raw bytes.
void PrintTo(const PositionRow& row, std::ostream* out) { *out << "0..10 at " << row.x << " -> " << row.expected; }

class IntParameterPositions : public testing::TestWithParam<PositionRow> {};

// Hosts set integers by the nearest value, ties to even.
TEST_P(IntParameterPositions, RoundToTheNearestEven) {
  std::int32_t bound = -1;
  YIntParameter parameter(bound);
  SetRange(parameter, 0, 10);
  parameter.SetNormalized(GetParam().x);
  EXPECT_EQ(bound, GetParam().expected);
}

// 0.25 gives 2.5 and goes to 2, while 0.35 gives 3.5 and goes to 4. Positions outside 0 to 1 stop
// at the ends, and NaN lands on the maximum.
INSTANTIATE_TEST_SUITE_P(Rows, IntParameterPositions,
                         testing::Values(PositionRow{0.25, 2}, PositionRow{0.35, 4}, PositionRow{0.0, 0},
                                         PositionRow{1.0, 10}, PositionRow{-3.0, 0}, PositionRow{3.0, 10},
                                         PositionRow{kNaN, 10}));

TEST(IntParameter, SetNormalizedPostsOnlyAChange) {
  GlobalEventQueue().ExecuteAll();
  YIntParameter parameter;
  SetRange(parameter, 0, 10);
  EventCounter counter;
  counter.Attach(parameter.ValueChangedEvent);
  EXPECT_FALSE(parameter.SetNormalized(0.0));
  EXPECT_FALSE(parameter.Value.Changed);
  EXPECT_EQ(GlobalEventQueue().GetCount(), 0);
  EXPECT_TRUE(parameter.SetNormalized(0.5));
  EXPECT_TRUE(parameter.Value.Changed);
  // A second change while the first event is still queued adds no second call: the counter sees 1,
  // and the value is the latest, 0.6 * 10 = 6.
  EXPECT_TRUE(parameter.SetNormalized(0.6));
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(counter.calls, 1);
  EXPECT_EQ(parameter.Value.Get(), 6);
}

TEST(IntParameter, NormalisedViewsAndTexts) {
  YIntParameter parameter;
  EXPECT_EQ(parameter.GetKind(), YParameter::Integer);
  EXPECT_EQ(parameter.GetValue(), &parameter.Value);
  SetRange(parameter, -5, 15);
  parameter.Value.Own = 0;
  parameter.Value.Default = 5;
  // Positions count from Min: 0 lies 5 above -5, so 5 / 20 = 0.25, and the default gives 10 / 20 =
  // 0.5. The step count includes both ends, hence 21.
  EXPECT_DOUBLE_EQ(parameter.GetNormalized(), 0.25);
  EXPECT_DOUBLE_EQ(parameter.GetAppliedNormalized(), 0.25);
  EXPECT_DOUBLE_EQ(parameter.GetDefaultNormalized(), 0.5);
  EXPECT_EQ(parameter.GetStepCount(), 21);
  parameter.Value.Format = "{0} st";
  EXPECT_EQ(parameter.GetText(), YString("0 st"));
  EXPECT_EQ(parameter.GetTextForNormalized(1.0), YString("15 st"));
  EXPECT_DOUBLE_EQ(parameter.ParseNormalized(YString("10 st")), 0.75);
  parameter.Value.Own = 40;
  parameter.Clamp();
  EXPECT_EQ(parameter.Value.Get(), 15);
  // An empty range reads as 1.
  SetRange(parameter, 3, 3);
  EXPECT_EQ(parameter.GetNormalized(), 1.0);
}

TEST(IntParameter, SetupNamesRegistersAndWritesADifferentDefaultOnly) {
  RecordingOwner owner;
  std::int32_t bound = 4;
  YIntParameter parameter(bound);
  SetRange(parameter, 0, 10);
  parameter.IntFlags = 0xFF;
  parameter.Setup(&owner, YString("Steps"), YString("StepCount"), YString("How many"), 4);
  EXPECT_EQ(owner.parameters, (std::vector<YParameterBase*>{&parameter}));
  EXPECT_EQ(parameter.ShortName, YTinyString("StepCount"));
  EXPECT_TRUE(parameter.HasFlags(YParameter::Stepped));
  // Of the 0xFF set before Setup, 0x80 and 0x20 remain.
  EXPECT_EQ(parameter.IntFlags, 0xA0);
  EXPECT_EQ(parameter.Value.Default, 4);
  EXPECT_TRUE(parameter.Value.Changed);
  EXPECT_EQ(bound, 4);

  YIntParameter unnamed(bound);
  // The short name "~" keeps the parameter out of storage while Name is still set. The bound
  // number moves from 4 to the default 7.
  unnamed.Setup(nullptr, YString("Hidden"), YString("~"), YString(), 7);
  EXPECT_EQ(bound, 7);
  EXPECT_FALSE(unnamed.HasFlags(YParameter::Stored));
  EXPECT_EQ(unnamed.Name, YTinyString("Hidden"));
  EXPECT_EQ(unnamed.IntFlags, 0x20);
}

TEST(IntParameter, RandomizeDrawsFromTheSharedGeneratorWhenRandomizable) {
  YIntParameter parameter;
  SetRange(parameter, 10, 14);
  SharedRandomState = 1;
  parameter.Randomize();
  EXPECT_EQ(parameter.Value.Get(), 0);  // not randomizable
  EXPECT_EQ(SharedRandomState.load(), 1u);

  parameter.IntFlags = YIntParameter::Randomizable;
  SharedRandomState = 1;
  // Drawing r advances the state, so the seed goes back to 1 to make Randomize draw the same r.
  // The range 10 to 14 holds 5 values, hence 10 + r % 5.
  const std::uint32_t r = NextSharedRandom();
  SharedRandomState = 1;
  parameter.Randomize();
  EXPECT_EQ(parameter.Value.Get(), static_cast<std::int32_t>(10 + r % 5));
  EXPECT_TRUE(parameter.Value.Changed);

  // The whole 32-bit range is one span, not an overflow.
  SetRange(parameter, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  SharedRandomState = 1;
  parameter.Randomize();
  // The span of 2^32 values does not fit in 32 bits. Here r is used whole, and the sum is formed
  // in 64 bits before it is narrowed.
  EXPECT_EQ(parameter.Value.Get(), static_cast<std::int32_t>(std::numeric_limits<std::int32_t>::min() + std::int64_t{r}));
}

TEST(IntParameter, RandomizeLeavesAnEmptyOrInvertedRange) {
  YIntParameter parameter;
  parameter.IntFlags = YIntParameter::Randomizable;
  parameter.Value.Own = 3;
  // 5 to 4 holds 4 - 5 + 1 = 0 values, and a remainder by 0 is undefined; 9 to 0 is fully
  // inverted. Both must leave before drawing, so the value, the seed and Changed stay as they
  // were.
  for (auto [min, max] : {std::pair{5, 4}, {9, 0}}) {
    SetRange(parameter, min, max);
    SharedRandomState = 1;
    parameter.Randomize();
    EXPECT_EQ(parameter.Value.Get(), 3);
    EXPECT_EQ(SharedRandomState.load(), 1u);
    EXPECT_FALSE(parameter.Value.Changed);
  }
}

}  // namespace

namespace {

// A step count 1 to 100, default 10, as a module declares it.
class StepCount {
 public:
  // The limits go in before Setup, which then brings the bound value from 0 to the default 10.
  StepCount() {
    parameter.Value.Min = 1;
    parameter.Value.Max = 100;
    parameter.Setup(nullptr, YString("Steps"), YString("StepCount"), YString(), 10);
  }
  std::int32_t value = 0;
  YIntParameter parameter{value};
};

TEST(IntParameterStore, RoundTripsThroughATree) {
  YXMLItem tree;
  StepCount saved;
  saved.value = 42;
  saved.parameter.Store(Saving(tree), false);
  EXPECT_EQ(StoredAttribute(tree, YString("#StepCount")), "1:42");
  StepCount loaded;
  loaded.parameter.Value.Changed = false;
  loaded.parameter.Store(Loading(tree), false);
  EXPECT_EQ(loaded.value, 42);
  EXPECT_TRUE(loaded.parameter.Value.Changed);
}

TEST(IntParameterStore, DefaultsAreNotWrittenAndLoadBack) {
  YXMLItem tree;
  StepCount saved;
  saved.parameter.Store(Saving(tree), false);
  EXPECT_EQ(tree.GetAttributeCount(), 0);
  StepCount loaded;
  // 77 shows that a missing key resets the value to its default instead of leaving it alone.
  loaded.value = 77;
  loaded.parameter.Store(Loading(tree), false);
  EXPECT_EQ(loaded.value, 10);
  // A generic store writes the default too, under the generic key.
  saved.parameter.ShortName = "StepCount2";
  saved.parameter.Store(Saving(tree), true);
  EXPECT_EQ(StoredAttribute(tree, YString("#StepCount")), "1:10");
}

TEST(IntParameterStore, LoadsAnyStoredFormIntoTheRange) {
  struct Row {
    const char* label;
    YVariant stored;
    std::int32_t expected;
  };
  const Row rows[] = {
      {"above the range", Int32Value(500), 100},
      {"below the range", Int32Value(-3), 1},
      {"a text", TextValue(YString("17")), 17},
      {"a double", DoubleValue(12.5), 12},
      {"not a number", DoubleValue(std::nan("")), 10},
  };
  // The stored form is converted and then limited: 500 becomes 100 and -3 becomes 1. NaN gives the
  // default 10, whereas SetNormalized sends NaN to the maximum.
  for (const Row& row : rows) {
    YXMLItem tree;
    tree.SetAttribute(YString("#StepCount"), row.stored);
    StepCount loaded;
    loaded.parameter.Store(Loading(tree), false);
    EXPECT_EQ(loaded.value, row.expected) << row.label;
  }
}

TEST(IntParameterStore, LegacyTreesUseTheLegacyKey) {
  YXMLItem tree;
  tree.SetAttribute(YString("parameterStepCount"), Int32Value(33));
  StepCount loaded;
  loaded.parameter.Store(LoadingLegacy(tree), false);
  EXPECT_EQ(loaded.value, 33);
  // The normal load does not look at the legacy key, so it finds nothing and falls back to 10.
  loaded.parameter.Store(Loading(tree), false);
  EXPECT_EQ(loaded.value, 10);
}

}  // namespace

}  // namespace int_parameter_test
