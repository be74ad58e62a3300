#include "modulation/generator/StoredSubItem.h"

#include "storage/tree/YXMLItem.h"

YXMLItem& StoredSubItem(const YStoreContext& context, const YString& name, YXMLItem& absent) {
  if (context.IsSaving()) return *context.item->GetOrAddSubItem(name);
  YXMLItem* found = context.item->FindSubItem(name);
  return found != nullptr ? *found : absent;
}

void RemoveEmptySubItem(const YStoreContext& context, YXMLItem& child) {
  if (!context.IsSaving() || child.GetParent() != context.item) return;
  if (child.GetAttributeCount() == 0 && child.GetSubItemCount() == 0) context.item->RemoveSubItem(&child, false);
}
