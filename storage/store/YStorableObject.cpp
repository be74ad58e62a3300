/*
 * Saves and loads a preset through the one virtual Store, so both directions share the object's
 * code; the context's saving bit tells them apart.
 */
#include "storage/store/YStorableObject.h"

#include "storage/tree/YXMLItem.h"

YString YStorableObject::ReadPresetName(const YXMLItem& item) const {
  YString name = item.GetAttributeString("name", YString());
  return name.IsEmpty() ? YString("Unnamed preset") : name;
}

bool YStorableObject::StorePreset(YXMLItem& item) {
  if (!StorePresetHeader(item)) return false;
  Store(YStoreContext{YStoreContext::kSaving, &item});
  return true;
}

void YStorableObject::RestorePreset(YXMLItem& item) { Store(YStoreContext{0, &item}); }
