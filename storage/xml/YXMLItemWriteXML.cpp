// Writing a tree as XML text: UTF-8, LF line ends, the XML declaration, and either tab-indented
// elements with their text wrapped at blanks or the compact form used inside zlib streams.
#include <algorithm>
#include <cstdint>

#include "foundation/streams/YTextWriter.h"
#include "foundation/system/YException.h"
#include "foundation/text/YFormatter.h"
#include "foundation/text/UTF8Sequences.h"
#include "foundation/text/YUTF8Codec.h"
#include "storage/streams/YZLIBStream.h"
#include "storage/tree/YXMLItem.h"
#include "storage/xml/XMLEntityTable.h"
#include "storage/xml/YXMLTokenizer.h"

namespace {

// Element text lines break at the first blank this many units into the line.
constexpr std::int32_t kWrapWidth = 60;
constexpr std::int32_t kMaxIndent = 32;

// The reader splits names at blanks and delimiters, takes '&' for an entity, an element name
// starting with '?' for an instruction and the attribute name "?" for the end of one, and UTF-8
// files lose U+FEFF and unpaired surrogates: such a name would not read back, so nothing is written.
bool IsWritableUnit(const YString& name, std::int32_t& index) {
  const char16_t unit = name[index];
  if (IsHighSurrogate(unit)) {
    const bool paired = index + 1 < name.GetLength() && IsLowSurrogate(name[index + 1]);
    index += paired ? 1 : 0;
    return paired;
  }
  if (IsLowSurrogate(unit) || unit == 0xFEFF || unit == u'&') return false;
  return YXMLTokenizer::ClassOf(unit) == YXMLTokenizer::kNameCharacter;
}

void CheckName(const YString& name, bool element) {
  if (name.IsEmpty()) throw YException("XML entity cannot have empty name.");
  bool writable = element ? name[0] != u'?' : !(name.GetLength() == 1 && name[0] == u'?');
  for (std::int32_t i = 0; writable && i < name.GetLength(); ++i) writable = IsWritableUnit(name, i);
  if (!writable) throw YException(StartFormat("XML entity cannot have the name '{0}'.").ArgString(name));
}

// Visits top and its subtree in document order without recursion: open(item, depth) writes an
// item's start and returns whether it has content (then its children follow and close(item,
// depth) ends it).
template <class Open, class Close>
void WalkItems(const YXMLItem& top, std::int32_t depth, Open open, Close close) {
  if (!open(top, depth)) return;
  const YXMLItem* node = top.GetFirstSubItem();
  std::int32_t level = depth + 1;
  while (node != nullptr) {
    if (open(*node, level)) {
      if (node->GetFirstSubItem() != nullptr) {
        node = node->GetFirstSubItem();
        ++level;
        continue;
      }
      close(*node, level);
    }
    while (node->GetNext() == nullptr && node->GetParent() != &top) {
      node = node->GetParent();
      close(*node, --level);
    }
    node = node->GetNext();
  }
  close(top, depth);
}

void CheckNames(const YXMLItem& top) {
  const auto check = [](const YXMLItem& item, std::int32_t) {
    CheckName(item.GetName(), true);
    for (const YXMLAttribute* attribute = item.GetAttributes().GetFirst(); attribute != nullptr;
         attribute = attribute->GetNext()) {
      CheckName(attribute->GetName().GetText(), false);
    }
    return true;
  };
  WalkItems(top, 0, check, [](const YXMLItem&, std::int32_t) {});
}

bool HasContent(const YXMLItem& item) { return item.GetSubItemCount() > 0 || item.HasValue(); }

YString ContentText(const YXMLItem& item, const XMLEntityTable& entities) {
  YString text;
  if (item.HasValue()) entities.Encode(text, item.GetValue().AsString());
  return text;
}

// "<name", then every attribute in list order, double-quoted and escaped.
void WriteStartTag(YTextWriter& out, const XMLEntityTable& entities, const YXMLItem& item) {
  out.Write("<");
  out.Write(item.GetName());
  YString escaped;
  for (const YXMLAttribute* attribute = item.GetAttributes().GetFirst(); attribute != nullptr;
       attribute = attribute->GetNext()) {
    out.Write(" ");
    out.Write(attribute->GetName().GetText());
    out.Write("=\"");
    entities.Encode(escaped, attribute->GetValue().AsString());
    out.Write(escaped);
    out.Write("\"");
  }
}

void WriteEndTag(YTextWriter& out, const YXMLItem& item) {
  out.Write("</");
  out.Write(item.GetName());
  out.Write(">");
}

YString Tabs(std::int32_t count) {
  static const char kTabs[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
  static_assert(sizeof kTabs - 1 == kMaxIndent + 1);
  return YString::Literal(kTabs + (kMaxIndent + 1 - count));
}

// Lines of the inner indent and a piece of the text each: a piece ends at the first blank at
// least kWrapWidth units in, which is dropped.
void WriteWrapped(YTextWriter& out, const YString& text, const YString& indent) {
  const std::int32_t length = text.GetLength();
  std::int32_t start = 0;
  do {
    std::int32_t end = length;
    if (length - start > kWrapWidth) {
      for (std::int32_t i = start + kWrapWidth; i < length; ++i) {
        if (text[i] == u' ') {
          end = i;
          break;
        }
      }
    }
    out.Write(indent);
    out.WriteLine(start == 0 && end == length ? text : text.Mid(start, end - start));
    start = end + 1;
  } while (start < length);
}

void WriteIndented(const YXMLItem& top, YTextWriter& out, const XMLEntityTable& entities, std::uint32_t depth) {
  const auto open = [&](const YXMLItem& item, std::int32_t level) {
    const YString indent = Tabs(std::min(level, kMaxIndent));
    out.Write(indent);
    WriteStartTag(out, entities, item);
    if (!HasContent(item)) {
      out.WriteLine("/>");
      return false;
    }
    out.WriteLine(">");
    const YString text = ContentText(item, entities);
    if (!text.IsEmpty()) WriteWrapped(out, text, Tabs(std::min(level, kMaxIndent) + 1));
    return true;
  };
  const auto close = [&](const YXMLItem& item, std::int32_t level) {
    out.Write(Tabs(std::min(level, kMaxIndent)));
    WriteEndTag(out, item);
    out.WriteLine("");
  };
  WalkItems(top, static_cast<std::int32_t>(std::min<std::uint32_t>(depth, kMaxIndent)), open, close);
}

void WriteCompact(const YXMLItem& top, YTextWriter& out, const XMLEntityTable& entities, std::int32_t depth) {
  // The root and its direct children end lines; deeper items follow each other on one line.
  const auto lineEnd = [&](std::int32_t level) {
    if (level <= 1) out.WriteLine("");
  };
  const auto open = [&](const YXMLItem& item, std::int32_t level) {
    WriteStartTag(out, entities, item);
    if (!HasContent(item)) {
      out.Write("/>");
      lineEnd(level);
      return false;
    }
    out.Write(">");
    out.Write(ContentText(item, entities));
    return true;
  };
  const auto close = [&](const YXMLItem& item, std::int32_t level) {
    WriteEndTag(out, item);
    lineEnd(level);
  };
  WalkItems(top, depth, open, close);
}

void WriteDocument(const YXMLItem& item, YStream& target, bool compact) {
  YTextWriter out(target, YUTF8Codec::GetStrict());
  out.WriteLine("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
  if (compact) {
    WriteCompact(item, out, XMLEntityTable::Get(), 0);
  } else {
    WriteIndented(item, out, XMLEntityTable::Get(), 0);
  }
  out.Close();
}

}  // namespace

void YXMLItem::WriteXML(YStream& target, bool compress, bool compact) const {
  CheckNames(*this);
  if (!compress) {
    WriteDocument(*this, target, compact);
    return;
  }
  // Compressed text is never read by people: always the compact form.
  YZLIBStream deflating;
  deflating.Open(&target, true, YZLIBStream::kStoredFormSetting);
  WriteDocument(*this, deflating, true);
  deflating.Finish();
  deflating.Close();
}

void YXMLItem::WriteXMLIndented(YTextWriter& out, const XMLEntityTable& entities, std::uint32_t depth) const {
  CheckNames(*this);
  WriteIndented(*this, out, entities, depth);
}

void YXMLItem::WriteXMLCompact(YTextWriter& out, const XMLEntityTable& entities, std::int32_t depth) const {
  CheckNames(*this);
  WriteCompact(*this, out, entities, depth);
}
