#pragma once

#include "gui/controls/base/YLayout.h"

// Controls stacked on each other: the first visible one takes the whole area. Measured over every
// control (measureAll, as descriptions make it) or over the visible ones only, so that switching
// which one shows need not change the minimal size.
class YOverlayLayout : public YLayout {
 public:
  YOverlayLayout(YControl* owner, bool measureAll) : YLayout(owner), measureAll(measureAll) {}

  YRect Arrange(YControl& owner, const YRect& area) override;
  void Measure(YControl& owner, YLayoutMeasure& measure, const YControlSizeGetter& getter) override;
  std::uint8_t GetStretchFlags() override;

 private:
  bool measureAll;
};
