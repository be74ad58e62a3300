// The product's own part of the plug-in's two-way store.


#include "foundation/system/Guard.h"
#include "foundation/text/YFormatScanner.h"
#include "foundation/text/YFormatter.h"
#include "foundation/threads/YLocker.h"
#include "plugin/base/YAudioPluginInterface.h"
#include "plugin/multiparameters/DefinitionSwitches.h"
#include "plugin/parameters/StoreText.h"
#include "presets/plugin/PluginPresets.h"
#include "product/CustomPlugin.h"
#include "storage/store/PresetTreeMark.h"
#include "storage/store/StoreSettings.h"
#include "storage/tree/YXMLItem.h"

namespace {

const YString kSlotKeys[2] = {YString("a"), YString("b")};

// A stored size in either of its two forms; false when neither gives two numbers.
bool ReadEditorSize(const YString& text, std::int32_t& width, std::int32_t& height) {
  for (const char* pattern : {"{0},{1}", "{0};{1}"}) {
    std::int32_t w = 0;
    std::int32_t h = 0;
    YFormatScanner scanner{YString::Literal(pattern), text};
    scanner.ReadInt(w).ReadInt(h);
    if (scanner.GetPlaceholdersMet() == 2) {
      width = w;
      height = h;
      return true;
    }
  }
  return false;
}

YString Suffixed(const char* key, const YString& suffix) {
  YString name = YString::Literal(key);
  name.Append(suffix);
  return name;
}

}  // namespace

void CustomPlugin::Store(const YStoreContext& context) {
  StoreModules(context);
  Guarded("CustomPlugin::Store", [&] { StoreSettings(context); });
}

void CustomPlugin::StoreModules(const YStoreContext& context) { StoreChain(context); }

void CustomPlugin::StoreSettings(const YStoreContext& context) {
  const bool saving = context.IsSaving();
  StoreBool(context, "Bypass", bypassValue, false);
  StoreInt32(context, "Oversampling", state->oversamplingExponent, 0);
  // A stored exponent beyond the definition's limit would be an absurd factor or an undefined shift.
  state->oversampling.Value.Clamp();
  bool slotB = state->currentSlot == YPluginState::SlotB;
  StoreBool(context, "AB", slotB, false);
  state->currentSlot = slotB ? YPluginState::SlotB : YPluginState::SlotA;
  SetOversamplingFactor(*this, 1 << state->oversamplingExponent);
  state->SyncSlotSwitches();
  if (editorResizable) StoreEditorSize(context);
  StorePresetFolders(context);
  StoreModuleEntries(context);
  if (saving) {
    CaptureCurrentSlot();
  }
  StoreSlots(context);
  if (!saving) {
    MarkIgnoredMultiParameters();
    ApplySlot(state->currentSlot, false);
  }
}

void CustomPlugin::StoreEditorSize(const YStoreContext& context) {
  const YString key("EditorSize2");
  if (context.IsSaving()) {
    const YString size = StartFormat(YString("{0.6},{1.6}")).ArgInt(editorWidth).ArgInt(editorHeight).GetResult();
    context.item->SetAttributeString(key, size);
    return;
  }
  if (!context.item->HasAttribute(key)) return;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // A size from a host chunk or a preset: nothing that is not two positive numbers is taken.
  if (!ReadEditorSize(context.item->GetAttribute().AsString(), width, height) || width <= 0 || height <= 0) return;
  editorWidth = std::min(width, kLargestEditorSide);
  editorHeight = std::min(height, kLargestEditorSide);
  editorSizePending = true;
}

void CustomPlugin::StorePresetFolders(const YStoreContext& context) {
  const bool saving = context.IsSaving();
  const bool folders = GetPresetFoldersSetting(state->definition) != 0;
  const auto storeText = [&](const YString& key, YString& text) {
    StoreText(context, key, text, saving && !text.IsEmpty(), YString());
  };
  for (std::int32_t i = 0; i < state->presetIds.GetCount(); ++i) {
    const YString& suffix = state->presetIds[i];
    for (std::int32_t slot = YPluginState::SlotA; slot <= YPluginState::SlotB; ++slot) {
      const char* const folderKey = slot == YPluginState::SlotA ? "PresetFolderA" : "PresetFolderB";
      const char* const nameKey = slot == YPluginState::SlotA ? "PresetNameA" : "PresetNameB";
      YString& folder = state->presetFolders[slot][i];
      YString& name = state->presetNames[slot][i];
      if (folders) storeText(Suffixed(folderKey, suffix), folder);
      storeText(Suffixed(nameKey, suffix), name);
      if (saving) continue;
      // A host state names files in the preset folder only: nothing that could climb out of it.
      if (!IsSafePresetFolder(folder)) folder = YString();
      if (!IsSafePresetName(name)) name = YString("INIT");
    }
  }
}

