#include "modulation/generator/StoreIndexedLists.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/text/YFormatter.h"
#include "storage/store/StoreDoubleArray.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

// An optional '-' first, then decimal digits up to the first other unit (none gives 0), taken at
// the nearest end of the int32 range when it lies outside.
std::int32_t ParseSaturatedInteger(const YString& text) {
  const std::int32_t length = text.GetLength();
  const bool negative = length > 0 && text[0] == u'-';
  constexpr std::int64_t kLimit = std::int64_t{INT32_MAX} + 1;
  std::int64_t magnitude = 0;
  for (std::int32_t i = negative ? 1 : 0; i < length; ++i) {
    const char16_t unit = text[i];
    if (unit < u'0' || unit > u'9') break;
    magnitude = std::min(kLimit, magnitude * 10 + (unit - u'0'));
  }
  return static_cast<std::int32_t>(std::clamp(negative ? -magnitude : magnitude, std::int64_t{INT32_MIN},
                                              std::int64_t{INT32_MAX}));
}

}  // namespace

void StoreIndexedIntegers(const YStoreContext& context, std::int32_t* values, std::int32_t count, const YString& prefix,
                          std::int32_t first, std::int32_t defaultValue) {
  YXMLItem& item = *context.item;
  for (std::int32_t i = 0; i < count; ++i) {
    const YString key = NumberedText(prefix, static_cast<std::int64_t>(first) + i);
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
    values[i] = ParseSaturatedInteger(text);
  }
}

namespace {

// Every element written in the number kind that put gives; loading parses the text as a double (a
// comma counts as the decimal point), an element stored neither way or holding no finite number
// reading as 0.
template <typename Number, typename Put>
void StoreIndexedNumbers(const YStoreContext& context, Number* values, std::int32_t count, const YString& prefix,
                         std::int32_t first, Put put) {
  YXMLItem& item = *context.item;
  for (std::int32_t i = 0; i < count; ++i) {
    const YString key = NumberedText(prefix, static_cast<std::int64_t>(first) + i);
    if (context.IsSaving()) {
      YVariant number;
      put(number, values[i]);
      item.SetAttribute(key, number);
      continue;
    }
    YString text;
    const double loaded = LoadIndexedText(item, key, text) ? StringToDouble(text) : 0.0;
    values[i] = std::isfinite(loaded) ? static_cast<Number>(loaded) : Number{0};
  }
}

}  // namespace

void StoreIndexedFloats(const YStoreContext& context, float* values, std::int32_t count, const YString& prefix,
                        std::int32_t first) {
  StoreIndexedNumbers(context, values, count, prefix, first, [](YVariant& number, float v) { number.SetFloat(v); });
}

void StoreIndexedDoubles(const YStoreContext& context, double (&values)[kIndexedDoubleCount], const YString& prefix,
                         std::int32_t first) {
  StoreIndexedNumbers(context, values, kIndexedDoubleCount, prefix, first,
                      [](YVariant& number, double v) { number.SetDouble(v); });
}
