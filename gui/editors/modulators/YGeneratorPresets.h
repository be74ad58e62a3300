#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <vector>

#include "foundation/events/YTrackedObject.h"
#include "presets/manager/YPresetOwner.h"

class YAttachedObject;
class YButton;
class YControl;
class YLayout;
class YObjectPresetManager;
class YPresetManager;
class YSignalGenerator;
struct YControlEventArgs;
struct YPresetsButtonEventArgs;

// The presets of a signal generator editor: the generator's own manager (kind
// "YSignalGenerator"), lent the control that stores the generator (its StorePreset and
// RestorePreset serve the presets) while the editor lives. The manager's presets bar, its
// random-settings button and copy and paste hang on the bar holder's caption row; the panels show
// "Presets" and "Randomize" buttons as well. "Presets" opens the presets window, with Ctrl it
// loads a random preset instead; "Randomize" makes settings from chance merges of presets (the
// manager's randomizer). A generator without a manager (no preset layer) gets no bar, and both
// buttons do nothing. GUI thread only.
class YGeneratorPresets : public YTrackedObject, private YPresetOwner {
 public:
  // loaded runs after a preset, pasted settings or random settings reached the generator.
  YGeneratorPresets(YControl& owner, YControl& barHolder, YSignalGenerator& generator, std::function<void()> loaded);
  ~YGeneratorPresets() override;
  YGeneratorPresets(const YGeneratorPresets&) = delete;
  YGeneratorPresets& operator=(const YGeneratorPresets&) = delete;

  // A panel under the parent whose top holds "Presets" and then "Randomize".
  YControl* MakeButtonPanel(YControl* parent);
  // "Presets" and then "Randomize" into the parent's layout.
  void AddButtons(YControl* parent, YLayout& layout);

  // Null without the preset manager's services.
  YPresetManager* GetManager() const { return manager; }
  // The bar shows the current preset's name.
  void UpdateBar();
  // True when they acted: an unbound manager, or none, does nothing.
  bool OpenPresets(YControl* pressed);
  bool Randomize();

 private:
  bool StorePreset(YXMLItem& item) override;
  bool RestorePreset(YXMLItem& tree, YControl* parent) override;
  void PresetHook() override;
  std::int32_t OnApplied(YControlEventArgs& args);
  std::int32_t OnBarDestroyed(YPresetsButtonEventArgs& args);
  std::int32_t OnPresetsButton(YControlEventArgs& args);

  YControl& owner;
  YControl& barHolder;
  YObjectPresetManager* served = nullptr;
  YPresetManager* manager = nullptr;
  std::function<void()> loaded;
  // The bar's records on the holder, while the holder keeps them.
  std::vector<const YAttachedObject*> barObjects;
};
