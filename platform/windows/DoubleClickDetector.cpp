/*
 * Pairs up presses by comparing each one with the press before it.
 */
#include "platform/windows/DoubleClickDetector.h"

#include <cstdlib>

namespace platform {

bool DoubleClickDetector::OnPress(std::int32_t button, NativeWindowId window, std::int32_t x, std::int32_t y,
                                  std::uint32_t time) {
  // The unsigned difference survives the stamp's wrap: 100 after 4294967280 gives 116 ms. Both
  // limits are inclusive.
  bool pair = armed && button == lastButton && window == lastWindow && std::abs(x - lastX) <= kDistance &&
              std::abs(y - lastY) <= kDistance && std::uint32_t(time - lastTime) <= kMilliseconds;
  // Three quick presses therefore return false, true, false.
  armed = !pair;
  lastButton = button;
  lastWindow = window;
  lastX = x;
  lastY = y;
  lastTime = time;
  return pair;
}

}  // namespace platform
