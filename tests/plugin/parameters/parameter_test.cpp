/*
 * Pins down the base parameter: starting state, neutral answers, naming, key text, control
 * updates, slot ownership and storage. Naming, key text and store gating run as tables in which a
 * row configures one parameter and holds the expected outcome. Keys tie these parts together: the
 * short name becomes the stored key, flags and the requested form change its text, and the context
 * with the mark on the tree's root decides whether it is used at all. The last cases save a whole
 * BandSettings to a tree and load it into other instances.
 */
#include "plugin/parameters/YParameter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "foundation/system/YException.h"
#include "storage/store/PresetTreeMark.h"
#include "storage/tree/YXMLItem.h"
#include "support/BandSettings.h"
#include "support/ParameterFixtures.h"
#include "support/StoredAttributes.h"
#include "support/StringPrinting.h"
#include "support/Trees.h"

namespace {

// Everything a fresh parameter holds: a change here silently changes what is stored, counted and
// shown.
TEST(Parameter, StartsWithTheFixedFlagsDisplaySettingsAndEmptySlots) {
  YParameter parameter;
  // The whole word is compared first; the loops below then tell which named flag has moved when it
  // fails.
  EXPECT_EQ(parameter.Flags, 0x004F85D8u);
  EXPECT_EQ(parameter.ViewFlags, 0x5E);
  for (std::uint32_t on : {YParameter::Counted, YParameter::MarksPluginChanged, YParameter::Enabled,
                           YParameter::Stored, YParameter::InPresets}) {
    EXPECT_TRUE(parameter.HasFlags(on)) << on;
  }
  for (std::uint32_t off : {YParameter::Stepped, YParameter::HostRegistered, YParameter::UseHostName,
                            YParameter::KeepLastCharacter, YParameter::KeepSecondLastCharacter}) {
    EXPECT_FALSE(parameter.HasFlags(off)) << off;
  }
  EXPECT_NE(parameter.ViewFlags & YParameter::Visible, 0);
  EXPECT_NE(parameter.ViewFlags & YParameter::GenericKey, 0);

  EXPECT_EQ(parameter.Display.Word, 0);
  EXPECT_EQ(parameter.Display.Byte, 1);
  EXPECT_EQ(parameter.Display.Number, 100);
  EXPECT_EQ(parameter.Display.Bytes[0], 0);
  EXPECT_EQ(parameter.Display.Bytes[1], 128);
  EXPECT_EQ(parameter.Display.Bytes[2], 128);
  EXPECT_EQ(parameter.Display.Bytes[3], 128);
  // Slots and events are made only when first asked for.
  EXPECT_FALSE(parameter.HasSlots());
  // GetSlot makes the slots, so the HasSlots check has to come before this loop. An untouched slot
  // has Index -1 and an empty holder.
  for (std::int32_t k = 0; k < YParameter::kSlotCount; ++k) {
    EXPECT_EQ(parameter.GetSlot(k).Index, -1);
    EXPECT_EQ(parameter.GetSlot(k).Holder.GetKind(), YOwnedObjectSlot::kEmpty);
  }
  EXPECT_TRUE(parameter.HasSlots());
  // Both ends of the range are checked: kSlotCount is one past the last slot. A bad index throws
  // and is not clamped.
  EXPECT_THROW(parameter.GetSlot(YParameter::kSlotCount), YException);
  EXPECT_THROW(parameter.GetSlot(-1), YException);
  EXPECT_FALSE(parameter.ValueChangedEvent.IsMade());
  EXPECT_FALSE(parameter.AppliedEvent.IsMade());
  EXPECT_FALSE(parameter.SendEvent.IsMade());
  EXPECT_FALSE(parameter.EditEvent.IsMade());
  EXPECT_FALSE(parameter.UserEditEvent.IsMade());
  EXPECT_FALSE(parameter.GestureEvent.IsMade());
  EXPECT_EQ(parameter.HostRows.GetCount(), 0);

  EXPECT_EQ(parameter.Tag, 0);
  EXPECT_EQ(parameter.HostIndex, -1);
  EXPECT_EQ(parameter.Plugin, nullptr);
  EXPECT_EQ(parameter.Control, nullptr);
  EXPECT_TRUE(parameter.Name.IsEmpty());
  EXPECT_TRUE(parameter.ShortName.IsEmpty());
  EXPECT_TRUE(parameter.HelpText.IsEmpty());
  // An event that was not made yet counts as one without handlers.
  EXPECT_EQ(parameter.ValueChangedEvent.GetHandlerCount(), 0);
}

TEST(Parameter, BaseOperationsGiveTheirNeutralAnswers) {
  YParameter parameter;
  EXPECT_EQ(parameter.GetKind(), YParameter::Continuous);
  EXPECT_EQ(parameter.GetValue(), nullptr);
  EXPECT_EQ(parameter.GetModulation(), nullptr);
  EXPECT_EQ(parameter.GetMultiParameterOfValue(), nullptr);
  EXPECT_EQ(parameter.GetNormalized(), 0.0);
  EXPECT_EQ(parameter.GetAppliedNormalized(), 0.0);
  EXPECT_EQ(parameter.GetDefaultNormalized(), 0.5);
  EXPECT_EQ(parameter.GetStepCount(), 0);
  EXPECT_EQ(parameter.GetLimit(), 1.7e308);
  EXPECT_FALSE(parameter.ApplyGainDecibels(2.0));
  EXPECT_FALSE(parameter.HasCustomHostName());
  EXPECT_EQ(parameter.GetCustomHostName(true), YString());
  EXPECT_EQ(parameter.GetText(), YString());
  EXPECT_EQ(parameter.GetUnitLabel(), YString());
  // The base takes the number as it stands, without scaling it or limiting it to 0..1, and reads a
  // comma as the decimal point.
  EXPECT_EQ(parameter.ParseNormalized(YString("12,5")), 12.5);
  EXPECT_TRUE(parameter.SetNormalized(0.3));
}

// The two arguments of SetNames, then the names and the Stored flag expected afterwards.
struct NamesRow {
  const char* name;
  const char* shortName;
  const char* expectedName;
  const char* expectedShortName;
  bool stored;
};

// Found by googletest through the row's namespace, so a failing case is named by its arguments
// instead of by raw bytes.
void PrintTo(const NamesRow& row, std::ostream* out) {
  *out << "SetNames('" << row.name << "', '" << row.shortName << "')";
}

class ParameterNames : public testing::TestWithParam<NamesRow> {};

// Each row starts from a parameter already named "Old"/"old".
TEST_P(ParameterNames, FollowTheShortNameRules) {
  const NamesRow& row = GetParam();
  YParameter parameter;
  // Gives both names a known earlier content, so a row can tell a name that was kept from one that
  // was cleared or replaced.
  parameter.SetNames(nullptr, YString("Old"), YString("old"), YString("old help"));
  parameter.SetNames(nullptr, YString::Literal(row.name), YString::Literal(row.shortName), YString("Help"));
  EXPECT_EQ(parameter.Name, YTinyString::Literal(row.expectedName));
  EXPECT_EQ(parameter.ShortName, YTinyString::Literal(row.expectedShortName));
  EXPECT_EQ(parameter.HasFlags(YParameter::Stored), row.stored);
  EXPECT_EQ(parameter.HelpText, YTinyString("Help"));
}

// An empty short name takes the full name. An empty name with an ordinary short name leaves both
// old names in place. The short name "~" keeps the old short name and clears Stored, and then even
// an empty name is taken over. The help text is replaced in every row.
INSTANTIATE_TEST_SUITE_P(Rows, ParameterNames,
                         testing::Values(NamesRow{"Gain", "Gn", "Gain", "Gn", true},
                                         NamesRow{"Gain", "", "Gain", "Gain", true},
                                         NamesRow{"", "Gn", "Old", "old", true},
                                         NamesRow{"Meter", "~", "Meter", "old", false},
                                         NamesRow{"", "~", "", "old", false}));

// Naming without an owner registers nothing. With an owner each call appends the parameter again,
// with no check for duplicates, so two calls leave two equal entries.
TEST(Parameter, NamingWithAPluginRegistersOncePerCall) {
  RecordingOwner owner;
  YParameter parameter;
  parameter.SetNames(nullptr, YString("A"), YString(), YString());
  EXPECT_EQ(parameter.Plugin, nullptr);
  parameter.SetNames(&owner, YString("A"), YString(), YString());
  parameter.SetNames(&owner, YString("B"), YString("~"), YString());
  EXPECT_EQ(parameter.Plugin, &owner);
  EXPECT_EQ(owner.parameters, (std::vector<YParameterBase*>{&parameter, &parameter}));
}

// Three things must come together for the host form: a HostName, the UseHostName flag and a true
// argument. Before the flag is set, GetName(true) still gives the plain name.
TEST(Parameter, HostFormOfTheNameNeedsUseHostName) {
  YParameter parameter;
  parameter.Name = "Band 1 Gain";
  parameter.HostName = "B1 Gain";
  EXPECT_EQ(parameter.GetName(true), YString("Band 1 Gain"));
  parameter.SetFlags(YParameter::UseHostName, true);
  EXPECT_EQ(parameter.GetName(true), YString("B1 Gain"));
  EXPECT_EQ(parameter.GetName(false), YString("Band 1 Gain"));
}

// currentForm chooses between the "#" and the "parameter" prefix, and generic asks for the key
// without instance numbers. The next three are flags set on the parameter itself.
struct KeyRow {
  const char* shortName;
  bool currentForm;
  bool generic;
  bool genericKey;
  bool keepSecondLast;
  bool keepLast;
  const char* expected;
};

void PrintTo(const KeyRow& row, std::ostream* out) {
  *out << "'" << row.shortName << "'" << (row.currentForm ? " current" : " legacy") << (row.generic ? " generic" : "")
       << (row.genericKey ? " GenericKey" : "") << (row.keepSecondLast ? " KeepSecondLast" : "")
       << (row.keepLast ? " KeepLast" : "") << " -> " << row.expected;
}

class ParameterKeys : public testing::TestWithParam<KeyRow> {};

TEST_P(ParameterKeys, GiveTheStoredKey) {
  const KeyRow& row = GetParam();
  YParameter parameter;
  parameter.ShortName = YTinyString::Literal(row.shortName);
  // A fresh parameter has this flag on, so a row without it must clear it.
  if (!row.genericKey) parameter.ViewFlags &= ~YParameter::GenericKey;
  parameter.SetFlags(YParameter::KeepSecondLastCharacter, row.keepSecondLast);
  parameter.SetFlags(YParameter::KeepLastCharacter, row.keepLast);
  EXPECT_EQ(parameter.GetKeyText(row.currentForm, row.generic), YString::Literal(row.expected));
}

// In the generic form digits and spaces are cut from both ends: "Band12" gives "Band" and " 3Gain
// 7 " gives "Gain", while the digits inside "Band12Gain" stay. The keep flags bring back single
// characters of the end: the last one gives "Band2", the one before it "Band1", both together
// "Band12". A name made of digits alone leaves just the prefix, as "42" does.
INSTANTIATE_TEST_SUITE_P(
    Rows, ParameterKeys,
    testing::Values(KeyRow{"Band12", true, false, true, false, false, "#Band12"},
                    KeyRow{"Band12", false, false, true, false, false, "parameterBand12"},
                    KeyRow{"Band12", true, true, true, false, false, "#Band"},
                    KeyRow{"Band12", false, true, true, false, false, "parameterBand"},
                    KeyRow{"Band12", true, true, true, false, true, "#Band2"},
                    KeyRow{"Band12", true, true, true, true, true, "#Band12"},
                    KeyRow{"Band12", true, true, true, true, false, "#Band1"},
                    KeyRow{"Band12", true, true, false, true, true, "#Band12"},
                    KeyRow{"12 Gain", true, true, true, false, false, "#Gain"},
                    KeyRow{" 3Gain 7 ", true, true, true, false, false, "#Gain"},
                    KeyRow{"Band12Gain", true, true, true, false, false, "#Band12Gain"},
                    KeyRow{"42", true, true, true, false, false, "#"},
                    KeyRow{"", true, false, true, false, false, "#"}));

// Without a control the update does nothing and answers false. Refresh goes through the same
// update, which is why the control has one entry in each list before UpdateControl is called on
// it.
TEST(Parameter, UpdateControlMirrorsEnabledAndVisible) {
  YParameter parameter;
  EXPECT_FALSE(parameter.UpdateControl());
  RecordingControl control;
  parameter.Control = &control;
  EXPECT_TRUE(parameter.Refresh());
  parameter.SetFlags(YParameter::Enabled, false);
  parameter.ViewFlags &= ~YParameter::Visible;
  // With this off, UpdateControl answers false although both states were still handed to the
  // control, as the two lists show.
  control.visibilityChanges = false;
  EXPECT_FALSE(parameter.UpdateControl());
  EXPECT_EQ(control.enabled, (std::vector<bool>{true, false}));
  EXPECT_EQ(control.visible, (std::vector<bool>{true, false}));
  parameter.DetachControl();
  EXPECT_FALSE(parameter.UpdateControl());
  // Still two entries: after DetachControl the update no longer reaches the control.
  EXPECT_EQ(control.enabled.size(), 2u);
}

// Filled records go first, in order; then the objects of empty records, from the last record.
TEST(Parameter, DestructionDeletesOwnedSlotObjectsOnlyInRecordOrder) {
  // Writes its id to the shared list when it is deleted, which makes the order of deletion
  // visible.
  struct Held : YOwnedObjectSlot::Object {
    Held(std::vector<std::int32_t>& deleted, std::int32_t id) : deleted(deleted), id(id) {}
    ~Held() override { deleted.push_back(id); }
    std::vector<std::int32_t>& deleted;
    std::int32_t id;
  };
  std::vector<std::int32_t> deleted;
  // Lives outside the block and is not owned by its slot, so 4 must not be in the list when it is
  // compared. It is declared after the list because its own destructor still writes there at the
  // end of the test.
  Held borrowed(deleted, 4);
  {
    YParameter parameter;
    parameter.GetSlot(0).Holder.Hold(new Held(deleted, 0), true);
    // Setting Index is what makes a record count as filled; slots 0, 4 and 7 keep -1 although they
    // hold objects.
    parameter.GetSlot(3).Index = 3;
    parameter.GetSlot(3).Holder.Hold(new Held(deleted, 3), true);
    parameter.GetSlot(4).Holder.Hold(&borrowed, false);
    // Index 1 is smaller than the 3 in slot 3, so the expected order shows that the slot's
    // position counts and not its Index.
    parameter.GetSlot(5).Index = 1;
    parameter.GetSlot(5).Holder.Hold(new Held(deleted, 5), true);
    parameter.GetSlot(7).Holder.Hold(new Held(deleted, 7), true);
  }
  // Slots 3 and 5 are filled and go first, upwards. Of the rest, 7 goes before 0, since empty
  // records are taken from the end. Slot 4 only borrows its object.
  EXPECT_EQ(deleted, (std::vector<std::int32_t>{3, 5, 7, 0}));
}

}  // namespace

