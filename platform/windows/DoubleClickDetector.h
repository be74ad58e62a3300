#pragma once

#include <cstdint>

#include "platform/windows/NativeWindows.h"

// Desktops that report only presses: a second press of the same button on the same window within
// 500 ms and 4 pixels of the first is a double click; the press after a double click starts anew.
namespace platform {

class DoubleClickDetector {
 public:
  static constexpr std::uint32_t kMilliseconds = 500;
  static constexpr std::int32_t kDistance = 4;

  // time: the desktop's millisecond stamp of the press.
  bool OnPress(std::int32_t button, NativeWindowId window, std::int32_t x, std::int32_t y, std::uint32_t time);

 private:
  bool armed = false;
  std::int32_t lastButton = 0;
  NativeWindowId lastWindow = 0;
  std::int32_t lastX = 0;
  std::int32_t lastY = 0;
  std::uint32_t lastTime = 0;
};

}  // namespace platform
