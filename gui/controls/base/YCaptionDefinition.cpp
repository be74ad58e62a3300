// Captions from GUI descriptions and description values.
#include <algorithm>
#include <utility>

#include "foundation/text/Vocabularies.h"
#include "foundation/text/YCaption.h"
#include "storage/tree/YXMLItem.h"
#include "storage/values/YVariant.h"

namespace {

// "bitmap" of captions: the style's standard symbols.
constexpr const char* kSymbolNames[] = {"yes", "no", "notice", "question", "exclamation"};
YKeywordTable<5> Symbol(kSymbolNames);

// An unknown or empty name reads as the first entry.
template <int N>
std::int32_t LookupOrFirst(YKeywordTable<N>& table, const YVariant& value) {
  return std::max(table.Lookup(value.AsString()), 0);
}

}  // namespace

void YCaption::ReadDefinition(YXMLItem& node) {
  // GetAttribute takes no name here: it reads the attribute that the HasAttribute call just before
  // it found, so each test must stay directly ahead of its read. Mark-up comes first, and with it
  // the text, icon and bitmap attributes are ignored.
  if (node.HasAttribute("stml")) {
    SetMarkupText(node.GetAttribute().AsString());
  } else {
    if (node.HasAttribute("text")) SetText(node.GetAttribute().AsString());
    if (node.HasAttribute("icon")) {
      // A standard icon wins over a bitmap symbol when the node names both.
      SetStdIcon(static_cast<std::uint32_t>(LookupOrFirst(Vocabularies::Icon, node.GetAttribute())));
    } else if (node.HasAttribute("bitmap")) {
      SetStdBitmap(static_cast<std::uint32_t>(LookupOrFirst(Symbol, node.GetAttribute())));
    }
  }
  if (node.HasAttribute("font")) FontIndex = LookupOrFirst(Vocabularies::Font, node.GetAttribute());
  if (node.HasAttribute("alignment"))
    ContentPlacement = static_cast<std::uint8_t>(LookupOrFirst(Vocabularies::Alignment, node.GetAttribute()));
  if (node.HasAttribute("borderx")) {
    BorderX = static_cast<std::int16_t>(node.GetAttribute().AsInt32());
    // The flag, not the number, marks the border as given, so a border of 0 still replaces the
    // style's default.
    ContentFlags |= kBorderX;
  }
  if (node.HasAttribute("bordery")) {
    BorderY = static_cast<std::int16_t>(node.GetAttribute().AsInt32());
    ContentFlags |= kBorderY;
  }
  // Acts as a lower limit: drawing takes the larger of this and the style's gap.
  if (node.HasAttribute("spacebetweentextandbitmap")) IconSpacing = node.GetAttribute().AsInt32();
}

YCaptionRef YCaption::FromVariant(const YVariant& value, std::uint8_t textFlags) {
  YCaptionRef caption;
  YCaption& own = caption.Edit();
  // An empty value leaves the caption without text, so it measures no line.
  if (YString text = value.AsString(); !text.IsEmpty()) own.SetText(std::move(text));
  // Set for empty values too, so text set later follows the same flags.
  own.Alignment = textFlags;
  return caption;
}
