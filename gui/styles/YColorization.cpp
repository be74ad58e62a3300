#include "gui/styles/YColorization.h"

#include <algorithm>

#include "foundation/graphics/ColorizeColor.h"
#include "foundation/text/Vocabularies.h"
#include "gui/styles/StyleReading.h"
#include "gui/styles/YStyle.h"
#include "storage/tree/YXMLItem.h"

namespace {

YString Prefixed(const YString& prefix, const char* name) {
  YString key = prefix;
  key.Append(YString::Literal(name));
  return key;
}

YString Numbered(const YString& prefix, const char* name, std::int32_t index) {
  YString key = Prefixed(prefix, name);
  key.Append(static_cast<char16_t>(u'0' + index));
  return key;
}

// Main weight 4 never counts: it is the overlay colour's.
std::int32_t LargestOfFirstFour(const std::array<std::uint8_t, 5>& weights) {
  return *std::max_element(weights.begin(), weights.begin() + 4);
}

}  // namespace

void YColorization::Read(YColorization& record, YXMLItem& element, const YColorization& templ,
                         const YString& prefix) {
  const YColorization from = templ;
  for (std::int32_t i = 0; i < 5; ++i) {
    const auto at = static_cast<std::size_t>(i);
    record.mainWeights[at] = static_cast<std::uint8_t>(
        style::ReadInt32(element, YHashedName(Numbered(prefix, "changecolortomain", i)), from.mainWeights[at]));
    record.rectangleMainWeights[at] = static_cast<std::uint8_t>(style::ReadInt32(
        element, YHashedName(Numbered(prefix, "changerectcolortomain", i)), from.rectangleMainWeights[at]));
  }
  record.colorizeWeight = style::ReadInt32(element, YHashedName(Prefixed(prefix, "changecolorbycolorize")), -1);
  if (record.colorizeWeight < 0) record.colorizeWeight = LargestOfFirstFour(record.mainWeights);
  record.rectangleColorizeWeight =
      style::ReadInt32(element, YHashedName(Prefixed(prefix, "changerectcolorbycolorize")), -1);
  if (record.rectangleColorizeWeight < 0)
    record.rectangleColorizeWeight = LargestOfFirstFour(record.rectangleMainWeights);

  const std::int32_t saturation = style::ReadInt32(element, YHashedName(Prefixed(prefix, "colorizewithsaturation")),
                                                   from.withSaturation ? 1 : 0);
  record.withSaturation = (saturation & 0xFF) != 0;
  record.withSaturationColorize = record.withSaturation;
  if (style::ReadInt32(element, YHashedName(Prefixed(prefix, "colorizewithsaturation2")), 0) != 0)
    record.withSaturationColorize = !record.withSaturationColorize;
  record.withBrightness = (style::ReadInt32(element, YHashedName(Prefixed(prefix, "colorizewithbrightness")),
                                            from.withBrightness ? 1 : 0) &
                           0xFF) != 0;
  record.algorithm = ReadAlgorithm(element, Prefixed(prefix, "colorizationalgorithm"), from.algorithm);
}

std::int32_t YColorization::ReadAlgorithm(YXMLItem& element, const YString& name, std::int32_t defaultValue) {
  const YHashedName key(name);
  if (!element.HasAttribute(key)) return defaultValue;
  const YString text = element.GetAttribute().AsString();
  if (text.IsEmpty()) return kColorizeFullBrightness;
  return std::max(Vocabularies::ColorizeAlgorithm.Lookup(text), 0);
}

std::uint32_t YColorization::ApplyMainColors(const YColorization& record, std::uint32_t color, const YStyle& style,
                                             bool rectangle) {
  YColor result = YColor::FromARGB(color);
  const std::array<std::uint8_t, 5>& weights = rectangle ? record.rectangleMainWeights : record.mainWeights;
  for (std::int32_t i = 0; i < 5; ++i) {
    const std::uint32_t w = weights[static_cast<std::size_t>(i)];
    if (w == 0) continue;
    YColor tint = YColor::FromARGB(style.GetMainColor(i));
    tint.a = static_cast<std::uint8_t>(w * (tint.a + 1u) / 256u);
    ColorizeColor(result, tint, record.withSaturation, record.withBrightness, record.algorithm);
  }
  return result.ToARGB();
}
