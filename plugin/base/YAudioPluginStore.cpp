#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/system/Guard.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/YLocker.h"
#include "plugin/base/YAudioPlugin.h"
#include "plugin/links/YParameterLink.h"
#include "storage/store/PresetTreeMark.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"

namespace {

constexpr std::int32_t kSettingsVersion = 65536;

// Inside a store of an initialised plug-in, the outermost StoreLock sets up once at its end
// (OnSettingsLoaded), this plug-in and every module in it: a set-up per stored module before that
// would be undone.
bool SetUpAtStoreEnd(YAudioPlugin& plugin) {
  if ((plugin.GetTopLevelPlugin().GetFeatures().lifecycleFlags & YAudioPlugin::FeatureSettings::Initialized) == 0) return false;
  for (const YAudioPlugin* p = &plugin; p != nullptr; p = p->GetParentPlugin()) {
    if ((p->GetFeatures().lifecycleFlags & YAudioPlugin::FeatureSettings::StoreRunning) != 0) return true;
  }
  return false;
}

// Deletes the container at the end of its step when the step left it empty, however it ends.
struct DropWhenEmpty {
  YXMLItem* item;
  ~DropWhenEmpty() {
    if (item->GetAttributeCount() == 0 && item->GetSubItemCount() == 0) item->Delete();
  }
};

// Whether the name's first count units are the prefix's bytes as they are.
bool SpeltAsGiven(const YString& name, const char* prefix, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    if (name[i] != static_cast<unsigned char>(prefix[i])) return false;
  }
  return true;
}

// The first child named prefix and index (case ignored) for each index below count, found in one
// pass over the children: a search by name per index costs the count times the children. Folding
// maps no unit to a digit and each unit to one unit, so a matching name ends in the index's own
// ASCII digits, without a leading zero, behind a part as long as the prefix that folds to it.
std::vector<YXMLItem*> NumberedChildren(YXMLItem& container, const char* prefix, std::int32_t count) {
  std::vector<YXMLItem*> found(static_cast<std::size_t>(std::max(count, 0)), nullptr);
  const YString prefixText = YString::Literal(prefix);
  for (YXMLItem* child = container.GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
    const YString& name = child->GetName();
    std::int32_t start = name.GetLength();
    while (start > 0 && name[start - 1] >= u'0' && name[start - 1] <= u'9') --start;
    const std::int32_t digits = name.GetLength() - start;
    if (digits == 0 || digits > 9 || (digits > 1 && name[start] == u'0')) continue;
    if (start != prefixText.GetLength()) continue;
    std::int32_t index = 0;
    for (std::int32_t i = start; i < name.GetLength(); ++i) index = index * 10 + (name[i] - u'0');
    if (index >= count || found[static_cast<std::size_t>(index)] != nullptr) continue;
    // A save finds the names it just spelt, which need no folding.
    if (SpeltAsGiven(name, prefix, start) || name.CompareNoCaseAt(0, prefixText, 0, start) == 0) {
      found[static_cast<std::size_t>(index)] = child;
    }
  }
  return found;
}

// One pass over numbered objects under a container: a load stores those whose child exists and
// resets the others, a save writes only those with something to store, in a context that
// carries the saving bit alone.
template <typename Object, typename HasContent, typename StoreOne>
void StoreNumbered(const YStoreContext& context, YXMLItem& container, const char* prefix, Object* const* objects,
                   std::int32_t count, HasContent hasContent, StoreOne storeOne) {
  if (!context.IsSaving()) {
    const std::vector<YXMLItem*> children = NumberedChildren(container, prefix, count);
    for (std::int32_t k = 0; k < count; ++k) {
      Object& object = *objects[k];
      if (YXMLItem* child = children[static_cast<std::size_t>(k)]) {
        storeOne(object, context.WithItem(child));
      } else {
        object.Reset();
      }
    }
    return;
  }
  // The settings pass made the items the targets pass stores into again: one walk finds them, not
  // a search by name per object.
  const std::vector<YXMLItem*> children = NumberedChildren(container, prefix, count);
  for (std::int32_t k = 0; k < count; ++k) {
    Object& object = *objects[k];
    if (!hasContent(object)) continue;
    YXMLItem* child = children[static_cast<std::size_t>(k)];
    if (child == nullptr) child = container.AddSubItem(NumberedText(YString::Literal(prefix), k));
    storeOne(object, YStoreContext{YStoreContext::kSaving, child});
  }
}

}  // namespace

