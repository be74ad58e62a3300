/*
 * Helpers that turn skin numbers into bounded lengths, pick the image set for a control's state
 * and paint a sliced skin at the right scale. Corners and scales are given relative to the largest
 * image of a set, whichever size is drawn in the end.
 */
#include "gui/binding/skinned/SkinnedPainting.h"

#include <algorithm>
#include <cmath>

#include "gui/drawing/drawer/YBitmapLayout.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/files/YImageSet.h"

namespace skinned {

std::int32_t RoundToInt(double value) {
  // Held to +-2^24 (NaN reads as 0), so that the painters' sums of a few such lengths and a
  // control size never overflow, whatever a node says.
  constexpr double kLimit = 16777216.0;
  if (std::isnan(value)) return 0;
  // The clamp comes before the cast, as converting a double beyond int32 is undefined. Halves go
  // to the even neighbour in the default rounding mode: 2.5 gives 2.
  return std::int32_t(std::clamp(std::nearbyint(value), -kLimit, kLimit));
}

// NaN needs its own test because std::clamp would pass it through.
double ClampFraction(double value) { return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0); }

// Takes the last entry, so it relies on the set being ordered by ascending size.
YSize LargestSize(const YImageSet& set) {
  if (set.GetCount() == 0) return {0, 0};
  const YBitmap& bitmap = set.GetEntry(set.GetCount() - 1)->PeekBitmap();
  return {bitmap.GetWidth(), bitmap.GetHeight()};
}

// Only a set without disabled images is dimmed; images drawn for the disabled state are shown at
// full opacity.
ImageChoice ChooseImages(YImageSet& normal, YImageSet& disabled, bool enabled, std::uint8_t disabledAlpha) {
  if (enabled) return {&normal, 255};
  if (disabled.GetCount() > 0) return {&disabled, 255};
  return {&normal, disabledAlpha};
}

double PaintSlicedSkin(YDrawer& drawer, YImageSet& images, YSize largest, YPoint corner, double scale,
                       std::int32_t width, const YRect& target, std::uint32_t opacity) {
  // A 0 x 0 image (a failed decode) must not divide.
  const std::int64_t largestWidth = std::max(1, largest.width);
  const std::int64_t largestHeight = std::max(1, largest.height);
  // With a corner the image is picked by the scaled size, without one by the width to fill.
  YBitmap* image = corner.x != 0 ? images.GetForSize(RoundToInt(largest.width * scale), false)
                                 : images.GetForSize(width, true);
  if (image == nullptr || image->GetWidth() <= 0 || image->GetHeight() <= 0) return scale;
  // Example: the largest image is 200 wide, scale is 0.5 and the chosen one is 100 wide. Then g is
  // 2, a corner of 20 becomes 10, and the bitmap is drawn at scale 1.
  const double g = double(largestWidth) / double(std::max(1, image->GetWidth()));
  const YSize scaledCorner{std::int32_t(std::int64_t(image->GetWidth()) * corner.x / largestWidth),
                           std::int32_t(std::int64_t(corner.y) * image->GetHeight() / largestHeight)};
  const double applied = drawer.PaintSlicedBitmap(target, *image, {0, 0, image->GetWidth() - 1, image->GetHeight() - 1},
                                                  scaledCorner, kLayoutStretch, kLayoutStretch, kLayoutStretch,
                                                  opacity, 1, scale * g);
  // Converts the scale back to the largest image's terms, 0.5 in the example, so the result
  // compares with the scale passed in.
  return applied / g;
}

// Without an overlap the edges cross: 0..9 and 20..29 give left 20 and right 9.
YRect Intersect(const YRect& a, const YRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

}  // namespace skinned
