#pragma once

#include <cstdint>

// The borders and offsets that place a control's content inside a painted part, and whether the
// clicked state shows the content inverted.
struct YContentPlacement {
  std::int32_t borderx = 0;
  std::int32_t bordery = 0;
  std::int32_t contentoffsetx = 0;
  std::int32_t contentoffsety = 0;
  bool invertclicked = false;
};
