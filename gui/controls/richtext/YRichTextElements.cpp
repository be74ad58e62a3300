/*
 * Reads, measures and paints the elements that stand within a document: images, lines, rectangles
 * and indicators. The base class does the shared work and relies on the derived ones for a content
 * size and for PaintContent. Attributes are read first; Layout then reserves a height, and Paint
 * enlarges the content to the wanted width and height, aligns it in the rectangle and hands the
 * result to PaintContent. Percentages wait until Paint, where the space they refer to is known.
 */
#include "gui/controls/richtext/YRichTextElements.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/Vocabularies.h"
#include "gui/controls/richtext/RichTextAttributes.h"
#include "gui/controls/richtext/RichTextColors.h"
#include "gui/controls/richtext/YRichText.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/drawer/YLayoutImageInRect.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/styles/StyleKeywords.h"
#include "gui/styles/StyleVocabulary.h"
#include "storage/tree/YXMLAttribute.h"

using namespace RichTextAttributes;
using namespace RichTextColors;

namespace {

// The position of a word is the index passed to GetStyleSymbol, so the order matters.
constexpr const char* kSymbols[] = {"yes", "no", "notice", "question", "exclamation"};

// An unknown word falls back to entry 0 of its table.
std::int32_t KeywordIndex(std::int32_t found) { return found < 0 ? 0 : found; }

// "Left"/"Top" 0, "Center" 1, "Right"/"Bottom" 2; empty or unknown 1.
std::int32_t Alignment(YKeywordTable<3>& words, const YString& text) {
  const std::int32_t found = words.Lookup(text);
  return found < 0 ? 1 : found;
}

YSize DisplaySize(YDrawer& drawer, const YImage* image) {
  if (image == nullptr) return {};
  YSize size{image->GetWidth(), image->GetHeight()};
  // An image of higher density holds more pixels than it should cover. If ScaleX turns 32 into 48,
  // density 2 gives a width of 24. Scaling before dividing loses less to rounding.
  if ((image->GetFlags() & YImage::kDisplayScaled) != 0 && image->GetPixelDensity() > 1)
    size = {drawer.ScaleX(size.width) / image->GetPixelDensity(), drawer.ScaleY(size.height) / image->GetPixelDensity()};
  return size;
}

// The placement of a length of `length` by alignment inside [first, last].
std::int32_t Place(std::int32_t first, std::int32_t last, std::int32_t length, std::int32_t alignment) {
  // For a length of 4 in 10 to 19, the centre starts at (10 + 19 - 4 + 1) / 2 = 13 and the far end
  // at 16. A length that fills or exceeds the space starts at first, whatever the alignment.
  const std::int64_t space = std::int64_t{last} - first + 1;
  if (length >= space) return first;
  if (alignment == 1) return SaturatedLength((std::int64_t{first} + last - length + 1) / 2);
  if (alignment == 2) return SaturatedLength(std::int64_t{last} - length + 1);
  return first;
}

void PaintMask(YDrawer& drawer, const YRect& rect, const YAlphaMask& mask, std::uint32_t color) {
  // The layout works with right and bottom edges just outside the rectangles.
  YLayoutImageInRect(drawer, {rect.left, rect.top, rect.right + 1, rect.bottom + 1}, const_cast<YAlphaMask&>(mask),
                     {0, 0, mask.GetWidth(), mask.GetHeight()}, 0, color, kPaintAlphaBlend, YSize{-1, -1});
}

void PaintStretched(YDrawer& drawer, const YRect& rect, const YBitmap& bitmap) {
  // The alpha of the shape colour serves as the opacity, so bitmaps fade together with that style
  // colour.
  const std::uint32_t opacity = drawer.GetStyleColor(style::kColorShape) >> 24;
  drawer.StretchBlt(rect, bitmap, {0, 0, bitmap.GetWidth() - 1, bitmap.GetHeight() - 1}, opacity, kPaintAlphaBlend);
}

}  // namespace

// The first character decides the form: "12" is pixels, "50%" a percentage, and anything not
// starting with a digit, "-5" included, is looked up as a style metric. Empty text means 0 pixels.
void YRichTextSize::Read(const YString& text) {
  if (text.IsEmpty()) {
    kind = kPixels;
    value = 0;
    return;
  }
  if (text[0] >= u'0' && text[0] <= u'9') {
    value = std::max(0, Decimal(text));
    kind = text.Find(YString("%")) >= 0 ? kPercent : kPixels;
    return;
  }
  kind = kMetric;
  metric = KeywordIndex(StyleMetricKeywords.Lookup(text));
}

