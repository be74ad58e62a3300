/*
 * Translates between characters and their XML entity texts, both ways from one list of entries.
 * Decode searches the list through MatchAt at each '&', while Encode uses a lookup by character
 * that the constructor fills from the same list. Both first scan for something to replace and hand
 * the text on unchanged if there is nothing. Otherwise they build a new string through
 * UnitCollector.
 */
#include "storage/xml/XMLEntityTable.h"

#include <cstring>

#include "foundation/text/Folding.h"

namespace {

// Collects output units in a block on the stack and appends them to the result block by block,
// so a long text grows its string once per block instead of once per unit.
class UnitCollector {
 public:
  explicit UnitCollector(YString& result) : result(result) {}
  // The last units reach the result only here, so a collector must end before its result is read;
  // Decode and Encode give it an inner block for that.
  ~UnitCollector() { Flush(); }

  void Put(char16_t unit) {
    // Emptying a full block before the store keeps the index at 1023 or below.
    if (held == kBlock) Flush();
    block[held++] = unit;
  }
  void Put(const YString& text) {
    for (std::int32_t i = 0; i < text.GetLength(); ++i) Put(text[i]);
  }
  void Flush() {
    if (held == 0) return;
    // The old length is where the block lands: with 1024 units in place and 10 held, the copy
    // starts at unit 1024 and the length becomes 1034.
    const std::int32_t length = result.GetLength();
    result.Resize(length + held);
    std::memcpy(result.GetWritableUnits() + length, block, sizeof(char16_t) * held);
    result.SetLength(length + held);
    held = 0;
  }

 private:
  static constexpr std::int32_t kBlock = 1024;
  YString& result;
  char16_t block[kBlock];
  std::int32_t held = 0;
};

}  // namespace

// '&' comes first, so encoding entry by entry and through the lookup give the same text.
const XMLEntityTable::Entry XMLEntityTable::kEntries[kEntryCount] = {
    {u'&', "amp"}, {u'<', "lt"}, {u'>', "gt"}, {u'\'', "apos"}, {u'"', "quot"}, {u'\n', "#10"},
};

const XMLEntityTable& XMLEntityTable::Get() {
  static const XMLEntityTable table;
  return table;
}

XMLEntityTable::XMLEntityTable() { BuildLookup(); }

void XMLEntityTable::BuildLookup() {
  for (const Entry& entry : kEntries) {
    YString text("&");
    text.Append(YString::Literal(entry.name));
    text.Append(u';');
    // The character is the index into both arrays, so an entry's character must stay below 256.
    // '&' is 38, so texts[38] becomes "&amp;".
    flagged[entry.character] = true;
    texts[entry.character] = text;
  }
}

const XMLEntityTable::Entry* XMLEntityTable::MatchAt(const YString& text, std::int32_t index) const {
  // Units behind the '&'. For "&lt;" at index 0 this is 3, just enough for "lt" and ';'; for a
  // cut-off "&lt" it is 2, and the length test below rejects it before any unit past the end is
  // read.
  const std::int32_t left = text.GetLength() - index - 1;
  for (const Entry& entry : kEntries) {
    const std::int32_t length = static_cast<std::int32_t>(std::strlen(entry.name));
    if (left < length + 1 || text[index + 1 + length] != u';') continue;
    std::int32_t i = 0;
    while (i < length && CharFold(text[index + 1 + i]) == CharFold(static_cast<unsigned char>(entry.name[i]))) ++i;
    if (i == length) return &entry;
  }
  return nullptr;
}

YString XMLEntityTable::Decode(const YString& text) const {
  std::int32_t index = 0;
  while (index < text.GetLength() && text[index] != u'&') ++index;
  if (index == text.GetLength()) return text;
  YString result;
  {
    UnitCollector out(result);
    for (std::int32_t i = 0; i < index; ++i) out.Put(text[i]);
    while (index < text.GetLength()) {
      const char16_t unit = text[index];
      const Entry* entry = unit == u'&' ? MatchAt(text, index) : nullptr;
      if (entry == nullptr) {
        out.Put(unit);
        ++index;
        continue;
      }
      out.Put(entry->character);
      // The 2 covers '&' and ';': "&quot;" advances by 4 + 2 = 6 units.
      index += static_cast<std::int32_t>(std::strlen(entry->name)) + 2;
    }
  }
  return result;
}

void XMLEntityTable::Encode(YString& out, const YString& text) const {
  std::int32_t index = 0;
  while (index < text.GetLength() && !(text[index] < 256 && flagged[text[index]])) ++index;
  if (index == text.GetLength()) {
    out = text;
    return;
  }
  // Built apart from `out`, which may be the same string as `text` and is still being read in the
  // loop.
  YString result;
  {
    UnitCollector collector(result);
    for (std::int32_t i = 0; i < text.GetLength(); ++i) {
      const char16_t unit = text[i];
      // The range test must come first, as `flagged` has no slot for units from 256 up.
      if (unit < 256 && flagged[unit]) {
        collector.Put(texts[unit]);
      } else {
        collector.Put(unit);
      }
    }
  }
  out = static_cast<YString&&>(result);
}

YString& EscapeXMLText(YString& out, const YString& text) {
  XMLEntityTable::Get().Encode(out, text);
  return out;
}

YString UnescapeXMLText(const YString& text) { return XMLEntityTable::Get().Decode(text); }
