#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gui/controls/base/YControl.h"
#include "gui/controls/base/YControlSizeGetter.h"
#include "gui/styles/YStyle.h"
#include "storage/tree/YXMLItem.h"

namespace layout_queries {

// A content length with the control's style frame added, or taken off; as it is without a style.
inline std::int32_t AddFrame(YControl& control, bool vertical, std::int32_t length) {
  YStyle* style = control.GetStyle();
  return style != nullptr ? style->AddFrame(control, vertical, length) : length;
}

inline std::int32_t RemoveFrame(YControl& control, bool vertical, std::int32_t length) {
  YStyle* style = control.GetStyle();
  return style != nullptr ? style->RemoveFrame(control, vertical, length) : length;
}

// What a plastic control takes across for an outer length along the other axis.
inline std::int32_t PlasticWidth(YControl& control, std::int32_t height) {
  return AddFrame(control, false, control.ComputePlasticSize(1, RemoveFrame(control, true, height)));
}

inline std::int32_t PlasticHeight(YControl& control, std::int32_t width) {
  return AddFrame(control, true, control.ComputePlasticSize(0, RemoveFrame(control, false, width)));
}

// The largest width (or height) of the visible controls by the getter; -1 when none is visible.
inline std::int32_t Thickness(const std::vector<YControl*>& controls, const YControlSizeGetter& getter, bool vertical) {
  std::int32_t thickness = -1;
  for (YControl* control : controls) {
    if (!control->HasFlag(flags::kVisible)) continue;
    thickness = std::max(thickness, vertical ? getter.Height(*control) : getter.Width(*control));
  }
  return thickness;
}

// Spacings and borders read from a description stay within 16 bits, so the layout sums over them
// cannot overflow.
constexpr std::int32_t kMaxDescribedSpace = 0x7FFF;

inline std::int32_t ReadDescribed(YXMLItem& node, std::int32_t least) {
  return std::clamp(node.GetAttribute().AsInt32(), least, kMaxDescribedSpace);
}

// "space": extra pixels after the control.
inline void ReadSpace(YControl& control, YXMLItem& node) {
  if (node.HasAttribute("space")) control.SetLayoutValue(ReadDescribed(node, -kMaxDescribedSpace));
}

}  // namespace layout_queries
