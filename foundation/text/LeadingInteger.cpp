/*
 * Reads a signed decimal prefix by moving a cursor; the whole-text form starts that cursor at 0
 * and discards it.
 */
#include "foundation/text/LeadingInteger.h"

#include <algorithm>

#include "foundation/text/AsciiUnits.h"

std::int64_t ReadLeadingInteger(const YString& text, std::int32_t& at, std::int32_t end, std::int64_t bound) {
  const bool negative = at < end && text[at] == u'-';
  if (negative) ++at;
  std::int64_t magnitude = 0;
  // Capping at each step keeps the product small: with bound 100, "1234" goes 1, 12, 100, 100, and
  // at still passes all four digits.
  for (; at < end && IsAsciiDigit(text[at]); ++at) magnitude = std::min(magnitude * 10 + (text[at] - u'0'), bound);
  return negative ? -magnitude : magnitude;
}

std::int64_t LeadingInteger(const YString& text, std::int64_t bound) {
  std::int32_t at = 0;
  return ReadLeadingInteger(text, at, text.GetLength(), bound);
}
