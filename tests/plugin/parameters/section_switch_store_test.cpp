/*
 * Checks how section switches and a plug-in's parameter list are written to a tree and read back,
 * and how a switch drives its control. The first cases store a single switch, alone or with stub
 * presets attached. The list cases go through ListPlugin, where a "#" marker is written ahead of
 * the parameters; on loading it decides between the short "#" keys and the long "parameter" keys.
 * StoreParameterSection writes the same marker and then just one stretch of the list.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "plugin/base/YAudioPluginCore.h"
#include "plugin/parameters/YSectionSwitchParameter.h"
#include "storage/store/PresetTreeMark.h"
#include "support/StoredAttributes.h"
#include "values/editing/YParameterControl.h"

namespace section_switch_store_test {

// Presets that write one attribute when asked to, and count what the switch asks of them.
class CountingPresets final : public YSectionPresets {
 public:
  // With writes false the presets are asked but add nothing, which is the case where no sub-item
  // may remain in the tree.
  explicit CountingPresets(bool writes) : writes(writes) {}
  // Serves saving and loading alike; the context tells which. When loading, an absent attribute
  // sets loaded to the empty text.
  void StoreCurrentPreset(const YStoreContext& context) override {
    ++stores;
    if (context.IsSaving() && writes) {
      YVariant name;
      name.SetString(YString::FromLatin1("Warm"));
      context.item->SetAttribute(YString("Current"), name);
    }
    if (!context.IsSaving()) loaded = Printable(context.item->GetAttributeString(YString("Current"), YString()));
  }
  void Randomize() override { ++randomized; }
  void UpdatePresetsBar() override { ++barUpdates; }

  bool writes;
  int stores = 0;
  int randomized = 0;
  int barUpdates = 0;
  std::string loaded;
};

// All calls go into one list, so a test can compare their order across methods. SetEnabled is
// recorded as well, so an expected list without "enable" also shows that it was not called.
class RecordingControl final : public YParameterControl {
 public:
  void SetEnabled(bool) override { calls.push_back("enable"); }
  bool SetVisible(bool visible) override {
    calls.push_back(visible ? "visible" : "hidden");
    return true;
  }
  void SetEnabledFlag(bool enabled) override { calls.push_back(enabled ? "flag on" : "flag off"); }
  void SetSwitchedOn(bool on) override { calls.push_back(on ? "switched on" : "switched off"); }
  std::vector<std::string> calls;
};

// The flags and state given to one switch, and in saved the attributes its tree must then hold, in
// order.
struct SwitchRow {
  const char* what;
  std::uint8_t sectionFlags;
  std::uint8_t switchFlags;
  bool value;
  bool collapsed;
  bool generic;
  std::vector<std::string> saved;
};

constexpr std::uint8_t kCollapsible = YSectionSwitchParameter::HasCollapsedState;
// Contains the state bit, so a row that uses it also has a collapsed state to store.
constexpr std::uint8_t kCollapsedByDefault = kCollapsible | YSectionSwitchParameter::CollapsedByDefault;
constexpr std::uint8_t kValue = YSectionSwitchParameter::StoresValue;

// Gives a switch the short name "sec", from which the keys "#sec", "#secCollapsed" and
// "#secPresetManager" follow, and the default value off.
void Name(YSectionSwitchParameter& section) {
  section.SetupBoolParameter(nullptr, YString("Section"), YString("sec"), YString(), false, 0, true);
}

TEST(SectionSwitchStore, SavesWhatItsFlagsAskFor) {
  // Value and collapsed state are each written only if their flag asks for it and, outside the
  // generic form, only if they differ from their default. So an expanded section writes nothing
  // when expanded is the default, and a 0 when collapsed is.
  const SwitchRow rows[] = {
      {"no flags: nothing", 0, 0, true, true, false, {}},
      {"value at its default", 0, kValue, false, false, false, {}},
      {"value on", 0, kValue, true, false, false, {"#sec=3:1"}},
      {"generic form writes the default", 0, kValue, false, false, true, {"#sec=3:0"}},
      {"expanded by default and expanded", kCollapsible, 0, false, false, false, {}},
      {"expanded by default, collapsed", kCollapsible, 0, false, true, false, {"#secCollapsed=3:1"}},
      {"collapsed by default, expanded", kCollapsedByDefault, 0, false, false, false, {"#secCollapsed=3:0"}},
      {"value and state", kCollapsible, kValue, true, true, false, {"#sec=3:1", "#secCollapsed=3:1"}},
  };
  for (const SwitchRow& row : rows) {
    bool value = row.value;
    YSectionSwitchParameter section(value);
    Name(section);
    // Set again after the setup call, so that the row's value holds whatever the setup does to the
    // variable.
    value = row.value;
    section.SectionFlags = row.sectionFlags;
    section.SwitchFlags = row.switchFlags;
    section.Collapsed = row.collapsed;
    YXMLItem tree;
    section.Store(Saving(tree), row.generic);
    EXPECT_EQ(StoredAttributes(tree), row.saved) << row.what;
  }
}

TEST(SectionSwitchStore, LoadsTheValueAndTheStateButNoStateFromAPreset) {
  bool value = false;
  YSectionSwitchParameter section(value);
  Name(section);
  section.SectionFlags = kCollapsedByDefault;
  section.SwitchFlags = kValue;
  YXMLItem tree;
  YVariant on;
  on.SetInt8(1);
  tree.SetAttribute(YString("#sec"), on);
  // A stored 0 in the collapsed attribute means that the section is open.
  YVariant open;
  open.SetInt8(0);
  tree.SetAttribute(YString("#secCollapsed"), open);
  section.Changed = false;
  // The opposite of what the tree holds, so the load has to change it; Changed is cleared for the
  // same reason.
  section.Collapsed = true;
  section.Store(Loading(tree), false);
  EXPECT_TRUE(value);
  EXPECT_TRUE(section.Changed);
  EXPECT_FALSE(section.Collapsed);

  // A tree without them: the defaults.
  YXMLItem empty;
  // Both are off their defaults after the first load, so this shows that absent attributes reset
  // the value and the state.
  section.Store(Loading(empty), false);
  EXPECT_FALSE(value);
  EXPECT_TRUE(section.Collapsed);

  // A preset never collapses or opens the section.
  tree.SetFlags(kPresetTreeMark);
  // The tree still holds a 0 for the collapsed state, yet with the preset mark on it only the
  // value is read.
  section.Store(Loading(tree), false);
  EXPECT_TRUE(value);
  EXPECT_TRUE(section.Collapsed);

  // Written before the short keys: the long ones.
  YXMLItem legacy;
  legacy.SetAttribute(YString("parametersec"), open);
  legacy.SetAttribute(YString("parametersecCollapsed"), open);
  // Value and state are both on at this point, so each long key has to be found to turn its own
  // off.
  section.Store(LoadingLegacy(legacy), false);
  EXPECT_FALSE(value);
  EXPECT_FALSE(section.Collapsed);
}

TEST(SectionSwitchStore, KeepsTheCurrentPresetInASubItemOnlyWhenThereIsOne) {
  for (bool writes : {false, true}) {
    YSectionSwitchParameter section;
    Name(section);
    auto presets = std::make_unique<CountingPresets>(writes);
    // Taken before the move. The object stays where it is when its unique_ptr is moved, so the
    // reference is good for as long as the switch keeps its presets.
    CountingPresets& counted = *presets;
    section.Presets = std::move(presets);
    YXMLItem tree;
    section.Store(Saving(tree), false);
    // The presets are asked even if they then write nothing, so the sub-item can only be kept or
    // left out after they have run.
    EXPECT_EQ(counted.stores, 1);
    EXPECT_EQ(tree.GetAttributeCount(), 0);
    YXMLItem* child = tree.FindSubItem(YString("#secPresetManager"));
    EXPECT_EQ(child != nullptr, writes);
    EXPECT_EQ(tree.GetSubItemCount(), writes ? 1 : 0);

    section.Store(Loading(tree), false);
    // Loading asks the presets even when the tree has no sub-item for them; they then read an
    // empty name.
    EXPECT_EQ(counted.stores, 2);
    EXPECT_EQ(counted.loaded, writes ? "Warm" : "");
    EXPECT_EQ(tree.GetSubItemCount(), writes ? 1 : 0) << "loading leaves the tree as it is";

    section.Randomize();
    EXPECT_EQ(counted.randomized, 1);
    section.Refresh();
    EXPECT_EQ(counted.barUpdates, 1);
  }
}

TEST(SectionSwitchStore, NothingWithoutTheStoredFlagOrOutsidePresets) {
  bool value = true;
  YSectionSwitchParameter section(value);
  Name(section);
  value = true;
  section.SwitchFlags = kValue;
  YXMLItem tree;
  section.SetFlags(YParameterBase::Stored, false);
  // The value is on and the generic form would write even a default, so an empty tree here is due
  // to the flag alone.
  section.Store(Saving(tree), true);
  EXPECT_EQ(tree.GetAttributeCount(), 0);
  section.SetFlags(YParameterBase::Stored, true);
  section.SetFlags(YParameterBase::InPresets, false);
  tree.SetFlags(kPresetTreeMark);
  section.Store(Saving(tree), true);
  EXPECT_EQ(tree.GetAttributeCount(), 0);
}

TEST(SectionSwitchControl, SetsTheSwitchedStateTheFlagAndLastTheVisibility) {
  bool value = true;
  YSectionSwitchParameter section(value);
  EXPECT_FALSE(section.UpdateControl()) << "no control: nothing";
  RecordingControl control;
  section.Control = &control;
  EXPECT_TRUE(section.UpdateControl());
  // Without StoresValue the control is not told a switched state; the enabled flag and the
  // visibility are sent all the same.
  EXPECT_EQ(control.calls, (std::vector<std::string>{"flag on", "visible"}));
  control.calls.clear();
  section.SwitchFlags = kValue;
  section.SetFlags(YParameterBase::Enabled, false);
  section.UpdateControl();
  EXPECT_EQ(control.calls, (std::vector<std::string>{"switched on", "flag off", "visible"}));
  // The same control stands in both places, and DetachControl must clear both pointers.
  section.SecondControl = &control;
  section.DetachControl();
  EXPECT_EQ(section.Control, nullptr);
  EXPECT_EQ(section.SecondControl, nullptr);
}

// A plug-in whose list holds only the test's parameters.
class ListPlugin final : public YAudioPluginCore {
 public:
  ListPlugin() : YAudioPluginCore(YPluginCreationInfo()) {}
  YCaptionRef GetItemCaption() const override { return YCaptionRef(); }

  // The setup gets no plug-in, and the parameter is put into the list by hand, so the list holds
  // exactly what the test adds. The value is written after the setup so that it is the one the
  // test asked for.
  YBoolParameter& Add(const char* key, bool on) {
    values.push_back(on);
    YBoolParameter& parameter = switches.emplace_back(values.back());
    parameter.SetupBoolParameter(nullptr, YString::FromLatin1(key), YString(), YString(), false, 0, true);
    values.back() = on;
    parameterList.Append(&parameter);
    return parameter;
  }
  // The value is on and StoresValue is always added, so a section switch that is stored shows up
  // in the expected keys.
  YSectionSwitchParameter& AddSection(const char* key, std::uint8_t switchFlags) {
    values.push_back(true);
    YSectionSwitchParameter& section = sections.emplace_back(values.back());
    section.SetupBoolParameter(nullptr, YString::FromLatin1(key), YString(), YString(), false, 0, true);
    values.back() = true;
    // The cast is needed because the "|" of two small integers gives an int.
    section.SwitchFlags = static_cast<std::uint8_t>(switchFlags | kValue);
    parameterList.Append(&section);
    return section;
  }

  // Deques, because parameters hold references to these values and the list holds pointers to the
  // parameters: adding at the end of a deque moves no element. A vector could move them, and a
  // vector of bool has no real bool to refer to.
  std::deque<bool> values;
  std::deque<YBoolParameter> switches;
  std::deque<YSectionSwitchParameter> sections;
};

TEST(ParameterListStore, WritesTheMarkerFirstAndLoadsShortOrLongKeys) {
  ListPlugin plugin;
  plugin.Add("A", true);
  plugin.Add("B", false);
  YXMLItem tree;
  plugin.Store(Saving(tree));
  // B is at its default and is not written, so the load below must turn the other instance's B off
  // because its key is absent.
  EXPECT_EQ(StoredAttributes(tree), (std::vector<std::string>{"#=3:1", "#A=3:1"}));

  ListPlugin loaded;
  YBoolParameter& a = loaded.Add("A", false);
  YBoolParameter& b = loaded.Add("B", true);
  // The context has no flags set, so the short keys can only have been chosen by the marker in the
  // tree.
  loaded.Store(YStoreContext{0, &tree});
  EXPECT_TRUE(a.Get());
  EXPECT_FALSE(b.Get());

  // Trees written before the marker, or with a marker that reads as no number other than 0, keep
  // the long keys.
  for (const char* marker : {"", "0", "abc"}) {
    // Each tree holds a short key for A and a long one for B. If the long form is used, only B is
    // found: it turns on, and A falls back to off.
    YXMLItem old;
    YVariant on;
    on.SetInt8(1);
    old.SetAttribute(YString("parameterB"), on);
    old.SetAttribute(YString("#A"), on);
    if (*marker != '\0') {
      YVariant text;
      text.SetString(YString::FromLatin1(marker));
      old.SetAttribute(YString("#"), text);
    }
    loaded.Store(YStoreContext{0, &old});
    EXPECT_FALSE(a.Get()) << marker;
    EXPECT_TRUE(b.Get()) << marker;
  }
}

// [A, S1, p, q, r, S2, t]: the keys that one section's store writes.
TEST(ParameterListStore, StoresOneSectionUpToTheNextSectionSwitch) {
  // s2Flags and s2StartsSection decide whether S2 ends the section before it; first is the short
  // name of the parameter to start from.
  struct Row {
    const char* what;
    const char* first;
    std::uint8_t s2Flags;
    bool s2StartsSection;
    bool sectionForm;
    std::vector<std::string> saved;
  };
  // From S1 the run takes p, q and r and stops at S2; q is off, its default, and is left out. If
  // S2 has ContinuesSection or lacks SectionStart, it does not stop the run, which then goes on to
  // the end of the list. The generic form shortens "S1" to "S" and writes q as 0.
  const Row rows[] = {
      {"S1's section (q at its default)", "S1", 0, true, false, {"#=3:1", "#S1=3:1", "#p=3:1", "#r=3:1"}},
      {"S2 continues it", "S1", YSectionSwitchParameter::ContinuesSection, true, false,
       {"#=3:1", "#S1=3:1", "#p=3:1", "#r=3:1", "#S2=3:1", "#t=3:1"}},
      {"S2 without the start mark", "S1", 0, false, false,
       {"#=3:1", "#S1=3:1", "#p=3:1", "#r=3:1", "#S2=3:1", "#t=3:1"}},
      {"the last parameter", "t", 0, true, false, {"#=3:1", "#t=3:1"}},
      {"a first parameter that is no switch", "A", 0, true, false, {"#=3:1", "#A=3:1"}},
      {"in the generic form the defaults too, under the keys without instance numbers", "S1", 0, true, true,
       {"#=3:1", "#S=3:1", "#p=3:1", "#q=3:0", "#r=3:1"}},
  };
  for (const Row& row : rows) {
    ListPlugin plugin;
    plugin.Add("A", true);
    YSectionSwitchParameter& s1 = plugin.AddSection("S1", 0);
    plugin.Add("p", true);
    plugin.Add("q", false);
    plugin.Add("r", true);
    YSectionSwitchParameter& s2 = plugin.AddSection("S2", row.s2Flags);
    s2.SetFlags(YParameterBase::SectionStart, row.s2StartsSection);
    plugin.Add("t", true);
    s1.SetFlags(YParameterBase::SectionForm, row.sectionForm);
    // S2 is left out: in the row that uses this form it starts the next section and is not
    // written.
    for (YBoolParameter& p : plugin.switches) p.SetFlags(YParameterBase::SectionForm, row.sectionForm);
    YParameterBase* first = nullptr;
    // Searched in the plug-in's list by short name, because the parameters are spread over two
    // deques.
    for (std::int32_t i = 0; i < plugin.GetParameterList().GetCount(); ++i) {
      if (Printable(YString(plugin.GetParameterList()[i]->ShortName)) == row.first) first = plugin.GetParameterList()[i];
    }
    YXMLItem tree;
    YStoreContext context = Saving(tree);
    EXPECT_TRUE(plugin.StoreParameterSection(first, context)) << row.what;
    EXPECT_EQ(StoredAttributes(tree), row.saved) << row.what;
  }
}

TEST(ParameterListStore, AStrangerWritesOnlyTheMarkerAndClearingKeepsTheParameters) {
  ListPlugin plugin;
  YBoolParameter& a = plugin.Add("A", true);
  YBoolParameter stranger;
  YXMLItem tree;
  YStoreContext context = Saving(tree);
  // The answer is false because the parameter is not in the list, but by then the marker is
  // already in the tree.
  EXPECT_FALSE(plugin.StoreParameterSection(&stranger, context));
  EXPECT_EQ(StoredAttributes(tree), (std::vector<std::string>{"#=3:1"}));
  plugin.ClearParameterList();
  EXPECT_EQ(plugin.GetParameterList().GetCount(), 0);
  // The list holds pointers only; the parameter itself belongs to the test plug-in and keeps its
  // value.
  EXPECT_TRUE(a.Get());
  YStoreContext empty = Saving(tree);
  // The same parameter is a stranger once the list is cleared.
  EXPECT_FALSE(plugin.StoreParameterSection(&a, empty));
}

}  // namespace section_switch_store_test
