#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "gui/editors/modulators/YGeneratorChangeTeller.h"
#include "gui/editors/modulators/YGeneratorToolWindow.h"
#include "modulation/generator/YSignalGenerator.h"

class YCheckBox;
class YLayout;
class YEnvelopeEditor;
class YKnob;

// The window of a signal generator's settings that its editor does not show: the global switches,
// the custom sample (load, clear, depth), the shape operations, seven added harmonics with their
// phases, the post-processing and the two transformation envelopes. Every control edits the
// generator's edited settings; a switch renders the table at once, a knob tells the window's change
// and leaves the rest to the owner. Then the generator hears which of its settings changed, for
// the setting's parameter. Presets of kind "YOscillator_AdvancedSettings" hold the
// generator's operations. GUI thread only.
class YAdvancedSettingsWindow : public YGeneratorToolWindow {
 public:
  YAdvancedSettingsWindow(YControl& owner, YSignalGenerator& generator);
  ~YAdvancedSettingsWindow() override;

  void Actualise() override;

  std::int32_t OnLoadSample(YControlEventArgs& args);
  std::int32_t OnClearSample(YControlEventArgs& args);

  // The "Depth" knob and the "Clear" button, enabled while the generator holds a custom sample.
  const std::vector<YControl*>& GetSampleControls() const { return sampleControls; }
  YControl* GetTransformations() const { return transformations; }

 private:
  void StorePart(const YStoreContext& context) override;
  void PresetRestored() override;
  void BuildSettings(YControl& left, YLayout& column);
  void BuildCustomSample(YControl& left, YLayout& column);
  void BuildShape(YControl& left, YLayout& column);
  void BuildHarmonics(YControl& right, YLayout& column);
  void BuildPostProcessing(YControl& right, YLayout& column);
  void BuildTransformations();
  // A framed panel with the caption, added to the layout.
  YControl* AddFramedPanel(YControl& parent, YLayout& layout, const char* name, const char* caption, const char* help);
  YCheckBox* AddSwitch(YControl& parent, YLayout& layout, const char* name, const char* caption, bool& setting,
                       const char* help);
  YKnob* AddKnob(YControl& parent, const char* name, const char* caption, YValue* value,
                 YSignalGeneratorSettingChange::Setting setting);
  // After a sample or preset change: apply, render, the sample controls, relayout, the change.
  void SettingsReplaced();
  std::int32_t OnDirectChange(YControlEventArgs& args);
  std::int32_t OnForwardChange(YControlEventArgs& args);
  std::int32_t OnSwitch(YControlEventArgs& args);

  std::vector<YControl*> sampleControls;
  // Each switch with the setting it writes.
  std::vector<std::pair<YCheckBox*, bool*>> switches;
  YGeneratorChangeTeller teller{generator};
  YControl* transformations = nullptr;
};
