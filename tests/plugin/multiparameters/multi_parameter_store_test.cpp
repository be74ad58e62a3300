/*
 * Pins how a multiparameter's settings, targets and presets are written to a YXMLItem tree and
 * read back, older and damaged data included. StoreSettings and StoreTargetsAndSync work in both
 * directions, chosen by wrapping the item in Saving or Loading. Settings load before targets,
 * since the mode and the bank count decide what a target's stored values mean. Saving is not
 * read-only: it can put options that the current mode does not use back to their defaults in the
 * object itself. Most tests build the tree by hand or save one, load it into a plugin with
 * matching rows, and compare fields or attributes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "plugin/multiparameters/YMultiParameter.h"
#include "storage/tree/YXMLItem.h"
#include "support/ExpectException.h"
#include "support/MultiParameterPlugin.h"
#include "support/StoredAttributes.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"

namespace {

using Attributes = std::vector<std::string>;

// A stored target of the row named row; with doubles it says its banks are doubles.
YXMLItem* AddStoredTarget(YXMLItem& item, const char* row, bool doubles) {
  // The new sub-item stays in the item's tree; the pointer is handed out so that callers can add
  // bank values or more attributes.
  YXMLItem* target = item.AddSubItem(YString("Parameter"));
  target->SetAttribute(YString("ParameterName"), TextValue(YString::FromLatin1(row)));
  // Without this mark the bank values are read as 4-byte floats, with it as 8-byte doubles.
  if (doubles) target->SetAttribute(YString("ExtRes"), Int32Value(1));
  return target;
}

// The comparison covers the order and the stored type as well as the values: texts carry 6 before
// the colon and flags 3. Defaults that are not listed, such as the step count, must not be
// written.
TEST(MultiParameterSettings, AFreshNamedOneWritesTheGoldenAttributes) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  m.Name = "Drive";
  YXMLItem item("MultiParameter0");
  m.StoreSettings(Saving(item));
  EXPECT_EQ(StoredAttributes(item),
            (Attributes{"Name=6:Drive", "Mode=6:Normal", "ValueMode=6:Percents", "Speed=5:0", "GUIEditorMode2=6:Normal",
                        "GUISameRow=3:1", "ParameterRangesEnabled=3:0"}));
}

// An absent attribute does not always mean the value of a fresh object, so these defaults have to
// stay as they are for stored items that lack the attribute. Spaces around the name are trimmed.
TEST(MultiParameterSettings, AnItemWithOnlyANameLoadsTheStoredDefaults) {
  for (bool sameRow : {true, false}) {
    MultiParameterPlugin plugin(1);
    plugin.sameRowDefault = sameRow;
    YMultiParameter& m = plugin[0];
    YXMLItem item("MultiParameter0");
    item.SetAttribute(YString("Name"), TextValue(YString("  Drive  ")));
    m.StoreSettings(Loading(item));
    EXPECT_EQ(Printable(m.Name), "Drive");
    // A fresh multiparameter writes its Speed as 0, while a missing Speed loads as 0.2. So a save
    // cannot leave the attribute out just because it is 0.
    EXPECT_DOUBLE_EQ(m.Speed.GetEdited(), 0.2);
    EXPECT_DOUBLE_EQ(m.GetBoundValue(), 0.5);
    EXPECT_EQ(m.GUISameRow, sameRow);
    // The editor mode's default depends on the same-row default that the plugin gives: 0 when it
    // is on, 1 when it is off.
    EXPECT_EQ(m.GUIEditorMode, sameRow ? 0 : 1);
    EXPECT_EQ(m.BankNames.size(), 4u);
    EXPECT_FALSE(m.ParameterRangesEnabled);
  }
}

// New data uses "GUIEditorMode2"; these are the attributes read when it is absent. The old names
// are matched with their case, so "xY-pad big" falls back to 0, and "XY" means the same as "XY-pad
// big". Among the flags, check-boxes win over the size: both set give 9, the size alone gives 1.
TEST(MultiParameterSettings, OldEditorModes) {
  struct Row {
    const char* mode;
    bool checkBoxes;
    bool size;
    std::int32_t expected;
  };
  const Row rows[] = {{"XY-pad big", false, false, 20}, {"xY-pad big", false, false, 0}, {"XY-pad 2", false, false, 18},
                      {"XY", false, false, 20},         {"Slider", false, false, 5},     {nullptr, true, true, 9},
                      {nullptr, false, true, 1},        {nullptr, false, false, 0}};
  for (const Row& row : rows) {
    MultiParameterPlugin plugin(1);
    YXMLItem item("MultiParameter0");
    // A null mode stands for data that has only the two flags and no editor mode text.
    if (row.mode != nullptr) {
      item.SetAttribute(YString("GUIEditorMode"), TextValue(YString::FromLatin1(row.mode)));
    } else {
      item.SetAttribute(YString("GUICheckBoxes"), Int32Value(row.checkBoxes));
      item.SetAttribute(YString("GUISize"), Int32Value(row.size));
    }
    plugin[0].StoreSettings(Loading(item));
    EXPECT_EQ(plugin[0].GUIEditorMode, row.expected) << (row.mode != nullptr ? row.mode : "flags");
  }
}

// Follows one object through two saves, so what the first save resets is already gone in the
// second.
TEST(MultiParameterSettings, ModesColoursTabsAndBanks) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  m.Mode = YMultiParameter::Switch;
  m.Randomizer = true;
  m.GUIColor = 0x00FF0000;
  m.Group = "#Tabs";
  m.GUISelectedTab = 2;
  YXMLItem item("MultiParameter0");
  m.StoreSettings(Saving(item));
  EXPECT_FALSE(item.HasAttribute(YString("Randomizer")));
  EXPECT_FALSE(m.Randomizer);
  EXPECT_FALSE(item.HasAttribute(YString("GUIColor")));
  // The save changes the object too: the colour, whose top byte is zero, is not written and is
  // replaced by grey.
  EXPECT_EQ(m.GUIColor, YMultiParameter::kGrey);
  EXPECT_FALSE(item.HasAttribute(YString("GUISelectedTab")));

  YXMLItem tabbed("MultiParameter0");
  // The selected tab is stored once the group has text before its hash. The tab number set earlier
  // was only left out of the first item, not reset, so 2 appears here.
  m.Group = "Main#Tabs";
  m.Mode = YMultiParameter::Banks;
  m.BankCount = 6;
  // BankNames must grow to six entries before index 5 is written below.
  m.ResizeBankNames();
  m.BankNames[0] = "Soft";
  m.BankNameChecks[0] = "s";
  m.BankNames[5] = "Hard";
  m.StoreSettings(Saving(tabbed));
  EXPECT_EQ(StoredAttribute(tabbed, YString("GUISelectedTab")), "1:2");
  Attributes banks;
  // rfind with position 0 can match only at the start, so this is a prefix test. It also lets
  // "BankValuePower" through, and its absence from the expected list shows that its default is not
  // written.
  for (const std::string& attribute : StoredAttributes(tabbed))
    if (attribute.rfind("Bank", 0) == 0) banks.push_back(attribute);
  EXPECT_EQ(banks, (Attributes{"BankCount=1:6", "BankName0=6:Soft", "BankNameCheck0=6:s", "BankName5=6:Hard"}));

  MultiParameterPlugin other(1);
  YXMLItem loaded("MultiParameter0");
  // Mode names are matched without regard to case.
  loaded.SetAttribute(YString("Mode"), TextValue(YString("bANKS")));
  loaded.SetAttribute(YString("BankCount"), Int32Value(2));
  other[0].StoreSettings(Loading(loaded));
  EXPECT_EQ(other[0].Mode, YMultiParameter::Banks);
  EXPECT_EQ(other[0].BankNames.size(), 2u);
  // The same object is loaded again while it is in Banks mode: an unknown mode name has to give
  // Normal, not leave the earlier mode standing.
  loaded.SetAttribute(YString("Mode"), TextValue(YString("Wobble")));
  other[0].StoreSettings(Loading(loaded));
  EXPECT_EQ(other[0].Mode, YMultiParameter::Normal);
}

// Each row sets all five options away from their defaults, so the test sees both an option that is
// wrongly dropped and one that is wrongly kept. Trigger owns the two randomizer options, Banks the
// other three, Normal and Switch none.
TEST(MultiParameterSettings, OnlyTheModesOwnOptionsAreStoredTheOthersGoBackToTheirDefaults) {
  struct Row {
    const char* mode;
    std::int32_t value;
    bool triggerOptions;
    bool bankOptions;
  };
  const Row rows[] = {{"Normal", YMultiParameter::Normal, false, false},
                      {"Trigger", YMultiParameter::Trigger, true, false},
                      {"Banks", YMultiParameter::Banks, false, true},
                      {"Switch", YMultiParameter::Switch, false, false}};
  for (const Row& row : rows) {
    MultiParameterPlugin plugin(1);
    YMultiParameter& m = plugin[0];
    m.Mode = row.value;
    m.Randomizer = true;
    m.ActLikeRandomizer = true;
    m.XYPad4Banks = true;
    m.XYRatioPower = 2.0;
    m.BankValuePower = 4.0;
    YXMLItem item("MultiParameter0");
    m.StoreSettings(Saving(item));
    EXPECT_EQ(item.HasAttribute(YString("Randomizer")), row.triggerOptions) << row.mode;
    EXPECT_EQ(item.HasAttribute(YString("ActLikeRandomizer")), row.triggerOptions) << row.mode;
    EXPECT_EQ(item.HasAttribute(YString("XYPad4Banks")), row.bankOptions) << row.mode;
    EXPECT_EQ(item.HasAttribute(YString("XYRatioPower")), row.bankOptions) << row.mode;
    EXPECT_EQ(item.HasAttribute(YString("BankValuePower")), row.bankOptions) << row.mode;
    // The saved object itself has changed by now: options foreign to the mode are back at false,
    // 3.0 and 1.0, which keeps it equal to what a load of the item gives.
    EXPECT_EQ(m.Randomizer, row.triggerOptions) << row.mode;
    EXPECT_EQ(m.ActLikeRandomizer, row.triggerOptions) << row.mode;
    EXPECT_EQ(m.XYPad4Banks, row.bankOptions) << row.mode;
    EXPECT_EQ(m.XYRatioPower, row.bankOptions ? 2.0 : 3.0) << row.mode;
    EXPECT_EQ(m.BankValuePower, row.bankOptions ? 4.0 : 1.0) << row.mode;

    MultiParameterPlugin other(1);
    other[0].StoreSettings(Loading(item));
    EXPECT_EQ(other[0].Randomizer, row.triggerOptions) << row.mode;
    EXPECT_EQ(other[0].XYPad4Banks, row.bankOptions) << row.mode;
    EXPECT_EQ(other[0].XYRatioPower, row.bankOptions ? 2.0 : 3.0) << row.mode;
  }
}

TEST(MultiParameterSettings, ALoadedMeterReadsItsFloorUntilABlockMeasures) {
  // Stored as the factory stores its meters: a default and banks, but no value of its own.
  MultiParameterPlugin plugin(1);
  YXMLItem item("MultiParameter0");
  item.SetAttribute(YString("Mode"), TextValue(YString("Meter")));
  item.SetAttribute(YString("DefaultValue"), TextValue(YString("0.5")));
  AddStoredTarget(item, "Row", true);
  plugin[0].StoreSettings(Loading(item));
  EXPECT_EQ(plugin[0].Mode, YMultiParameter::Meter);
  // For a meter the default 0.5 is not taken as the value, unlike in the other modes, where a lone
  // "DefaultValue" sets it. Otherwise the meter would show half of its range before anything was
  // measured.
  EXPECT_EQ(plugin[0].GetBoundValue(), 0.0);
  EXPECT_EQ(plugin[0].GetProcessingValue(), 0.0);
}

// With no stored value, the default becomes the value. The item is loaded twice, so the second
// load still carries the fine control and the default of the first.
TEST(MultiParameterSettings, DefaultValueAndSteps) {
  MultiParameterPlugin plugin(1);
  YMultiParameter& m = plugin[0];
  YXMLItem item("MultiParameter0");
  item.SetAttribute(YString("DefaultValue"), DoubleValue(0.25));
  item.SetAttribute(YString("GUIFineControl"), Int32Value(1));
  m.StoreSettings(Loading(item));
  EXPECT_DOUBLE_EQ(m.GetBoundValue(), 0.25);
  EXPECT_DOUBLE_EQ(m.Value.Value.Inc, 2.5e-5);
  // Fine control sets both increments, the largest ten times the normal one.
  EXPECT_DOUBLE_EQ(m.Value.Value.MaxInc, 2.5e-4);
  item.SetAttribute(YString("GUIAllowSteppedContinous"), Int32Value(1));
  item.SetAttribute(YString("StepCount"), Int32Value(7));
  m.StoreSettings(Loading(item));
  // With stepped continuous allowed, the value itself carries no steps and the count of 7 is kept
  // in StepCount alone.
  EXPECT_EQ(m.Value.Value.Steps, 0);
  EXPECT_EQ(m.StepCount.Value.Get(), 7);
}

// When the attribute is absent, the presence of a "Parameter" child switches the ranges on. A
// stored 0 wins over that, even though the child is still there.
TEST(MultiParameterSettings, RangeParametersNeedStoredTargets) {
  MultiParameterPlugin plugin(1);
  YXMLItem item("MultiParameter0");
  item.AddSubItem(YString("Parameter"));
  plugin[0].StoreSettings(Loading(item));
  EXPECT_TRUE(plugin[0].ParameterRangesEnabled);
  item.SetAttribute(YString("ParameterRangesEnabled"), Int32Value(0));
  plugin[0].StoreSettings(Loading(item));
  EXPECT_FALSE(plugin[0].ParameterRangesEnabled);
}

// The counts lie below the range, just above it and at the largest 32-bit value. Bank counts must
// end within 1 to 128 and step counts within 1 to 1000.
TEST(MultiParameterSettings, HostileCountsAreLimited) {
  for (std::int32_t banks : {0, -3, 129, 2147483647}) {
    MultiParameterPlugin plugin(1);
    plugin.AddRow("Gain");
    YXMLItem item("MultiParameter0");
    item.SetAttribute(YString("Mode"), TextValue(YString("Banks")));
    item.SetAttribute(YString("BankCount"), Int32Value(banks));
    YXMLItem* target = AddStoredTarget(item, "Gain", true);
    // 200 doubles are more than the 128 banks allowed, so the buffer is longer than what a limited
    // count can take.
    std::vector<double> stored(200, 0.75);
    target->SetValueBuffer(stored.data(), static_cast<std::int64_t>(stored.size() * 8), false);
    YMultiParameter& m = plugin[0];
    m.StoreSettings(Loading(item));
    m.StoreTargetsAndSync(Loading(item));
    EXPECT_GE(m.BankCount, 1) << banks;
    EXPECT_LE(m.BankCount, 128) << banks;
    ASSERT_EQ(m.GetLinkCount(), 1);
    // The value 1.0 reaches for the last bank, so the update has to work with the highest index
    // that the limited count permits.
    m.SetValue(1.0);
    EXPECT_TRUE(m.Update(false, true));
  }
  for (std::int32_t steps : {0, -5, 2147483647}) {
    MultiParameterPlugin plugin(1);
    YXMLItem item("MultiParameter0");
    item.SetAttribute(YString("StepCount"), Int32Value(steps));
    plugin[0].StoreSettings(Loading(item));
    EXPECT_GE(plugin[0].StepCount.Value.Get(), 1) << steps;
    EXPECT_LE(plugin[0].StepCount.Value.Get(), 1000) << steps;
  }
}

TEST(MultiParameterTargets, BanksModeStoresDoublesAndReadsOldFloats) {
  MultiParameterPlugin plugin(1);
  plugin.AddRow("Gain");
  YMultiParameter& m = plugin[0];
  m.Mode = YMultiParameter::Banks;
  YMultiParameterTarget& target = plugin.AddTarget(0, 0);
  target.ParameterName = "Gain";
  target.GetWritableBanks()[0] = 0.1;
  target.GetWritableBanks()[3] = 0.9;
  YXMLItem item("MultiParameter0");
  m.StoreTargetsAndSync(Saving(item));
  YXMLItem* child = item.FindSubItem(YString("Parameter"));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(StoredAttribute(*child, YString("ExtRes")), "3:1");
  EXPECT_FALSE(child->HasAttribute(YString("Interpolate")));
  double bytes[4] = {};
  // Four banks of 8 bytes each. The exact comparison with 0.9 below would fail if the values had
  // passed through floats.
  EXPECT_EQ(child->ReadValueBuffer(bytes, 32, true, 0), 32);
  EXPECT_EQ(bytes[3], 0.9);

  // Older data: floats, no "ExtRes"; a value above 1 is limited.
  YXMLItem old("MultiParameter0");
  YXMLItem* oldChild = AddStoredTarget(old, "Gain", false);
  oldChild->SetAttribute(YString("Interpolate"), Int32Value(0));
  const float floats[4] = {0.25f, 1.2f, 0.5f, 0.0f};
  oldChild->SetValueBuffer(floats, 16, false);
  // Loading replaces the targets, it does not add to them, so there is one link afterwards, not
  // two. The target is therefore fetched again through GetTarget.
  m.StoreTargetsAndSync(Loading(old));
  ASSERT_EQ(m.GetLinkCount(), 1);
  EXPECT_EQ(m.GetTarget(0)->GetBanks()[0], 0.25);
  // The stored 1.2 is limited to 1.0, while 0.25 is exact as a float and arrives unchanged.
  EXPECT_EQ(m.GetTarget(0)->GetBanks()[1], 1.0);
  EXPECT_FALSE(m.GetTarget(0)->Interpolate);
}

// Normal mode has no use for bank values or interpolation, so the save leaves both out and resets
// them in the target: bank 2 goes from 0.9 back to 0.5 and Interpolate back to true.
TEST(MultiParameterTargets, NormalModeResetsBanksAndWritesNeither) {
  MultiParameterPlugin plugin(1);
  plugin.AddRow("Gain");
  YMultiParameterTarget& target = plugin.AddTarget(0, 0);
  target.ParameterName = "Gain";
  target.GetWritableBanks()[2] = 0.9;
  target.Interpolate = false;
  YXMLItem item("MultiParameter0");
  plugin[0].StoreTargetsAndSync(Saving(item));
  YXMLItem* child = item.FindSubItem(YString("Parameter"));
  ASSERT_NE(child, nullptr);
  EXPECT_FALSE(child->HasAttribute(YString("ExtRes")));
  EXPECT_FALSE(child->HasValue());
  EXPECT_EQ(target.GetBanks()[2], 0.5);
  EXPECT_TRUE(target.Interpolate);
}

// A load that fails part-way is not rolled back. The damaged target is removed, the exception
// reaches the caller, and the targets read before it remain with their values.
TEST(MultiParameterTargets, ADamagedTargetGoesAndTheOnesBeforeItStay) {
  MultiParameterPlugin plugin(1);
  plugin.AddRow("Gain");
  YMultiParameter& m = plugin[0];
  m.Mode = YMultiParameter::Banks;
  YXMLItem item("MultiParameter0");
  YXMLItem* good = AddStoredTarget(item, "Gain", true);
  const double banks[4] = {0.1, 0.2, 0.3, 0.4};
  good->SetValueBuffer(banks, 32, false);
  YXMLItem* shortOne = AddStoredTarget(item, "Gain", false);
  // Three bytes do not make up even one 4-byte float, which is what marks the value as damaged.
  shortOne->SetValueBuffer("abc", 3, false);
  ExpectYException([&] { m.StoreTargetsAndSync(Loading(item)); }, "Value doesn't have correct format.");
  EXPECT_EQ(m.GetLinkCount(), 1);
  EXPECT_EQ(m.GetTarget(0)->GetBanks()[3], 0.4);
  // A value that is not a buffer is damaged too; an item without a value keeps the new banks.
  YXMLItem mixed("MultiParameter0");
  AddStoredTarget(mixed, "Gain", true);
  YXMLItem* number = AddStoredTarget(mixed, "Gain", false);
  number->GetValue() = Int32Value(7);
  EXPECT_THROW(m.StoreTargetsAndSync(Loading(mixed)), YException);
  ASSERT_EQ(m.GetLinkCount(), 1);
  // The first target of the new item has no value, so its banks read 0.5. The 0.4 from the earlier
  // load is gone with the target that held it.
  EXPECT_EQ(m.GetTarget(0)->GetBanks()[0], 0.5);
  EXPECT_EQ(m.GetTarget(0)->GetBanks()[3], 0.5);
}

// Infinity is not limited to 1 the way a finite 1.2 is: a bank that is not finite becomes 0.5, the
// value of a new bank, and the other banks in the buffer still load.
TEST(MultiParameterTargets, BanksThatAreNotFiniteLoadAsNewBanks) {
  MultiParameterPlugin plugin(1);
  plugin.AddRow("Gain");
  YMultiParameter& m = plugin[0];
  m.Mode = YMultiParameter::Banks;
  YXMLItem item("MultiParameter0");
  YXMLItem* child = AddStoredTarget(item, "Gain", true);
  const double banks[4] = {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::infinity(), 0.5};
  child->SetValueBuffer(banks, 32, false);
  m.StoreTargetsAndSync(Loading(item));
  ASSERT_EQ(m.GetLinkCount(), 1);
  EXPECT_EQ(m.GetTarget(0)->GetBanks()[0], 0.5);
  EXPECT_EQ(m.GetTarget(0)->GetBanks()[1], 0.5);
  EXPECT_EQ(m.GetTarget(0)->GetBanks()[2], 0.5);
  EXPECT_EQ(m.GetTarget(0)->GetBanks()[3], 0.5);
}

// Only a loaded target that has bank values to keep holds room for them; the others read the
// values of new banks.
TEST(MultiParameterTargets, OnlyATargetWithLoadedBankValuesHoldsThem) {
  using M = YMultiParameter;
  // holds is whether the target has banks of its own after the load, and bank1 is what index 1
  // reads: 0.2 from the buffer or 0.5 from new banks.
  struct Row {
    const char* name;
    std::int32_t mode;
    bool stored;
    bool holds;
    double bank1;
  };
  const Row rows[] = {
      {"normal, values stored", M::Normal, true, false, 0.5},
      {"switch, values stored", M::Switch, true, false, 0.5},
      {"trigger, values stored", M::Trigger, true, false, 0.5},
      {"banks, no value", M::Banks, false, false, 0.5},
      {"banks, values stored", M::Banks, true, true, 0.2},
      {"meter, values stored", M::Meter, true, true, 0.2},
  };
  for (const Row& row : rows) {
    MultiParameterPlugin plugin(1);
    plugin.AddRow("Gain");
    YMultiParameter& m = plugin[0];
    m.Mode = row.mode;
    YXMLItem item("MultiParameter0");
    YXMLItem* child = AddStoredTarget(item, "Gain", true);
    const double banks[4] = {0.1, 0.2, 0.3, 0.4};
    // The stored buffer is the same in every row that has one, so only the mode decides whether it
    // is kept.
    if (row.stored) child->SetValueBuffer(banks, 32, false);
    m.StoreTargetsAndSync(Loading(item));
    ASSERT_EQ(m.GetLinkCount(), 1) << row.name;
    const YMultiParameterTarget& target = *m.GetTarget(0);
    EXPECT_EQ(target.HoldsBanks(), row.holds) << row.name;
    EXPECT_EQ(target.GetBanks()[1], row.bank1) << row.name;
    // Index kMaxBanks is one past the last possible bank and still readable. It has to give 0.5
    // both for a target with its own banks and for one that reads the values of new banks.
    EXPECT_EQ(target.GetBanks()[YMultiParameterTarget::kMaxBanks], 0.5) << row.name;
    // A save in any mode leaves what the target holds as it was.
    YXMLItem saved("MultiParameter0");
    m.StoreTargetsAndSync(Saving(saved));
    EXPECT_EQ(m.GetTarget(0)->HoldsBanks(), row.holds) << row.name;
  }
}

// Only a target whose shape is or was on, or that a load gave shape points, holds a shape of its
// own; the others read the shared line and send what a shaped target with that line sends. A save
// and a load give the same tree and the same output.
TEST(MultiParameterTargets, OnlyAShapedTargetHoldsAShape) {
  enum class Setup { Fresh, Loaded, Edited };
  struct Row {
    const char* name;
    Setup setup;
    bool child;            // loaded: a "Shape" child, the line from 0.2 to 0.6
    std::int32_t stored;   // loaded: "ShapeEnabled", -1 when absent
    bool bent;             // edited: the line from 0.2 to 0.6 in place of the shared one
    bool on;               // edited: the shape switched on
    bool off;              // edited: and then off again
    bool holds;
    double sent;           // for the source 0.25
  };
  // The line from 0.2 to 0.6 sends 0.2 + 0.25 * 0.4 = 0.3 for the source 0.25, and the shared line
  // sends 0.25 unchanged. A loaded shape is held only when its switch is stored as on, whereas an
  // edited one stays held even after it is switched off.
  const Row rows[] = {
      {"fresh", Setup::Fresh, false, -1, false, false, false, false, 0.25},
      {"loaded, no shape", Setup::Loaded, false, -1, false, false, false, false, 0.25},
      {"loaded, switch on and no shape", Setup::Loaded, false, 1, false, false, false, false, 0.25},
      {"loaded, shape off", Setup::Loaded, true, 0, false, false, false, false, 0.25},
      {"loaded, shape without its switch", Setup::Loaded, true, -1, false, false, false, false, 0.25},
      {"loaded, shape on", Setup::Loaded, true, 1, false, false, false, true, 0.3},
      {"edited, switched on", Setup::Edited, false, -1, false, true, false, true, 0.25},
      {"edited, switched on and off", Setup::Edited, false, -1, false, true, true, true, 0.25},
      {"edited, bent and on", Setup::Edited, false, -1, true, true, false, true, 0.3},
      {"edited, bent and off", Setup::Edited, false, -1, true, false, false, true, 0.25},
  };
  for (const Row& row : rows) {
    MultiParameterPlugin plugin(1);
    plugin.AddRow("Gain");
    YMultiParameter& m = plugin[0];
    if (row.setup == Setup::Loaded) {
      YXMLItem item("MultiParameter0");
      YXMLItem* child = AddStoredTarget(item, "Gain", false);
      // With these two attributes a loaded target without a shape passes 0.25 through unchanged,
      // like one made by AddTarget, so both kinds of row can share the same expected output.
      child->SetAttribute(YString("FullRange"), Int32Value(4));
      child->SetAttribute(YString("Value"), DoubleValue(0.0));
      // -1 leaves the attribute out, which is a case of its own besides a stored 0.
      if (row.stored >= 0) child->SetAttribute(YString("ShapeEnabled"), Int32Value(row.stored));
      if (row.child) {
        YEnvelope shape;
        shape.SetLine(0.2, 0.6);
        shape.Store(Saving(*child->AddSubItem(YString("Shape"))), true);
      }
      m.StoreTargetsAndSync(Loading(item));
    } else {
      YMultiParameterTarget& target = plugin.AddTarget(0, 0);
      target.ParameterName = "Gain";
      if (row.bent) {
        target.GetWritableShape().SetLine(0.2, 0.6);
        // Follows the edit of the line, so that the curve is built from the new points and not
        // from the old ones.
        target.BuildShapeCurve();
      }
      if (row.on) target.SetShapeEnabled(true);
      if (row.off) target.SetShapeEnabled(false);
    }
    ASSERT_EQ(m.GetLinkCount(), 1) << row.name;
    YMultiParameterTarget& target = *m.GetTarget(0);
    EXPECT_EQ(target.HoldsShape(), row.holds) << row.name;
    EXPECT_NEAR(target.Map(0.25), row.sent, 1e-12) << row.name;
    // Both the shared line and an own one have two points, so readers of GetShape find a usable
    // line whether or not the target holds a shape.
    EXPECT_EQ(target.GetShape().GetCount(), 2) << row.name;

    YXMLItem saved("MultiParameter0");
    m.StoreTargetsAndSync(Saving(saved));
    EXPECT_EQ(target.HoldsShape(), row.holds) << row.name;
    MultiParameterPlugin other(1);
    other.AddRow("Gain");
    other[0].StoreTargetsAndSync(Loading(saved));
    ASSERT_EQ(other[0].GetLinkCount(), 1) << row.name;
    YMultiParameterTarget& loaded = *other[0].GetTarget(0);
    // Only a shape that is switched on survives a save and a load. A target that was bent and
    // switched off holds its shape before the save but not after the load.
    EXPECT_EQ(loaded.HoldsShape(), target.IsShapeEnabled()) << row.name;
    EXPECT_EQ(loaded.Map(0.25), target.Map(0.25)) << row.name;
    YXMLItem again("MultiParameter0");
    other[0].StoreTargetsAndSync(Saving(again));
    // Saving the reloaded object must give the same bytes as the first save, which shows that
    // nothing is lost or added on a second pass.
    EXPECT_EQ(SavedBytes(again, false), SavedBytes(saved, false)) << row.name;
  }
}

TEST(MultiParameterPresets, APresetHoldsTheTargetsAndLoadsWhatItCan) {
  MultiParameterPlugin plugin(1);
  plugin.AddRow("Gain");
  plugin.AddRow("Freq");
  YMultiParameter& m = plugin[0];
  m.Name = "Drive";
  // The first argument picks the multiparameter and the second the plugin row, so "Gain" is row 0
  // and "Freq" row 1 here.
  plugin.AddTarget(0, 0).ParameterName = "Gain";
  plugin.AddTarget(0, 1).ParameterName = "Freq";
  YXMLItem preset("Preset");
  ASSERT_TRUE(m.StorePreset(preset, true));
  EXPECT_EQ(preset.CountSubItems(YString("Parameter")), 2);
  EXPECT_FALSE(preset.HasAttribute(YString("Name")));
  // A preset does not carry the multiparameter's own name, so "Drive" must not show up as the
  // preset name. The name is read from the lower-case "name" attribute.
  EXPECT_EQ(Printable(m.ReadPresetName(preset)), "Unnamed preset");
  preset.SetAttribute(YString("name"), TextValue(YString("Warm")));
  EXPECT_EQ(Printable(m.ReadPresetName(preset)), "Warm");

  // The rows are in the opposite order here, so the links can come out right only if the targets
  // are matched by parameter name: "Gain" is found at index 1 and "Freq" at index 0.
  MultiParameterPlugin other(1);
  other.AddRow("Freq");
  other.AddRow("Gain");
  ASSERT_TRUE(other[0].LoadPreset(preset));
  ASSERT_EQ(other[0].GetLinkCount(), 2);
  EXPECT_EQ(other[0].GetLink(0)->ParameterIndex, 1);
  EXPECT_EQ(other[0].GetLink(1)->ParameterIndex, 0);
  EXPECT_EQ(other[0].Name, YString());

  // A damaged target stops the load at the guard; the one before it stays.
  other[0].Mode = YMultiParameter::Banks;
  YXMLItem damaged("Preset");
  AddStoredTarget(damaged, "Gain", false);
  YXMLItem* bad = AddStoredTarget(damaged, "Freq", false);
  bad->SetValueBuffer("abc", 3, false);
  // Unlike StoreTargetsAndSync, which lets the exception out, LoadPreset stops it and still
  // returns true. The result therefore does not say that every target was loaded.
  EXPECT_TRUE(other[0].LoadPreset(damaged));
  // The two links from the first preset have been replaced, and only the target ahead of the
  // damaged one is left.
  EXPECT_EQ(other[0].GetLinkCount(), 1);
}

}  // namespace
