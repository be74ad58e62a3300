#pragma once

#include <array>
#include <cstdint>

#include "foundation/graphics/YRect.h"
#include "foundation/graphics/YRegion.h"
#include <memory>

#include "gui/drawing/images/YBitmap.h"
#include "gui/drawing/opengl/YDrawerOpenGL.h"
#include "gui/drawing/system/SurfaceContext.h"
#include "platform/windows/NativeWindows.h"

class YControl;
class YWindowClient;

// The fingers on one window: each finger's id (-1: free slot) and the control its press reached,
// and the last recorded tap for double taps and two-finger right clicks.
struct YTouchState {
  static constexpr std::int32_t kSlots = 15;
  YTouchState() { pointerIds.fill(-1); }

  std::array<std::int64_t, kSlots> pointerIds;
  std::array<YControl*, kSlots> targets{};
  std::int32_t lastTapX = 0;
  std::int32_t lastTapY = 0;
  // Milliseconds; 0 after a double tap or right click was made.
  std::uint32_t lastTapTime = 0;
  std::int64_t lastTapPointer = -1;
  bool twoFingers = false;
};

// A window of the desktop as the window system keeps it.
struct YNativeWindow {
  platform::NativeWindowId id = 0;
};

// The record every native window carries, attached to its control under kWindowDrawerTag: the
// native window, the software back buffer and what still needs painting.
struct YWindowDrawer {
  static constexpr std::uint32_t kWindowDrawerTag = 0x44573357;

  YWindowClient* client = nullptr;
  YNativeWindow window;
  std::int32_t slot = -1;
  bool child = false;
  // The foreign window it is embedded in; 0 for a top-level window or once the host's is gone.
  platform::NativeWindowId host = 0;
  bool hostGone = false;
  double scale = 1.0;
  // The rectangle a maximised window goes back to (inclusive), and whether MaximizeWindow made it
  // fill its work area.
  YRect restoreRect;
  bool maximized = false;
  YBitmap backBuffer;
  // Draws the window while GPU drawing is on; null for a software-drawn window.
  std::unique_ptr<YDrawerOpenGL> openGL;
  // What was invalidated since the last paint (inclusive corners).
  YRegion update;
  YTouchState touch;
};
