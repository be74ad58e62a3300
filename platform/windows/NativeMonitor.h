#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/windows/NativeWindows.h"

namespace platform {

// One monitor of the desktop: its whole area, the part windows may fill, and its DPI.
struct NativeMonitor {
  NativeRect bounds;
  NativeRect workArea;
  double dpi = 96.0;
};

// The monitor that holds the point, else the one whose area comes closest to it; -1 when there is
// none.
inline std::int32_t FindNearestMonitor(const std::vector<NativeMonitor>& monitors, const NativePoint& point) {
  std::int32_t nearest = -1;
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const NativeRect& area = monitors[i].bounds;
    auto gap = [](std::int64_t value, std::int64_t low, std::int64_t size) -> std::int64_t {
      if (value < low) return low - value;
      if (value >= low + size) return value - (low + size - 1);
      return 0;
    };
    const std::int64_t dx = gap(point.x, area.x, area.width);
    const std::int64_t dy = gap(point.y, area.y, area.height);
    const std::int64_t distance = dx * dx + dy * dy;
    if (distance < best) {
      best = distance;
      nearest = std::int32_t(i);
    }
  }
  return nearest;
}

}  // namespace platform
