/*
 * Checks a continuous parameter that keeps two numbers: the edited one, which the user interface
 * and storing work on, and the applied one, which follows when it is applied or synchronised. The
 * edited number can live in a bound variable, and changing it posts a queued event, whereas
 * applying calls its listeners at once. Texts and positions come from the value object inside the
 * parameter. Storing covers the edited number and any attached modulation; loading brings both
 * numbers to the stored one, clamped into the range.
 */
#include "plugin/parameters/YFormattedParameter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/events/YEventQueue.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"
#include "support/ParameterFixtures.h"
#include "support/StoredAttributes.h"
#include "support/Trees.h"
#include "support/StringPrinting.h"

namespace {

TEST(FormattedParameter, StartsWithItsOwnValueInTheUnitRange) {
  YFormattedParameter parameter;
  EXPECT_EQ(parameter.GetKind(), YParameter::Continuous);
  EXPECT_EQ(parameter.GetValue(), &parameter.Value);
  // Without a variable from outside, the value points at its own storage, and the applied number
  // does the same.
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
  // The outputs are overwritten with 0 even though the call returns false; they start at 1 above
  // to make that visible.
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
  // 20 + 0.25 * (120 - 20) is 45.
  EXPECT_EQ(edited, 45.0);
  EXPECT_EQ(parameter.GetApplied(), 0.0);
  EXPECT_FALSE(parameter.SetNormalized(0.25));
  EXPECT_EQ(parameter.ValueChangedEvent.GetPendingCount(), 1);  // posted every time, pending once
  EXPECT_EQ(applied.calls, 0);

  parameter.ApplyNormalized(0.5);
  EXPECT_EQ(parameter.GetApplied(), 70.0);
  EXPECT_TRUE(parameter.AppliedChanged);
  // Runs inside ApplyNormalized, without waiting for the queue, unlike the changed event counted
  // at the end.
  EXPECT_EQ(applied.calls, 1);
  EXPECT_EQ(owner.settingsChanged, 1);
  EXPECT_DOUBLE_EQ(parameter.GetAppliedNormalized(), 0.5);
  EXPECT_DOUBLE_EQ(parameter.GetNormalized(), 0.25);

  // Copies the edited number into the applied one and restarts the ramp from it.
  parameter.SyncApplied();
  EXPECT_EQ(parameter.GetApplied(), 45.0);
  EXPECT_EQ(parameter.RampStart, 45.0);
  edited = 100.0;
  // Moves the start of the ramp to the edited number but leaves the applied one at 45.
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
  // Writing the storage directly goes past the clamping in SetNormalized, so Clamp has something
  // to correct.
  parameter.Value.Own = -4.0;
  parameter.Clamp();
  EXPECT_EQ(parameter.GetEdited(), 0.0);
  // The range is now empty, 0 to 0. The position must come out as 0 and not as the result of 0 /
  // 0.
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
  // Setup leaves the edited number alone, while the applied number and the ramp take the default.
  // A caller who wants all of them equal has to set the edited number too.
  EXPECT_EQ(edited, 0.8);
  EXPECT_EQ(parameter.GetApplied(), 0.3);
  EXPECT_EQ(parameter.RampStart, 0.3);
  EXPECT_TRUE(parameter.AppliedChanged);
  EXPECT_FALSE(parameter.HasFlags(YParameter::Stepped));
  // Setup clears the low three bits, and the others pass through unchanged.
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
  // A text without a number reads as 0.
  EXPECT_EQ(parameter.ParseNormalized(YString("soon")), 0.0);
}

TEST(PercentParameter, ShowsAndReadsPercentages) {
  YPercentParameter parameter;
  parameter.Value.Own = 0.5;
  EXPECT_EQ(parameter.GetText(), YString("50.0%"));
  // 0.004 is below a hundredth, so the text takes two decimals.
  EXPECT_EQ(parameter.GetTextForNormalized(0.004), YString("0.40%"));
  EXPECT_DOUBLE_EQ(parameter.ParseNormalized(YString("25")), 0.25);
  EXPECT_DOUBLE_EQ(parameter.ParseNormalized(YString("12,5")), 0.125);
}

}  // namespace

