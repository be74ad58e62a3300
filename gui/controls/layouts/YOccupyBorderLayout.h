#pragma once

#include <cstdint>

#include "gui/controls/base/YLayout.h"

// Places nothing: takes fixed borders, in style units, off the area ("x1", "y1", "x2", "y2").
class YOccupyBorderLayout : public YLayout {
 public:
  YOccupyBorderLayout(YControl* owner, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
      : YLayout(owner), left(left), top(top), right(right), bottom(bottom) {}

  void ReadDefinition(YXMLItem& node) override;
  // Holds no controls unless attached by code.
  void AddControl(YControl&) override {}
  // The shrunk area; one smaller than the borders collapses to a line instead of inverting.
  YRect Arrange(YControl& owner, const YRect& area) override;
  void Measure(YControl& owner, YLayoutMeasure& measure, const YControlSizeGetter& getter) override;

 private:
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};
