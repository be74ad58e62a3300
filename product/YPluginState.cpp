#include "product/YPluginState.h"

#include <algorithm>

#include "product/OversamplingLimit.h"

YPluginState::YPluginState() {
  oversampling.Value.Min = 0;
  oversampling.Value.Max = 0;
  AddPresetFolder(YString());
}

void YPluginState::AddPresetFolder(const YString& suffix) {
  presetFolderSuffixes.Add(suffix);
  for (std::int32_t slot = SlotA; slot <= SlotB; ++slot) {
    presetFolders[slot].Add(YString());
    presetNames[slot].Add("INIT");
  }
}

void YPluginState::SyncSlotSwitches() {
  slotAOn = currentSlot == SlotA;
  slotBOn = currentSlot == SlotB;
}

void YPluginState::ReadDefinition() {
  const std::int32_t publicCount =
      definition.HasAttribute("publicmulti") ? definition.GetAttribute().AsInt32() : 0;
  const std::size_t size = static_cast<std::size_t>(std::clamp(publicCount, 0, kLargestPublicCount));
  for (std::vector<double>& values : slotValues.Slots) values.assign(size, 0.0);
  const std::int32_t maxOversampling =
      definition.HasAttribute("maxoversampling") ? definition.GetAttribute().AsInt32() : 8;
  oversampling.Value.Max = OversamplingExponentLimit(maxOversampling);
  oversampling.Value.Clamp();
}
