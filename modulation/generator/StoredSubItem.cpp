/*
 * Chooses the item a two-way store works on and can drop it again after a save that left it empty.
 */
#include "modulation/generator/StoredSubItem.h"

YStoredSubItem::YStoredSubItem(const YStoreContext& context, const YString& name) : outer(context), absent(name) {
  if (context.IsSaving()) {
    item = context.item->GetOrAddSubItem(name);
  } else {
    YXMLItem* found = context.item->FindSubItem(name);
    // Points into this object itself, so a copied object would refer to another one's member.
    item = found != nullptr ? found : &absent;
  }
  inner = context.WithItem(item);
}

void YStoredSubItem::RemoveIfEmpty() const {
  if (!outer.IsSaving() || item->GetParent() != outer.item) return;
  if (item->GetAttributeCount() == 0 && item->GetSubItemCount() == 0) outer.item->RemoveSubItem(item, false);
}
