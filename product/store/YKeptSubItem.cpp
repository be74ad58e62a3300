#include "product/store/YKeptSubItem.h"

void YKeptSubItem::Store(const YStoreContext& context, const YString& key) {
  YXMLItem* item = context.item->GetOrAddSubItem(key);
  if (context.IsSaving()) {
    // The copy keeps the spelling of the key this build writes, whatever case was loaded.
    item->Assign(kept);
    item->SetName(key);
    return;
  }
  kept.Assign(*item);
}