std::int32_t YRichTextSize::Fixed(YDrawer& drawer, bool horizontal) const {
  // Metrics are returned as the style gives them; plain pixel values are scaled here.
  if (kind == kMetric) return drawer.GetStyleMetric(metric);
  if (kind == kPercent) return 0;
  return horizontal ? drawer.ScaleX(value) : drawer.ScaleY(value);
}

std::int32_t YRichTextSize::Resolve(YDrawer& drawer, std::int32_t space, bool horizontal) const {
  // A percentage may exceed the space: 200 of 300 gives 600, and the caller has to cut it. Fixed
  // sizes are limited to the space.
  if (kind == kPercent) return SaturatedLength(std::int64_t{value} * space / 100);
  return std::min(space, Fixed(drawer, horizontal));
}

void YRichTextElement::ReadAttributes(const YXMLAttributeList& attributes) {
  for (const YXMLAttribute* a = attributes.GetFirst(); a != nullptr; a = a->GetNext()) {
    if (NameIs(*a, "width")) {
      width.Read(Text(*a));
    } else if (NameIs(*a, "height")) {
      // Kept apart from the inherited height, which holds the result of the last layout.
      heightSize.Read(Text(*a));
    } else if (NameIs(*a, "align")) {
      align = Alignment(Vocabularies::HorizontalAlign, Text(*a));
    } else if (NameIs(*a, "valign")) {
      valign = Alignment(Vocabularies::VerticalAlign, Text(*a));
    }
  }
}

std::int32_t YRichTextElement::Layout(YRichTextContext& context, std::int32_t, std::int32_t) {
  height = GetContentSize(context).height;
  // The attribute can raise the content height but not lower it: content of 10 becomes 24 with a
  // height of 24 and stays 10 with a height of 6. A percentage has no fixed value to reserve.
  if (heightSize.IsSet() && heightSize.kind != YRichTextSize::kPercent)
    height = std::max(height, heightSize.Fixed(*context.drawer, false));
  return height;
}

std::int32_t YRichTextElement::MeasureHeight(YRichTextContext& context, std::int32_t, std::int32_t& widest) {
  const YSize size = GetContentSize(context);
  widest = size.width;
  return size.height;
}

std::int32_t YRichTextElement::GetMinimumWidth(YRichTextContext& context) { return GetContentSize(context).width; }
std::int32_t YRichTextElement::GetMinimumHeight(YRichTextContext& context) { return GetContentSize(context).height; }

void YRichTextElement::Paint(YRichTextContext& context, const YRect& rect, bool inverted) {
  YDrawer& drawer = *context.drawer;
  YSize size = GetContentSize(context);
  const std::int32_t rectWidth = SaturatedLength(std::int64_t{rect.right} - rect.left + 1);
  const std::int32_t rectHeight = SaturatedLength(std::int64_t{rect.bottom} - rect.top + 1);
  // In a rectangle from 0 to 199, content 20 wide with a width of 50% grows to 100 and, centred,
  // covers 50 to 149. Content larger than the rectangle is cut at the right and bottom edges
  // below.
  if (width.IsSet()) size.width = std::max(size.width, width.Resolve(drawer, rectWidth, true));
  if (heightSize.IsSet()) size.height = std::max(size.height, heightSize.Resolve(drawer, rectHeight, false));
  const std::int32_t x = Place(rect.left, rect.right, size.width, align);
  const std::int32_t y = Place(rect.top, rect.bottom, size.height, valign);
  const YRect content{x, y, std::min(rect.right, SaturatedLength(std::int64_t{x} + size.width - 1)),
                      std::min(rect.bottom, SaturatedLength(std::int64_t{y} + size.height - 1))};
  PaintContent(context, content, inverted);
}

void YRichTextImage::ReadAttributes(const YXMLAttributeList& attributes) {
  YRichTextElement::ReadAttributes(attributes);
  // The four naming attributes each overwrite kind and key, so the last one in the list wins.
  for (const YXMLAttribute* a = attributes.GetFirst(); a != nullptr; a = a->GetNext()) {
    const YString text = Text(*a);
    if (NameIs(*a, "id")) {
      kind = kTableImage;
      key = 0;
      // Up to four characters are packed with the first in the lowest byte: "AB" becomes 0x4241.
      // Further characters are ignored.
      for (std::int32_t i = 0; i < 4 && i < text.GetLength(); ++i) key |= std::uint32_t(text[i] & 0xFF) << (8 * i);
    } else if (NameIs(*a, "number")) {
      kind = kTableImage;
      // Shares its key space with "id": number 65 and id "A" name the same image.
      key = static_cast<std::uint32_t>(Decimal(text));
    } else if (NameIs(*a, "icon")) {
      kind = kStdIcon;
      key = static_cast<std::uint32_t>(KeywordIndex(Vocabularies::Icon.Lookup(text)));
    } else if (NameIs(*a, "bitmap")) {
      kind = kStdSymbol;
      // An unknown name keeps 0, the symbol for "yes".
      key = 0;
      for (std::uint32_t i = 0; i < std::size(kSymbols); ++i)
        if (text.CompareNoCase(YString::Literal(kSymbols[i])) == 0) key = i;
    }
  }
}

