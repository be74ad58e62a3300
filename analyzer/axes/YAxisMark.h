#pragma once

#include <cstdint>

#include "analyzer/axes/YAxisRect.h"
#include "foundation/text/YCaption.h"

// One mark of an axis: its place along the whole axis (0 … 1), its importance (0 major … 3 finest)
// and its label. The layout writes where it fell: the pixel along the axis, the place inside the
// visible range, the label's extent along the axis and its rectangle. The labels a layout hands
// out are copies sharing the caption.
struct YAxisMark {
  YAxisMark(double markPosition, const YCaptionRef& markCaption, std::int8_t markLevel)
      : caption(markCaption), position(markPosition), level(markLevel) {}
  YAxisMark(const YAxisMark&) = default;
  YAxisMark& operator=(const YAxisMark&) = delete;

  YCaptionRef caption;
  double pixel = 0.0;
  double position = 0.0;
  double view = 0.0;
  std::int32_t size = 0;
  YAxisRect labelRect;
  std::int8_t level = 0;
};
