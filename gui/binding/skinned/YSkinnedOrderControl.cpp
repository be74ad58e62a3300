/*
 * Paints the items of an order editor either as frames of an image strip or as coloured rectangles
 * with text. ReadTemplate must load the images before anything else depends on the mode, because
 * IsImageMode only asks whether normal images exist. It then creates the items, sets their count
 * and reads the value, in that order. Later, PaintItem picks the painter by the same test, and
 * PaintBackground prepares the font that the text painter uses.
 */
#include "gui/binding/skinned/YSkinnedOrderControl.h"

#include <algorithm>
#include <string>

#include "foundation/graphics/ColorWithAlpha.h"
#include "foundation/graphics/YColor.h"
#include "foundation/system/YException.h"
#include "foundation/text/YStringList.h"
#include "gui/binding/skinned/SkinnedAttributes.h"
#include "gui/binding/skinned/SkinnedPainting.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "storage/tree/YXMLItem.h"

using namespace skinned;

namespace {

constexpr std::uint8_t kCaptionAlignment = 24;

[[noreturn]] void ThrowItemCount() {
  throw YException(YString::Literal("Unusable number of items for order control."), 0);
}

// A switched-off item shows at about a third of its alpha.
std::uint32_t OffAlpha(std::uint32_t alpha) { return (alpha * 80 + 80) / 256; }

}  // namespace

YSkinnedOrderControl::YSkinnedOrderControl(YControl* parent, const YString& name, YValue* orderValue)
    : YOrderEditor(parent, name, orderValue) {
  SetControlType(style::kLookNoBackground);
}

void YSkinnedOrderControl::ReadTemplate(YXMLItem& node, YImageRepository& images) {
  const YString vertical = ReadTextAttribute(node, "vertical", YString());
  // Any text not starting with '0' means vertical; an absent or empty attribute means horizontal
  // and clears the flag.
  const bool isVertical = !vertical.IsEmpty() && vertical[0] != u'0';
  SetOrderFlags(std::uint8_t(isVertical ? GetOrderFlags() | kVertical : GetOrderFlags() & ~kVertical));
  const YPoint size = ParsePair(node.GetRequiredAttribute("size").AsString());
  SetSize({size.x, size.y});
  disabledAlpha = std::uint8_t(ReadDisabledAlpha(node));
  backgroundAlpha = std::uint8_t(ReadIntAttribute(node, "bgalpha", 160));
  selectedBackgroundAlpha = std::uint8_t(ReadIntAttribute(node, "bgalphaselected", 160));
  SetOpacities(backgroundAlpha, selectedBackgroundAlpha);
  const YImageAdjustment neutral;
  // The result is not used: a strip the skin lacks simply leaves the set empty, which selects text
  // mode.
  ReadImagePair(node, images, neutral, normalImages, disabledImages);
  if (!IsImageMode()) {
    font.ReadDefinition(node);
    round = ReadIntAttribute(node, "round", 0);
  } else {
    SetSpacing(0);
  }
  // A repeated reading refreshes sizes, alphas and images but keeps the existing items and their
  // order.
  if (GetItemCount() > 0) return;
  if (IsImageMode()) {
    AddImageItems(node);
  } else {
    AddTextItems(node);
  }
  SetCount(GetItemCount());
  ReadValue();
}

void YSkinnedOrderControl::AddTextItems(YXMLItem& node) {
  YString text = ReadTextAttribute(node, "items", YString());
  if (ReadIntAttribute(node, "spaceisnewline", 0) != 0) text.ReplaceChar(u' ', u'\n');
  // Line breaks are put in before the split, so "Low^Cut;High" gives two items, the first of two
  // lines.
  text.ReplaceChar(u'^', u'\n');
  YStringList texts;
  text.Split(u';', texts);
  const std::int32_t count = texts.GetCount();
  if (count < 2 || count > kMaxItems) ThrowItemCount();
  YStringList colors;
  ReadTextAttribute(node, "itemcolors", YString()).Split(u';', colors);
  const bool ownColors = !ReadTextAttribute(node, "itemcolors", YString()).IsEmpty();
  // Given colours must match the items one to one, since the loop below indexes them by item.
  if (ownColors && colors.GetCount() != count) {
    throw YException(YString::Literal("Incorrect number of item colors for order control."), 0);
  }
  for (std::int32_t i = 0; i < count; ++i) {
    YColor color = YColor::FromRGB(0, 0, 0, 255);
    if (ownColors) {
      color = HexToColor(colors[i]);
    } else {
      // Hues step down by 47 and wrap within a byte: item 0 gets 255, item 1 gets 208, item 6 gets
      // 255 - 26 = 229. As 47 is odd, no two of the at most 12 items share a hue.
      HSVToRGB(color, std::uint8_t(255 - ((47 * i) % 256)), 128, 128);
      color.a = 255;
    }
    AddItem(YCaptionRef(texts[i], kCaptionAlignment), color.ToARGB());
  }
}

