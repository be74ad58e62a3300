#include "plugin/parameters/StoreText.h"

#include <utility>

#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

bool StoreText(const YStoreContext& context, YAttributeKey key, YString& text, bool write, const YString& absent) {
  if (context.IsSaving()) {
    if (!write) return false;
    YVariant stored;
    stored.SetString(text);
    context.item->SetAttribute(key.Hashed(), std::move(stored));
    return true;
  }
  const bool present = context.item->HasAttribute(key.Hashed());
  text = present ? context.item->GetAttribute().AsString() : absent;
  return present;
}
