#include "gui/controls/richtext/YRichTextParagraph.h"

#include <algorithm>
#include <limits>

#include "gui/controls/richtext/RichTextAttributes.h"
#include "gui/controls/richtext/RichTextColors.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/drawing/fonts/YFont.h"
#include "gui/drawing/fonts/YFontFace.h"
#include "gui/drawing/fonts/YTextLayout.h"
#include "gui/drawing/images/YAlphaMask.h"
#include "storage/tree/YXMLAttribute.h"

using namespace RichTextColors;

namespace {

// The position of a cursor that has passed the last character of its run.
constexpr std::int32_t kPastTheRun = std::numeric_limits<std::int32_t>::max();

std::int32_t LineHeightOf(const YFont* font) {
  return font != nullptr && font->GetFace() != nullptr ? font->GetFace()->LineHeight : 0;
}

// The explicit colour's hue at the brightness of the style colour.
std::uint32_t ScaledToBrightness(std::uint32_t adapted, std::uint32_t reference) {
  const std::uint32_t target = LargestComponent(reference);
  const std::uint32_t own = LargestComponent(adapted);
  if (own == 0) return (adapted & 0xFF000000u) | target << 16 | target << 8 | target;
  return MapComponents(adapted, [&](std::uint32_t c) { return c * target / own; });
}

}  // namespace

YRichTextRun::YRichTextRun(const YRichTextRun& other)
    : element(other.element != nullptr
                  ? std::unique_ptr<YRichTextElement>(static_cast<YRichTextElement*>(other.element->Clone().release()))
                  : nullptr),
      text(other.text),
      font(other.font),
      colorIndex(other.colorIndex),
      explicitColor(other.explicitColor),
      alpha(other.alpha),
      inverted(other.inverted) {}

YRichTextRunSource::YRichTextRunSource(YRichTextContext& context, const YRichTextParagraph& paragraph)
    : context(context), paragraph(paragraph) {
  ApplyStyle();
}

void YRichTextRunSource::ApplyStyle() {
  const YRichTextRun& current = CurrentRun();
  inverted = current.inverted;
  if (current.element != nullptr) return;
  YDrawer& drawer = *context.drawer;
  const std::uint32_t base = current.colorIndex == -1 ? context.defaultColor : drawer.GetStyleColor(current.colorIndex);
  color = ScaleAlpha(base, current.alpha);
  if ((current.explicitColor >> 24) != 0) {
    const std::uint32_t adapted = drawer.AdjustStyleColor(ScaleAlpha(current.explicitColor, current.alpha));
    color = ScaledToBrightness(adapted, color);
  }
  font = const_cast<YFont*>(drawer.GetStyleFont(current.font == -1 ? context.defaultFont : current.font));
}

bool YRichTextRunSource::IsEnd() {
  if (index < CurrentRun().text.GetLength()) return false;
  const auto count = static_cast<std::int32_t>(paragraph.runs.size());
  while (run + 1 < count) {
    ++run;
    ApplyStyle();
    if (!CurrentRun().text.IsEmpty()) {
      index = 0;
      return false;
    }
  }
  index = kPastTheRun;
  return true;
}

bool YRichTextRunSource::IsCharacter() { return CurrentRun().element == nullptr; }

YFont* YRichTextRunSource::NextCharacter(char16_t& character) {
  character = CurrentRun().text[index++];
  return font;
}

YSize YRichTextRunSource::GetObjectSize() {
  ++index;
  const YRichTextRun& current = CurrentRun();
  return current.element != nullptr ? current.element->GetContentSize(context) : YSize{};
}

void YRichTextRunSource::SetPosition(std::int32_t position) {
  const auto count = static_cast<std::int32_t>(paragraph.runs.size());
  std::int32_t target = 0;
  while (target < count && position > paragraph.runs[std::size_t(target)].text.GetLength()) {
    position -= paragraph.runs[std::size_t(target)].text.GetLength();
    ++target;
  }
  if (target >= count) {
    run = count - 1;
    ApplyStyle();
    index = kPastTheRun;
    return;
  }
  // An element run keeps the font and colour of the text run before it.
  run = target;
  while (run > 0 && paragraph.runs[std::size_t(run)].element != nullptr) --run;
  ApplyStyle();
  run = target;
  ApplyStyle();
  index = position;
}

