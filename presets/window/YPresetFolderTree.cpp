#include "presets/window/YPresetFolderTree.h"

YPresetFolderTree::YPresetFolderTree(YControl* parent, const YString& name, YPresetDropTarget* window)
    : YTreeItemList(parent, name), window(window) {}

std::int32_t YPresetFolderTree::OnDragOver(YControl*, const YString& data, YPoint point) {
  if (data.CompareNoCase(YString::Literal("preset")) != 0) return 0;
  YTreeItem* item = GetRowItem(RowAt(point));
  if (item == nullptr) return 0;
  if (item != GetSelectedItem()) SetCurrentItem(item);
  return 1;
}

std::int32_t YPresetFolderTree::AcceptDrop(YControl*, const YString&, YPoint point) {
  YTreeItem* item = GetRowItem(RowAt(point));
  if (item == nullptr) return 0;
  if (window != nullptr) window->MoveSelectedPresetTo(*item);
  return 1;
}
