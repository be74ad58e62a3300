#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/threads/YLocker.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "plugin/base/YUndoHistory.h"
#include "plugin/multiparameters/YMultiParameter.h"
#include "presets/plugin/PluginPresets.h"
#include "presets/plugin/PresetValues.h"
#include "presets/plugin/YPluginDefinition.h"
#include "storage/store/PresetTreeMark.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"

namespace {

bool KeptOutOf(const YStoreModuleEntry& entry, const YXMLItem& item) {
  return entry.presets == 0 && LeavesOutKeptObjects(item);
}

// The value the tree gives a multiparameter, normalised: the stored one limited to 0 ... 1, the
// default for one missing or not finite; on the step grid from 3 steps on.
double LoadedValue(YMultiParameter& multi, YXMLItem& tree) {
  double v = multi.Value.GetDefaultNormalized();
  if (tree.HasAttribute(PresetValueKey(multi.Index))) {
    const double stored = tree.GetAttribute().AsDouble();
    if (std::isfinite(stored)) v = std::clamp(stored, 0.0, 1.0);
  }
  return SnappedToSteps(multi, v);
}

const YUndoStep* NewestEntry(YAudioPlugin& plugin) {
  YUndoHistory& history = plugin.GetUndoHistory();
  const YLocker locker(&history.lock);
  return history.GetCount() > 0 ? history.GetEntry(history.GetCount() - 1) : nullptr;
}

// The whole present state into the tree: a copy of the snapshot the undo step recorded when the
// history's newest entry is a new one of the settings at the present, else stored afresh (the
// snapshot was suppressed or dropped as equal to the one before).
void StorePresentState(YAudioPlugin& plugin, const YUndoStep* newestBefore, YXMLItem& tree) {
  {
    YUndoHistory& history = plugin.GetUndoHistory();
    const YLocker locker(&history.lock);
    const std::int32_t count = history.GetCount();
    const YUndoStep* newest = count > 0 ? history.GetEntry(count - 1) : nullptr;
    if (newest != nullptr && newest != newestBefore && newest->kind == YUndoStep::Settings &&
        history.GetPosition() == count) {
      tree.Assign(newest->tree);
      return;
    }
  }
  plugin.Store(YStoreContext{YStoreContext::kSaving, &tree});
}

// The registered objects' children of the tree, put into a snapshot of the whole present state
// in place of what the snapshot holds for them: a settings load of everything else as it is.
std::unique_ptr<YUndoStep> ObjectsLoad(YAudioPlugin& plugin, YXMLItem& tree,
                                       const std::vector<YStoreModuleEntry>& registry, const YUndoStep* newestBefore) {
  std::unique_ptr<YUndoStep> load;
  for (const YStoreModuleEntry& entry : registry) {
    if (entry.module == nullptr || KeptOutOf(entry, tree)) continue;
    if (!load) {
      load = std::make_unique<YUndoStep>(YUndoStep::Settings);
      StorePresentState(plugin, newestBefore, load->tree);
      // The base loads a whole state as a preset, to keep the instance's own settings; objects
      // that presets leave out still load from settings that are no preset.
      if (!IsInPresetTree(tree)) load->tree.SetFlags(static_cast<std::uint8_t>(load->tree.GetFlags() | kKeptOutObjectsMark));
    }
    // A missing child is added empty, so that the object loads its defaults.
    load->tree.GetOrAddSubItem(entry.name)->Assign(*tree.GetOrAddSubItem(entry.name));
  }
  return load;
}

// The multiparameters' new values as a load of their host rows, recorded in the current slot.
std::unique_ptr<YUndoStep> ValuesLoad(const YPluginPresets& presets, YXMLItem& tree, const std::vector<std::int32_t>& indexes) {
  YAudioPlugin& plugin = presets.plugin;
  std::vector<double>& slot = presets.definition.slotValues.Slots[presets.definition.currentSlot == 1 ? 1 : 0];
  auto load = std::make_unique<YUndoStep>(YUndoStep::Values);
  for (const std::int32_t index : indexes) {
    YMultiParameter* multi = plugin.GetMultiParameter(index);
    if (multi == nullptr || !multi->StorableInPresets || (multi->PresetLock != nullptr && *multi->PresetLock)) continue;
    // The base's index of rows by parameter, kept from one load to the next.
    const std::int32_t row = plugin.FindParameterIndex(&multi->Value);
    if (row < 0) continue;
    const double v = LoadedValue(*multi, tree);
    load->Append(row, v);
    if (static_cast<std::size_t>(index) < slot.size()) slot[static_cast<std::size_t>(index)] = v;
  }
  return load;
}

}  // namespace

void StoreRegisteredObjects(const YStoreContext& context, const std::vector<YStoreModuleEntry>& registry) {
  for (const YStoreModuleEntry& entry : registry) {
    if (entry.module == nullptr || KeptOutOf(entry, *context.item)) continue;
    entry.module->Store(context.WithItem(context.item->GetOrAddSubItem(entry.name)));
  }
}

void ApplySettingsTree(const YPluginPresets& presets, YXMLItem& tree, const YString& presetId) {
  YAudioPlugin& plugin = presets.plugin;
  YPluginDefinition& definition = presets.definition;
  const YUndoStep* newestBefore = NewestEntry(plugin);
  plugin.UndoStoreSettings(false);
  const std::int32_t index = definition.FindPresetId(presetId);
  const std::vector<std::int32_t>& listed = definition.presetMultiParameters[static_cast<std::size_t>(index)];
  const bool section = index > 0 && !listed.empty();
  std::vector<std::int32_t> indexes = listed;
  if (!section) {
    indexes.clear();
    for (std::int32_t i = 0; i < definition.GetPublicCount(); ++i) indexes.push_back(i);
  }
  try {
    // Objects first, then the values: the base applies its editor loads in the order they came.
    if (auto objects = ObjectsLoad(plugin, tree, section ? definition.presetModules[static_cast<std::size_t>(index)]
                                                         : definition.storeModules,
                                   newestBefore))
      plugin.ApplySettingsFromEditor(std::move(objects));
    plugin.ApplySettingsFromEditor(ValuesLoad(presets, tree, indexes));
  } catch (...) {
    // The host hears what did change before the failure goes on.
    YAudioPluginInterface::SendAllAutomation(plugin);
    throw;
  }
  YAudioPluginInterface::SendAllAutomation(plugin);
  if (plugin.GetParentPlugin() == nullptr && plugin.GetInterface() != nullptr) plugin.GetInterface()->NotifyPresetChanged();
}
