#pragma once

#include <cstdint>

#include "foundation/events/YEvent.h"
#include "foundation/graphics/YPoint.h"
#include "gui/controls/display/YAxisMapping.h"
#include "gui/editors/modulators/YBarGestureDisplay.h"

class YSignalGenerator;
// A step sequence as bars in a graph editor, with the bar gestures: a press or drag sets a step
// snapped to Quantization levels (Ctrl fine-tunes without snapping), and the selected step type is
// stamped onto every step touched. Values and Count belong to the caller; at most 32 steps are
// read. GUI thread.
class YStepBarDisplay : public YBarGestureDisplay {
 public:
  static constexpr std::int32_t kMaxSteps = 32;
  static constexpr std::uint8_t kStepsAlongX = 0x01;
  static constexpr std::uint8_t kSharedAlpha = 0x02;

  YStepBarDisplay();

  void Paint(YDisplayElementOwner& owner, YDrawer& drawer) override;

  // The steps in use: Count within 0..32, 0 without storage.
  std::int32_t GetStepCount() const;

  double* Values = nullptr;
  std::int32_t* Count = nullptr;
  YSignalGenerator* Generator = nullptr;
  std::int32_t SelectedType = -1;
  std::int32_t Quantization = 1;
  std::int32_t BarColour = 1;
  std::uint8_t BarAlpha = 220;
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
  // The pixels of the whole step axis at the current view.
  double StepPixels(YDisplayElementOwner& owner, const Mapped& mapped) const;

  std::int32_t GetBarCount() const override { return GetStepCount(); }
  std::int32_t BarAt(YDisplayElementOwner& owner, YPoint point) const override;
  double GetBarValue(std::int32_t bar) const override { return Values[bar]; }
  double ValueAtPoint(YDisplayElementOwner& owner, YPoint point) const override;
  std::int32_t FineDistance(YPoint point) const override;
  void SetBar(YDisplayElementOwner& owner, std::int32_t step, double value) override;
};