namespace {

// The two flags of the parameter, the mark on the tree, the flags of the store context and the key
// form, with the key they must lead to.
struct GatingRow {
  const char* label;
  bool stored;
  bool inPresets;
  bool presetTree;
  std::uint32_t contextFlags;
  bool generic;
  const char* expected;  // null: not stored in this tree
};

void PrintTo(const GatingRow& row, std::ostream* out) { *out << row.label; }

class StoreGating : public testing::TestWithParam<GatingRow> {};

TEST_P(StoreGating, PicksTheKeyOrSkipsTheTree) {
  const GatingRow& row = GetParam();
  YParameter parameter;
  parameter.ShortName = "Gain12";
  parameter.SetFlags(YParameter::Stored, row.stored);
  parameter.SetFlags(YParameter::InPresets, row.inPresets);
  YXMLItem root;
  if (row.presetTree) root.SetFlags(kPresetTreeMark);
  // The mark is read on the root, however deep the parameter's item lies.
  YXMLItem* item = root.AddSubItem(YString("Band"))->AddSubItem(YString("Settings"));
  // A known start text shows that GetStoreKey leaves the caller's key alone when it answers false.
  YString key("unchanged");
  const bool stored = parameter.GetStoreKey(YStoreContext{row.contextFlags, item}, row.generic, key);
  EXPECT_EQ(stored, row.expected != nullptr);
  EXPECT_EQ(key, stored ? YString::Literal(row.expected) : YString("unchanged"));
}

constexpr std::uint32_t kSave = YStoreContext::kSaving;
constexpr std::uint32_t kCurrent = YStoreContext::kCurrentKeyForm;

// Without Stored a parameter is skipped in any tree; without InPresets it is skipped only where
// the root has the preset mark, when saving as when loading. Saving gives the "#" key without
// kCurrentKeyForm being set, while loading needs that flag to get it and otherwise uses the long
// "parameter" key.
INSTANTIATE_TEST_SUITE_P(
    Rows, StoreGating,
    testing::Values(GatingRow{"save", true, true, false, kSave, false, "#Gain12"},
                    GatingRow{"save into a preset tree", true, true, true, kSave, false, "#Gain12"},
                    GatingRow{"save without InPresets", true, false, false, kSave, false, "#Gain12"},
                    GatingRow{"save into a preset tree without InPresets", true, false, true, kSave, false, nullptr},
                    GatingRow{"load from a preset tree without InPresets", true, false, true, kCurrent, false, nullptr},
                    GatingRow{"save without Stored", false, true, false, kSave, false, nullptr},
                    GatingRow{"load without Stored", false, true, false, kCurrent, false, nullptr},
                    GatingRow{"load current keys", true, true, false, kCurrent, false, "#Gain12"},
                    GatingRow{"load legacy keys", true, true, false, 0, false, "parameterGain12"},
                    GatingRow{"save generic", true, true, false, kSave, true, "#Gain"},
                    GatingRow{"load generic legacy keys", true, true, false, 0, true, "parameterGain"}));

}  // namespace

