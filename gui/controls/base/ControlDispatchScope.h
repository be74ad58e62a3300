#pragma once

#include <cstdint>

#include "foundation/graphics/YPoint.h"

class YControl;
class YStyle;
class YWindowSystem;

// While an event is dispatched through a window, or a layout pass walks it, the window system
// and the window's style are looked up once for all the levels it passes. GUI thread only; a
// style or scale change inside the walk makes the style be looked up again, and the next walk
// asks anew.
class ControlDispatchScope {
 public:
  // A layout pass leaves the pointer an enclosing dispatch asked for as it is: placing controls
  // does not move it.
  enum Walk { kEvent, kLayout };
  explicit ControlDispatchScope(const YControl& control, Walk walk = kEvent);
  ~ControlDispatchScope();
  ControlDispatchScope(const ControlDispatchScope&) = delete;
  ControlDispatchScope& operator=(const ControlDispatchScope&) = delete;

  // Null when no dispatch of the control's window runs.
  static ControlDispatchScope* For(const YControl& control);
  static void ForgetStyles();
  // The pointer was warped: its place is asked again.
  static void ForgetPointer();
  const YControl* GetWindow() const { return window; }

  YWindowSystem* system;
  // The window system counts every control on the mouse's route as under the pointer
  // (capability 0x01), asked once.
  bool hoverFollowsRoute = false;
  YStyle* style = nullptr;
  bool styleKnown = false;
  // The deepest control the mouse's route found shown and enabled with everything above it, and
  // the tree state count it was found at: the next level skips walking up again.
  const YControl* routeChecked = nullptr;
  std::uint32_t routeCheckedAt = 0;
  // The pointer's place in the window and the key modifiers for the enters and leaves of one
  // event, asked of the window system once (on X11 each is a round trip to the server); every
  // event dispatched, a nested one too, asks again.
  bool pointerKnown = false;
  YPoint pointer;
  std::uint8_t modifiers = 0;

 private:
  const YControl* window;
  ControlDispatchScope* previous;
  bool owner;
};
