#pragma once

#include <algorithm>

#include "gui/drawing/drawer/YDrawer.h"

// Narrows a drawer's clip rectangle for a while and puts the saved one back on every way out.
class YClipScope {
 public:
  explicit YClipScope(YDrawer& drawer) : drawer(drawer), saved(drawer.GetClipRect()) {}
  // Also intersects the clip rectangle with rect.
  YClipScope(YDrawer& drawer, const YRect& rect) : YClipScope(drawer) {
    drawer.SetClipRect(YRect{std::max(saved.left, rect.left), std::max(saved.top, rect.top),
                             std::min(saved.right, rect.right), std::min(saved.bottom, rect.bottom)});
  }
  ~YClipScope() { drawer.SetClipRect(saved); }
  YClipScope(const YClipScope&) = delete;
  YClipScope& operator=(const YClipScope&) = delete;

  const YRect& GetSavedClipRect() const { return saved; }

 private:
  YDrawer& drawer;
  YRect saved;
};
