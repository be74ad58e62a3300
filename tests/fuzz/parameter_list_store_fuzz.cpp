// Host chunks, presets and pasted settings reach the parameter list, its section switches, the
// tempo sync and the indexed lists: whatever tree they hold, every loaded value stays in its range,
// and what a load leaves saves, loads and saves again to the same attributes.
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "modulation/generator/StoreIndexedLists.h"
#include "modulation/modulators/YTempoSync.h"
#include "plugin/base/YAudioPluginCore.h"
#include "plugin/parameters/YSectionSwitchParameter.h"
#include "storage/tree/YXMLItem.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzTree.h"

namespace {

// Keeps the current preset's name, as a section's presets do.
class NamedPresets final : public YSectionPresets {
 public:
  void StoreCurrentPreset(const YStoreContext& context) override {
    if (context.IsSaving()) {
      // An empty name writes no attribute, and loading a missing attribute gives an empty name, so
      // both cases survive a round trip.
      if (name.IsEmpty()) return;
      YVariant text;
      text.SetString(name);
      context.item->SetAttribute(YString("Current"), text);
      return;
    }
    name = context.item->GetAttributeString(YString("Current"), YString());
  }
  void Randomize() override {}
  void UpdatePresetsBar() override {}
  YString name;
};

// [A, S1 (a section with its state and presets), p, q, S2, t], named as stored settings name them.
class ListPlugin final : public YAudioPluginCore {
 public:
  // The order of the calls is the order of the list, which decides which parameters follow which
  // section switch.
  ListPlugin() : YAudioPluginCore(YPluginCreationInfo()) {
    Add("A");
    YSectionSwitchParameter& s1 = AddSection("S1");
    s1.SectionFlags = YSectionSwitchParameter::HasCollapsedState | YSectionSwitchParameter::CollapsedByDefault;
    s1.Presets = std::make_unique<NamedPresets>();
    Add("p");
    Add("q");
    // The flag is added to the StoresValue that AddSection has set; a plain assignment would drop
    // it.
    AddSection("S2").SwitchFlags |= YSectionSwitchParameter::ContinuesSection;
    Add("t");
  }
  YCaptionRef GetItemCaption() const override { return YCaptionRef(); }

  // Each parameter is bound to its own bool by reference, so neither may move when more are added.
  // A deque keeps its elements in place, and unlike vector<bool> it holds real bools that a
  // reference can bind to.
  void Add(const char* key) {
    values.push_back(false);
    YBoolParameter& parameter = switches.emplace_back(values.back());
    parameter.SetupBoolParameter(nullptr, YString::FromLatin1(key), YString(), YString(), false, 0, true);
    parameterList.Append(&parameter);
  }
  // Returns a reference that stays valid as later sections are added, so the caller can go on
  // setting it up.
  YSectionSwitchParameter& AddSection(const char* key) {
    values.push_back(false);
    YSectionSwitchParameter& section = sections.emplace_back(values.back());
    section.SetupBoolParameter(nullptr, YString::FromLatin1(key), YString(), YString(), false, 0, true);
    section.SwitchFlags = YSectionSwitchParameter::StoresValue;
    parameterList.Append(&section);
    return section;
  }

  // Declared before the parameters, so the bools outlive the objects bound to them.
  std::deque<bool> values;
  std::deque<YBoolParameter> switches;
  std::deque<YSectionSwitchParameter> sections;
};

// Everything the loaded objects write back, with their state.
struct Stored {
  ListPlugin plugin;
  YTempoSync sync{YTempoSync::PhaseOption | YTempoSync::CountOption | YTempoSync::ModifyOption};
  double steps[kIndexedDoubleCount] = {};
  std::int32_t types[8] = {};

  Stored() { sync.CreateParameters(nullptr); }
  // Loads and saves take the same path, with flags choosing the direction, so both visit the same
  // parts in the same order. The first section is stored once with the whole list and once on its
  // own, each time with a separate context on the same item.
  void Store(YXMLItem& item, std::uint32_t flags) {
    YStoreContext context{flags, &item};
    plugin.StoreParameters(context);
    YStoreContext section{flags, &item};
    plugin.StoreParameterSection(&plugin.sections.front(), section);
    sync.Store(YStoreContext{flags, &item});
    Guarded([&] { StoreIndexedDoubles(YStoreContext{flags, &item}, steps, YString("Item"), 0); });
    // The 8 must match the length of types.
    Guarded([&] { StoreIndexedIntegers(YStoreContext{flags, &item}, types, 8, YString("Types"), 0, 0); });
  }
  // Length and Type have an open upper end, while Count may reach its limit and starts at 1. The
  // types array is not checked.
  void Check() const {
    FuzzCheck(sync.Length.Value.Get() >= 0 && sync.Length.Value.Get() < YTempoSync::kLengthCount);
    FuzzCheck(sync.Type.Value.Get() >= 0 && sync.Type.Value.Get() < YTempoSync::kTypeCount);
    FuzzCheck(sync.Count.Value.Get() >= 1 && sync.Count.Value.Get() <= YTempoSync::kLargestCount);
    FuzzCheck(sync.Modify.GetApplied() >= 0.5 && sync.Modify.GetApplied() <= 1.5);
    FuzzCheck(sync.Phase.GetApplied() >= 0.0 && sync.Phase.GetApplied() <= 1.0);
    // Infinity and NaN are ruled out, and so is a rate of 0.
    FuzzCheck(std::isfinite(sync.Rate) && sync.Rate > 0.0);
    for (double step : steps) FuzzCheck(std::isfinite(step));
  }
};

// Flattens the item's own attributes in stored order, so two saves match only if names, values and
// order agree. A set to 1 and p set to 0 would give A=1;p=0; and children are not visited.
std::string Attributes(const YXMLItem& item) {
  std::string text;
  for (const YXMLAttribute* node = item.GetAttributes().GetFirst(); node != nullptr; node = node->GetNext()) {
    const YString name = node->GetName().GetText();
    const YString value = node->GetValue().AsString();
    for (std::int32_t i = 0; i < name.GetLength(); ++i) text += static_cast<char>(name[i]);
    text += '=';
    for (std::int32_t i = 0; i < value.GetLength(); ++i) text += static_cast<char>(value[i]);
    text += ';';
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return CheckFuzzTreeItems(data, size, [](YXMLItem& item) {
    // The same item is loaded under both key forms, each time into fresh objects, so the second
    // round does not start from values the first one left.
    for (std::uint32_t flags : {0u, std::uint32_t{YStoreContext::kCurrentKeyForm}}) {
      Stored loaded;
      loaded.Store(item, flags);
      loaded.Check();
      YXMLItem saved;
      loaded.Store(saved, YStoreContext::kSaving);
      // A new object loads the save, so a value that was never written cannot pass by still being
      // there from the first load.
      Stored again;
      again.Store(saved, 0);
      again.Check();
      YXMLItem resaved;
      again.Store(resaved, YStoreContext::kSaving);
      // The first save is compared with the second, not with the input, which may hold values that
      // the load did not keep.
      FuzzCheck(Attributes(saved) == Attributes(resaved));
    }
  });
}
