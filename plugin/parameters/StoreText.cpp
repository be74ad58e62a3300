/*
 * Carries one text attribute between a string and the context's item; both string types go through
 * one template and so follow the same rules.
 */
#include "plugin/parameters/StoreText.h"

#include <utility>

#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

template <int N>
bool StoreTextOf(const YStoreContext& context, YAttributeKey key, YStringT<N>& text, bool write, const YString& absent) {
  if (context.IsSaving()) {
    // An attribute the item already holds is left as it is, not removed.
    if (!write) return false;
    // Spelt into the attribute's own value: a text moved in would be copied once more.
    context.item->SetEmptyAttribute(key.Hashed()).SetString(text);
    return true;
  }
  const bool present = context.item->HasAttribute(key.Hashed());
  // GetAttribute takes no key: it reads what HasAttribute has just found, so no other lookup may
  // come between them.
  text = present ? context.item->GetAttribute().AsString() : absent;
  return present;
}

}  // namespace

bool StoreText(const YStoreContext& context, YAttributeKey key, YString& text, bool write, const YString& absent) {
  return StoreTextOf(context, key, text, write, absent);
}

bool StoreText(const YStoreContext& context, YAttributeKey key, YTinyString& text, bool write, const YString& absent) {
  return StoreTextOf(context, key, text, write, absent);
}
