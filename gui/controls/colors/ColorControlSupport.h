#pragma once

#include <cstdint>

#include "gui/controls/base/YControl.h"
#include "gui/styles/YStyle.h"

// Small helpers the colour and vector controls share.
namespace color_controls {

// Lengths in style units at the scale of the control's window style (unscaled without one).
inline std::int32_t ScaleX(const YControl& control, std::int32_t length) {
  YStyle* style = control.GetStyle();
  return style != nullptr ? style->ScaleX(length) : length;
}
inline std::int32_t ScaleY(const YControl& control, std::int32_t length) {
  YStyle* style = control.GetStyle();
  return style != nullptr ? style->ScaleY(length) : length;
}

}  // namespace color_controls
