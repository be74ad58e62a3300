#pragma once

#include "plugin/parameters/YSectionPresets.h"
#include "presets/manager/YPresetManager.h"

// A section switch's presets: a preset manager of the section's kind, whose current preset the
// switch stores beside its own settings.
class YSectionPresetManager final : public YSectionPresets {
 public:
  void StoreCurrentPreset(const YStoreContext& context) override {
    YPresetManager::StoreCurrentPreset(Manager.GetCurrentPreset(), context);
  }
  void Randomize() override { Manager.RunRandomizer(); }
  void UpdatePresetsBar() override { Manager.UpdatePresetsBar(); }

  YPresetManager Manager;
};
