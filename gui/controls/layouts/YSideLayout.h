#pragma once

#include "gui/controls/base/YLayout.h"

// Stacks its controls along one side of the remaining area ("left", "right": a column; "top",
// "bottom": a row) and hands on the area less that side.
class YSideLayout : public YLayout {
 public:
  enum Direction : std::int32_t { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };

  YSideLayout(YControl* owner, std::int32_t direction) : YLayout(owner), direction(direction) {}

  void ReadControlDefinition(YControl& control, YXMLItem& node) override;
  YRect Arrange(YControl& owner, const YRect& area) override;
  void Measure(YControl& owner, YLayoutMeasure& measure, const YControlSizeGetter& getter) override;
  void MeasureMinimal(YControl& owner, YLayoutMeasure& measure) override;
  std::uint8_t GetStretchFlags() override;

  void SetReverse(bool on) { reverse = on; }
  // Controls that take no extra room along the side sit in its middle, as a single one does,
  // rather than from its start.
  void SetCentred(bool on) { centred = on; }
  std::int32_t GetDirection() const { return direction; }

 private:
  bool IsColumn() const;
  // A single visible plastic control takes its minimal size across the side from the length.
  void FitSinglePlastic(std::int32_t length);

  std::int32_t direction;
  bool centred = false;
};
