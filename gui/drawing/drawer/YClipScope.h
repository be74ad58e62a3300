#pragma once

#include <algorithm>

#include "gui/drawing/drawer/YDrawer.h"

// Narrows a drawer's clip rectangle for a while and puts the saved one back on every way out.
// A requested rectangle that comes out empty leaves the clip as it was and sets IsEmpty(): the
// caller then draws nothing for it.
class YClipScope {
 public:
  explicit YClipScope(YDrawer& drawer) : drawer(drawer), saved(drawer.GetClipRect()) {}
  // With intersect, the rectangle is first cut to the saved clip rectangle.
  YClipScope(YDrawer& drawer, const YRect& rect, bool intersect = true) : YClipScope(drawer) {
    SetClip(rect, intersect);
  }
  ~YClipScope() { Restore(); }
  YClipScope(const YClipScope&) = delete;
  YClipScope& operator=(const YClipScope&) = delete;

  void SetClip(const YRect& rect, bool intersect) {
    const YRect clip = intersect ? YRect{std::max(saved.left, rect.left), std::max(saved.top, rect.top),
                                         std::min(saved.right, rect.right), std::min(saved.bottom, rect.bottom)}
                                 : rect;
    empty = clip.IsEmpty();
    if (empty) return;
    changed = true;
    drawer.SetClipRect(clip);
  }
  // Puts the saved clip rectangle back when the scope changed it.
  void Restore() {
    if (!changed) return;
    drawer.SetClipRect(saved);
    changed = false;
  }

  bool IsEmpty() const { return empty; }
  bool HasChanged() const { return changed; }
  const YRect& GetSavedClipRect() const { return saved; }

 private:
  YDrawer& drawer;
  YRect saved;
  bool empty = false;
  bool changed = false;
};
