#pragma once

#include <cstdint>
#include <memory>

#include "gui/controls/base/YControl.h"
#include "gui/controls/presets/YPresetsBar.h"
#include "gui/styles/YStyleSettingsPresets.h"
#include "storage/tree/YXMLItem.h"

class YStyle;

// The style configuration window's base: a top-level window owned by the opener's window that
// configures the style of its GUI context. It keeps the settings the style had when it opened
// (Cancel goes back to them), the style's colour-scheme presets, and the refresh that re-reads the
// style and updates every window. Every change is loaded into a style no other GUI context
// shares: before each one the context's style is made unique and the window, its presets and the
// colour copies follow the style the context then holds. GUI thread only.
class YBaseStyleConfiguration : public YControl {
 public:
  YBaseStyleConfiguration(YControl* owner, YStyle* style);
  ~YBaseStyleConfiguration() override;

  // Builds the settings from the window and applies them.
  virtual void ApplySettings(bool styleChanged, bool presetRestored) = 0;
  // Re-reads the style and updates all windows; with makeUnique the context's style is made
  // unshared first.
  void RefreshStyle(bool makeUnique);
  // Back to the settings of the moment the window was made, then the window ends with 2.
  std::int32_t OnCancel(YControlEventArgs& args);
  std::int32_t OnStyleChanged(YControlEventArgs& args);
  std::int32_t OnSettingChanged(YControlEventArgs& args);
  void OnPresetRestored();

  // The style the window configures: the one its GUI context holds since the last change.
  YStyle* GetConfiguredStyle() const { return configured; }
  const YXMLItem& GetSnapshot() const { return snapshot; }
  YStyleSettingsPresets& GetPresets() { return presets; }
  YPresetsBar* GetPresetsBar() const { return presetsBar.get(); }

 protected:
  // Gives the GUI context a style of its own when another context shares it (a clone that takes
  // over the context's reference), and rebinds the window and the preset target to it.
  YStyle* MakeStyleUnique();
  // The kind follows the style name; a new kind gets a new presets bar on the control.
  void SetPresetsStyleName(const YString& name, YControl& barOwner, YPresetNameSource& names);
  YStyle* configured;

 private:
  YStyleSettingsPresets presets;
  YXMLItem snapshot;
  std::unique_ptr<YPresetsBar> presetsBar;
  YString presetsBarKind;
};