void CustomPlugin::StoreModuleEntries(const YStoreContext& context) { StoreRegisteredObjects(context, state->storeModules); }

void CustomPlugin::StoreSlots(const YStoreContext& context) {
  for (std::int32_t slot = YPluginState::SlotA; slot <= YPluginState::SlotB; ++slot) {
    StorePublicMultiSnapshot(*this, state->slotValues, context, kSlotKeys[slot], slot);
  }
}

std::int32_t CustomPlugin::GetSlotCount() const {
  const auto size = static_cast<std::int32_t>(state->slotValues.Slots[0].size());
  return std::min(size, multiParameters.GetCount());
}

void CustomPlugin::CaptureCurrentSlot() {
  const std::uint8_t current = state->currentSlot;
  std::vector<double>& values = state->slotValues.Slots[current];
  for (std::int32_t i = 0; i < GetSlotCount(); ++i) {
    // A meter's value is the signal's: a slot keeps its default, so that playing changes no save.
    const YMultiParameter& multiParameter = *multiParameters[i];
    values[static_cast<std::size_t>(i)] =
        multiParameter.Mode == YMultiParameter::Meter ? multiParameter.Value.Value.Default : GetMultiParameterValue(i);
  }
  // Before any save the other slot starts as a copy of the live values, not as zeros.
  if (state->slotsInitialized == 0) {
    state->slotValues.Slots[1 - current] = values;
    state->slotsInitialized = 1;
  }
}

void CustomPlugin::ApplySlot(std::uint8_t slot, bool driveTargets) {
  const std::vector<double>& values = state->slotValues.Slots[slot];
  for (std::int32_t i = 0; i < GetSlotCount(); ++i) {
    YMultiParameter& multiParameter = *multiParameters[i];
    if (!multiParameter.Storable || multiParameter.Mode == YMultiParameter::Meter) continue;
    // SetValue limits the value to the range.
    const double value = values[static_cast<std::size_t>(i)];
    if (!driveTargets) {
      multiParameter.ApplyLoadedValue(value);
      continue;
    }
    multiParameter.SetValue(value);
    // A trigger fires and a controlling multiparameter drives others when they are told: a slot
    // only puts their value back.
    if (multiParameter.Mode == YMultiParameter::Trigger || multiParameter.ControlsMPs) continue;
    multiParameter.Value.SetValueAndNotify(false, true, true);
    multiParameter.Update(false, true);
  }
}

void CustomPlugin::ToggleAB() { SelectSlot(state->currentSlot == YPluginState::SlotA ? YPluginState::SlotB : YPluginState::SlotA); }

void CustomPlugin::CopyToOtherSlot() {
  YLocker settingsLocker(settingsLock.get());
  CaptureCurrentSlot();
  const std::uint8_t other = static_cast<std::uint8_t>(1 - state->currentSlot);
  state->slotValues.Slots[other] = state->slotValues.Slots[state->currentSlot];
  state->slotsInitialized = 1;
  // The copy sounds as the current slot does, so it is named as it is.
  for (std::int32_t i = 0; i < state->presetIds.GetCount(); ++i) {
    state->presetFolders[other][i] = state->presetFolders[state->currentSlot][i];
    state->presetNames[other][i] = state->presetNames[state->currentSlot][i];
  }
}

void CustomPlugin::SelectSlot(std::uint8_t slot) {
  if (slot > YPluginState::SlotB) return;
  {
    // The values change as a load changes them: never under a block.
    YLocker settingsLocker(settingsLock.get());
    CaptureCurrentSlot();
    state->currentSlot = slot;
    state->SyncSlotSwitches();
    ApplySlot(slot, true);
  }
  // The host hears each value the other slot changed, outside the lock: a host may answer with a
  // set of its own.
  YAudioPluginInterface::SendAllAutomation(*this);
}
