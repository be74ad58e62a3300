#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/events/YTrackedObject.h"
#include "gui/controls/presets/YPresetsBar.h"

class YButton;
class YControl;
class YLayout;
class YPresetManager;
struct YControlEventArgs;

// The presets of a signal generator editor, of kind "YSignalGenerator": a manager bound to the
// control that stores the generator (its StorePreset and RestorePreset serve the presets), with
// the presets bar, the random-settings button and copy and paste on that control, and the
// "Presets" and "Randomize" buttons the panels show. "Presets" opens the presets window, with Ctrl
// it loads a random preset instead; "Randomize" makes settings from chance merges of presets (the
// manager's randomizer). Without the preset manager's services there is no manager and both
// buttons do nothing. GUI thread only.
class YGeneratorPresets : public YTrackedObject, private YPresetNameSource {
 public:
  // loaded runs after a preset, pasted settings or random settings reached the generator.
  YGeneratorPresets(YControl& owner, std::function<void()> loaded);
  ~YGeneratorPresets() override;
  YGeneratorPresets(const YGeneratorPresets&) = delete;
  YGeneratorPresets& operator=(const YGeneratorPresets&) = delete;

  // A panel under the parent whose top holds "Presets" and then "Randomize".
  YControl* MakeButtonPanel(YControl* parent);
  // "Presets" and then "Randomize" into the parent's layout.
  void AddButtons(YControl* parent, YLayout& layout);

  // Null without the preset manager's services.
  YPresetManager* GetManager() const;
  // True when they acted: an unbound manager, or none, does nothing.
  bool OpenPresets(YControl* pressed);
  bool Randomize();

 private:
  void ReadPresetName(YXMLItem& node, YCaptionRef& caption) override;
  std::int32_t OnPresetsButton(YControlEventArgs& args);
  std::int32_t OnRandomizeButton(YControlEventArgs& args);

  std::unique_ptr<YPresetsBar> bar;
};
