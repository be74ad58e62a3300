#pragma once

#include <cstdint>
#include <memory>

#include "gui/controls/base/YControl.h"
#include "gui/controls/presets/YPresetsBar.h"
#include "gui/editors/modulators/YLabelAxis.h"
#include "plugin/parameters/YOffIntParameter.h"
#include "gui/editors/modulators/YStepSequenceDisplay.h"

class YBitmap;
class YButton;
class YCheckBox;
class YGraphEditor;
class YSignalGenerator;
class YValueButton;
struct YBarChange;

// A window that edits a sequence of 2 to 32 steps in place: a signal generator's steps (count,
// values, one of 37 shapes per step, the quantization and "Base on 0%"), or, without a generator,
// a count and 32 values of the caller's. Every edit is applied as it happens and fires the
// window's change; Cancel puts back the count, values and shapes found at opening. Presets of kind
// "YStepSequence". GUI thread only.
class YStepSequenceEditor : public YControl, public YPresetNameSource {
 public:
  static constexpr std::int32_t kMinSteps = 2;
  static constexpr std::int32_t kMaxSteps = YStepBarDisplay::kMaxSteps;
  static constexpr std::int32_t kMaxQuantization = 100;
  static constexpr std::int32_t kTypeCount = 37;

  // The count is clamped into 2..32 here; count and values must outlive the window.
  YStepSequenceEditor(YControl* opener, const YString& name, const YString& title, std::int32_t& count,
                      double (&values)[32], YSignalGenerator* generator);
  ~YStepSequenceEditor() override;

  // The values' range and the line the bars stand on, -1..1 and 0 unless set; for a window
  // without a generator; the caller's values are brought into it (a value that is not a number
  // onto the base line). A range that is not finite or not increasing is ignored.
  void SetValueRange(double minimum, double maximum, double baseLine);

  std::int32_t StorePreset(YXMLItem& node) override;
  bool RestorePreset(YXMLItem& node) override;
  void ReadPresetName(YXMLItem& node, YCaptionRef& caption) override;

  // The generator's table rendered from the steps, each step told to it, then the window's change.
  void ApplySteps();
  // The axes for the count and the quantization; the display snaps to the quantization.
  void RefreshAxes();
  // Values, count and shapes as they were when the window opened, then ApplySteps.
  void RevertSteps();
  // Random values at the quantization's levels (any value without one); the shapes stay.
  void RandomValues();
  // A random shape per step; the values stay.
  void RandomShapes();

  YGraphEditor* GetGraph() const { return graph; }
  YStepSequenceDisplay& GetDisplay() { return display; }
  YButton* GetTypeButton(std::int32_t type) const { return typeButtons[type]; }
  YButton* GetCancelButton() const { return cancelButton; }
  YValueButton* GetCountEditor() const { return countEditor; }
  YValueButton* GetQuantizationEditor() const { return quantizationEditor; }
  const YLabelAxis& GetStepAxis() const { return stepAxis; }
  const YLabelAxis& GetLevelAxis() const { return levelAxis; }
  const YGraphAxis& GetPercentAxis() const { return percentAxis; }
  std::int32_t GetSavedCount() const { return savedCount; }
  // The picture of a shape button, null until first drawn.
  const YBitmap* GetTypeIcon(std::int32_t type) const { return typeIcons[type].get(); }

 private:
  void BuildTypes();
  void BuildRows();
  const std::shared_ptr<YBitmap>& TypeIcon(std::int32_t type);
  void UpdateTypeButtons();
  std::int32_t OnCountChanged(YControlEventArgs& args);
  std::int32_t OnBaseChanged(YControlEventArgs& args);
  std::int32_t OnTypeButton(YControlEventArgs& args);
  void OnStepChanged(YBarChange& change);
  // The count within 2..32 wherever it is used.
  std::int32_t Count() const;

  std::int32_t& count;
  double (&values)[32];
  YSignalGenerator* generator;
  double savedValues[32] = {};
  std::int32_t savedTypes[32] = {};
  std::int32_t savedCount = kMinSteps;
  std::int32_t ownQuantization = 1;
  double lowest = -1.0;
  double highest = 1.0;
  double baseLine = 0.0;
  YLabelAxis stepAxis;
  YGraphAxis percentAxis;
  YLabelAxis levelAxis;
  YStepSequenceDisplay display;
  YOffIntValue* quantization = nullptr;  // owned by its editor
  YGraphEditor* graph = nullptr;
  YValueButton* countEditor = nullptr;
  YValueButton* quantizationEditor = nullptr;
  YCheckBox* baseSwitch = nullptr;
  YButton* cancelButton = nullptr;
  YButton* typeButtons[kTypeCount] = {};
  std::shared_ptr<YBitmap> typeIcons[kTypeCount];
  std::unique_ptr<YPresetsBar> presets;
};
