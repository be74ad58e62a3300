#include "plugin/parameters/YFormattedParameter.h"

#include <gtest/gtest.h>

#include "foundation/events/YEventQueue.h"
#include "support/ParameterFixtures.h"
#include "support/StringPrinting.h"

namespace {

TEST(FormattedParameter, StartsWithItsOwnValueInTheUnitRange) {
  YFormattedParameter parameter;
  EXPECT_EQ(parameter.GetKind(), YParameter::Continuous);
  EXPECT_EQ(parameter.GetValue(), &parameter.Value);
  EXPECT_EQ(parameter.Value.Target, &parameter.Value.Own);
  EXPECT_EQ(parameter.Applied, &parameter.OwnApplied);
  EXPECT_EQ(parameter.Value.Min, 0.0);
  EXPECT_EQ(parameter.Value.Max, 1.0);
  EXPECT_EQ(parameter.Value.Inc, 0.00025);
  EXPECT_EQ(parameter.Value.MaxInc, 0.0025);
  EXPECT_EQ(parameter.Value.Default, 0.0);
  EXPECT_EQ(parameter.Value.Steps, 0);
  EXPECT_TRUE(parameter.Value.Format.IsEmpty());
  EXPECT_EQ(parameter.GetLimit(), 1.7e308);
  EXPECT_EQ(parameter.GetModulation(), nullptr);
  double start = 1.0, step = 1.0;
  EXPECT_FALSE(parameter.GetRamp(64, start, step, 1.0));
  EXPECT_EQ(start, 0.0);
  EXPECT_EQ(step, 0.0);
}

// Setting a value edits it; only applying it moves what the processing reads.
TEST(FormattedParameter, EditedAndAppliedValuesMoveSeparately) {
  GlobalEventQueue().ExecuteAll();
  RecordingOwner owner;
  double edited = 0.0;
  YFormattedParameter parameter(edited);
  parameter.Value.Min = 20.0;
  parameter.Value.Max = 120.0;
  parameter.Plugin = &owner;
  EventCounter applied, changed;
  applied.Attach(parameter.AppliedEvent);
  changed.Attach(parameter.ValueChangedEvent);

  EXPECT_TRUE(parameter.SetNormalized(0.25));
  EXPECT_EQ(edited, 45.0);
  EXPECT_EQ(parameter.GetApplied(), 0.0);
  EXPECT_FALSE(parameter.SetNormalized(0.25));
  EXPECT_EQ(parameter.ValueChangedEvent.GetPendingCount(), 1);  // posted every time, pending once
  EXPECT_EQ(applied.calls, 0);

  parameter.ApplyNormalized(0.5);
  EXPECT_EQ(parameter.GetApplied(), 70.0);
  EXPECT_TRUE(parameter.AppliedChanged);
  EXPECT_EQ(applied.calls, 1);
  EXPECT_EQ(owner.settingsChanged, 1);
  EXPECT_DOUBLE_EQ(parameter.GetAppliedNormalized(), 0.5);
  EXPECT_DOUBLE_EQ(parameter.GetNormalized(), 0.25);

  parameter.SyncApplied();
  EXPECT_EQ(parameter.GetApplied(), 45.0);
  EXPECT_EQ(parameter.RampStart, 45.0);
  edited = 100.0;
  parameter.ResetRamp();
  EXPECT_EQ(parameter.RampStart, 100.0);
  EXPECT_EQ(parameter.GetApplied(), 45.0);
  GlobalEventQueue().ExecuteAll();
  EXPECT_EQ(changed.calls, 1);
}

TEST(FormattedParameter, SetNormalizedClampsTheEditedValue) {
  YFormattedParameter parameter;
  EXPECT_TRUE(parameter.SetNormalized(3.0));
  EXPECT_EQ(parameter.GetEdited(), 1.0);
  parameter.Value.Own = -4.0;
  parameter.Clamp();
  EXPECT_EQ(parameter.GetEdited(), 0.0);
  parameter.Value.Max = 0.0;
  EXPECT_EQ(parameter.GetNormalized(), 0.0);
}

TEST(FormattedParameter, SetupStartsTheAppliedValueAndTheRampAtTheDefault) {
  RecordingOwner owner;
  double edited = 0.8;
  YFormattedParameter parameter(edited);
  parameter.Value.Default = 0.3;
  parameter.SetFlags(YParameter::Stepped, true);
  parameter.ContinuousFlags = 0xFF;
  parameter.SetupContinuousParameter(&owner, YString("Depth"), YString(), YString("How deep"));
  EXPECT_EQ(edited, 0.8);
  EXPECT_EQ(parameter.GetApplied(), 0.3);
  EXPECT_EQ(parameter.RampStart, 0.3);
  EXPECT_TRUE(parameter.AppliedChanged);
  EXPECT_FALSE(parameter.HasFlags(YParameter::Stepped));
  EXPECT_EQ(parameter.ContinuousFlags, 0xF8);
  EXPECT_EQ(parameter.ShortName, YTinyString("Depth"));
  EXPECT_EQ(owner.parameters.size(), 1u);
  EXPECT_DOUBLE_EQ(parameter.GetDefaultNormalized(), 0.3);
}

TEST(FormattedParameter, TextsComeFromTheValueObject) {
  YFormattedParameter parameter;
  parameter.Value.Max = 10.0;
  parameter.Value.Format = "{0.1} s";
  parameter.Value.Own = 2.5;
  EXPECT_EQ(parameter.GetText(), YString("2.5 s"));
  EXPECT_EQ(parameter.GetTextForNormalized(1.0), YString("10.0 s"));
  EXPECT_DOUBLE_EQ(parameter.ParseNormalized(YString("5 s")), 0.5);
  EXPECT_EQ(parameter.ParseNormalized(YString("soon")), 0.0);
}

TEST(PercentParameter, ShowsAndReadsPercentages) {
  YPercentParameter parameter;
  parameter.Value.Own = 0.5;
  EXPECT_EQ(parameter.GetText(), YString("50.0%"));
  EXPECT_EQ(parameter.GetTextForNormalized(0.004), YString("0.40%"));
  EXPECT_DOUBLE_EQ(parameter.ParseNormalized(YString("25")), 0.25);
  EXPECT_DOUBLE_EQ(parameter.ParseNormalized(YString("12,5")), 0.125);
}

}  // namespace
