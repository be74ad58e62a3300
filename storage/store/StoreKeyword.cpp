#include "storage/store/StoreKeyword.h"

#include <utility>

#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace StoreKeywordDetail {

void Write(YXMLItem& item, YAttributeKey key, const char* keyword) {
  // Set in the attribute's own value, the key handed on, not copied.
  item.SetEmptyAttribute(key.Hashed()).SetString(YShortString::Literal(keyword));
}

bool ReadText(YXMLItem& item, YAttributeKey key, YString& text) {
  if (!item.HasAttribute(key.Hashed())) return false;
  text = item.GetAttribute().AsString();
  return true;
}

}  // namespace StoreKeywordDetail
