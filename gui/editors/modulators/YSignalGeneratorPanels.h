#pragma once

#include <cstdint>

#include "gui/controls/base/YControl.h"

class YButton;
class YKnob;
class YSignalGenerator;
class YSignalGeneratorEditor;
class YSignalGeneratorViewer;

// The content of a signal generator editor: the mode bar (Normal, Convert, Harmonics) over the
// panel of the current mode. The normal panel edits the shape position (knob and the sine,
// triangle, rectangle and saw buttons), the custom and step depths, the smoothness and, in the
// waveform viewer, the phase. Every edit reaches the sound through CommitGeneratorEdit: the
// generator's edited settings are applied and its table rebuilt under its own lock, so the audio
// thread never waits on the editor. GUI thread.
class YSignalGeneratorPanels : public YControl {
 public:
  // The shape positions of the quick buttons, in their order.
  static constexpr std::int32_t kQuickShapes[4] = {5, 1, 11, 13};

  YSignalGeneratorPanels(YSignalGeneratorEditor& editor);
  ~YSignalGeneratorPanels() override;

  // The builder the editors use from now on (once per process).
  static void Install();

  // The mode buttons and panels as the generator's mode says; Convert only in the normal mode.
  void UpdateModeControls();
  void CommitGeneratorEdit();
  void Actualise() override;

  YSignalGenerator& GetGenerator() const { return generator; }
  YControl* GetNormalPanel() const { return normalPanel; }
  YControl* GetHarmonicsPanel() const { return harmonicsPanel; }
  YButton* GetNormalButton() const { return normalButton; }
  YButton* GetConvertButton() const { return convertButton; }
  YButton* GetHarmonicsButton() const { return harmonicsButton; }
  YButton* GetQuickButton(std::int32_t index) const { return quickButtons[index]; }
  YKnob* GetKnob(std::int32_t index) const { return knobs[index]; }
  YSignalGeneratorViewer* GetViewer() const { return viewer; }

 private:
  void BuildModeBar();
  void BuildNormalPanel();
  std::int32_t OnModeButton(YControlEventArgs& args);
  std::int32_t OnConvert(YControlEventArgs& args);
  std::int32_t OnShapeButton(YControlEventArgs& args);
  std::int32_t OnGeneratorEdited(YControlEventArgs& args);

  YSignalGeneratorEditor& editor;
  YSignalGenerator& generator;
  YControl* normalPanel = nullptr;
  YControl* harmonicsPanel = nullptr;
  YButton* normalButton = nullptr;
  YButton* convertButton = nullptr;
  YButton* harmonicsButton = nullptr;
  YButton* quickButtons[4] = {};
  YKnob* knobs[4] = {};  // Shape, Custom, Step, Smooth
  YSignalGeneratorViewer* viewer = nullptr;
};
