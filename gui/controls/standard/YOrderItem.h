#pragma once

#include <cstdint>

#include "foundation/graphics/YRect.h"
#include "foundation/text/YCaption.h"

// One item of an order editor: where it was last laid out, its caption and its fill colour. A
// grey colour (red = green = blue, the initial one included) stands for the style's shape colour.
struct YOrderItem {
  YOrderItem(const YCaptionRef& caption, std::uint32_t color) : caption(caption), color(color) {}

  YRect rect;
  YCaptionRef caption;
  std::uint32_t color = 0xFFFFFFFFu;
};
