/*
 * Fits a name into a small field by joining its capitalized words and lowering one common length
 * limit until the sum fits.
 */
#include "host/common/AbbreviateName.h"

#include <algorithm>

#include "foundation/text/YStringList.h"

YString AbbreviateName(const YString& text, std::int32_t maximum) {
  if (text.GetLength() <= maximum) return text;
  YStringList words;
  // Runs of separators give empty words, which count for nothing below.
  text.SplitWords(words, YString());
  std::int32_t total = 0;
  std::int32_t longest = 0;
  for (std::int32_t i = 0; i < words.GetCount(); ++i) {
    YString& word = words[i];
    if (!word.IsEmpty() && word[0] >= u'a' && word[0] <= u'z') {
      word.Resize(word.GetLength());
      word.GetWritableUnits()[0] = static_cast<char16_t>(word[0] - (u'a' - u'A'));
    }
    total += word.GetLength();
    longest = std::max(longest, word.GetLength());
  }
  std::int32_t cut = longest;
  // "Band 1 Frequency" at 12 has words of 4, 1 and 9: a cut of 8 gives 13, a cut of 7 gives 12 and
  // stops. Words that fit once joined stay whole.
  if (total > maximum) {
    while (true) {
      if (cut <= 1) {
        cut = 0;
        break;
      }
      --cut;
      std::int32_t sum = 0;
      for (std::int32_t i = 0; i < words.GetCount(); ++i) sum += std::min(cut, words[i].GetLength());
      if (sum <= maximum) break;
    }
  }
  YString result;
  for (std::int32_t i = 0; i < words.GetCount(); ++i) {
    const YString& word = words[i];
    result.Append(cut == 0 ? word.Mid(0, std::min(1, word.GetLength())) : word.Mid(0, std::min(cut, word.GetLength())));
  }
  // More words than characters allowed: the surplus initials go, and a negative maximum leaves
  // nothing.
  if (cut == 0) result.Delete(std::max(maximum, 0), 2147483647);
  return result;
}