void YAudioPlugin::Store(const YStoreContext& outer) {
  YStoreContext context = outer;
  const bool saving = context.IsSaving();
  const bool isModule = (features.roleFlags & FeatureSettings::IsModule) != 0;
  const bool preset = IsInPresetTree(*context.item);
  StoreParameters(context);
  PrepareLoad(context);
  if (!isModule) {
    if (saving) {
      YVariant value;
      value.SetInt32(kSettingsVersion);
      context.item->SetAttribute("Version", std::move(value));
    } else {
      StoreInt32(context, "Version", sharedContext[1]->settingsVersion, 0);
    }
  }
  if (!preset) StoreGlobal(context);
  if (!isModule) {
    Guarded("YAudioPlugin::StoreMultiParameters settings", [&] { StoreMultiParameterSettings(context); });
    Guarded("YAudioPlugin::StoreLFO settings", [&] { StoreLFOs(context, false); });
    if (!saving) {
      // A table that stands (no load parked or cleared it) is built again when modulator rows came
      // or went.
      const bool rowsChanged = UpdateFeatureParameterObjects() && GetRowCount() > 0;
      if (RebuildParameterTable() || rowsChanged) {
        EventRecord cleared;
        cleared.plugin = this;
        parameterSetEvent.ExecuteImmediately(cleared);
      }
      YAudioPluginBase::UpdateParameterOrder(false);
      EventRecord changed;
      changed.plugin = this;
      parameterChangeEvent.ExecuteImmediately(changed);
    } else {
      YAudioPluginBase::UpdateParameterOrder(false);
    }
    Guarded("YAudioPlugin::StoreMultiParameters parameters", [&] { StoreMultiParameterTargets(context); });
    Guarded("YAudioPlugin::StoreLFO parameters", [&] { StoreLFOs(context, true); });
    StoreControllers(context);
    Guarded("YAudioPlugin::StoreArp", [&] { StoreArpeggiator(context); });
    Guarded("YAudioPlugin::StoreParamLock", [&] { StoreParameterLock(context); });
  }
  StoreProcessingOptions(context);
  if (saving) return;
  parameterFlags |= ListsChanged;
  if (!SetUpAtStoreEnd(*this)) Setup();
}

void YAudioPlugin::PrepareLoad(const YStoreContext& context) {
  if (context.IsSaving()) return;
  for (YMultiParameter* m : multiParameters) m->DeleteAllLinks();
  for (YPluginFeature* lfo : lfos) lfo->ClearLinks();
}

void YAudioPlugin::StoreMultiParameterSettings(const YStoreContext& context) {
  if (multiParameters.IsEmpty()) return;
  YXMLItem& list = *context.item->GetOrAddSubItem(YString("MultiParameters"));
  StoreNumbered(
      context, list, "MultiParameter", multiParameters.GetItems(), multiParameters.GetCount(),
      [](const YMultiParameter& m) { return m.IsInUse(); },
      [](YMultiParameter& m, const YStoreContext& item) { m.StoreSettings(item); });
}

void YAudioPlugin::StoreMultiParameterTargets(const YStoreContext& context) {
  if (multiParameters.IsEmpty()) return;
  YXMLItem* list = context.item->GetOrAddSubItem(YString("MultiParameters"));
  {
    DropWhenEmpty drop{list};
    StoreNumbered(
        context, *list, "MultiParameter", multiParameters.GetItems(), multiParameters.GetCount(),
        [](const YMultiParameter& m) { return m.IsInUse(); },
        [](YMultiParameter& m, const YStoreContext& item) { m.StoreTargetsAndSync(item); });
  }
  // Which multiparameters drive which through their expressions, from the links now in place.
  for (YMultiParameter* m : multiParameters) m->Dependants.Clear();
  for (YMultiParameter* m : multiParameters) {
    YLocker locker(&m->ListLock);
    for (YParameterLink* link : m->Links) {
      if (link->ParameterExpressionEnabled) link->RegisterDependants(m->Index, true);
    }
  }
}

