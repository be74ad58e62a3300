/*
 * Applies a folder change to the collection and to the window's folder tree, then saves through
 * the manager. The checks come first, so a refused action returns with neither tree changed. A
 * save that raises does so after both have been changed.
 */
#include "presets/window/PresetFolders.h"

#include "presets/manager/YPresetManager.h"
#include "presets/window/YTreeItem.h"
#include "storage/tree/YXMLItem.h"

namespace {

void SetFolderName(YXMLItem& folder, const YString& name) {
  // Folders carry "Name" with a capital, presets "name".
  folder.SetAttributeString(YHashedName(YString::Literal("Name")), name);
}

}  // namespace

YTreeItem* AddPresetFolder(YPresetManager& manager, YTreeItem& parent, const YString& name) {
  YXMLItem* into = parent.GetCollectionItem();
  if (into == nullptr) return nullptr;
  YXMLItem* folder = into->AddSubItem(YString::Literal("Directory"));
  SetFolderName(*folder, name);
  YTreeItem* made = parent.AddFolder(name, folder);
  parent.SetOpen(true);
  manager.SavePresets();
  return made;
}

bool RenamePresetFolder(YPresetManager& manager, YTreeItem& folder, const YString& name) {
  if (folder.GetParent() == nullptr || folder.GetCollectionItem() == nullptr) return false;
  SetFolderName(*folder.GetCollectionItem(), name);
  folder.SetName(name);
  manager.SavePresets();
  return true;
}

YTreeItem* DeletePresetFolder(YPresetManager& manager, YTreeItem& folder) {
  // Fetched before the removal, since folder must not be used once RemoveChild has run.
  YTreeItem* parent = folder.GetParentFolder();
  if (parent == nullptr) return nullptr;
  if (YXMLItem* item = folder.GetCollectionItem()) {
    if (YXMLItem* holder = item->GetParent()) holder->RemoveSubItem(item, false);
  }
  parent->RemoveChild(&folder);
  manager.SavePresets();
  return parent;
}
