#pragma once

#include "foundation/text/YCaption.h"
#include "gui/controls/lists/YTreeControl.h"

// How a tree list treats its item type. The default fits items that hold their children and a
// name: nothing to load, a leaf is an item without children, nothing to unload. Item types that
// load their children on demand (directories) give their own traits.
template <class Item>
struct YTreeListTraits {
  // Before the item's children are looked at.
  static void EnsureLoaded(Item&) {}
  static bool IsLeaf(const Item& item) { return !item.HasChildren(); }
  // After the item closed.
  static void Unload(Item&) {}
  // What saved states know the item by.
  static YString GetKey(const Item& item) { return item.GetName(); }
  static YCaptionRef GetCaption(const Item& item) { return item.GetCaption(); }
};

// The tree control over one item type (derived from YTreeControlItem): rows, painting, mouse,
// keys and saved states are the tree control's; the item type's traits load, test, unload, name
// and caption its items. Every item of the tree must be an Item.
template <class Item, class Traits = YTreeListTraits<Item>>
class YTreeList : public YTreeControl {
 public:
  using YTreeControl::YTreeControl;

  Item* GetRootItem() const { return static_cast<Item*>(GetRoot()); }
  Item* GetSelectedItem() const { return static_cast<Item*>(GetCurrentItem()); }
  Item* GetRowItem(std::int32_t row) const {
    return row >= 0 && row < GetRowCount() ? static_cast<Item*>(GetRows()[std::size_t(row)]) : nullptr;
  }

  YCaptionRef GetItemCaption(const YTreeControlItem& item, std::uint8_t) override {
    return Traits::GetCaption(static_cast<const Item&>(item));
  }
  YString GetItemKey(const YTreeControlItem& item) const override {
    return Traits::GetKey(static_cast<const Item&>(item));
  }
  void PrepareItem(YTreeControlItem& item) override { Traits::EnsureLoaded(static_cast<Item&>(item)); }
  bool CanOpen(const YTreeControlItem& item) const override { return !Traits::IsLeaf(static_cast<const Item&>(item)); }
  void ItemClosed(YTreeControlItem& item) override { Traits::Unload(static_cast<Item&>(item)); }
};
