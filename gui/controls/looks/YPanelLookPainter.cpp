/*
 * Paints a panel's background and, for caption types 1 to 3, a caption band with its text.
 * Depending on the look, the band lies over the full background or the background starts below it.
 * The text comes last, so neither image covers it.
 */
#include "gui/controls/looks/YPanelLookPainter.h"

#include "gui/controls/base/YControl.h"
#include "gui/controls/looks/YCaptionTextPainter.h"
#include "gui/drawing/drawer/YClipScope.h"

namespace {

YCaptionLook* CaptionLookOf(YPanelLook& look, std::int32_t captionType) {
  switch (captionType) {
    case 1:
      return &look.smallCaption;
    case 2:
      return &look.normalCaption;
    case 3:
      return &look.largeCaption;
    default:
      return nullptr;
  }
}

}  // namespace

void PaintPanelLook(YPanelLook& look, YTexturedStyle& style, YControl& control, YDrawer& drawer, const YRect& rect,
                    std::uint8_t drawState) {
  YCaptionLook* caption = CaptionLookOf(look, control.GetCaptionType());
  if (caption == nullptr) {
    look.image.PaintState(control, drawer, rect, drawState, true);
    return;
  }
  const std::int32_t top = rect.top;
  const std::int32_t bandBottom = caption->captionimageheight - 1;
  if (!caption->backgroundundercaption) {
    look.image.PaintState(control, drawer, rect, drawState, true);
    YClipScope band(drawer, {rect.left, top, rect.right, bandBottom});
    // An empty clip means no part of the band is visible, so its image is skipped.
    if (!band.IsEmpty()) {
      // A high caption image is painted taller and cut at the band, so its gradient keeps its
      // proportions whatever the band's height.
      const std::int32_t bottom = caption->painthighcaption ? top + 256 : bandBottom;
      caption->set.PaintState(control, drawer, {rect.left, top, rect.right, bottom}, drawState, true);
    }
  } else {
    caption->set.PaintState(control, drawer, {rect.left, top, rect.right, bandBottom}, drawState, true);
    // A collapsed control shows just its band, so the rest is left out.
    if (!control.IsCollapsed()) {
      YRect rest = rect;
      // With captionimageheight 24 the band ends at row 23 and the background starts at 24, so the
      // two do not overlap.
      rest.top = caption->captionimageheight;
      look.image.PaintState(control, drawer, rest, drawState, true);
    }
  }
  PaintCaptionText(style, control, drawer);
}
