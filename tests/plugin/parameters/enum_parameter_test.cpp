#include "plugin/parameters/YEnumParameter.h"

#include <gtest/gtest.h>

#include "foundation/events/YEventQueue.h"
#include "support/ParameterFixtures.h"
#include "support/StringPrinting.h"

namespace {

constexpr const char* kModes[4] = {"Off", "Peak", "RMS", "Envelope"};
constexpr const char* kOne[1] = {"Only"};

TEST(EnumParameter, PositionsSelectTheNearestItem) {
  GlobalEventQueue().ExecuteAll();
  std::int32_t bound = 0;
  YEnumParameter parameter(bound);
  parameter.Value.SetItems(kModes, 4);
  EventCounter changed;
  changed.Attach(parameter.ValueChangedEvent);
  EXPECT_FALSE(parameter.SetNormalized(0.0));
  EXPECT_EQ(GlobalEventQueue().GetCount(), 0);
  EXPECT_TRUE(parameter.SetNormalized(0.5));
  EXPECT_EQ(bound, 2);
  EXPECT_TRUE(parameter.SetNormalized(1.0));
  EXPECT_EQ(bound, 3);
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(changed.calls, 1);
  EXPECT_EQ(parameter.GetText(), YString("Envelope"));
  EXPECT_EQ(parameter.GetTextForNormalized(0.3), YString("Peak"));
  EXPECT_DOUBLE_EQ(parameter.ParseNormalized(YString("rms")), 2.0 / 3.0);
  EXPECT_EQ(parameter.GetNormalized(), 1.0);
  EXPECT_EQ(parameter.GetStepCount(), 4);
  EXPECT_EQ(parameter.GetKind(), YParameter::Enumeration);
}

TEST(EnumParameter, OneItemSitsAtZero) {
  YEnumParameter parameter;
  parameter.Value.SetItems(kOne, 1);
  EXPECT_EQ(parameter.GetNormalized(), 0.0);
  EXPECT_EQ(parameter.GetDefaultNormalized(), 0.0);
  EXPECT_EQ(parameter.ParseNormalized(YString("Only")), 0.0);
  EXPECT_FALSE(parameter.SetNormalized(1.0));
}

TEST(EnumParameter, SetupClampsTheIndexAndStoresByName) {
  RecordingOwner owner;
  YEnumParameter parameter;
  parameter.Value.SetItems(kModes, 4);
  parameter.Value.ListFlags = 0xFF;
  parameter.SetupEnumParameter(&owner, YString("Mode"), YString("DetectorMode"), YString(), 9);
  EXPECT_EQ(parameter.Value.Get(), 3);
  EXPECT_EQ(parameter.Value.Default, 9);  // as given; the clamp reads it
  EXPECT_EQ(parameter.GetDefaultNormalized(), 1.0);
  EXPECT_TRUE(parameter.Value.Changed);
  EXPECT_EQ(parameter.Value.ListFlags, 0xF5);
  EXPECT_NE(parameter.Value.ListFlags & YListValue::StoreAsName, 0);
  EXPECT_TRUE(parameter.HasFlags(YParameter::Stepped));
  EXPECT_EQ(owner.parameters.size(), 1u);
}

}  // namespace
