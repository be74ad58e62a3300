/*
 * Keeps the tables of the preset IDs in step and finds entries in them. The position of an ID in
 * presetIds is also its index in the multiparameter, object, folder and name tables, so
 * AddPresetId extends them all together. The current folder and name are reached through a checked
 * index in the table of the current slot.
 */
#include "presets/plugin/YPluginDefinition.h"

#include <algorithm>

#include "foundation/system/YException.h"
#include "plugin/multiparameters/DefinitionSwitches.h"

YPluginDefinition::YPluginDefinition() { AddPresetId(YString()); }

void YPluginDefinition::AddPresetId(const YString& name) {
  presetIds.Add(name);
  presetMultiParameters.emplace_back();
  presetModules.emplace_back();
  for (std::int32_t slot = SlotA; slot <= SlotB; ++slot) {
    presetFolders[slot].Add(YString());
    presetNames[slot].Add("INIT");
  }
}

std::int32_t YPluginDefinition::FindPresetId(const YString& name) const {
  for (std::int32_t i = 0; i < presetIds.GetCount(); ++i)
    if (presetIds[i].GetLength() == name.GetLength() && presetIds[i].CompareNoCase(name) == 0) return i;
  throw YException(YString("Unknown preset ID."));
}

std::int32_t YPluginDefinition::CheckedEntry(const YString& presetId) const {
  const std::int32_t index = FindPresetId(presetId);
  // Whatever is not SlotB counts as slot A, so the result is a valid index into the two-element
  // tables.
  const std::int32_t slot = currentSlot == SlotB ? SlotB : SlotA;
  // The name and folder lists are public and can change apart from presetIds, so finding the ID
  // does not prove that its entries exist.
  if (index >= presetNames[slot].GetCount() || index >= presetFolders[slot].GetCount())
    throw YException(YString("Internal preset system failure."));
  return index;
}

YString& YPluginDefinition::GetCurrentPresetName(const YString& presetId) {
  const std::int32_t index = CheckedEntry(presetId);
  return presetNames[currentSlot == SlotB ? SlotB : SlotA][index];
}

YString& YPluginDefinition::GetCurrentPresetFolder(const YString& presetId) {
  const std::int32_t index = CheckedEntry(presetId);
  return presetFolders[currentSlot == SlotB ? SlotB : SlotA][index];
}

void YPluginDefinition::SyncSlotSwitches() {
  // Through the switches, as a click sets them: a load or a preset that changes the slot while the
  // editor is open posts the change to their controls.
  slotASwitch.SetNormalized(currentSlot == SlotA ? 1.0 : 0.0);
  slotBSwitch.SetNormalized(currentSlot == SlotB ? 1.0 : 0.0);
}

std::int32_t YPluginDefinition::GetPublicCount() {
  // A setting of -3 gives 0 and one of 5000 gives 4096.
  return std::clamp(GetPublicMultiSetting(definition), 0, kLargestPublicCount);
}
