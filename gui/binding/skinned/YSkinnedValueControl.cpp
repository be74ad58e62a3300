/*
 * Paints a value display in layers, background image first, then the bar, then the text, from
 * settings ReadTemplate takes out of one node. The background's paint returns the corner scale it
 * applied and PaintBar needs it, so the skin is painted before the bar. When the node's images are
 * missing, plainLook hands the painting over to YValueControl.
 */
#include "gui/binding/skinned/YSkinnedValueControl.h"

#include <algorithm>

#include "gui/binding/skinned/SkinnedAttributes.h"
#include "gui/binding/skinned/SkinnedPainting.h"
#include "gui/drawing/drawer/YBitmapLayout.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "plugin/parameters/YParameter.h"
#include "storage/tree/YXMLItem.h"
#include "values/YValue.h"

using namespace skinned;

// A null parameter is allowed: the base then gets a null value, and the skinned look paints
// nothing because there is no text.
YSkinnedValueControl::YSkinnedValueControl(YControl* parent, const YString& name, YParameter* parameter)
    : YValueControl(parent, name, parameter != nullptr ? parameter->GetValue() : nullptr, false),
      parameter(parameter) {
  SetControlType(style::kLookNoBackground);
}

void YSkinnedValueControl::ReadTemplate(YXMLItem& node, YImageRepository& images) {
  // The font comes first because the bar's fallback colour below is made from font.color.
  font.ReadDefinition(node);
  const YImageAdjustment adjustment = ReadImageAdjustment(&node);
  const bool missing = ReadImagePair(node, images, adjustment, skin.normal, skin.disabled);
  skin.corner = ReadSizeAttribute(node, "corner", YPoint{0, 0});
  // Without "hlcorner" the bar keeps clear of the background's own corner, so skin.corner must
  // already be read.
  bar.corner = ReadSizeAttribute(node, "hlcorner", skin.corner);
  bar.offset = ReadSizeAttribute(node, "hloffset", YPoint{0, 0});
  bar.border = ReadSizeAttribute(node, "hlborder", YPoint{0, 0});
  skin.resize = ReadResize(node);
  skin.alpha = std::uint8_t(ReadIntAttribute(node, "bitmapalpha", 255));
  if (ReadIntAttribute(node, "hl", 0) != 0) {
    if (node.HasAttribute("hlcolor")) {
      bar.color = ReadColorAttribute(node, "hlcolor", 0);
    } else {
      bar.color = Dimmed(font.color, std::uint8_t(ReadIntAttribute(node, "hlalpha", 52)));
    }
    bar.rounding = ReadIntAttribute(node, "hlround", 0);
  } else {
    // Clearing the top byte makes the colour fully transparent, which PaintBar takes as no bar:
    // 0xFF336699 becomes 0x00336699.
    bar.color &= 0x00FFFFFFu;
  }
  YPoint natural{0, 0};
  if (skin.HasImages()) {
    const YBitmap& largest = skin.normal.GetEntry(skin.normal.GetCount() - 1)->PeekBitmap();
    natural = {largest.GetWidth(), largest.GetHeight()};
  } else if (missing) {
    // The skin lacks the image: the style's value look stands in.
    plainLook = true;
    SetControlType(kPlainLookKind);
    natural = {32, 32};
  }
  // The image's size is only the default; without images and without a missing one it is 0 by 0.
  const YPoint size = ReadSizeAttribute(node, "size", natural);
  SetSize({size.x, size.y});
}

void YSkinnedValueControl::PaintBar(YDrawer& drawer, YSize size, double imageScale) {
  YValue* value = GetValue();
  if (value == nullptr || (bar.color >> 24) == 0) return;
  // The corner is in image pixels and follows imageScale; offset and border follow the control's
  // own scale.
  const std::int32_t hx = RoundToInt(bar.corner.x * imageScale);
  const std::int32_t hy = RoundToInt(bar.corner.y * imageScale);
  const std::int32_t ox = RoundToInt(bar.offset.x * scaleX);
  const std::int32_t oy = RoundToInt(bar.offset.y * scaleY);
  const std::int32_t bx = RoundToInt(bar.border.x * scaleX);
  const std::int32_t by = RoundToInt(bar.border.y * scaleY);
  // Edges are inclusive: width 100, border 2 and corner 3 at scale 1 give 5 to 94, so a fraction
  // of 0.25 lands on 5 + 22 = 27.
  const YRect extent{ox + bx + hx, oy + by + hy, size.width - 1 + ox - bx - hx, size.height - 1 + oy - by - hy};
  const std::int32_t span = extent.right - extent.left;
  const auto at = [&](double fraction) {
    // In a control too narrow for its insets right falls below left; the max keeps the clamp's
    // bounds in order, and both ends land on the left edge.
    return std::clamp(extent.left + RoundToInt(ClampFraction(fraction) * span), extent.left,
                      std::max(extent.left, extent.right));
  };
  const std::int32_t a = at(value->GetCentreNormalized());
  const std::int32_t b = at(value->GetSteppedNormalized());
  // The value may lie on either side of the origin, so the ends are sorted.
  const YRect filled{std::min(a, b), extent.top, std::max(a, b), extent.bottom};
  const std::uint32_t color = IsEnabledInTree() ? bar.color : Dimmed(bar.color, font.disabledAlpha);
  if (bar.rounding <= 0) {
    drawer.FillRectangle(filled, color, 1);
    return;
  }
  const YRect previous = drawer.GetClipRect();
  // The whole rounded bar is drawn through a clip of the filled part, so only the extent's ends
  // are round and the value's edge stays straight. Intersecting with the previous clip keeps the
  // bar from painting outside it.
  const YRect clip{std::max(filled.left, previous.left), std::max(filled.top, previous.top),
                   std::min(filled.right, previous.right), std::min(filled.bottom, previous.bottom)};
  if (clip.IsEmpty()) return;
  drawer.SetClipRect(clip);
  drawer.FillRoundRectangle(extent, RoundToInt(imageScale * bar.rounding), color, 1);
  drawer.SetClipRect(previous);
}

bool YSkinnedValueControl::PaintBackground(YDrawer& drawer) {
  if (plainLook) return YValueControl::PaintBackground(drawer);
  const YString text = parameter != nullptr ? parameter->GetText() : YString();
  // No text: nothing at all, not even the background.
  if (text.IsEmpty()) return false;
  const YSize size = GetEffectiveSize();
  const bool enabled = IsEnabledInTree();
  // The bar's corner is measured in the scale the background was painted at.
  const double imageScale =
      skin.Paint(drawer, enabled, font.disabledAlpha, scaleX, size.width, {0, 0, size.width - 1, size.height - 1});
  PaintBar(drawer, size, imageScale);
  font.PaintValueText(drawer, text, font.ValueLayout(), size, scaleX, scaleY, enabled);
  return false;
}
