/*
 * Turns attribute texts and numbers into bounded values and does the small numeric and colour sums
 * that go with them. The Read functions look a key up, convert what was found and otherwise return
 * the caller's default; whole numbers and switches share VariantToInt32. No state is kept between
 * calls.
 */
#include "gui/styles/StyleReading.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/graphics/YColor.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace style {

std::int32_t ParseSaturatedInt32(const YString& text) {
  std::int32_t at = 0;
  const bool negative = at < text.GetLength() && text[at] == u'-';
  if (negative) ++at;
  // Sixty-four bits let 2147483648 survive until the sign is applied, so "-2147483648" comes out
  // exact; the capped 4294967296 times ten still fits.
  std::int64_t value = 0;
  for (; at < text.GetLength() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    value = value * 10 + (text[at] - u'0');
    // Past the limit every further digit keeps it there.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) value = std::int64_t{1} << 32;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::int32_t VariantToInt32(const YVariant& value) {
  if (value.GetType() == YVariant::String) return ParseSaturatedInt32(value.AsString());
  return value.AsInt32();
}

std::int32_t ReadInt32(YXMLItem& item, const YHashedName& key, std::int32_t defaultValue) {
  // GetAttribute takes no key: it yields what HasAttribute just found, so the two calls must keep
  // this order.
  return item.HasAttribute(key) ? VariantToInt32(item.GetAttribute()) : defaultValue;
}

bool ReadBool(YXMLItem& item, const YHashedName& key, bool defaultValue) {
  // Text goes through the digit parser, so "true" reads as 0 and gives false, while "-1" gives
  // true.
  return item.HasAttribute(key) ? VariantToInt32(item.GetAttribute()) != 0 : defaultValue;
}

double ReadDouble(YXMLItem& item, const YHashedName& key, double defaultValue) {
  if (!item.HasAttribute(key)) return defaultValue;
  const double value = item.GetAttribute().AsDouble();
  return std::isfinite(value) ? value : defaultValue;
}

float ReadFloat(YXMLItem& item, const YHashedName& key, float defaultValue) {
  if (!item.HasAttribute(key)) return defaultValue;
  const float value = item.GetAttribute().AsFloat();
  return std::isfinite(value) ? value : defaultValue;
}

YString ReadText(YXMLItem& item, const YHashedName& key) {
  return item.HasAttribute(key) ? item.GetAttribute().AsString() : YString();
}

double SanitizeResize(double resize) {
  if (!std::isfinite(resize) || resize < 0.1) return 1.0;
  return resize > 10.0 ? 10.0 : resize;
}

double SanitizeScale(double scale) { return std::isfinite(scale) && scale > 0.0 ? scale : 1.0; }

std::int32_t RoundToInt32(double x) {
  // The comparison is negated so that NaN lands here too and never reaches the cast.
  if (!(x > -2147483648.0)) return std::isnan(x) ? 0 : std::numeric_limits<std::int32_t>::min();
  if (x >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::nearbyint(x));
}

std::uint32_t InvertLightness(std::uint32_t value) {
  YColor color = YColor::FromARGB(value);
  const std::int32_t m = std::max({color.r, color.g, color.b});
  if (m == 0) {
    color.r = color.g = color.b = 255;
  } else {
    // m was taken before the loop, so overwriting the channels cannot disturb it: 200, 100, 50 has
    // m 200 and becomes 55, 27, 13, fractions dropped.
    for (std::uint8_t* c : {&color.r, &color.g, &color.b}) *c = static_cast<std::uint8_t>(*c * (255 - m) / m);
  }
  return color.ToARGB();
}

YString MainColorKey(std::int32_t index) {
  YString key = YString::FromLatin1("MainColor");
  // Appends a single digit, so the index must be 0 to 9.
  key.Append(static_cast<char16_t>(u'0' + index));
  return key;
}

}  // namespace style
