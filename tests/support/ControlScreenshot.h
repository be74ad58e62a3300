#pragma once

#include "gui/controls/base/YControl.h"
#include "gui/drawing/images/YBitmap.h"
#include "gui/windows/YWindowSystem.h"

// The part of its window's screenshot that a control covers, as the window system reads it (the
// OpenGL frame of a window that draws through OpenGL); false when it takes no screenshot.
inline bool TakeControlScreenshot(YControl& window, YControl& control, YBitmap& part) {
  YBitmap shot;
  if (!window.GetWindowSystem()->TakeScreenshot(window, shot)) return false;
  const YSize size = control.GetSize();
  part.SetSize(size);
  YRect whole{0, 0, size.width, size.height};
  const YPoint at = control.GetWindowPosition();
  part.CopyRect(whole, shot, at.x, at.y);
  return true;
}
