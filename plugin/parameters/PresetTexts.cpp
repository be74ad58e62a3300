/*
 * Rewrites a trimmed copy of a preset name, and strips an HTML description in place by passes
 * whose order matters.
 */
#include "plugin/parameters/PresetTexts.h"

#include <cstdint>
#include <initializer_list>

#include "foundation/text/AsciiUnits.h"
#include "storage/xml/XMLEntityTable.h"

YString NormalizePresetName(const YString& text) {
  YString name(text);
  name.TrimLeft();
  name.TrimRight();
  if (name.IsEmpty()) return name;
  const std::int32_t length = name.GetLength();
  name.Resize(length);
  char16_t* units = name.GetWritableUnits();
  if (IsAsciiLower(units[0])) units[0] = static_cast<char16_t>(units[0] - u'a' + u'A');
  // The first ASCII letter or digit found here decides; a digit lowers the rest too, so "A1 Lead"
  // becomes "A1 lead".
  for (std::int32_t i = 1; i < length; ++i) {
    if (IsAsciiLower(units[i])) return name;
    if (IsAsciiUpper(units[i]) || IsAsciiDigit(units[i])) break;
  }
  for (std::int32_t i = 1; i < length; ++i)
    if (IsAsciiUpper(units[i])) units[i] = static_cast<char16_t>(units[i] - u'A' + u'a');
  return name;
}

void ConvertHTMLBreaksToText(YString& text) {
  for (const char* tag : {"<br />", "<br/>", "<br>"}) text.ReplaceAll(YString::Literal(tag), YString("\n"));
  std::int32_t at = 0;
  for (;;) {
    const std::int32_t open = text.Find(YString("<"), at);
    if (open < 0) break;
    const std::int32_t close = text.Find(YString(">"), open + 1);
    if (close < 0) break;
    text.Delete(open, close - open + 1);
    // The text after the deleted tag now starts at open, so an adjacent tag is found as well.
    at = open;
  }
  text.ReplaceAll(u'>', YString());
  // Decoded only after the tags and stray ">" are gone, so brackets written as entities stay in
  // the text.
  text = UnescapeXMLText(text);
  text.ReplaceAll(YString("&nbsp;"), YString(" "));
}
