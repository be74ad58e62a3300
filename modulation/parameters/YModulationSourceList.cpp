/*
 * Resolves a source name, trying the exact name first so that a source really called "Note ..."
 * wins over the shortened form.
 */
#include "modulation/parameters/YModulationSourceList.h"

std::int32_t YModulationSourceList::FindSource(const YString& name) const {
  const std::int32_t found = LookUpName(name);
  if (found >= 0) return found;
  constexpr std::int32_t kPrefixLength = 5;
  // Guarantees that rest has a first character to read. "note velocity" then becomes "Velocity";
  // letters after the first keep their case.
  if (name.GetLength() <= kPrefixLength) return -1;
  if (name.CompareNoCaseAt(0, YString("Note "), 0, kPrefixLength) != 0) return -1;
  YString rest = name.Mid(kPrefixLength, name.GetLength() - kPrefixLength);
  const char16_t first = rest[0];
  if (first >= u'a' && first <= u'z') {
    YString capital;
    capital.Append(static_cast<char16_t>(first - u'a' + u'A'));
    capital.Append(rest.Mid(1, rest.GetLength() - 1));
    rest = capital;
  }
  return LookUpName(rest);
}
