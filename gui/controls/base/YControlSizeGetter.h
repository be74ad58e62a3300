#pragma once

#include <cstdint>

#include "foundation/graphics/YSize.h"

class YControl;

// How a layout measures a control: by its minimal size for the layout pass, or by its current
// size when arranging. Both include twice the control's effective layout border.
class YControlSizeGetter {
 public:
  virtual std::int32_t Width(const YControl& control) const = 0;
  virtual std::int32_t Height(const YControl& control) const = 0;
  // Width and height in one call, for a layout that reads both of every control.
  virtual YSize Size(const YControl& control) const = 0;

  static const YControlSizeGetter& Minimal();
  static const YControlSizeGetter& Current();

 protected:
  ~YControlSizeGetter() = default;
};
