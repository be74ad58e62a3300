#pragma once

#include "gui/controls/base/YLayout.h"

// A row or a column of controls that uses all the room it is given.
class YLineLayout : public YLayout {
 public:
  enum Orientation : std::int32_t { kHorizontal = 0, kVertical = 1 };

  YLineLayout(YControl* owner, std::int32_t orientation) : YLayout(owner), orientation(orientation) {}

  void ReadControlDefinition(YControl& control, YXMLItem& node) override;
  YRect Arrange(YControl& owner, const YRect& area) override;
  void Measure(YControl& owner, YLayoutMeasure& measure, const YControlSizeGetter& getter) override;
  std::uint8_t GetStretchFlags() override;

  void SetReverse(bool on) { reverse = on; }
  // With every control hidden or collapsed, the other orientation is used.
  void SetFlip(bool on) { flip = on; }

 private:
  std::int32_t ActiveOrientation() const;

  std::int32_t orientation;
  bool flip = false;
};
