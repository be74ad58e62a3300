/*
 * Paints one colour as a framed swatch and reads or writes it as hexadecimal text in definitions
 * and saved states. The colour goes through a value link, so SetColor may write into storage that
 * another object owns.
 */
#include "gui/controls/colors/YColorButton.h"

#include "foundation/graphics/YColor.h"
#include "gui/controls/colors/ColorControlSupport.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

YColorButton::YColorButton(YControl* parent, const YString& name, const YValueLink<std::uint32_t>& link)
    : YButton(parent, name, YCaptionRef()) {
  // The member starts as opaque white, and a link without a written value leaves that white in
  // place.
  color = link;
}

void YColorButton::SetColor(std::uint32_t newColor) {
  // Compared before the write, because writing replaces the very value the comparison needs.
  const bool changed = newColor != color.Get();
  color = newColor;
  if (changed) Invalidate();
}

void YColorButton::GetContentSize(std::int32_t& width, std::int32_t& height) {
  width = color_controls::ScaleX(*this, 32);
  height = color_controls::ScaleY(*this, 16);
}

// The swatch is the whole look.
bool YColorButton::PaintBackground(YDrawer&) { return true; }

void YColorButton::Paint(YDrawer& drawer) {
  const std::uint32_t frameColor = drawer.GetStyleColor(style::kColorShape);
  const YRect& frame = GetFrameRect();
  drawer.Rectangle(YRect{frame.left + 4, frame.top + 4, frame.right - 4, frame.bottom - 4}, frameColor,
                   kPaintAlphaBlend);
  // Red, green and blue come from the swatch, the top byte from the frame colour: 0x00FF0000 with
  // a frame of 0xFF808080 fills with 0xFFFF0000. The fill starts one pixel inside the outline, at
  // 5 instead of 4.
  const std::uint32_t fill = (color.Get() & 0x00FFFFFFu) | (frameColor & 0xFF000000u);
  drawer.FillRectangle(YRect{frame.left + 5, frame.top + 5, frame.right - 5, frame.bottom - 5}, fill,
                       kPaintAlphaBlend);
}

void YColorButton::ReadDefinition(YXMLItem& node) {
  YButton::ReadDefinition(node);
  // GetAttribute takes no name: it reads the attribute HasAttribute has just found, so the two
  // calls belong together.
  if (node.HasAttribute("color")) SetColor(HexToColor(node.GetAttribute().AsString()).ToARGB());
}

bool YColorButton::SaveState(YXMLItem& node) {
  YButton::SaveState(node);
  YVariant text;
  text.SetString(ColorToHex(YColor::FromARGB(color.Get())));
  node.SetAttribute("color", text);
  return true;
}

void YColorButton::LoadState(YXMLItem& node) {
  YButton::LoadState(node);
  if (node.HasAttribute("color")) SetColor(HexToColor(node.GetAttribute().AsString()).ToARGB());
}
