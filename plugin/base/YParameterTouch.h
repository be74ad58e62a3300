#pragma once

#include <cstdint>

// What the plug-in base reads of a mouse event on a parameter's control. The control layer fills
// it from its input event and reads the type back: Consumed means the plug-in handled the event
// and the control must not.
struct YParameterTouch {
  enum Type : std::int32_t { Consumed = -1, LeftDown = 0, LeftUp = 3, RightUp = 4 };
  enum Modifier : std::uint8_t { Ctrl = 0x10, Alt = 0x20, Shift = 0x40 };

  std::int32_t type = LeftDown;
  std::uint8_t modifiers = 0;
  // The control the event concerns, for the parameter menu.
  void* control = nullptr;
};