namespace {

// Saved as the host chunk is (YBX inside zlib), read back and loaded into fresh parameters.
TEST(ParameterStore, SettingsSurviveTheHostChunkForm) {
  BandSettings saved;
  saved.orderValue = 6;
  saved.enabledValue = false;
  saved.typeValue = 2;
  saved.frequencyValue = 3150.5;
  saved.gainValue = -4.25;
  saved.mixValue = 0.35;
  YXMLItem tree;
  saved.Store(Saving(tree));
  // All six values were moved off their defaults, so each of them has to be written.
  EXPECT_EQ(tree.GetAttributeCount(), 6);

  YXMLItem restored;
  BytesStream chunk(SavedBytes(tree, true));
  restored.LoadFromStreamChecked(chunk);
  BandSettings loaded;
  loaded.Store(Loading(restored));
  EXPECT_EQ(loaded.orderValue, 6);
  EXPECT_FALSE(loaded.enabledValue);
  EXPECT_EQ(loaded.typeValue, 2);
  EXPECT_EQ(loaded.frequencyValue, 3150.5);
  EXPECT_EQ(loaded.gain.GetApplied(), -4.25);
  EXPECT_EQ(loaded.mixValue, 0.35);

  // At their defaults nothing is written, and loading that tree resets every value.
  YXMLItem defaults;
  BandSettings fresh;
  fresh.Store(Saving(defaults));
  EXPECT_EQ(defaults.GetAttributeCount(), 0);
  // This instance still holds the values of the first load, so the defaults below can only come
  // from attributes that are absent.
  loaded.Store(Loading(defaults));
  EXPECT_EQ(loaded.orderValue, 2);
  EXPECT_TRUE(loaded.enabledValue);
  EXPECT_EQ(loaded.typeValue, 0);
  EXPECT_EQ(loaded.frequencyValue, 1000.0);
  EXPECT_EQ(loaded.gainValue, 0.0);
  EXPECT_EQ(loaded.mixValue, 1.0);
}

// Leaving a parameter out works in both directions: it is not written to the marked tree, and
// loading that tree does not touch it, where an ordinary absent attribute would reset it.
TEST(ParameterStore, APresetTreeLeavesOutWhatIsNotInPresets) {
  BandSettings saved;
  saved.orderValue = 5;
  saved.gainValue = 3.0;
  saved.order.SetFlags(YParameter::InPresets, false);
  YXMLItem preset;
  preset.SetFlags(kPresetTreeMark);
  saved.Store(Saving(preset));
  EXPECT_EQ(StoredAttribute(preset, YString("#Order")), "(absent)");
  EXPECT_EQ(StoredAttribute(preset, YString("#Gain")), "5:3");

  BandSettings loaded;
  loaded.order.SetFlags(YParameter::InPresets, false);
  // Neither the saved 5 nor the default 2, so a 7 after loading shows that the value was neither
  // read nor reset.
  loaded.orderValue = 7;
  loaded.Store(Loading(preset));
  EXPECT_EQ(loaded.orderValue, 7);
  EXPECT_EQ(loaded.gainValue, 3.0);
}

}  // namespace
