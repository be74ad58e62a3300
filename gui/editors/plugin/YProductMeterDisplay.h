#pragma once

#include <cstdint>

#include "foundation/graphics/YRect.h"
#include "gui/controls/base/YControl.h"

class YValue;

// The panel of a "meter" item: the multiparameter's value as a level growing from one end of the
// panel, in the level colour over the rest colour, inside a frame of the line width in the level
// colour (none for 0). Horizontal when the panel is wider than high; "down" fills from the top, or
// from the right when horizontal. The build repaints it on every change of the multiparameter.
// The value belongs to the multiparameter, which outlives the editor. GUI thread.
class YProductMeterDisplay : public YControl {
 public:
  YProductMeterDisplay(YControl* parent, const YString& name, const YValue& value, bool down);

  void SetColors(std::uint32_t level, std::uint32_t rest) { levelColor = level, restColor = rest; }
  void SetLineSize(std::int32_t size) { lineSize = size; }
  std::uint32_t GetLevelColor() const { return levelColor; }
  std::uint32_t GetRestColor() const { return restColor; }
  std::int32_t GetLineSize() const { return lineSize; }

  // The part of a panel of this size that the level covers; empty at the value's low end.
  YRect GetLevelRect(YSize size) const;
  void Paint(YDrawer& drawer) override;

 private:
  const YValue& value;
  bool down;
  std::uint32_t levelColor = 0xFF000000u;
  std::uint32_t restColor = 0xFF000000u;
  std::int32_t lineSize = 0;
};
