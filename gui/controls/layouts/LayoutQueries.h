#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gui/controls/base/YControl.h"
#include "gui/controls/layouts/YControlSizeGetter.h"
#include "storage/tree/YXMLItem.h"

namespace layout_queries {

// The largest width (or height) of the visible controls by the getter; -1 when none is visible.
inline std::int32_t Thickness(const std::vector<YControl*>& controls, const YControlSizeGetter& getter, bool vertical) {
  std::int32_t thickness = -1;
  for (YControl* control : controls) {
    if (!control->HasFlag(flags::kVisible)) continue;
    thickness = std::max(thickness, vertical ? getter.Height(*control) : getter.Width(*control));
  }
  return thickness;
}

// "space": extra pixels after the control.
inline void ReadSpace(YControl& control, YXMLItem& node) {
  if (node.HasAttribute("space")) control.SetLayoutValue(node.GetAttribute().AsInt32());
}

}  // namespace layout_queries
