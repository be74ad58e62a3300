#pragma once

#include <cstdint>

#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YRect.h"
#include "gui/drawing/files/YImageSet.h"

class YDrawer;

// A nine-sliced skin image as a skinned control's template gives it: the normal set and its
// disabled variant, the corner in the pixels of the normal set's largest image, the template's
// resize factor and the images' opacity.
struct YSlicedSkin {
  YImageSet normal;
  YImageSet disabled;
  YPoint corner;
  double resize = 1.0;
  std::uint8_t alpha = 255;

  bool HasImages() const { return normal.GetCount() > 0; }
  // The set that enabled chooses, painted sliced into target for the width at the control's
  // scale; returns the corner scale applied, resize x scale without images.
  double Paint(YDrawer& drawer, bool enabled, std::uint8_t disabledAlpha, double scale, std::int32_t width,
               const YRect& target);
};
