#include "gui/controls/layouts/YOccupyBorderLayout.h"

#include <algorithm>

#include "gui/controls/base/LayoutQueries.h"
#include "gui/controls/base/YControl.h"
#include "gui/styles/YStyle.h"
#include "storage/tree/YXMLItem.h"

namespace {

std::int32_t ScaleX(YControl& owner, std::int32_t length) {
  YStyle* style = owner.GetStyle();
  return style != nullptr ? style->ScaleX(length) : length;
}

std::int32_t ScaleY(YControl& owner, std::int32_t length) {
  YStyle* style = owner.GetStyle();
  return style != nullptr ? style->ScaleY(length) : length;
}

// A border is a length: a negative one would reach outside the owner.
std::int32_t ReadBorder(YXMLItem& node, const YHashedName& key, std::int32_t border) {
  return node.HasAttribute(key) ? layout_queries::ReadDescribed(node, 0) : border;
}

}  // namespace

void YOccupyBorderLayout::ReadDefinition(YXMLItem& node) {
  YLayout::ReadDefinition(node);
  left = ReadBorder(node, "x1", left);
  top = ReadBorder(node, "y1", top);
  right = ReadBorder(node, "x2", right);
  bottom = ReadBorder(node, "y2", bottom);
}

YRect YOccupyBorderLayout::Arrange(YControl& owner, const YRect& area) {
  YRect rest = area;
  rest.left += ScaleX(owner, left);
  rest.top += ScaleY(owner, top);
  rest.right = std::max(rest.left, area.right - ScaleX(owner, right));
  rest.bottom = std::max(rest.top, area.bottom - ScaleY(owner, bottom));
  return rest;
}

void YOccupyBorderLayout::Measure(YControl& owner, YLayoutMeasure& m, const YControlSizeGetter&) {
  const std::int32_t spacing = GetSpacing();
  const std::int32_t dx = ScaleX(owner, left + right);
  const std::int32_t dy = ScaleY(owner, top + bottom);
  m.used.height += dy + spacing;
  m.need.height = std::max(0, m.need.height - dy - spacing);
  m.need.width = std::max(m.need.width, dx);
  m.used.width += dx + spacing;
  m.need.width = std::max(0, m.need.width - dx - spacing);
  m.need.height = std::max(m.need.height, dy);
  m.spare = {};
}
