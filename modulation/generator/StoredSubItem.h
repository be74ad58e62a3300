#pragma once

#include "foundation/text/YString.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"

// The child a two-way store works on, with the context that stores into it: saving gets or adds
// it under the context's item; loading finds it or, when the tree has none, reads an empty item
// of that name, so that loading never changes the tree.
class YStoredSubItem {
 public:
  YStoredSubItem(const YStoreContext& context, const YString& name);
  YStoredSubItem(const YStoredSubItem&) = delete;
  YStoredSubItem& operator=(const YStoredSubItem&) = delete;

  YXMLItem& Item() const { return *item; }
  const YStoreContext& Context() const { return inner; }
  // Saving: removes the child from the context's item again when it has neither attributes nor
  // children.
  void RemoveIfEmpty() const;

 private:
  const YStoreContext outer;
  YXMLItem absent;
  YXMLItem* item;
  YStoreContext inner;
};
