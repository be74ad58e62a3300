#pragma once

#include "foundation/system/YException.h"
#include "presets/manager/PresetCollection.h"
#include "storage/tree/YXMLItem.h"

// What a visitor of WalkCollection asks for next.
enum YWalkAction { kWalkDescend, kWalkSkip, kWalkRemoved, kWalkStop };

[[noreturn]] inline void ThrowCollectionTooDeep() {
  throw YException("Invalid file contents. Presets are nested more than 256 levels deep.", kErrorStreamData);
}

// Visits every item below root depth first, each before its children, without recursion: the
// visitor descends, skips the item's children, reports that it freed the item, or stops the walk
// (false). Descending below kMaxCollectionDepth raises.
template <class Visitor>
bool WalkCollection(YXMLItem& root, Visitor&& visit) {
  YXMLItem* parent = &root;
  YXMLItem* item = root.GetFirstSubItem();
  std::int32_t depth = 1;
  while (item != nullptr) {
    YXMLItem* next = item->GetNext();
    const YWalkAction action = visit(*item);
    if (action == kWalkStop) return false;
    if (action == kWalkDescend && item->GetFirstSubItem() != nullptr) {
      if (depth >= kMaxCollectionDepth) ThrowCollectionTooDeep();
      parent = item;
      item = item->GetFirstSubItem();
      ++depth;
      continue;
    }
    item = next;
    while (item == nullptr && parent != &root) {
      item = parent->GetNext();
      parent = parent->GetParent();
      --depth;
    }
  }
  return true;
}
