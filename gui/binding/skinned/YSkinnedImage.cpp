/*
 * Draws one still picture over the whole control, choosing between the normal and disabled images
 * at each paint. ReadTemplate fills both sets and gives the control its first size; before it runs
 * the sets are empty and PaintBackground draws nothing. Later sizes only change how the picture is
 * stretched.
 */
#include "gui/binding/skinned/YSkinnedImage.h"

#include "gui/binding/skinned/SkinnedAttributes.h"
#include "gui/binding/skinned/SkinnedPainting.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "storage/tree/YXMLItem.h"

using namespace skinned;

YSkinnedImage::YSkinnedImage(YControl* parent, const YString& name) : YControl(parent, name) {
  SetFlag(flags::kTabStop, false);
  SetFlag(flags::kMouseTransparent, true);
  SetFlag(flags::kRepaintsOnHover, false);
  SetControlType(style::kLookStatic);
}

YSkinnedImage::~YSkinnedImage() = default;

void YSkinnedImage::ReadTemplate(YXMLItem& node, YImageRepository& images) {
  // Pictures are shown as drawn: no adjustment.
  const YImageAdjustment neutral;
  ReadImagePair(node, images, neutral, normalImages, disabledImages);
  imageAlpha = std::uint8_t(ReadIntAttribute(node, "alpha", 255));
  disabledAlpha = std::uint8_t(ReadDisabledAlpha(node));
  SetSize(LargestSize(normalImages.GetCount() > 0 ? normalImages : disabledImages));
}

bool YSkinnedImage::PaintBackground(YDrawer& drawer) {
  const YSize size = GetEffectiveSize();
  const ImageChoice choice = ChooseImages(normalImages, disabledImages, IsEnabledInTree(), disabledAlpha);
  // The normal set is used while enabled even if it is empty, so a control with only disabled
  // images shows nothing until it is disabled.
  if (choice.set->GetCount() == 0 || size.width <= 0 || size.height <= 0) return false;
  // Scaled once for the size: a repaint of part of it copies that part.
  const YBitmap* image = choice.set->GetScaled(size, true);
  if (image == nullptr) return false;
  // Both opacities count: an image alpha of 128 with a state alpha of 30 gives 129 x 30 / 256 =
  // 15.
  drawer.StretchBlt(YRect{0, 0, size.width - 1, size.height - 1}, *image,
                    {0, 0, image->GetWidth() - 1, image->GetHeight() - 1}, CombineAlpha(imageAlpha, choice.stateAlpha),
                    1);
  return false;
}
