#pragma once

#include "presets/window/YTreeItem.h"

// The presets window as its folder tree sees it: a preset dropped on a folder moves there.
class YPresetDropTarget {
 public:
  virtual ~YPresetDropTarget() = default;
  // The preset selected in the window's list goes to the end of the folder, and is saved.
  virtual void MoveSelectedPresetTo(YTreeItem& folder) = 0;
};

// The folder tree of the presets window: presets of the window's list (drag type "preset") are
// dragged onto its folders. While a drag moves over it the folder under the mouse becomes the
// selection without an event, so that the window does not rebuild its list meanwhile; the list's
// end of drag gives the selection back. GUI thread only.
class YPresetFolderTree : public YTreeItemList {
 public:
  YPresetFolderTree(YControl* parent, const YString& name, YPresetDropTarget* window = nullptr);

  std::int32_t OnDragOver(YControl* source, const YString& data, YPoint point) override;
  // The type is not tested again: only drags that OnDragOver took are dropped here.
  std::int32_t AcceptDrop(YControl* source, const YString& data, YPoint point) override;

 private:
  YPresetDropTarget* window;
};
