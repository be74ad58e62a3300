#include "gui/controls/richtext/YRichTextTable.h"

#include <algorithm>
#include <limits>

#include "foundation/text/Vocabularies.h"
#include "gui/controls/richtext/RichTextAttributes.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "storage/tree/YXMLAttribute.h"

using namespace RichTextAttributes;

namespace {

constexpr std::int32_t kCellUnbounded = std::numeric_limits<std::int32_t>::max();

std::int64_t Rings(YDrawer& drawer, std::int16_t border) { return std::max(0, drawer.ScaleX(border)); }
std::int64_t Padding(YDrawer& drawer, std::int16_t padding) { return std::max(0, drawer.ScaleX(padding)); }

YRect Inset(const YRect& rect, std::int64_t by) {
  return {SaturatedLength(rect.left + by), SaturatedLength(rect.top + by), SaturatedLength(rect.right - by),
          SaturatedLength(rect.bottom - by)};
}

// The row share a cell's widest line w asks for at its percentage: w x 100 / percentage, rounded up.
std::int64_t Demand(std::int32_t percentage, std::int64_t w) {
  return percentage > 0 ? (percentage + w * 100 - 1) / percentage : 0;
}

}  // namespace

bool YRichTextFrame::ReadAttribute(const YXMLAttribute& attribute, const YString& text) {
  if (NameIs(attribute, "padding")) {
    padding = Decimal16(text);
  } else if (NameIs(attribute, "border")) {
    border = Decimal16(text);
  } else if (NameIs(attribute, "borderalpha")) {
    borderAlpha = HexByte(text);
  } else {
    return false;
  }
  return true;
}

std::int32_t YRichTextFrame::Thickness(YDrawer& drawer) const {
  return SaturatedLength(2 * Padding(drawer, padding) + 2 * Rings(drawer, border));
}

void YRichTextCell::ReadAttributes(const YXMLAttributeList& attributes) {
  for (const YXMLAttribute* a = attributes.GetFirst(); a != nullptr; a = a->GetNext()) {
    const YString text = Text(*a);
    if (NameIs(*a, "width")) {
      width.Read(text);
    } else if (NameIs(*a, "valign")) {
      const std::int32_t found = Vocabularies::VerticalAlign.Lookup(text);
      valign = found < 0 ? 1 : found;
    } else if (NameIs(*a, "autosize")) {
      autosize = (Decimal(text) & 0xFF) != 0;
    } else {
      framing.ReadAttribute(*a, text);
    }
  }
  ReadDecoration(attributes);
}

std::int32_t YRichTextCell::Layout(YRichTextContext& context, std::int32_t cellWidth, std::int32_t available) {
  const std::int32_t frame = Frame(*context.drawer);
  const std::int32_t inner = SaturatedLength(std::int64_t{available} - frame);
  std::int64_t sum = 0;
  for (const auto& child : children)
    sum += child->Layout(context, SaturatedLength(std::int64_t{cellWidth} - frame), SaturatedLength(inner - sum));
  height = SaturatedLength(frame + std::min<std::int64_t>(inner, sum));
  return height;
}

std::int32_t YRichTextCell::MeasureHeight(YRichTextContext& context, std::int32_t cellWidth, std::int32_t& widest) {
  const std::int32_t frame = Frame(*context.drawer);
  std::int32_t inner = 0;
  const std::int32_t sum = YRichTextContainer::MeasureHeight(context, SaturatedLength(std::int64_t{cellWidth} - frame), inner);
  widest = SaturatedLength(std::int64_t{frame} + inner);
  return SaturatedLength(std::int64_t{frame} + sum);
}

std::int32_t YRichTextCell::GetMinimumWidth(YRichTextContext& context) {
  std::int32_t widest = YRichTextContainer::GetMinimumWidth(context);
  if (width.kind != YRichTextSize::kPercent) widest = std::max(widest, width.Fixed(*context.drawer, true));
  return SaturatedLength(std::int64_t{widest} + Frame(*context.drawer));
}