void YRichTextParagraph::ReadAttributes(const YXMLAttributeList& attributes) {
  using namespace RichTextAttributes;
  for (const YXMLAttribute* a = attributes.GetFirst(); a != nullptr; a = a->GetNext()) {
    if (!NameIs(*a, "singleline")) continue;
    if (Decimal(Text(*a)) != 0) {
      flags |= kSingleLine;
    } else {
      flags &= static_cast<std::uint8_t>(~kSingleLine);
    }
  }
  ReadDecoration(attributes);
}

std::int32_t YRichTextParagraph::FirstLineHeight(YRichTextContext& context) const {
  return LineHeightOf(context.drawer->GetStyleFont(runs.front().font));
}

std::int32_t YRichTextParagraph::Layout(YRichTextContext& context, std::int32_t width, std::int32_t available) {
  YRichTextRunSource source(context, *this);
  YTextLayout layout;
  YTextLayout::Begin(layout, {0, 0, std::max(width, 1) - 1, available - 1}, &source, flags);
  height = layout.GetTotalHeight() != 0 ? layout.GetTotalHeight() : FirstLineHeight(context);
  return height;
}

std::int32_t YRichTextParagraph::MeasureHeight(YRichTextContext& context, std::int32_t width, std::int32_t& widest) {
  YRichTextRunSource source(context, *this);
  const std::int32_t measured = YTextLayout::MeasureHeight(&source, std::max(width, 1), &widest, flags);
  return measured != 0 ? measured : FirstLineHeight(context);
}

std::int32_t YRichTextParagraph::GetMinimumWidth(YRichTextContext& context) {
  YRichTextRunSource source(context, *this);
  return source.MeasureWidth(flags);
}

std::int32_t YRichTextParagraph::GetMinimumHeight(YRichTextContext& context) {
  std::int32_t tallest = 0;
  for (const YRichTextRun& run : runs) tallest = std::max(tallest, LineHeightOf(context.drawer->GetStyleFont(run.font)));
  return tallest != 0 ? tallest : FirstLineHeight(context);
}

void YRichTextParagraph::Paint(YRichTextContext& context, const YRect& rect, bool inverted) {
  YDrawer& drawer = *context.drawer;
  YRichTextRunSource source(context, *this);
  YTextLayout layout;
  const YRect textRect{rect.left, rect.top, std::max(rect.right, rect.left), rect.bottom};
  YTextLayout::Begin(layout, textRect, &source, flags);
  const std::uint32_t text = drawer.GetStyleColor(0);
  const std::uint32_t highlight = inverted ? InvertRGB(text) : text;
  YRect area = rect;
  const bool content = PaintBackground(context, area, inverted, 0, 255);
  YGlyphPlacement glyph;
  while (layout.NextGlyph(glyph)) {
    const YRichTextRun& run = source.CurrentRun();
    if (glyph.IsObject) {
      if (run.element != nullptr) run.element->Paint(context, glyph.Cell, run.inverted != content);
      continue;
    }
    std::uint32_t color = source.GetColor();
    if (source.IsInverted()) {
      drawer.FillRectangle(glyph.Cell, highlight, kPaintAlphaBlend);
      if (!content) color = Contrast(color);
    } else if (content) {
      color = Contrast(color);
    }
    if (glyph.Mask == nullptr) continue;
    const YRect maskRect{glyph.GlyphX, glyph.GlyphY, SaturatedLength(std::int64_t{glyph.GlyphX} + glyph.Mask->GetWidth() - 1),
                         SaturatedLength(std::int64_t{glyph.GlyphY} + glyph.Mask->GetHeight() - 1)};
    drawer.AlphaMask(maskRect, *glyph.Mask, {0, 0}, color, kPaintAlphaBlend);
  }
}
