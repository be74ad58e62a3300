#pragma once

#include <cstdint>

#include "foundation/events/YEvent.h"
#include "foundation/graphics/YPoint.h"
#include "gui/controls/display/YAxisMapping.h"
#include "gui/controls/display/YDisplayElement.h"

class YSignalGenerator;
class YStepBarDisplay;

// The argument of a step display's change: the step whose value (and type) changed.
struct YStepChange : YEventRecord {
  YStepBarDisplay* display = nullptr;
  std::int32_t step = 0;
};

// A step sequence as bars in a graph editor: pressing and dragging sets the step under the pointer
// (snapped to Quantization levels), Ctrl fine-adjusts the step where the drag began by a
// thousandth of the range a pixel with the pointer put back, and the selected step type is
// stamped onto every step touched. The right button resets a step (exactly Ctrl) or opens the
// parameter menu. Values and Count belong to the caller; at most 32 steps are read. GUI thread.
class YStepBarDisplay : public YDisplayElement {
 public:
  static constexpr std::int32_t kMaxSteps = 32;
  static constexpr std::int32_t kPointers = 16;
  static constexpr double kFineStep = 0.001;
  static constexpr std::uint8_t kStepsAlongX = 0x01;
  static constexpr std::uint8_t kSharedAlpha = 0x02;

  YStepBarDisplay();

  void Paint(YDisplayElementOwner& owner, YDrawer& drawer) override;
  bool OnEvent(YDisplayElementOwner& owner, const YInputEvent& event) override;
  std::int32_t GetCursorShape(YDisplayElementOwner& owner, YPoint point) override;
  // The default value and the selected type for the step.
  void ResetStep(YDisplayElementOwner& owner, std::int32_t step);

  // The steps in use: Count within 0..32, 0 without storage.
  std::int32_t GetStepCount() const;

  double* Values = nullptr;
  std::int32_t* Count = nullptr;
  YSignalGenerator* Generator = nullptr;
  std::int32_t SelectedType = -1;
  double MinValue = -1.0;
  double MaxValue = 1.0;
  double DefaultValue = 0.0;
  std::int32_t Quantization = 1;
  std::int32_t BarColour = 1;
  std::uint8_t BarAlpha = 220;
  struct PointerState {
    bool LeftDown = false;
    bool RightDown = false;
    std::int32_t LockedStep = 0;
  };
  PointerState PointerStates[kPointers];
  YPoint Anchor;
  YEventOf<YStepChange> Changed;
  std::uint8_t StepFlags = kStepsAlongX | kSharedAlpha;

 protected:
  // The element's plot and its two mappings of 0..1 onto it, the step axis first.
  struct Mapped {
    YRect plot;
    YAxisMapping steps;
    YAxisMapping values;
  };
  Mapped Map(YDisplayElementOwner& owner) const;
  // The value at a normalised place of the value axis, clamped and snapped.
  double ValueAt(double position) const;
  double ToNormalised(double value) const;
  // The pixels of the whole step axis at the current view.
  double StepPixels(YDisplayElementOwner& owner, const Mapped& mapped) const;

 private:
  bool OnMove(YDisplayElementOwner& owner, const YInputEvent& event, YPoint point);
  bool OnRightButton(YDisplayElementOwner& owner, const YInputEvent& event, YPoint point);
  // The step under the point, or -1.
  std::int32_t StepAt(YDisplayElementOwner& owner, YPoint point) const;
  void SetStep(YDisplayElementOwner& owner, std::int32_t step, double value);
};
