#pragma once

#include <cstdint>

#include "gui/controls/display/YDisplayElement.h"

// The time graph's write position: a band ScaleX(5) wide left of the column being written, fading
// from clear to about 47 % of the element's alpha at the write column.
class YWriteHead : public YDisplayElement {
 public:
  YWriteHead() { Opacity = 1.0f; }
  void Paint(YDisplayElementOwner& owner, YDrawer& drawer) override;
  // The alpha at the write column for the element's alpha.
  static std::uint32_t FadedAlpha(std::uint32_t alpha) { return ((alpha + 1) * 120 >> 8) & 0x7F; }

  // The column being written, from the plot's left edge; set by the host while it records.
  std::int32_t Position = 0;
};
