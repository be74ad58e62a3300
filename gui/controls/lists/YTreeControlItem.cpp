/*
 * Maintains the links of an owning tree and builds it from a description. Parent, sibling and
 * depth are updated together with the child list, because the pre-order walk follows these links
 * instead of a stack. Reading a description uses a stack of its own, so deep trees do not use up
 * the call stack.
 */
#include "gui/controls/lists/YTreeControlItem.h"

#include <algorithm>
#include <utility>

#include "storage/tree/YXMLItem.h"

YTreeControlItem* YTreeControlItem::AddChild(std::unique_ptr<YTreeControlItem> child) {
  YTreeControlItem* added = child.get();
  if (!children.empty()) children.back()->nextSibling = added;
  added->parent = this;
  added->nextSibling = nullptr;
  children.push_back(std::move(child));
  // Needs the parent link set above, and covers the whole branch because the child may bring its
  // own children.
  added->SetDepthOfSubtree(depth + 1);
  return added;
}

void YTreeControlItem::TakeChildrenOf(YTreeControlItem& other) {
  std::vector<std::unique_ptr<YTreeControlItem>> moved = std::move(other.children);
  other.children.clear();
  // AddChild renews each child's parent, sibling link and depth.
  for (std::unique_ptr<YTreeControlItem>& child : moved) AddChild(std::move(child));
}

void YTreeControlItem::RemoveChild(const YTreeControlItem* child) {
  const auto found = std::find_if(children.begin(), children.end(), [child](const auto& held) { return held.get() == child; });
  if (found == children.end()) return;
  // Must come before the erase, which destroys the child whose link is read here.
  if (found != children.begin()) (*(found - 1))->nextSibling = child->nextSibling;
  children.erase(found);
}

bool YTreeControlItem::IsBelow(const YTreeControlItem* ancestor) const {
  for (const YTreeControlItem* up = parent; up != nullptr; up = up->parent)
    if (up == ancestor) return true;
  return false;
}

void YTreeControlItem::SetDepthOfSubtree(std::int32_t newDepth) {
  // Parents are visited before their children, so the parent's depth is already right: a branch
  // put at depth 3 gets 4 for its children.
  WalkPreOrder(*this, false, [&](YTreeControlItem& item) { item.depth = &item == this ? newDepth : item.parent->depth + 1; });
}

namespace {

void ReadFlag(YXMLItem& node, const char* key, std::uint8_t bit, std::uint8_t& flags) {
  // Without the attribute the bit keeps its value from before.
  if (!node.HasAttribute(YHashedName(YString::Literal(key)))) return;
  flags = std::uint8_t(node.GetAttribute().AsInt32() != 0 ? flags | bit : flags & ~bit);
}

}  // namespace

YTreeControlItem* YTreeControlItem::ReadDefinition(YXMLItem& top) {
  YTreeControlItem* selected = nullptr;
  // Pre-order is document order; the children go on the stack last first.
  std::vector<std::pair<YXMLItem*, YTreeControlItem*>> pending{{&top, this}};
  while (!pending.empty()) {
    // A copy, since pop_back destroys the entry.
    auto [node, item] = pending.back();
    pending.pop_back();
    item->caption.ReadDefinition(*node);
    if (node->HasAttribute("check")) item->SetCheckState(node->GetAttribute().AsInt32() & kCheckState);
    ReadFlag(*node, "hascheckbox", kHasCheckBox, item->flags);
    ReadFlag(*node, "enabled", kEnabled, item->flags);
    ReadFlag(*node, "open", kOpen, item->flags);
    if (node->HasAttribute("selected") && node->GetAttribute().AsInt32() != 0) selected = item;
    const std::size_t mark = pending.size();
    for (YXMLItem* child = node->GetFirstSubItem(); child != nullptr; child = child->GetNext()) {
      if (!(child->GetName() == YString::Literal("item"))) continue;
      YTreeControlItem* added = item->AddChild(std::make_unique<YTreeControlItem>(YCaptionRef(), kDescribedFlags));
      pending.emplace_back(child, added);
    }
    // Children A, B, C are stacked as C, B, A, so A and its branch are read before B. The last
    // "selected" in document order wins because of this.
    std::reverse(pending.begin() + std::ptrdiff_t(mark), pending.end());
  }
  return selected;
}
