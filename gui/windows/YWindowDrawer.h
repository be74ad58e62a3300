#pragma once

#include <cstdint>

#include "foundation/graphics/YRect.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/drawing/system/SurfaceContext.h"
#include "platform/windows/NativeWindows.h"

class YWindowClient;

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
  YBitmap backBuffer;
  // The union of what was invalidated since the last paint (inclusive corners).
  YRect update;
};
