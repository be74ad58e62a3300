#pragma once

#include <cstdint>
#include <memory>

#include "gui/controls/base/YControl.h"

class YBitmap;
class YButton;
class YGeneratorChangeTeller;
class YGeneratorPresets;
class YGeneratorSubWindows;
class YGraphEditor;
class YHarmonicBarsDisplay;
struct YBarChange;
class YLabelAxis;
class YValueButton;
class YPopupMenu;
class YKnob;
class YSignalGenerator;
class YSignalGeneratorEditor;
class YSignalGeneratorViewer;

// The content of a signal generator editor: the mode bar (Normal, Convert, Harmonics) over the
// panel of the current mode. The normal panel edits the shape position (knob and the sine,
// triangle, rectangle and saw buttons), the custom and step depths, the smoothness and, in the
// waveform viewer, the phase. The harmonics panel edits the number of harmonics and, as bars in
// two graphs, their levels and phases. Every edit reaches the sound through CommitGeneratorEdit: the
// generator's edited settings are applied and its table rebuilt under its own lock, so the audio
// thread never waits on the editor. Then the generator hears which setting changed, for the
// setting's parameter. GUI thread.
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
  // The presets bar shows the current preset before the placement.
  void UpdatePlacement() override;

  YSignalGenerator& GetGenerator() const { return generator; }
  YControl* GetNormalPanel() const { return normalPanel; }
  // The harmonics panel's content is made when first needed: when the panel is shown, or asked
  // for by one of these accessors.
  YControl* GetHarmonicsPanel() {
    Harmonics();
    return harmonicsPanel;
  }
  YButton* GetNormalButton() const { return normalButton; }
  YButton* GetConvertButton() const { return convertButton; }
  YButton* GetHarmonicsButton() const { return harmonicsButton; }
  YButton* GetQuickButton(std::int32_t index) const { return quickButtons[index]; }
  YKnob* GetKnob(std::int32_t index) const { return knobs[index]; }
  YSignalGeneratorViewer* GetViewer() const { return viewer; }
  YGeneratorSubWindows& GetSubWindows() const { return *subWindows; }
  YGeneratorPresets& GetPresets() const { return *presets; }
  YValueButton* GetHarmonicCountDisplay() { return Harmonics().countDisplay; }
  YButton* GetRandomButton() { return Harmonics().randomButton; }
  // 0 the levels, 1 the phases.
  YGraphEditor* GetHarmonicGraph(std::int32_t index) { return Harmonics().graphs[index]; }
  YHarmonicBarsDisplay& GetHarmonicBars(std::int32_t index) { return *Harmonics().bars[index]; }
  const YLabelAxis& GetHarmonicAxis() { return *Harmonics().axis; }
  // The labels 0 to n of the harmonic numbers at i / n, n the count within 1 to 256.
  void RebuildHarmonicAxis();
  // The menu of the sixteen shapes, null until first opened; kept after it closes.
  YPopupMenu* GetSignalTypeMenu() const { return signalTypeMenu.get(); }
  // The picture of a shape the menu shows, null until the menu first opened.
  const YBitmap* GetShapeIcon(std::int32_t shape) const { return shapeIcons[shape].get(); }

  std::int32_t OnEvent(YInputEvent* event) override;
  // The generator's presets: stored with their header; a preset the generator refuses changes
  // nothing, and the knobs' settings of one it takes are brought into their ranges.
  std::int32_t StorePreset(YXMLItem& node) override;
  bool RestorePreset(YXMLItem& node) override;
  // After random settings: in the harmonics mode fresh harmonics, rendered.
  void PresetHook() override;
  // For the help: the harmonics panel, shown with the shape converted into harmonics, then the
  // mode the generator had.
  void ExportSubWindowHelp(YHelpExport& help) override;
  // With Ctrl held the phase goes back to 0; otherwise the menu of the sixteen shapes opens.
  std::int32_t OnSignalTypeMenu(YControlEventArgs& args);

 private:
  // What the harmonics panel holds; the controls belong to the panel.
  struct HarmonicsContent {
    YValueButton* countDisplay = nullptr;
    YButton* randomButton = nullptr;
    YGraphEditor* graphs[2] = {};
    std::unique_ptr<YHarmonicBarsDisplay> bars[2];
    std::unique_ptr<YLabelAxis> axis;
  };

  void BuildModeBar();
  void BuildNormalPanel();
  // The harmonics panel's content, made on the first call.
  HarmonicsContent& Harmonics();
  void BuildHarmonicsPanel(HarmonicsContent& content);
  std::int32_t OnHarmonicCountChanged(YControlEventArgs& args);
  std::int32_t OnHarmonicBarsChanged(YBarChange& change);
  // New harmonics generator settings; with Ctrl small steps from the present ones.
  std::int32_t OnRandomHarmonics(YControlEventArgs& args);
  // Applies and renders the harmonics at once.
  void CommitHarmonicEdit();
  std::int32_t OnModeButton(YControlEventArgs& args);
  std::int32_t OnConvert(YControlEventArgs& args);
  std::int32_t OnShapeButton(YControlEventArgs& args);
  // The shape position edited, applied, shown and told.
  void SelectShape(double shape);
  std::int32_t OnGeneratorEdited(YControlEventArgs& args);
  // A preset, pasted or random settings reached the generator.
  void OnPresetLoaded();
  // Mode, table and controls as the mode says.
  void ShowMode(std::int32_t mode);
  // The choice of the menu: a shape number 0 to 15 becomes the shape position.
  void OnSignalTypeChosen(std::int32_t shape);
  const std::shared_ptr<YBitmap>& ShapeIcon(std::int32_t shape);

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
  // Null until the harmonics panel is first needed.
  std::unique_ptr<HarmonicsContent> harmonics;
  std::shared_ptr<YBitmap> shapeIcons[16];
  std::unique_ptr<YPopupMenu> signalTypeMenu;
  std::unique_ptr<YGeneratorSubWindows> subWindows;
  std::unique_ptr<YGeneratorPresets> presets;
  std::unique_ptr<YGeneratorChangeTeller> teller;
};
