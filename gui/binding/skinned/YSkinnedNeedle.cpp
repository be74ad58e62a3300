/*
 * Draws one line from a centre towards a point found by blending two directions with the value's
 * fraction. ReadTemplate stores the three points unscaled and relative to the control, GetCentre
 * and GetEndPoint scale them at each call, and PaintBackground joins the two results.
 */
#include "gui/binding/skinned/YSkinnedNeedle.h"

#include <algorithm>
#include <cmath>

#include "gui/binding/skinned/SkinnedAttributes.h"
#include "gui/binding/skinned/SkinnedPainting.h"
#include "gui/controls/base/YControlFlags.h"
#include "gui/drawing/drawer/YDrawer.h"
#include "gui/styles/StyleVocabulary.h"
#include "storage/tree/YXMLItem.h"
#include "values/YValue.h"

using namespace skinned;

YSkinnedNeedle::YSkinnedNeedle(YControl* parent, const YString& name, YValue* value)
    : YControl(parent, name), value(value) {
  SetFlag(flags::kMouseTransparent, true);
  SetControlType(style::kLookNoBackground);
}

void YSkinnedNeedle::ReadTemplate(YXMLItem& node, YImageRepository&) {
  const YPoint size = ParsePair(node.GetRequiredAttribute("size").AsString());
  SetSize({size.x, size.y});
  // A control at (10, 20) with "center" at (50, 60) stores (40, 40); moving it afterwards does not
  // recompute the points.
  const YPoint at = GetPosition();
  const auto relative = [&](const char* name) {
    const YPoint point = ParsePair(node.GetRequiredAttribute(YHashedName(YString::Literal(name))).AsString());
    return YPoint{point.x - at.x, point.y - at.y};
  };
  centre = relative("center");
  minimum = relative("min");
  maximum = relative("max");
  color = ReadColorAttribute(node, "color", 0xFF000000u);
  lineWidth = ReadIntAttribute(node, "linewidth", 4);
  disabledAlpha = std::uint8_t(ReadDisabledAlpha(node));
}

// The blend of both directions is stretched back to the distance from centre to minimum. With
// directions (-10, 0) and (0, -10), half way gives (-5, -5), about 7.07 long, which becomes
// (-7.07, -7.07). A null value points at the minimum.
YPointF YSkinnedNeedle::GetEndPoint() const {
  const double v = value != nullptr ? ClampFraction(value->GetNormalized()) : 0.0;
  const YPointF c = GetCentre();
  const YPointF a{minimum.x * scaleX - c.x, minimum.y * scaleY - c.y};
  const YPointF b{maximum.x * scaleX - c.x, maximum.y * scaleY - c.y};
  const YPointF d{(1.0 - v) * a.x + v * b.x, (1.0 - v) * a.y + v * b.y};
  // Opposite directions half way give no direction at all: the needle then has no length.
  const double length = std::hypot(a.x, a.y) / std::max(std::hypot(d.x, d.y), 1e-10);
  return {c.x + d.x * length, c.y + d.y * length};
}

bool YSkinnedNeedle::PaintBackground(YDrawer& drawer) {
  const std::uint32_t lineColor = IsEnabledInTree() ? color : Dimmed(color, disabledAlpha);
  // Small scales could round the width to 0, so it is held at 1 or more.
  const std::int32_t width = std::max(1, RoundToInt(lineWidth * scaleX));
  drawer.LineToF(GetCentre(), GetEndPoint(), YPen{lineColor, width, 1});
  return false;
}
