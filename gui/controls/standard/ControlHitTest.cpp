#include "gui/controls/standard/ControlHitTest.h"

#include <algorithm>
#include <cmath>

#include "gui/controls/base/YControl.h"

bool HitsVisibleArea(const YControl& control, YPoint windowPoint) {
  const YPoint at = control.GetWindowPosition();
  const std::int32_t px = windowPoint.x - at.x;
  const std::int32_t py = windowPoint.y - at.y;
  const YRect& visible = control.GetVisibleRect();
  if (px < visible.left || px > visible.right || py < visible.top || py > visible.bottom) return false;
  if (!control.HasFlag(flags::kRound)) return true;
  const YSize size = control.GetSize();
  const double dx = double(px - size.width / 2);
  const double dy = double(py - size.height / 2);
  return std::sqrt(dx * dx + dy * dy) <= double(std::min(size.width, size.height) / 2);
}

bool InsideRect(const YRect& rect, YPoint point) {
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}