void YSkinnedOrderControl::AddImageItems(YXMLItem& node) {
  const std::int32_t count = node.GetRequiredAttribute("count").AsInt32();
  // Fewer than one item would leave an order editor with nothing to order.
  if (count < 1 || count > kMaxItems) ThrowItemCount();
  // The captions are just the item numbers and the colour is 0, as PaintImageItem uses neither.
  for (std::int32_t i = 0; i < count; ++i) AddItem(YCaptionRef(YString::FromLatin1(std::to_string(i).c_str()), kCaptionAlignment), 0);
}

bool YSkinnedOrderControl::PaintBackground(YDrawer&) {
  if (!IsImageMode()) font.PrepareFont(scaleX, scaleY);
  return true;
}

// The strip is divided evenly by the item count: 120 rows for 4 items make frames of 30, and item
// 2 takes rows 60 to 89. A strip with fewer rows than items has no whole frame and paints nothing.
void YSkinnedOrderControl::PaintImageItem(YDrawer& drawer, bool on, std::int32_t index, const YRect& rect) {
  const std::int32_t width = RoundToInt(LargestSize(normalImages).width * scaleX);
  // A switched-off item is drawn like one in a disabled control.
  const ImageChoice choice = ChooseImages(normalImages, disabledImages, on && IsEnabledInTree(), disabledAlpha);
  YBitmap* image = choice.set->GetForSize(width, true);
  if (image == nullptr) return;
  const std::int32_t height = image->GetHeight() / std::max(1, GetItemCount());
  if (height <= 0) return;
  drawer.StretchBlt(rect, *image, {0, index * height, image->GetWidth() - 1, (index + 1) * height - 1},
                    choice.stateAlpha, 1);
}

void YSkinnedOrderControl::PaintTextItem(YDrawer& drawer, bool on, std::int32_t index, const YRect& rect,
                                         bool selected) {
  const YOrderItem& item = GetItem(index);
  const std::uint32_t own = item.color >> 24;
  // An opaque item that is off drops to (255 * 80 + 80) / 256 = 80 before the background alpha is
  // combined with it. The text fades by the same rule but from the font's own alpha, and selection
  // does not change it.
  const std::uint32_t alpha = on ? own : OffAlpha(own);
  const std::uint32_t fill = CombineAlpha(alpha, selected ? selectedBackgroundAlpha : backgroundAlpha);
  drawer.FillRoundRectangle(rect, round, ColorWithAlpha(item.color, fill), 1);
  const std::int32_t dx = RoundToInt(font.shift.x * scaleX);
  const std::int32_t dy = RoundToInt(font.shift.y * scaleY);
  const std::uint32_t textAlpha = on ? font.color >> 24 : OffAlpha(font.color >> 24);
  drawer.AlignedTextOut(&font.font, {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy},
                        font.TransformText(YCaption::GetText(item.caption)), font.layout,
                        ColorWithAlpha(font.color, textAlpha), 1);
}

void YSkinnedOrderControl::PaintItem(YDrawer& drawer, std::int32_t position, std::int32_t index, const YRect& rect,
                                     bool selected) {
  if (index < 0 || index >= GetItemCount()) return;
  // The on state belongs to the place in the order, while the frame, colour and text belong to the
  // item, so position and index must not be swapped.
  const bool on = IsItemOn(position);
  if (IsImageMode()) {
    PaintImageItem(drawer, on, index, rect);
  } else {
    PaintTextItem(drawer, on, index, rect, selected);
  }
}