YSize YRichTextImage::GetContentSize(YRichTextContext& context) {
  YDrawer& drawer = *context.drawer;
  const auto index = static_cast<std::int32_t>(key);
  if (kind == kStdSymbol) return DisplaySize(drawer, drawer.GetStyleSymbol(index));
  if (kind == kStdIcon) return DisplaySize(drawer, drawer.GetStyleIcon(index));
  const YRichTextImageEntry* entry = context.document != nullptr ? context.document->FindImage(key) : nullptr;
  if (entry == nullptr) return {};
  return DisplaySize(drawer, entry->color != nullptr ? entry->color : entry->mask);
}

void YRichTextImage::PaintContent(YRichTextContext& context, const YRect& rect, bool inverted) {
  YDrawer& drawer = *context.drawer;
  // The tint reaches masks only; bitmaps keep their own colours, inverted or not.
  const std::uint32_t tint = inverted ? Contrast(context.defaultColor) : context.defaultColor;
  const auto index = static_cast<std::int32_t>(key);
  if (kind == kStdSymbol) {
    if (const YBitmap* symbol = drawer.GetStyleSymbol(index)) PaintStretched(drawer, rect, *symbol);
    return;
  }
  if (kind == kStdIcon) {
    if (const YAlphaMask* icon = drawer.GetStyleIcon(index)) PaintMask(drawer, rect, *icon, tint);
    return;
  }
  const YRichTextImageEntry* entry = context.document != nullptr ? context.document->FindImage(key) : nullptr;
  if (entry == nullptr) return;
  // The cast also yields null for a null pointer or another kind of image, so in both cases the
  // mask gets its turn.
  if (const auto* bitmap = dynamic_cast<const YBitmap*>(entry->color)) {
    PaintStretched(drawer, rect, *bitmap);
  } else if (const auto* mask = dynamic_cast<const YAlphaMask*>(entry->mask)) {
    PaintMask(drawer, rect, *mask, tint);
  }
}

void YRichTextLine::ReadAttributes(const YXMLAttributeList& attributes) {
  YRichTextElement::ReadAttributes(attributes);
  // The position of a word is the style colour index; an unknown word leaves the shape colour.
  static constexpr const char* kColors[] = {"text", "shape", "red", "green", "blue"};
  for (const YXMLAttribute* a = attributes.GetFirst(); a != nullptr; a = a->GetNext()) {
    const YString text = Text(*a);
    if (NameIs(*a, "size")) {
      // The limit of 65536 here and on the spacings keeps the sums in GetContentSize far inside
      // the int32 range.
      size = std::clamp(Decimal(text), 0, 1 << 16);
    } else if (NameIs(*a, "color")) {
      colorIndex = style::kColorShape;
      for (std::int32_t i = 0; i < 5; ++i)
        if (text.CompareNoCase(YString::Literal(kColors[i])) == 0) colorIndex = i;
    } else if (NameIs(*a, "alpha")) {
      alpha = static_cast<std::uint8_t>(Decimal(text) & 0xFF);
    } else if (NameIs(*a, "hspace")) {
      hspace = std::clamp(Decimal(text), 0, 1 << 16);
    } else if (NameIs(*a, "vspace")) {
      vspace = std::clamp(Decimal(text), 0, 1 << 16);
    }
  }
}

// The line itself counts as one pixel wide between its side gaps; a set width stretches it in
// Paint.
YSize YRichTextLine::GetContentSize(YRichTextContext&) { return {2 * hspace + 1, 2 * vspace + size}; }

void YRichTextLine::PaintContent(YRichTextContext& context, const YRect& rect, bool inverted) {
  YDrawer& drawer = *context.drawer;
  std::uint32_t color = ScaleAlpha(colorIndex == -1 ? context.defaultColor : drawer.GetStyleColor(colorIndex), alpha);
  if ((color >> 24) == 0 || size <= 0) return;
  if (inverted) color = InvertRGB(color);
  // Centres the line vertically: a size of 2 in rows 10 to 19 covers 14 and 15.
  const std::int32_t top = SaturatedLength((std::int64_t{rect.top} + rect.bottom - size + 1) / 2);
  drawer.FillRectangle({rect.left + hspace, top, rect.right - hspace, top + size - 1}, color, kPaintAlphaBlend);
}

