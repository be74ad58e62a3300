/*
 * Stacks child blocks from top to bottom and paints the backgrounds that blocks share. Layout
 * leaves a height in each child, and PaintChildren places the children by those heights, so a
 * layout has to come before painting. MeasureHeight and the minimum sizes return their results
 * without touching the container's own height. The inversion flag travels downwards:
 * PaintBackground turns the incoming flag into the one the children are painted with.
 */
#include "gui/controls/richtext/YRichTextBlock.h"

#include <algorithm>
#include <limits>

#include "gui/controls/richtext/RichTextAttributes.h"
#include "gui/controls/richtext/RichTextColors.h"
#include "gui/drawing/drawer/PaintMode.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "storage/tree/YXMLAttribute.h"

using namespace RichTextColors;

// The caller must widen to 64 bits before adding or multiplying, or the overflow happens before
// the clamp. 3000000000 comes back as 2147483647.
std::int32_t SaturatedLength(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

namespace {

// c1 to its shade over the upper half, back over the lower one.
void FillBand(YDrawer& drawer, const YRect& rect, std::uint32_t color) {
  const std::uint32_t shade = Shade(color);
  // Rectangles include both edges, so the lower band starts at mid + 1 and no row is blended
  // twice: 10 to 19 splits into 10 to 14 and 15 to 19.
  const std::int32_t mid = SaturatedLength((std::int64_t{rect.top} + rect.bottom) / 2);
  drawer.FillRectangleGradient({rect.left, rect.top, rect.right, mid}, color, shade, 2, kPaintAlphaBlend);
  drawer.FillRectangleGradient({rect.left, mid + 1, rect.right, rect.bottom}, shade, color, 2, kPaintAlphaBlend);
}

}  // namespace

void YRichTextBlock::ReadDecoration(const YXMLAttributeList& attributes) {
  using namespace RichTextAttributes;
  for (const YXMLAttribute* a = attributes.GetFirst(); a != nullptr; a = a->GetNext()) {
    if (NameIs(*a, "invert")) {
      invert = Decimal(Text(*a)) != 0;
    } else if (NameIs(*a, "fillalpha")) {
      fillAlpha = HexByte(Text(*a));
    } else if (NameIs(*a, "fill")) {
      fill = Color(Text(*a));
    }
  }
}

// The first of invert, fillAlpha and fill that is set decides the background; the later ones are
// then ignored.
bool YRichTextBlock::PaintBackground(YRichTextContext& context, YRect& rect, bool inverted, std::int32_t rings,
                                     std::uint8_t ringAlpha) const {
  YDrawer& drawer = *context.drawer;
  const auto textColor = [&] {
    const std::uint32_t text = drawer.GetStyleColor(0);
    return inverted ? InvertRGB(text) : text;
  };
  if (invert) {
    FillBand(drawer, rect, ScaleAlpha(textColor(), 255));
    // Inverting inside an inverted parent leads back to normal drawing.
    return !inverted;
  }
  if (rings > 0) {
    const std::uint32_t color = ScaleAlpha(textColor(), ringAlpha);
    // A small rectangle can run out before the rings do: 0 to 2 becomes 1 to 1, then 2 to 0, and
    // the loop stops.
    for (std::int32_t i = 0; i < rings && rect.left <= rect.right && rect.top <= rect.bottom; ++i) {
      drawer.Rectangle(rect, color, kPaintAlphaBlend);
      rect = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    }
  }
  if (fillAlpha != 0) {
    FillBand(drawer, rect, ScaleAlpha(textColor(), fillAlpha));
    return inverted;
  }
  if ((fill >> 24) != 0) {
    FillBand(drawer, rect, inverted ? Contrast(fill) : fill);
    // The band has already taken up the inversion through Contrast, so the content starts
    // uninverted.
    return false;
  }
  return inverted;
}

YRichTextContainer::YRichTextContainer(const YRichTextContainer& other) : YRichTextBlock(other) {
  children.reserve(other.children.size());
  for (const auto& child : other.children) children.push_back(child->Clone());
}

std::unique_ptr<YRichTextBlock> YRichTextContainer::Clone() const { return std::make_unique<YRichTextContainer>(*this); }

// The returned pointer survives growth of the vector, which moves the owners and not the blocks.
YRichTextBlock* YRichTextContainer::Append(std::unique_ptr<YRichTextBlock> block) {
  children.push_back(std::move(block));
  return children.back().get();
}

std::int32_t YRichTextContainer::Layout(YRichTextContext& context, std::int32_t width, std::int32_t available) {
  std::int64_t sum = 0;
  // A child is offered what the earlier ones left, which may be negative. With 100 available and
  // children of 60 and 70, the second is offered 40 and the container reports 100.
  for (const auto& child : children) sum += child->Layout(context, width, SaturatedLength(available - sum));
  height = SaturatedLength(std::min<std::int64_t>(available, sum));
  return height;
}

std::int32_t YRichTextContainer::MeasureHeight(YRichTextContext& context, std::int32_t width, std::int32_t& widest) {
  std::int64_t sum = 0;
  widest = 0;
  for (const auto& child : children) {
    std::int32_t childWidest = 0;
    sum += child->MeasureHeight(context, width, childWidest);
    widest = std::max(widest, childWidest);
  }
  return SaturatedLength(sum);
}

std::int32_t YRichTextContainer::GetMinimumWidth(YRichTextContext& context) {
  std::int32_t widest = 0;
  for (const auto& child : children) widest = std::max(widest, child->GetMinimumWidth(context));
  return widest;
}

std::int32_t YRichTextContainer::GetMinimumHeight(YRichTextContext& context) {
  std::int64_t sum = 0;
  for (const auto& child : children) sum += child->GetMinimumHeight(context);
  return SaturatedLength(sum);
}

void YRichTextContainer::Paint(YRichTextContext& context, const YRect& rect, bool inverted) {
  YRect area = rect;
  const bool content = PaintBackground(context, area, inverted, 0, 255);
  PaintChildren(context, rect, content);
}

void YRichTextContainer::PaintChildren(YRichTextContext& context, const YRect& rect, bool inverted) {
  std::int64_t y = rect.top;
  for (const auto& child : children) {
    const std::int32_t top = SaturatedLength(y);
    // rect.bottom is not consulted. From top 10, heights 20 and 30 give 10 to 29 and 30 to 59; a
    // height of 0 gives a bottom one above its top.
    child->Paint(context, {rect.left, top, rect.right, SaturatedLength(y + child->height - 1)}, inverted);
    y += child->height;
  }
}

bool YRichTextContainer::WrapsText() const {
  return std::any_of(children.begin(), children.end(), [](const auto& child) { return child->WrapsText(); });
}
