#include "storage/store/StoreKeyword.h"

#include <utility>

#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace StoreKeywordDetail {

void Write(YXMLItem& item, const YString& key, const char* keyword) {
  item.SetAttributeString(key, YShortString::Literal(keyword));
}

bool ReadText(YXMLItem& item, const YString& key, YString& text) {
  if (!item.HasAttribute(key)) return false;
  text = item.GetAttribute().AsString();
  return true;
}

}  // namespace StoreKeywordDetail