namespace {

// Modulation settings that store one depth, written only when it is not 0.
class FakeModulation : public YStorableObject {
 public:
  void Store(const YStoreContext& context) override {
    flags = context.flags;
    YVariant number;
    if (context.IsSaving()) {
      // Leaving the item without attributes is what lets the parameter drop it from the tree.
      if (depth == 0) return;
      number.SetInt32(depth);
      context.item->SetAttribute(YString("Depth"), number);
    } else {
      // GetAttribute takes no key: it returns the attribute that HasAttribute has just found, so
      // the two calls must stay in this order.
      depth = context.item->HasAttribute(YString("Depth")) ? context.item->GetAttribute().AsInt32() : 0;
    }
  }
  std::int32_t depth = 0;
  std::uint32_t flags = 0;
};

// A frequency 20 to 20000 Hz, default 1000, as a module declares it.
class Frequency {
 public:
  // The range and the default are set before setup, which starts the applied number at the
  // default. The edited number is assigned here because setup does not touch it.
  Frequency() {
    parameter.Value.Min = 20.0;
    parameter.Value.Max = 20000.0;
    parameter.Value.Default = 1000.0;
    edited = 1000.0;
    parameter.SetupContinuousParameter(nullptr, YString("Frequency"), YString("Freq"), YString());
  }
  // Declared before parameter, which is bound to it on construction.
  double edited = 0.0;
  YFormattedParameter parameter{edited};
};

TEST(FormattedParameterStore, RoundTripsTheEditedValueIntoBothValues) {
  YXMLItem tree;
  Frequency saved;
  saved.edited = 440.0;
  saved.parameter.Store(Saving(tree), false);
  EXPECT_EQ(StoredAttribute(tree, YString("#Freq")), "5:440");
  Frequency loaded;
  // Both flags are lowered first, so that finding them raised afterwards shows the work of the
  // load.
  loaded.parameter.AppliedChanged = false;
  loaded.parameter.Value.Changed = false;
  loaded.parameter.Store(Loading(tree), false);
  EXPECT_EQ(loaded.edited, 440.0);
  EXPECT_EQ(loaded.parameter.GetApplied(), 440.0);
  EXPECT_TRUE(loaded.parameter.AppliedChanged);
  EXPECT_TRUE(loaded.parameter.Value.Changed);
}

TEST(FormattedParameterStore, AValueWithinATinyStepOfTheDefaultIsNotWritten) {
  YXMLItem tree;
  Frequency saved;
  saved.edited = 1000.0 + 5e-11;
  saved.parameter.Store(Saving(tree), false);
  EXPECT_EQ(tree.GetAttributeCount(), 0);
  Frequency loaded;
  // Starts away from the default, so the 1000 below shows that a missing attribute resets the
  // number.
  loaded.edited = 50.0;
  loaded.parameter.Store(Loading(tree), false);
  EXPECT_EQ(loaded.edited, 1000.0);
  EXPECT_EQ(loaded.parameter.GetApplied(), 1000.0);
  // With true as the second argument the number is written even at its default.
  saved.parameter.Store(Saving(tree), true);
  EXPECT_EQ(StoredAttribute(tree, YString("#Freq")), "5:1000");
}

TEST(FormattedParameterStore, LoadsClampAndIgnoreNumbersThatAreNotFinite) {
  // 50000 and -1 are clamped to the nearer end of the range. Infinity is not clamped to 20000 but
  // treated like NaN, and both give the default.
  for (auto [stored, expected] : {std::pair{50000.0, 20000.0}, {-1.0, 20.0}, {std::nan(""), 1000.0},
                                  {HUGE_VAL, 1000.0}}) {
    YXMLItem tree;
    tree.SetAttribute(YString("#Freq"), DoubleValue(stored));
    Frequency loaded;
    // Differs from every expected result, so a load that did nothing would be noticed.
    loaded.edited = 300.0;
    loaded.parameter.Store(Loading(tree), false);
    EXPECT_EQ(loaded.edited, expected) << stored;
    EXPECT_EQ(loaded.parameter.GetApplied(), expected) << stored;
  }
  YXMLItem legacy;
  legacy.SetAttribute(YString("parameterFreq"), DoubleValue(250.0));
  Frequency loaded;
  loaded.parameter.Store(LoadingLegacy(legacy), false);
  EXPECT_EQ(loaded.edited, 250.0);
}

TEST(FormattedParameterStore, UnderAKeyAndDefaultOfTheCaller) {
  YXMLItem tree;
  Frequency saved;
  saved.edited = 0.5 + 5e-11;
  // The 0.5 stands in for the parameter's own default of 1000 when deciding whether to write.
  saved.parameter.StoreUnderKey(Saving(tree), YString("Value"), 0.5);
  EXPECT_EQ(tree.GetAttributeCount(), 0);
  Frequency loaded;
  loaded.parameter.StoreUnderKey(Loading(tree), YString("Value"), 0.5);
  EXPECT_EQ(loaded.edited, 20.0);  // the caller's default, clamped into the range
  saved.edited = 700.0;
  saved.parameter.StoreUnderKey(Saving(tree), YString("Value"), 0.5);
  EXPECT_EQ(StoredAttribute(tree, YString("Value")), "5:700");
  // The caller's key is used as given in a legacy load too, without the prefix that Store looks
  // for.
  loaded.parameter.StoreUnderKey(LoadingLegacy(tree), YString("Value"), 0.5);
  EXPECT_EQ(loaded.edited, 700.0);
  EXPECT_EQ(loaded.parameter.GetApplied(), 700.0);
}

TEST(FormattedParameterStore, StoresTheModulationAlsoForADefaultValueAndDropsAnEmptyOne) {
  YXMLItem tree;
  Frequency saved;
  auto* modulation = new FakeModulation;
  // The parameter owns the object from here on; the raw pointer is kept to change the depth and
  // stays valid while saved lives.
  saved.parameter.Modulation.reset(modulation);
  EXPECT_EQ(saved.parameter.GetModulation(), modulation);
  saved.parameter.Store(Saving(tree), false);
  // The depth is 0, so the modulation wrote nothing and no empty item stays behind.
  EXPECT_EQ(tree.GetSubItemCount(), 0);
  modulation->depth = 3;
  saved.parameter.Store(Saving(tree), false);
  EXPECT_EQ(tree.GetAttributeCount(), 0);
  ASSERT_TRUE(tree.HasSubItem(YString("MOD#Freq")));
  // GetSubItem returns the item found by the HasSubItem call before it, which is why that check
  // has to come first and stop the test on failure.
  EXPECT_EQ(StoredAttribute(*tree.GetSubItem(), YString("Depth")), "1:3");

  Frequency loaded;
  auto* restored = new FakeModulation;
  loaded.parameter.Modulation.reset(restored);
  // The extra bit 0x10 is there to show that it is not handed on to the modulation.
  loaded.parameter.Store(YStoreContext{YStoreContext::kCurrentKeyForm | 0x10, &tree}, false);
  EXPECT_EQ(restored->depth, 3);
  EXPECT_EQ(restored->flags, YStoreContext::kCurrentKeyForm);  // only the direction and the key form pass
  // The modulation item keeps the current key form also in a legacy load.
  restored->depth = 0;
  loaded.parameter.Store(LoadingLegacy(tree), false);
  EXPECT_EQ(restored->depth, 3);
  // Loading twice has neither added a sub-item nor removed the existing one.
  EXPECT_EQ(tree.GetSubItemCount(), 1);
}

}  // namespace
