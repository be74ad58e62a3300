#include "storage/store/StoreDoubleArray.h"

#include <cmath>
#include <utility>

#include "foundation/text/YFormatter.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

bool LoadIndexedText(YXMLItem& item, const YString& key, YString& text) {
  if (item.HasSubItem(key)) {
    text = item.GetSubItem()->GetRequiredAttribute("value").AsString();
  } else if (item.HasAttribute(key)) {
    text = item.GetAttribute().AsString();
  } else {
    return false;
  }
  return true;
}

namespace {

double LoadElement(YXMLItem& item, const YString& key, double defaultValue) {
  YString text;
  if (!LoadIndexedText(item, key, text)) return defaultValue;
  const double loaded = StringToDouble(text);
  return std::isfinite(loaded) ? loaded : defaultValue;
}

}  // namespace

void StoreDoubleArray(const YStoreContext& context, double* values, std::int32_t count, const YString& prefix,
                      std::int32_t first, double defaultValue) {
  YXMLItem& item = *context.item;
  for (std::int32_t i = 0; i < count; ++i) {
    // A save spells the key of an element only when it writes the element: most hold the default.
    if (context.IsSaving() && !(std::fabs(values[i] - defaultValue) >= 1e-10)) continue;
    const YString key = NumberedText(prefix, static_cast<std::int64_t>(first) + i);
    if (!context.IsSaving()) {
      values[i] = LoadElement(item, key, defaultValue);
    } else {
      YVariant number;
      number.SetDouble(values[i]);
      item.SetAttribute(key, std::move(number));
    }
  }
}
