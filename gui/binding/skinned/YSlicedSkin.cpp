/*
 * Chooses the image set for the enabled state and paints it sliced, with the template's opacity
 * and the state's combined.
 */
#include "gui/binding/skinned/YSlicedSkin.h"

#include "gui/binding/skinned/SkinnedPainting.h"

using namespace skinned;

double YSlicedSkin::Paint(YDrawer& drawer, bool enabled, std::uint8_t disabledAlpha, double scale, std::int32_t width,
                          const YRect& target) {
  if (!HasImages()) return resize * scale;
  const ImageChoice choice = ChooseImages(normal, disabled, enabled, disabledAlpha);
  // The corner is measured against the normal set even when the disabled one is painted.
  return PaintSlicedSkin(drawer, *choice.set, LargestSize(normal), corner, resize * scale, width, target,
                         CombineAlpha(alpha, choice.stateAlpha));
}
