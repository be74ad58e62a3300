#pragma once

#include <cstdint>

#include "foundation/graphics/ColorWithAlpha.h"
#include "foundation/graphics/YPoint.h"
#include "foundation/graphics/YRect.h"
#include "foundation/graphics/YSize.h"

class YDrawer;
class YImageSet;

// What the skinned controls' painters share: rounding, alphas, the choice between normal and
// disabled images, and the nine-sliced skin image whose corner is given in the pixels of the set's
// largest image.
namespace skinned {

// Nearest, ties to even; held to +-2^24 and NaN as 0.
std::int32_t RoundToInt(double value);
// NaN reads as 0; everything else is held inside 0..1.
double ClampFraction(double value);
// ((a + 1) x by) / 256 of two opacities.
inline std::uint32_t CombineAlpha(std::uint32_t a, std::uint32_t by) { return ((a + 1) * by) / 256; }
// The colour with its own alpha combined with by.
inline std::uint32_t Dimmed(std::uint32_t color, std::uint32_t by) { return ColorWithAlpha(color, CombineAlpha(color >> 24, by)); }
// The size of the set's last entry, the image its attribute names; 0 x 0 for an empty set.
YSize LargestSize(const YImageSet& set);

struct ImageChoice {
  YImageSet* set;
  std::uint32_t stateAlpha;
};
// Enabled: the normal set at 255. Disabled: the disabled set at 255 when it has images, else the
// normal set at the disabled alpha.
ImageChoice ChooseImages(YImageSet& normal, YImageSet& disabled, bool enabled, std::uint8_t disabledAlpha);

// The image of choice painted sliced, everything stretched, into target. With a corner x other
// than 0 the image is the one for round(largest width x scale), not derived, else the one for
// width, derived when needed. Returns the corner scale applied measured in largest-image pixels
// (scale when nothing was painted).
double PaintSlicedSkin(YDrawer& drawer, YImageSet& images, YSize largest, YPoint corner, double scale,
                       std::int32_t width, const YRect& target, std::uint32_t opacity);

YRect Intersect(const YRect& a, const YRect& b);

}  // namespace skinned
