#pragma once

#include <memory>

#include "foundation/text/YString.h"
#include "gui/controls/lists/YTreeControlItem.h"
#include "gui/controls/lists/YTreeList.h"

class YXMLItem;

// A folder of a preset collection as the presets window's folder tree shows it: the folder's
// name, which saved states know it by, and the collection's folder item, which the tree does not
// own. New items are enabled, open and have a check box; their caption starts empty.
class YTreeItem : public YTreeControlItem {
 public:
  static constexpr std::uint8_t kFolderFlags = kEnabled | kOpen | kHasCheckBox;

  explicit YTreeItem(const YString& name, YXMLItem* collectionItem = nullptr, std::uint8_t flags = kFolderFlags)
      : YTreeControlItem(YCaptionRef(), flags), name(name), collectionItem(collectionItem) {}

  // Appends a new child item; this item owns it.
  YTreeItem* AddFolder(const YString& childName, YXMLItem* childItem = nullptr) {
    return static_cast<YTreeItem*>(AddChild(std::make_unique<YTreeItem>(childName, childItem)));
  }
  YTreeItem* GetFolder(std::int32_t index) const { return static_cast<YTreeItem*>(GetChild(index)); }
  YTreeItem* GetParentFolder() const { return static_cast<YTreeItem*>(GetParent()); }

  const YString& GetName() const { return name; }
  void SetName(const YString& newName) { name = newName; }
  YXMLItem* GetCollectionItem() const { return collectionItem; }
  void SetCollectionItem(YXMLItem* item) { collectionItem = item; }
  // Depth first from the item itself: the tree item of the collection's folder item, or null.
  static YTreeItem* FindFolderItem(YTreeItem& item, const YXMLItem* folder) {
    if (item.collectionItem == folder) return &item;
    for (std::int32_t i = 0; i < item.GetChildCount(); ++i)
      if (YTreeItem* found = FindFolderItem(*item.GetFolder(i), folder)) return found;
    return nullptr;
  }

 private:
  YString name;
  YXMLItem* collectionItem;
};

// The folder tree's list over these items.
using YTreeItemList = YTreeList<YTreeItem>;
