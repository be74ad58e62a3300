/*
 * Walks the text once, cutting it at separators and appending one saturated integer for each
 * piece.
 */
#include "foundation/text/SplitToIntegers.h"

#include <algorithm>
#include <limits>

namespace {

// The integer at the start of units [start, end).
std::int32_t ReadPiece(const YString& text, std::int32_t start, std::int32_t end) {
  // 2^32 lies past both 32-bit ends, so a capped magnitude still clamps correctly, and ten times
  // it fits easily in 64 bits: "-9999999999" stops at 2^32 and gives -2147483648.
  constexpr std::int64_t kBeyond = std::int64_t{1} << 32;
  std::int32_t k = start;
  bool negative = false;
  // The sign is consumed even without digits, so "-" gives 0, not the fallback.
  if (k < end && (text[k] == u'-' || text[k] == u'+')) negative = text[k++] == u'-';
  std::int64_t magnitude = 0;
  for (; k < end && text[k] >= u'0' && text[k] <= u'9'; ++k) {
    magnitude = std::min(magnitude * 10 + (text[k] - u'0'), kBeyond);
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void SplitToIntegers(const YString& text, char16_t separator, YIntegerList& list, std::int32_t fallback) {
  const std::int32_t length = text.GetLength();
  std::int32_t start = 0;
  while (start < length) {
    std::int32_t end = start;
    while (end < length && text[end] != separator) ++end;
    list.Append(end == start ? fallback : ReadPiece(text, start, end));
    // For "7," this sets start to 2, the length, so no empty last piece is read.
    start = end + 1;
  }
}
