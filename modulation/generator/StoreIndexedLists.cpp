#include "modulation/generator/StoreIndexedLists.h"

#include <cmath>

#include "foundation/text/YFormatter.h"
#include "storage/store/StoreDoubleArray.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

void StoreIndexedIntegers(const YStoreContext& context, std::int32_t* values, std::int32_t count, const YString& prefix,
                          std::int32_t first, std::int32_t defaultValue) {
  YXMLItem& item = *context.item;
  for (std::int32_t i = 0; i < count; ++i) {
    const YString key = IndexedKey(prefix, static_cast<std::int64_t>(first) + i);
    if (context.IsSaving()) {
      if (values[i] == defaultValue) continue;
      YVariant number;
      number.SetInt32(values[i]);
      item.SetAttribute(key, number);
      continue;
    }
    YString text;
    if (!LoadIndexedText(item, key, text)) {
      values[i] = defaultValue;
      continue;
    }
    YVariant parsed;
    parsed.SetString(text);
    values[i] = parsed.AsInt32();
  }
}

void StoreIndexedFloats(const YStoreContext& context, float* values, std::int32_t count, const YString& prefix,
                        std::int32_t first) {
  YXMLItem& item = *context.item;
  for (std::int32_t i = 0; i < count; ++i) {
    const YString key = IndexedKey(prefix, static_cast<std::int64_t>(first) + i);
    if (context.IsSaving()) {
      YVariant number;
      number.SetFloat(values[i]);
      item.SetAttribute(key, number);
      continue;
    }
    YString text;
    const double loaded = LoadIndexedText(item, key, text) ? StringToDouble(text) : 0.0;
    values[i] = std::isfinite(loaded) ? static_cast<float>(loaded) : 0.0f;
  }
}
