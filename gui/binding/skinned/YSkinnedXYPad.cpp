/*
 * Paints an XY pad from images and keeps the handle inside the pad. ReadTemplate either loads the
 * skin or turns on plainLook, which sends the overridden painting and measuring back to YXYPad. In
 * the skinned look Paint works out the inset from the current scale, and GetPadRect narrows the
 * pad by that stored inset, so the rectangle is only as fresh as the last paint.
 */
#include "gui/binding/skinned/YSkinnedXYPad.h"

#include <algorithm>
#include <cmath>

#include "foundation/system/YException.h"
#include "gui/binding/skinned/SkinnedAttributes.h"
#include "gui/binding/skinned/SkinnedPainting.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "plugin/parameters/YParameter.h"
#include "storage/tree/YXMLItem.h"

using namespace skinned;

namespace {

YValue* ValueOf(YParameter* parameter) { return parameter != nullptr ? parameter->GetValue() : nullptr; }

// NaN and absurd factors read as 1: sizes made from them must stay integers.
double ReadFactor(YXMLItem& node, const char* name) {
  const double factor = ReadDoubleAttribute(node, YHashedName(YString::Literal(name)), 1.0);
  return std::isfinite(factor) && factor >= 0.0 && factor <= 100.0 ? factor : 1.0;
}

}  // namespace

YSkinnedXYPad::YSkinnedXYPad(YControl* parent, const YString& name, YParameter* first, YParameter* second)
    : YXYPad(parent, name, YString(), ValueOf(first), YString(), ValueOf(second), false, false, 4) {
  SetPadFlags(0);
  SetControlType(style::kLookNoBackground);
}

YSkinnedXYPad::~YSkinnedXYPad() = default;

void YSkinnedXYPad::SetItemCount(std::int32_t count) {
  // A count of 4 changes nothing, so it does not undo an earlier call with another count.
  if (count != 4) SetBankCount(count);
}

void YSkinnedXYPad::ReadTemplate(YXMLItem& node, YImageRepository& images) {
  const YImageAdjustment handleAdjustment = ReadImageAdjustment(&node);
  const YImageAdjustment backgroundAdjustment = ReadImageAdjustment(node.FindSubItem(YString::Literal("colorizebg")));
  const auto load = [&](const char* name, YImageSet& set, const YImageAdjustment& adjustment) {
    if (!node.HasAttribute(YHashedName(YString::Literal(name)))) return;
    // GetAttribute without a name reads the attribute that HasAttribute has just found, so the two
    // calls stay together.
    set.AddNumberedImages(node.GetAttribute().AsString(), &images, adjustment, YString());
  };
  load("image", handleImages, handleAdjustment);
  load("imagedisabled", disabledHandleImages, handleAdjustment);
  if (handleImages.GetCount() == 0) {
    // An absent or empty "image" is an error in the template; a name that yields no images only
    // leads to the plain look.
    if (ReadTextAttribute(node, "image", YString()).IsEmpty()) throw YException(YString::Literal("No images are available for an XY pad."), 0);
    // The skin lacks the handle: the plain XY pad stands in.
    plainLook = true;
    SetControlType(style::kLookDisplay);
    // The constructor cleared the pad flags for the skinned look, so the plain one needs its
    // defaults back. It also makes "size" optional and leaves the remaining attributes unread.
    SetPadFlags(kDefaultPadFlags);
    const YPoint size = ReadSizeAttribute(node, "size", YPoint{32, 32});
    SetSize({size.x, size.y});
    return;
  }
  load("imagebg", background.normal, backgroundAdjustment);
  load("imagebgdisabled", background.disabled, backgroundAdjustment);
  background.corner = ReadSizeAttribute(node, "corner", YPoint{0, 0});
  disabledAlpha = std::uint8_t(ReadDisabledAlpha(node));
  border = ReadSizeAttribute(node, "border", border);
  backgroundColor = ReadColorAttribute(node, "colorbg", backgroundColor);
  lineColor = ReadColorAttribute(node, "colorlines", lineColor);
  if (node.HasAttribute("handlesize")) {
    const std::int32_t side = node.GetAttribute().AsInt32();
    // One number serves both sides. It changes only how far the handle keeps from the edge; the
    // painted size still comes from the largest image.
    handleSize = {side, side};
  } else {
    const YSize largest = LargestSize(handleImages);
    handleSize = {largest.width, largest.height};
  }
  resize = ReadFactor(node, "resize");
  background.resize = ReadFactor(node, "resizebg");
  if (node.HasAttribute("circle")) {
    const bool circular = node.GetAttribute().AsInt32() != 0;
    // Only this flag is touched, and without "circle" it stays as it was, so a pad already made
    // circular remains so.
    SetLookFlags(std::uint8_t(circular ? GetLookFlags() | kCircular : GetLookFlags() & ~kCircular));
  }
  coloredLines = ReadIntAttribute(node, "coloredlines", 1) != 0;
  paintLines = ReadIntAttribute(node, "paintlines", 0) != 0;
  bitmapAlpha = std::uint8_t(ReadIntAttribute(node, "bitmapalpha", 255));
  background.alpha = std::uint8_t(ReadIntAttribute(node, "bitmapalphabg", 255));
  const YPoint size = ParsePair(node.GetRequiredAttribute("size").AsString());
  SetSize({size.x, size.y});
}

