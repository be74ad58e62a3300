/*
 * Reads tint settings from a style element and applies the main colour part of them to a single
 * colour. Read fills a record from prefixed attributes, falling back to a template, with the names
 * taken from key sets hashed once for the common prefixes. ApplyMainColors later blends the
 * style's five main colours into a colour, using the weights, switches and algorithm that Read
 * stored.
 */
#include "gui/styles/YColorization.h"

#include <algorithm>
#include <array>
#include <optional>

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

// The index becomes one character, so it must stay within 0 to 9.
YString Numbered(const YString& prefix, const char* name, std::int32_t index) {
  YString key = Prefixed(prefix, name);
  key.Append(static_cast<char16_t>(u'0' + index));
  return key;
}

// The attribute names of one prefix, hashed once: a style reads them for every look.
struct ColorizationKeys {
  explicit ColorizationKeys(const YString& prefix)
      : prefix(prefix),
        colorize(Prefixed(prefix, "changecolorbycolorize")),
        rectangleColorize(Prefixed(prefix, "changerectcolorbycolorize")),
        saturation(Prefixed(prefix, "colorizewithsaturation")),
        saturation2(Prefixed(prefix, "colorizewithsaturation2")),
        brightness(Prefixed(prefix, "colorizewithbrightness")),
        algorithm(Prefixed(prefix, "colorizationalgorithm")) {
    for (std::int32_t i = 0; i < 5; ++i) {
      main[static_cast<std::size_t>(i)] = YHashedName(Numbered(prefix, "changecolortomain", i));
      rectangleMain[static_cast<std::size_t>(i)] = YHashedName(Numbered(prefix, "changerectcolortomain", i));
    }
  }
  YString prefix;
  std::array<YHashedName, 5> main;
  std::array<YHashedName, 5> rectangleMain;
  YHashedName colorize;
  YHashedName rectangleColorize;
  YHashedName saturation;
  YHashedName saturation2;
  YHashedName brightness;
  // Kept as plain text because ReadAlgorithm takes a name and hashes it itself.
  YString algorithm;
};

// The prefixes the looks use, made once (thread-safely) and read-only after; null for another.
const ColorizationKeys* KnownKeys(const YString& prefix) {
  // All three sets are built on the first call, whatever its prefix, and the pointers returned to
  // them stay valid between calls.
  static const ColorizationKeys plain{YString()};
  static const ColorizationKeys label{YString("label")};
  static const ColorizationKeys units{YString("units")};
  if (prefix.IsEmpty()) return &plain;
  if (prefix == label.prefix) return &label;
  if (prefix == units.prefix) return &units;
  return nullptr;
}

// Main weight 4 never counts: it is the overlay colour's.
std::int32_t LargestOfFirstFour(const std::array<std::uint8_t, 5>& weights) {
  // The end iterator is exclusive, so weights 10, 0, 30, 5, 200 give 30.
  return *std::max_element(weights.begin(), weights.begin() + 4);
}

}  // namespace

void YColorization::Read(YColorization& record, YXMLItem& element, const YColorization& templ,
                         const YString& prefix) {
  // Copied first because templ may be record itself, whose fields are overwritten below while the
  // old values are still needed as defaults.
  const YColorization from = templ;
  // Holds the keys of an uncommon prefix; it must outlive every use of the keys pointer, which
  // then points into it.
  std::optional<ColorizationKeys> own;
  const ColorizationKeys* keys = KnownKeys(prefix);
  if (keys == nullptr) keys = &own.emplace(prefix);
  for (std::size_t at = 0; at < 5; ++at) {
    // The cast keeps the low byte only: 256 is stored as 0 and -1 as 255.
    record.mainWeights[at] =
        static_cast<std::uint8_t>(style::ReadInt32(element, keys->main[at], from.mainWeights[at]));
    record.rectangleMainWeights[at] = static_cast<std::uint8_t>(
        style::ReadInt32(element, keys->rectangleMain[at], from.rectangleMainWeights[at]));
  }
  // With -1 as default, an absent attribute and a negative one both derive the weight from the
  // main weights just read, so those must be read first. An explicit 0 stays 0.
  record.colorizeWeight = style::ReadInt32(element, keys->colorize, -1);
  if (record.colorizeWeight < 0) record.colorizeWeight = LargestOfFirstFour(record.mainWeights);
  record.rectangleColorizeWeight = style::ReadInt32(element, keys->rectangleColorize, -1);
  if (record.rectangleColorizeWeight < 0)
    record.rectangleColorizeWeight = LargestOfFirstFour(record.rectangleMainWeights);

  // Only the low byte decides, so 256 switches saturation off just as 0 does.
  const std::int32_t saturation = style::ReadInt32(element, keys->saturation, from.withSaturation ? 1 : 0);
  record.withSaturation = (saturation & 0xFF) != 0;
  record.withSaturationColorize = record.withSaturation;
  // The second attribute flips the switch rather than setting it: with saturation on, a 1 here
  // turns it off for the colorize colour, and with saturation off, on. It is not inherited, and
  // any nonzero value counts.
  if (style::ReadInt32(element, keys->saturation2, 0) != 0)
    record.withSaturationColorize = !record.withSaturationColorize;
  record.withBrightness = (style::ReadInt32(element, keys->brightness, from.withBrightness ? 1 : 0) & 0xFF) != 0;
  record.algorithm = ReadAlgorithm(element, keys->algorithm, from.algorithm);
}

std::int32_t YColorization::ReadAlgorithm(YXMLItem& element, const YString& name, std::int32_t defaultValue) {
  const YHashedName key(name);
  if (!element.HasAttribute(key)) return defaultValue;
  const YString text = element.GetAttribute().AsString();
  if (text.IsEmpty()) return kColorizeFullBrightness;
  // A negative lookup result is raised to 0, so the record never stores a negative algorithm from
  // a text.
  return std::max(Vocabularies::ColorizeAlgorithm.Lookup(text), 0);
}

std::uint32_t YColorization::ApplyMainColors(const YColorization& record, std::uint32_t color, const YStyle& style,
                                             bool rectangle) {
  YColor result = YColor::FromARGB(color);
  const std::array<std::uint8_t, 5>& weights = rectangle ? record.rectangleMainWeights : record.mainWeights;
  // Each tint works on the result of the one before, so the order of the main colours matters.
  // Weight 4 takes part here, unlike in the derived colorize weights.
  for (std::int32_t i = 0; i < 5; ++i) {
    const std::uint32_t w = weights[static_cast<std::size_t>(i)];
    if (w == 0) continue;
    YColor tint = YColor::FromARGB(style.GetMainColor(i));
    // Adding 1 to the alpha lets an opaque tint keep its full weight: 128 * 256 / 256 is 128,
    // while alpha 127 halves it to 64.
    tint.a = static_cast<std::uint8_t>(w * (tint.a + 1u) / 256u);
    ColorizeColor(result, tint, record.withSaturation, record.withBrightness, record.algorithm);
  }
  return result.ToARGB();
}
