#pragma once

#include "foundation/text/YString.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"

// A stored part of a module that this build cannot edit yet (the areas overlay of the equalizers):
// loading keeps the sub-item exactly as it was read, saving writes that copy back, so settings made
// by a build that has the part survive a round trip through this one.
class YKeptSubItem {
 public:
  YKeptSubItem() = default;
  YKeptSubItem(const YKeptSubItem&) = delete;
  YKeptSubItem& operator=(const YKeptSubItem&) = delete;

  // The sub-item `key` of the context's item is found or added in both directions. Loading replaces
  // what was kept by a copy of it (an absent sub-item keeps nothing); saving replaces the sub-item's
  // value, attributes and children by the kept ones, so a reused item holds no stale part.
  void Store(const YStoreContext& context, const YString& key);

  // What was loaded last: value, attributes and children.
  const YXMLItem& GetKept() const { return kept; }
  bool IsEmpty() const { return !kept.HasValue() && kept.GetAttributeCount() == 0 && kept.GetSubItemCount() == 0; }
  void Clear() { kept.Clear(); }

 private:
  YXMLItem kept;
};
