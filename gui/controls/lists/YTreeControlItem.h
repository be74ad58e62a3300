#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/YCaption.h"

class YXMLItem;

// One item of a tree control: a caption, flags and the children it owns. The parent, the next
// sibling and the depth are kept by AddChild. Trees of other item kinds derive from it.
class YTreeControlItem {
 public:
  static constexpr std::uint8_t kCheckState = 0x03;
  static constexpr std::uint8_t kEnabled = 0x04;
  static constexpr std::uint8_t kOpen = 0x10;
  static constexpr std::uint8_t kHasCheckBox = 0x20;
  // A node made by a description: enabled, open, with a check box, unchecked.
  static constexpr std::uint8_t kDescribedFlags = kEnabled | kOpen | kHasCheckBox;

  explicit YTreeControlItem(YCaptionRef caption, std::uint8_t flags = kEnabled)
      : caption(std::move(caption)), flags(flags) {}
  virtual ~YTreeControlItem() = default;
  YTreeControlItem(const YTreeControlItem&) = delete;
  YTreeControlItem& operator=(const YTreeControlItem&) = delete;

  // Appends the child, which this item owns from now on; returns it.
  YTreeControlItem* AddChild(std::unique_ptr<YTreeControlItem> child);
  // Moves every child of the other item, in order, to the end of this item's children.
  void TakeChildrenOf(YTreeControlItem& other);
  // Deletes every child and its subtree.
  void RemoveChildren() { children.clear(); }
  // Deletes the child and its subtree; the later children move up.
  void RemoveChild(const YTreeControlItem* child);
  // Orders the children by less, equal ones kept in their order.
  template <class Less>
  void SortChildren(Less less) {
    std::stable_sort(children.begin(), children.end(),
                     [&less](const auto& a, const auto& b) { return less(*a, *b); });
    for (std::size_t i = 0; i < children.size(); ++i)
      children[i]->nextSibling = i + 1 < children.size() ? children[i + 1].get() : nullptr;
  }

  YTreeControlItem* GetParent() const { return parent; }
  YTreeControlItem* GetNextSibling() const { return nextSibling; }
  std::int32_t GetDepth() const { return depth; }
  std::int32_t GetChildCount() const { return std::int32_t(children.size()); }
  YTreeControlItem* GetChild(std::int32_t index) const { return children[std::size_t(index)].get(); }
  bool HasChildren() const { return !children.empty(); }

  std::uint8_t GetFlags() const { return flags; }
  void SetFlags(std::uint8_t newFlags) { flags = newFlags; }
  bool IsOpen() const { return (flags & kOpen) != 0; }
  void SetOpen(bool open) { SetFlag(kOpen, open); }
  bool IsEnabled() const { return (flags & kEnabled) != 0; }
  bool HasCheckBox() const { return (flags & kHasCheckBox) != 0; }
  std::int32_t GetCheckState() const { return flags & kCheckState; }
  void SetCheckState(std::int32_t state) { flags = std::uint8_t((flags & ~kCheckState) | (state & kCheckState)); }
  // True when the item lies below ancestor (not the item itself).
  bool IsBelow(const YTreeControlItem* ancestor) const;

  const YCaptionRef& GetCaption() const { return caption; }
  // The caption to write into (YCaptionRef::SetText, Edit).
  YCaptionRef& EditCaption() { return caption; }

  // Reads the caption, "check", "hascheckbox", "enabled" and "open" of the node, then each "item"
  // child as a new node below this one, in order. The result is the last node in document order
  // whose "selected" is non-zero, or null. Depth is no limit: no recursion.
  YTreeControlItem* ReadDefinition(YXMLItem& node);

 private:
  void SetFlag(std::uint8_t bit, bool on) { flags = std::uint8_t(on ? flags | bit : flags & ~bit); }
  void SetDepthOfSubtree(std::int32_t newDepth);

  YTreeControlItem* parent = nullptr;
  YTreeControlItem* nextSibling = nullptr;
  std::int32_t depth = 0;
  std::vector<std::unique_ptr<YTreeControlItem>> children;
  YCaptionRef caption;
  std::uint8_t flags;
};

// Visits the item and its subtree in pre-order (with openOnly, only the children of open items),
// without recursion and without allocating.
template <class Visit>
void WalkPreOrder(YTreeControlItem& top, bool openOnly, Visit&& visit) {
  YTreeControlItem* item = &top;
  while (true) {
    visit(*item);
    if (item->HasChildren() && (!openOnly || item->IsOpen())) {
      item = item->GetChild(0);
      continue;
    }
    while (item != &top && item->GetNextSibling() == nullptr) item = item->GetParent();
    if (item == &top) return;
    item = item->GetNextSibling();
  }
}
