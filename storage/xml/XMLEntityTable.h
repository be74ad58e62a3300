#pragma once

#include <cstdint>

#include "foundation/text/YString.h"

// The six character entities of the XML form of trees: "&amp;", "&lt;", "&gt;", "&apos;", "&quot;"
// and "&#10;" (a line break inside a value). The reader decodes them, the writer and EscapeXMLText
// encode them. One table serves the whole process; it is built on first use, once, whichever
// thread gets there first, and only read afterwards.
class XMLEntityTable {
 public:
  struct Entry {
    char16_t character;
    const char* name;
  };
  static constexpr std::int32_t kEntryCount = 6;

  static const XMLEntityTable& Get();

  // Each "&" followed by an entry's name (accents and case folded: "&AMP;" is "&") and ";" becomes
  // the entry's character; decoding resumes behind it, so "&amp;lt;" gives "&lt;". Other
  // references, numeric ones other than "&#10;" included, stay as they are.
  YString Decode(const YString& text) const;
  // out becomes the text with every character of the table replaced by its entity text; out may
  // be the text itself.
  void Encode(YString& out, const YString& text) const;

 private:
  XMLEntityTable();

  // Builds the 256-entry lookup of the encoder from the entries.
  void BuildLookup();
  // The entry whose name and ";" follow the "&" at index, or null.
  const Entry* MatchAt(const YString& text, std::int32_t index) const;

  static const Entry kEntries[kEntryCount];
  bool flagged[256] = {};
  YString texts[256];
};

// The escaped text, with the process-wide table.
YString& EscapeXMLText(YString& out, const YString& text);
// The decoded text, with the process-wide table.
YString UnescapeXMLText(const YString& text);