std::int32_t YRichTextCell::GetMinimumHeight(YRichTextContext& context) {
  return SaturatedLength(std::int64_t{YRichTextContainer::GetMinimumHeight(context)} + Frame(*context.drawer));
}

void YRichTextCell::Paint(YRichTextContext& context, const YRect& rect, bool inverted) {
  YDrawer& drawer = *context.drawer;
  const std::int64_t rings = Rings(drawer, framing.border);
  YRect area = rect;
  const bool content = PaintBackground(context, area, inverted, SaturatedLength(rings), framing.borderAlpha);
  const std::int64_t inset = Padding(drawer, framing.padding) + rings;
  YRect inner = Inset(rect, inset);
  const std::int64_t t = std::int64_t{height} - 2 * inset - 1;
  if (valign == 2) {
    inner.top = std::max(inner.top, SaturatedLength(inner.bottom - t));
  } else if (valign == 1) {
    inner.top = std::max(inner.top, SaturatedLength((std::int64_t{rect.top} + rect.bottom - t + 1) / 2));
  }
  PaintChildren(context, inner, content);
}

YRichTextRow::YRichTextRow(const YRichTextRow& other)
    : YRichTextBlock(other),
      heightSize(other.heightSize),
      framing(other.framing),
      cellSpacing(other.cellSpacing) {
  cells.reserve(other.cells.size());
  for (const auto& cell : other.cells) cells.push_back(std::make_unique<YRichTextCell>(*cell));
}

YRichTextCell* YRichTextRow::AddCell() {
  cells.push_back(std::make_unique<YRichTextCell>());
  return cells.back().get();
}

void YRichTextRow::ReadAttributes(const YXMLAttributeList& attributes) {
  for (const YXMLAttribute* a = attributes.GetFirst(); a != nullptr; a = a->GetNext()) {
    const YString text = Text(*a);
    if (NameIs(*a, "height")) {
      heightSize.Read(text);
    } else if (NameIs(*a, "cellspaces")) {
      cellSpacing = Decimal16(text);
    } else {
      framing.ReadAttribute(*a, text);
    }
  }
}

std::int64_t YRichTextRow::Gaps() const {
  return cells.empty() ? 0 : std::int64_t{std::max<std::int16_t>(cellSpacing, 0)} * std::int64_t(cells.size() - 1);
}

std::int64_t YRichTextRow::SizeFixedCells(YRichTextContext& context) {
  YDrawer& drawer = *context.drawer;
  std::int64_t fixed = 0;
  std::int64_t percentSum = 0;
  std::int32_t unsized = 0;
  for (const auto& cell : cells) {
    const std::int64_t frame = cell->Frame(drawer);
    if (cell->autosize) {
      std::int32_t widest = 0;
      cell->MeasureHeight(context, kCellUnbounded, widest);
      cell->computedWidth = SaturatedLength(frame + widest);
      fixed += cell->computedWidth;
    } else if (cell->width.kind != YRichTextSize::kPercent) {
      cell->computedWidth = SaturatedLength(std::int64_t{std::max(0, cell->width.Fixed(drawer, true))} + frame);
      fixed += cell->computedWidth;
    } else {
      percentSum += cell->width.value;
      if (cell->width.value == 0) ++unsized;
    }
  }
  std::int64_t rest = std::max<std::int64_t>(0, 100 - percentSum);
  for (const auto& cell : cells) {
    if (unsized == 0) break;
    if (!cell->IsPercentage() || cell->width.value != 0) continue;
    const std::int64_t share = rest / unsized--;
    cell->width.value = static_cast<std::int32_t>(share);
    rest -= share;
  }
  return fixed;
}

void YRichTextRow::SizePercentageCells(std::int64_t available) {
  available = std::max<std::int64_t>(available, 0);
  for (const auto& cell : cells)
    if (cell->IsPercentage()) cell->computedWidth = SaturatedLength(available * std::max(0, cell->width.value) / 100);
}

std::int32_t YRichTextRow::FixedHeight(YDrawer& drawer) const {
  if (!heightSize.IsSet() || heightSize.kind == YRichTextSize::kPercent) return -1;
  return heightSize.Fixed(drawer, false);
}

