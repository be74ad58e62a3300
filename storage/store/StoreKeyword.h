#pragma once

#include <cstdint>

#include "foundation/text/YAttributeKey.h"
#include "foundation/text/YKeywordTable.h"
#include "foundation/threads/RelaxedAccess.h"
#include "foundation/text/YString.h"
#include "storage/store/YStoreContext.h"

class YXMLItem;

namespace StoreKeywordDetail {
void Write(YXMLItem& item, YAttributeKey key, const char* keyword);
// The attribute as text; false when the key is absent.
bool ReadText(YXMLItem& item, YAttributeKey key, YString& text);
}  // namespace StoreKeywordDetail

// An enumeration stored as the keyword at its index of a vocabulary. Saving writes the keyword as
// text when the value differs from the default; loading gives the default to an absent key and
// `unknown` to an empty text or a word that is not in the vocabulary.
template <typename E, int N>
void StoreKeyword(const YStoreContext& context, YAttributeKey key, E& value, YKeywordTable<N>& table, E defaultValue,
                  E unknown) {
  if (context.IsSaving()) {
    // One atomic read: a host may set the value while it is saved.
    const E current = RelaxedLoad(value);
    if (current != defaultValue) {
      StoreKeywordDetail::Write(*context.item, key, table.GetKeyword(static_cast<std::int32_t>(current)));
    }
    return;
  }
  YString text;
  if (!StoreKeywordDetail::ReadText(*context.item, key, text)) {
    value = defaultValue;
    return;
  }
  const std::int32_t index = text.IsEmpty() ? -1 : table.Lookup(text);
  value = index >= 0 ? static_cast<E>(index) : unknown;
}
