#pragma once

#include "plugin/base/YObjectPresets.h"
#include "presets/manager/YPresetManager.h"
#include "presets/manager/YPresetOwner.h"

class YControl;

// The presets of an object that keeps presets of its own (a signal generator, an ADSR), served
// by a real manager of the object's kind. The stored selection keeps the neutral collection's
// form and is the manager's current preset, which a bar shows once its editor re-reads the
// object (a state may be loaded on another thread, so the store never touches the bar). An editor
// that shows the object's presets lends the manager an owner and a settings control while it
// lives; without one the object stores and restores its presets itself. GUI thread only.
class YObjectPresetManager final : public YObjectPresets, private YPresetOwner {
 public:
  YObjectPresetManager();
  ~YObjectPresetManager() override;

  void SetKind(YStorableObject* owner, const YString& kind) override;
  void StoreCurrentPreset(const YStoreContext& context) override;

  YPresetManager& GetManager() { return manager; }
  // The owner and control an editor lends; null gives the presets back to the object.
  void LendTo(YPresetOwner* editorOwner, YControl* settingsControl);

  // The manager behind an object's presets, null for a neutral collection.
  static YPresetManager* ManagerOf(YObjectPresets* presets);
  // The maker the preset layer installs.
  static std::unique_ptr<YObjectPresets> Make();

 private:
  bool StorePreset(YXMLItem& item) override;
  bool RestorePreset(YXMLItem& tree, YControl* parent) override;
  void PresetHook() override;

  YCurrentPreset selection;
  YPresetManager manager;
};