std::int32_t YRichTextRow::Layout(YRichTextContext& context, std::int32_t width, std::int32_t available) {
  YDrawer& drawer = *context.drawer;
  const std::int32_t frame = Frame(drawer);
  const std::int64_t fixed = SizeFixedCells(context);
  SizePercentageCells(std::int64_t{width} - Gaps() - frame - fixed);
  std::int32_t tallest = 0;
  for (const auto& cell : cells)
    tallest = std::max(tallest, cell->Layout(context, cell->computedWidth, SaturatedLength(std::int64_t{available} - frame)));
  height = SaturatedLength(std::int64_t{frame} + tallest);
  if (heightSize.IsSet()) {
    const std::int32_t limit = heightSize.Resolve(drawer, available, false);
    if (limit >= height) height = limit;
  }
  return height;
}

std::int32_t YRichTextRow::MeasureHeight(YRichTextContext& context, std::int32_t width, std::int32_t& widest) {
  YDrawer& drawer = *context.drawer;
  const std::int32_t fixedHeight = FixedHeight(drawer);
  if (fixedHeight >= 0) {
    widest = GetMinimumWidth(context);
    return fixedHeight;
  }
  const std::int32_t frame = Frame(drawer);
  std::int64_t total = Gaps() + frame;
  const std::int64_t fixed = SizeFixedCells(context);
  SizePercentageCells(std::int64_t{width} - total - fixed);
  std::int64_t demand = 0;
  std::int32_t tallest = 0;
  for (const auto& cell : cells) {
    std::int32_t w = 0;
    tallest = std::max(tallest, cell->MeasureHeight(context, cell->computedWidth, w));
    if (!cell->IsPercentage()) {
      total += cell->computedWidth;
    } else {
      demand = std::max(demand, Demand(cell->width.value, w));
    }
  }
  widest = SaturatedLength(total + demand);
  return SaturatedLength(std::int64_t{frame} + tallest);
}

std::int32_t YRichTextRow::GetMinimumWidth(YRichTextContext& context) {
  const std::int64_t fixed = SizeFixedCells(context);
  std::int64_t demand = 0;
  for (const auto& cell : cells)
    if (cell->IsPercentage()) demand = std::max(demand, Demand(cell->width.value, cell->GetMinimumWidth(context)));
  return SaturatedLength(fixed + demand + Frame(*context.drawer) + Gaps());
}

std::int32_t YRichTextRow::GetMinimumHeight(YRichTextContext& context) {
  const std::int32_t fixedHeight = FixedHeight(*context.drawer);
  if (fixedHeight >= 0) return fixedHeight;
  std::int32_t tallest = 0;
  for (const auto& cell : cells) tallest = std::max(tallest, cell->GetMinimumHeight(context));
  return SaturatedLength(std::int64_t{tallest} + Frame(*context.drawer));
}

void YRichTextRow::Paint(YRichTextContext& context, const YRect& rect, bool inverted) {
  YDrawer& drawer = *context.drawer;
  const std::int64_t rings = Rings(drawer, framing.border);
  YRect area = rect;
  const bool content = PaintBackground(context, area, inverted, SaturatedLength(rings), framing.borderAlpha);
  const YRect inner = Inset(rect, Padding(drawer, framing.padding) + rings);
  const std::int64_t fixed = SizeFixedCells(context);
  SizePercentageCells(std::int64_t{inner.right} - inner.left + 1 - fixed - Gaps());
  std::int64_t x = inner.left;
  const std::int64_t spacing = std::max<std::int16_t>(cellSpacing, 0);
  for (const auto& cell : cells) {
    cell->Paint(context, {SaturatedLength(x), inner.top, SaturatedLength(x + cell->computedWidth - 1), inner.bottom},
                content);
    x += cell->computedWidth + spacing;
  }
}

bool YRichTextRow::WrapsText() const {
  return std::any_of(cells.begin(), cells.end(), [](const auto& cell) { return cell->WrapsText(); });
}