YRect YSkinnedXYPad::GetPadRect() {
  YRect rect = YXYPad::GetPadRect();
  if (plainLook) return rect;
  // An inset beyond half the pad would turn the rectangle inside out.
  const std::int32_t x = std::min(inset.x, std::max(0, (rect.right - rect.left) / 2));
  const std::int32_t y = std::min(inset.y, std::max(0, (rect.bottom - rect.top) / 2));
  return {rect.left + x, rect.top + y, rect.right - x, rect.bottom - y};
}

std::int32_t YSkinnedXYPad::ScaleLength(std::int32_t pixels) {
  if (plainLook) return YXYPad::ScaleLength(pixels);
  return RoundToInt(pixels * scaleX);
}

bool YSkinnedXYPad::PaintBackground(YDrawer& drawer) {
  if (plainLook) return YXYPad::PaintBackground(drawer);
  // Nothing is drawn here: Paint lays down the background itself, beneath the handle.
  return true;
}

void YSkinnedXYPad::Paint(YDrawer& drawer) {
  if (plainLook) {
    YXYPad::Paint(drawer);
    return;
  }
  const YSize size = GetEffectiveSize();
  const bool enabled = IsEnabledInTree();
  const std::uint32_t stateAlpha = enabled ? 255 : disabledAlpha;
  const YRect whole{0, 0, size.width - 1, size.height - 1};
  if ((backgroundColor >> 24) != 0) drawer.FillRectangle(whole, Dimmed(backgroundColor, stateAlpha), 1);
  background.Paint(drawer, enabled, disabledAlpha, scaleX, size.width, whole);
  const YSize largest = LargestSize(handleImages);
  // Rounded after the scale and again after the resize: 31 pixels at scale 1.25 give 39, and half
  // of that gives 20, where a single rounding would give 19. The inset below rounds in the same
  // two steps so that both agree.
  const std::int32_t w = RoundToInt(RoundToInt(largest.width * scaleX) * resize);
  const std::int32_t h = RoundToInt(resize * RoundToInt(scaleY * largest.height));
  // Border plus half the handle, rounded up: a border of 4 and a handle of 25 give 17. It is set
  // before the handle's position is asked for, because GetPadRect depends on it.
  inset = {RoundToInt(border.x * scaleX) + (RoundToInt(RoundToInt(handleSize.x * scaleX) * resize) + 1) / 2,
           RoundToInt(border.y * scaleY) + (RoundToInt(RoundToInt(handleSize.y * scaleY) * resize) + 1) / 2};
  YPoint centre;
  if ((GetLookFlags() & kCircular) != 0 && paintLines) {
    // PaintPad draws the lines and also returns the handle's centre, so the handle is painted
    // after it and lies on top.
    centre = PaintPad(drawer, lineColor, coloredLines, false);
  } else {
    const YPointF at = GetHandlePosition();
    // The cast drops the fraction instead of rounding.
    centre = {std::int32_t(at.x), std::int32_t(at.y)};
  }
  const ImageChoice choice = ChooseImages(handleImages, disabledHandleImages, enabled, disabledAlpha);
  YBitmap* image = choice.set->GetForSize(w, true);
  // Tiny scales or a resize of 0 can round the handle away; the background is already painted by
  // then.
  if (image == nullptr || w <= 0 || h <= 0) return;
  // The rectangle is inclusive, hence the -1: a width of 25 around 50 covers 38 to 62.
  const YRect target{centre.x - w / 2, centre.y - h / 2, centre.x - w / 2 + w - 1, centre.y - h / 2 + h - 1};
  drawer.StretchBlt(target, *image, {0, 0, image->GetWidth() - 1, image->GetHeight() - 1},
                    CombineAlpha(bitmapAlpha, choice.stateAlpha), 1);
}
