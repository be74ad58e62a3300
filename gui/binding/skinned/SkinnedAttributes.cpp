/*
 * Turns the attributes of skin nodes into numbers, pairs, colours, texts and images, with a
 * default where an attribute is absent. GetAttribute takes no name: it returns what the
 * HasAttribute call just before it found, so the two must stay together with no other lookup on
 * that node between them. The text parsers do not fail; what they cannot read becomes 0.
 */
#include "gui/binding/skinned/SkinnedAttributes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/graphics/YColor.h"
#include "foundation/text/LeadingInteger.h"
#include "foundation/text/YFormatScanner.h"
#include "gui/drawing/files/YImageSet.h"
#include "storage/store/YStoreContext.h"
#include "storage/tree/YXMLItem.h"

std::int32_t ParseLeadingInt32(const YString& text, std::int32_t& position) {
  // 2^31 fits an int32 only as a negative number, so a long positive run still needs the clamp
  // down to 2147483647.
  const std::int64_t value = ReadLeadingInteger(text, position, text.GetLength(), std::int64_t{1} << 31);
  return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                              std::numeric_limits<std::int32_t>::max()));
}

std::int32_t ParseLeadingInt32(const YString& text) {
  std::int32_t position = 0;
  return ParseLeadingInt32(text, position);
}

YPoint ParsePair(const YString& text) {
  YPoint pair{0, 0};
  YFormatScanner comma(YString::Literal("{0},{1}"), text);
  comma.ReadInt(pair.x).ReadInt(pair.y);
  if (comma.GetPlaceholdersMet() >= 2) return pair;
  // A separate pair, so that a failed second attempt does not overwrite what the comma pattern
  // read.
  YPoint second{0, 0};
  YFormatScanner semicolon(YString::Literal("{0};{1}"), text);
  semicolon.ReadInt(second.x).ReadInt(second.y);
  if (semicolon.GetPlaceholdersMet() >= 2) return second;
  return pair;
}

// Example: "12px,x,7" appends 12, 0 and 7. An empty text appends nothing, yet "5," appends 5 and
// 0, since an item follows each comma.
void ParseIntegerList(const YString& text, YArray<std::int32_t, 8>& list) {
  if (text.IsEmpty()) return;
  std::int32_t position = 0;
  for (;;) {
    // The parser moves its argument, so it gets a copy; the search for the comma starts from the
    // item itself and skips whatever follows the digits.
    std::int32_t start = position;
    list.Append(ParseLeadingInt32(text, start));
    while (position < text.GetLength() && text[position] != u',') ++position;
    if (position >= text.GetLength()) return;
    ++position;
  }
}

std::int32_t ReadDisabledAlpha(YXMLItem& node) {
  static const YHashedName kDisabledAlpha("disabledalpha");
  if (node.HasAttribute(kDisabledAlpha)) return node.GetAttribute().AsInt32();
  // Only the direct parent is asked, not the nodes above it.
  YXMLItem* parent = node.GetParent();
  if (parent != nullptr && parent->HasAttribute(kDisabledAlpha)) return parent->GetAttribute().AsInt32();
  return 30;
}

std::uint32_t ReadColorAttribute(YXMLItem& node, const YHashedName& name, std::uint32_t defaultColor) {
  if (!node.HasAttribute(name)) return defaultColor;
  return HexToColor(node.GetAttribute().AsString()).ToARGB();
}

YPoint ReadSizeAttribute(YXMLItem& node, const YHashedName& name, YPoint defaultPair) {
  if (!node.HasAttribute(name)) return defaultPair;
  return ParsePair(node.GetAttribute().AsString());
}

std::int32_t ReadIntAttribute(YXMLItem& node, const YHashedName& name, std::int32_t defaultValue) {
  return node.HasAttribute(name) ? node.GetAttribute().AsInt32() : defaultValue;
}

double ReadDoubleAttribute(YXMLItem& node, const YHashedName& name, double defaultValue) {
  return node.HasAttribute(name) ? node.GetAttribute().AsDouble() : defaultValue;
}

double ReadResize(YXMLItem& node) {
  const double resize = ReadDoubleAttribute(node, "resize", 1.0);
  // A factor out of range is dropped, not limited: 250 reads as 1, not as 100.
  return std::isfinite(resize) && resize >= 0.01 && resize <= 100.0 ? resize : 1.0;
}

YString ReadTextAttribute(YXMLItem& node, const YHashedName& name, const YString& defaultText) {
  return node.HasAttribute(name) ? node.GetAttribute().AsString() : defaultText;
}

YImageAdjustment ReadImageAdjustment(YXMLItem* node) {
  YImageAdjustment adjustment;
  // Without a node the adjustment keeps its default state.
  if (node != nullptr) adjustment.Store(YStoreContext{0, node});
  return adjustment;
}

// A missing "imagedisabled" picture is not reported, and neither is an empty "image" name. The
// caller should pass an empty normal set, since images already in it would hide a miss.
bool ReadImagePair(YXMLItem& node, YImageRepository& images, const YImageAdjustment& adjustment, YImageSet& normal,
                   YImageSet& disabled) {
  bool missing = false;
  for (auto [name, set] : {std::pair{"image", &normal}, std::pair{"imagedisabled", &disabled}}) {
    if (!node.HasAttribute(YHashedName(YString::Literal(name)))) continue;
    const YString imageName = node.GetAttribute().AsString();
    set->AddNumberedImages(imageName, &images, adjustment, YString());
    if (set == &normal && set->GetCount() == 0 && !imageName.IsEmpty()) missing = true;
  }
  return missing;
}