void YAudioPlugin::StoreMultiParameters(const YStoreContext& context) {
  StoreMultiParameterSettings(context);
  StoreMultiParameterTargets(context);
}

bool YAudioPlugin::UpdateFeatureParameterObjects() {
  bool changed = false;
  for (YPluginFeature* lfo : lfos) {
    Guarded("YAudioPlugin::UpdateParameterObjects", [&] { changed = lfo->UpdateParameterObjects() || changed; });
  }
  return changed;
}

void YAudioPlugin::StoreLFOs(const YStoreContext& context, bool parameters) {
  if (lfos.IsEmpty()) return;
  YXMLItem* list = context.item->GetOrAddSubItem(YString("LFOs"));
  DropWhenEmpty drop{list};
  StoreNumbered(
      context, *list, "LFO", lfos.GetItems(), lfos.GetCount(),
      [](const YPluginFeature& lfo) { return lfo.HasStoredContent(); },
      [parameters](YPluginFeature& lfo, const YStoreContext& item) {
        if (parameters) {
          lfo.StoreParameters(item);
        } else {
          lfo.StoreSettings(item);
        }
      });
  StoreSwitch(context.WithItem(list), "Enabled", lfosEnabled, true);
}

void YAudioPlugin::StoreControllers(const YStoreContext& context) {
  Guarded("YAudioPlugin::StoreControllers", [&] {
    StoreSwitch(context, "NoteControllersEnabled", noteControllersEnabled, false);
    const auto storeList = [&](YOwnedPointerArray<YPluginFeature>& list, const char* containerName,
                               const char* prefix, bool withSwitches) {
      if (list.IsEmpty()) return;
      YXMLItem* container = context.item->GetOrAddSubItem(YString::Literal(containerName));
      DropWhenEmpty drop{container};
      // Only controllers with a target have something to store.
      StoreNumbered(
          context, *container, prefix, list.GetItems(), list.GetCount(),
          [](const YPluginFeature& controller) { return controller.HasStoredContent(); },
          [](YPluginFeature& controller, const YStoreContext& item) { controller.StoreSettings(item); });
      if (!withSwitches) return;
      const YStoreContext own = context.WithItem(container);
      StoreSwitch(own, "DoNotLoadFromPresets", doNotLoadControllersFromPresets, false);
      StoreSwitch(own, "SingleChannel", singleChannelControllers, true);
    };
    if (!context.IsSaving() && IsInPresetTree(*context.item) && doNotLoadControllersFromPresets != 0) {
      // The MIDI controllers stay as they are and only find their rows again.
      for (YPluginFeature* controller : midiControllers) controller->ResolveTargets(*this);
    } else {
      StoreSwitch(context, "ControllersEnabled", controllersEnabled, true);
      storeList(midiControllers, "Controllers", "Controller", true);
    }
    storeList(noteControllers, "NoteControllers", "NoteController", false);
  });
}

void YAudioPlugin::StoreArpeggiator(const YStoreContext& context) {
  if (!arpeggiator) return;
  YXMLItem* item = context.item->GetOrAddSubItem(YString("Arp"));
  DropWhenEmpty drop{item};
  arpeggiator->StoreSettings(context.WithItem(item));
}

void YAudioPlugin::StoreParameterLock(const YStoreContext& context) {
  if (!parameterLock) return;
  // A preset keeps the lock as it is; its links only find their rows again.
  if (!context.IsSaving() && IsInPresetTree(*context.item)) {
    parameterLock->ResolveTargets();
    return;
  }
  YXMLItem* item = context.item->GetOrAddSubItem(YString("ParamLock"));
  DropWhenEmpty drop{item};
  parameterLock->StoreSettings(context.WithItem(item));
}
