/*
 * Applies the limit-based folding comparisons to whole strings and looks names up by linear
 * search.
 */
#include "foundation/text/StringFolding.h"

#include <limits>

namespace {

// The largest limit a comparison takes, so the limit itself does not cut a text short.
constexpr std::int32_t kWholeText = std::numeric_limits<std::int32_t>::max();

}  // namespace

std::int32_t CompareStringsNoAccent(const YString& first, const YString& second) {
  return CompareNoAccent(FoldTextOf(first), FoldTextOf(second), kWholeText);
}

std::int32_t CompareStringsNatural(const YString& first, const YString& second) {
  return CompareNatural(FoldTextOf(first), FoldTextOf(second), kWholeText);
}

std::int32_t FindItemIndex(const char* const* itemNames, std::int32_t itemCount, const YString& text) {
  const YString wanted(text);
  for (std::int32_t index = 0; index < itemCount; ++index) {
    // The first match wins, so among names that fold alike the lowest index is returned.
    if (wanted.CompareNoCaseAt(0, YString::Literal(itemNames[index]), 0, kWholeText) == 0) return index;
  }
  return -1;
}