void YRichTextRectangle::ReadAttributes(const YXMLAttributeList& attributes) {
  YRichTextElement::ReadAttributes(attributes);
  for (const YXMLAttribute* a = attributes.GetFirst(); a != nullptr; a = a->GetNext()) {
    if (NameIs(*a, "color")) {
      color = Color(Text(*a));
    } else if (NameIs(*a, "bordercolor")) {
      borderColor = Color(Text(*a));
    }
  }
}

void YRichTextRectangle::PaintContent(YRichTextContext& context, const YRect& rect, bool) {
  YDrawer& drawer = *context.drawer;
  YRect area = rect;
  // The fill is moved inside the border so that it does not blend over it: with a border, 0 to 9
  // is filled from 1 to 8. Without one, the fill covers the whole rectangle.
  if ((borderColor >> 24) != 0) {
    drawer.Rectangle(area, drawer.AdjustStyleColor(borderColor), kPaintAlphaBlend);
    area = {area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
  }
  if ((color >> 24) != 0) drawer.FillRectangle(area, drawer.AdjustStyleColor(color), kPaintAlphaBlend);
}

void YRichTextIndicator::ReadAttributes(const YXMLAttributeList& attributes) {
  YRichTextElement::ReadAttributes(attributes);
  for (const YXMLAttribute* a = attributes.GetFirst(); a != nullptr; a = a->GetNext()) {
    const YString text = Text(*a);
    if (NameIs(*a, "color")) {
      color = Color(text);
    } else if (NameIs(*a, "bordercolor")) {
      borderColor = Color(text);
    } else if (NameIs(*a, "value")) {
      value = StringToDouble(text);
    } else if (NameIs(*a, "min")) {
      min = StringToDouble(text);
    } else if (NameIs(*a, "max")) {
      max = StringToDouble(text);
    } else if (NameIs(*a, "middle")) {
      middle = StringToDouble(text);
    }
  }
}

void YRichTextIndicator::PaintContent(YRichTextContext& context, const YRect& rect, bool) {
  YDrawer& drawer = *context.drawer;
  const double span = max - min;
  // Without a usable range no position can be computed: the mark stays at the left edge, no bar.
  const bool usable = std::isfinite(value) && std::isfinite(min) && std::isfinite(max) && std::isfinite(middle) &&
                      span != 0 && std::isfinite(span);
  const double w = std::int64_t{rect.right} - rect.left;
  // A cell of an absurd size places the indicator at the ends of the coordinate range.
  const auto moved = [](std::int32_t at, std::int32_t by) { return SaturatedLength(std::int64_t{at} + by); };
  const auto position = [&](double at) {
    // With 0 to 50 mapped on a width of 200, the value 25 lands at offset 100. The offset is
    // bounded before the cast because converting a double outside the integer's range is
    // undefined.
    const double offset = std::trunc((at - min) * w / span);
    return SaturatedLength(std::int64_t{rect.left} + static_cast<std::int64_t>(std::clamp(offset, -w, 2 * w)));
  };
  const std::int32_t mark = usable ? position(middle) : rect.left;
  if (usable && (color >> 24) != 0) {
    // min may be larger than max, which makes the scale run backwards, but std::clamp needs its
    // bounds in ascending order.
    const std::int32_t v = position(std::clamp(value, std::min(min, max), std::max(min, max)));
    // The bar joins the mark and the value, whichever lies further left. With a range of -100 to
    // 100, middle 0 and a width of 200 from 0, the mark is at 100 and the value -50 gives a bar
    // from 50 to 100.
    const std::int32_t left = std::min(v, mark), right = std::max(v, mark);
    const std::int32_t top = moved(rect.top, 1), bottom = moved(rect.bottom, -1);
    const std::int32_t mid = SaturatedLength((std::int64_t{top} + bottom) / 2);
    const std::uint32_t shade = Shade(color);
    drawer.FillRectangleGradient({left, top, right, mid}, color, shade, 2, kPaintAlphaBlend);
    drawer.FillRectangleGradient({left, moved(mid, 1), right, bottom}, shade, color, 2, kPaintAlphaBlend);
  }
  // The frame and the mark share this colour, so with an alpha of 0 neither is drawn. They come
  // after the bar, which would otherwise cover the mark.
  if ((borderColor >> 24) != 0) {
    const std::uint32_t border = drawer.AdjustStyleColor(borderColor);
    const YRect frame{moved(rect.left, 1), moved(rect.top, 1), moved(rect.right, -1), moved(rect.bottom, -1)};
    drawer.Rectangle(frame, border, kPaintAlphaBlend);
    // The mark is three pixels wide, 99 to 101 for a position of 100, and stays inside the top and
    // bottom of the frame.
    drawer.FillRectangle({moved(mark, -1), moved(frame.top, 1), moved(mark, 1), moved(frame.bottom, -1)}, border,
                         kPaintAlphaBlend);
  }
}
