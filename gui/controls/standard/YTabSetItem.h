#pragma once

#include <cstdint>

#include "foundation/text/YCaption.h"

// One tab: its shared caption (the tab menu shares it too) and the natural width it measured last.
struct YTabSetItem {
  explicit YTabSetItem(const YCaptionRef& shared) : caption(shared) {}

  YCaptionRef caption;
  std::int32_t measuredWidth = 0;
};
