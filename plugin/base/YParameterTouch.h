#pragma once

#include <cstdint>

// What the plug-in base reads of a mouse event on a parameter's control. The control layer fills
// it from its input event and reads the type back: Consumed means the plug-in handled the event
// and the control must not.
struct YParameterTouch {
  enum Type : std::int32_t { Consumed = -1, LeftDown = 0, RightDown = 1, MiddleDown = 2, LeftUp = 3, RightUp = 4 };
  enum Modifier : std::uint8_t { Ctrl = 0x10, Alt = 0x20, Shift = 0x40 };

  std::int32_t type = LeftDown;
  std::uint8_t modifiers = 0;
  // Where the event happened, as the control layer gives it; a host menu opens there.
  std::int32_t x = 0;
  std::int32_t y = 0;
  // The control the event concerns, for the parameter menu.
  void* control = nullptr;
};
