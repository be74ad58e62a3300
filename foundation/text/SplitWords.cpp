/*
 * Scans the text for runs of word units with one run of lookahead: the run after the current word
 * is already found when the code decides whether to join it or start the next word from it.
 */
#include "foundation/text/SplitWords.h"

#include <cstdint>

#include "foundation/text/YStringList.h"

namespace {

bool IsWordUnit(char16_t unit) {
  return (unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
}

// The next run of word units at or after position: its start and end, or false at the end.
bool NextRun(const YString& text, std::int32_t position, std::int32_t& start, std::int32_t& end) {
  const std::int32_t length = text.GetLength();
  while (position < length && !IsWordUnit(text[position])) ++position;
  if (position >= length) return false;
  start = position;
  while (position < length && IsWordUnit(text[position])) ++position;
  end = position;
  return true;
}

// True for an empty range, but NextRun gives only runs of at least one unit.
bool IsDigitsOnly(const YString& text, std::int32_t start, std::int32_t end) {
  for (std::int32_t i = start; i < end; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return false;
  }
  return true;
}

}  // namespace

void SplitWords(YStringList& list, const YString& text, bool keepNumbers) {
  std::int32_t start = 0;
  std::int32_t end = 0;
  bool more = NextRun(text, 0, start, end);
  while (more) {
    // The word must be copied out first, because the next call overwrites start and end.
    YString word = text.Mid(start, end - start);
    more = NextRun(text, end, start, end);
    // A word made of digits also takes the numbers after it: "1 2 LFO" gives "1 2" and "LFO".
    while (keepNumbers && more && IsDigitsOnly(text, start, end)) {
      word.Append(u' ');
      word.Append(text.Mid(start, end - start));
      more = NextRun(text, end, start, end);
    }
    list.Add(word);
  }
}
