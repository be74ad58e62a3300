/*
 * Scores in two tiers: containment in either direction decides first, and only when neither text
 * contains the other are the candidate's words compared one by one. Both tiers ignore ASCII case.
 */
#include "plugin/multiparameters/ScoreNameMatch.h"

namespace {

char16_t FoldAscii(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit; }

bool IsWordUnit(char16_t unit) {
  return (unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
}

// Every occurrence of needle in haystack, overlapping ones included, adds needle's length.
std::int32_t ContainedLength(const YString& haystack, const YString& needle) {
  std::int32_t sum = 0;
  // The search resumes one unit after each hit, so "aa" in "aaa" is found at 0 and 1 and adds 4.
  for (std::int32_t at = haystack.FindNoCase(needle, 0); at >= 0; at = haystack.FindNoCase(needle, at + 1))
    sum += needle.GetLength();
  return sum;
}

}  // namespace

std::int32_t LongestWordPrefixMatch(const YString& candidate, std::int32_t wordStart, const YString& text,
                                    std::int32_t wordLength) {
  if (wordLength < 1) return 0;
  const std::int32_t available = candidate.GetLength() - wordStart;
  if (wordStart < 0 || available <= 0) return 0;
  // A word length running past the end is cut to the units left, which keeps candidate[wordStart +
  // j] in range.
  if (wordLength > available) wordLength = available;
  std::int32_t longest = 0;
  for (std::int32_t p = 0; p < text.GetLength(); ++p) {
    std::int32_t j = 0;
    while (j < wordLength && p + j < text.GetLength() &&
           FoldAscii(candidate[wordStart + j]) == FoldAscii(text[p + j]))
      ++j;
    if (j > longest) longest = j;
  }
  return longest;
}

std::int32_t ScoreNameMatch(const YString& candidate, const YString& text) {
  // Equal texts count in both directions: "Bass" with "Bass" gives 8 * 1000 - 8 = 7992, while
  // "Bass 2" with "Bass" gives 4000 - 10 = 3990.
  const std::int64_t contained = std::int64_t{ContainedLength(candidate, text)} + ContainedLength(text, candidate);
  if (contained > 0) {
    // Names are short; the bound only keeps a pathological text from overflowing.
    const std::int64_t score = contained * 1000 - candidate.GetLength() - text.GetLength();
    return score > 2147483647 ? 2147483647 : static_cast<std::int32_t>(score);
  }
  std::int32_t score = 0;
  const std::int32_t length = candidate.GetLength();
  for (std::int32_t at = 0; at < length;) {
    if (!IsWordUnit(candidate[at])) {
      ++at;
      continue;
    }
    std::int32_t end = at;
    while (end < length && IsWordUnit(candidate[end])) ++end;
    // "Warm Pad" with "pad wax" scores 5: "Wa" adds 2 and "Pad" adds 3.
    score += LongestWordPrefixMatch(candidate, at, text, end - at);
    at = end;
  }
  return score;
}
