#include "gui/controls/lists/YTreeControlItem.h"

YTreeControlItem* YTreeControlItem::AddChild(std::unique_ptr<YTreeControlItem> child) {
  YTreeControlItem* added = child.get();
  if (!children.empty()) children.back()->nextSibling = added;
  added->parent = this;
  added->nextSibling = nullptr;
  children.push_back(std::move(child));
  added->SetDepthOfSubtree(depth + 1);
  return added;
}

bool YTreeControlItem::IsBelow(const YTreeControlItem* ancestor) const {
  for (const YTreeControlItem* up = parent; up != nullptr; up = up->parent)
    if (up == ancestor) return true;
  return false;
}

void YTreeControlItem::SetDepthOfSubtree(std::int32_t newDepth) {
  WalkPreOrder(*this, false, [&](YTreeControlItem& item) { item.depth = &item == this ? newDepth : item.parent->depth + 1; });
}
