/*
 * Compares texts unit by unit after folding, without copying either side. Dispatch picks the
 * narrow or wide pointer of each text, so one template serves every pairing. Results are negative,
 * zero or positive, and a zero unit ends a text before the limit does.
 */
#include "foundation/text/Folding.h"

#include <algorithm>
#include <cstdint>

#include "foundation/text/AccentTable.h"

char16_t CharRemoveAccent(char16_t unit) {
  if (unit < 0xC0) return unit;
  const AccentTableRow* end = kAccentTable + kAccentTableSize;
  const AccentTableRow* row =
      std::lower_bound(kAccentTable, end, unit, [](const AccentTableRow& r, char16_t u) { return r.unit < u; });
  // The search yields the first row not below unit, which may be the end or a higher unit; unit
  // then has no row and is returned unchanged.
  return row != end && row->unit == unit ? row->base : unit;
}

namespace {

// Goes through unsigned char because plain char may be signed: byte 0xE9 must become 0x00E9, not
// 0xFFE9.
inline char16_t Unit(const char* p) { return static_cast<unsigned char>(*p); }
inline char16_t Unit(const char16_t* p) { return *p; }

template <char16_t (*Fold)(char16_t), typename A, typename B>
std::int32_t CompareFolded(const A* a, const B* b, std::int32_t limit) {
  for (; limit > 0; --limit, ++a, ++b) {
    const char16_t x = Fold(Unit(a));
    const char16_t y = Fold(Unit(b));
    if (x != y) return static_cast<std::int32_t>(x) - static_cast<std::int32_t>(y);
    // Both units are equal here, so both texts end together; a shorter text has already returned
    // through the difference.
    if (x == 0) return 0;
  }
  return 0;
}

inline bool IsNumberUnit(char16_t unit) { return (unit >= u'0' && unit <= u'9') || unit == u'+' || unit == u'-'; }

// Reads a run of number units, at most `limit` long. Digits accumulate as a wrapping signed 64-bit
// decimal; a '-' at the start of the run makes it negative, any other sign unit adds nothing.
template <typename T>
std::int32_t ReadNumberRun(const T* text, std::int32_t limit, std::int64_t& value) {
  std::uint64_t magnitude = 0;
  std::int32_t count = 0;
  while (count < limit && IsNumberUnit(Unit(text + count))) {
    const char16_t unit = Unit(text + count);
    if (unit >= u'0' && unit <= u'9') magnitude = magnitude * 10 + (unit - u'0');
    ++count;
  }
  // Negating in unsigned arithmetic wraps instead of overflowing. "-12" gives -12, while "1-2"
  // gives 12.
  value = static_cast<std::int64_t>(Unit(text) == u'-' ? 0 - magnitude : magnitude);
  return count;
}

// Where both sides stand at a number unit, the values decide; otherwise text is compared through
// the next white-space unit, after which numbers are tried again. So "take 9" sorts before "take
// 10", but "take9" sorts after "take10", since '9' is above '1'.
template <typename A, typename B>
std::int32_t CompareNaturalT(const A* a, const B* b, std::int32_t limit) {
  while (limit > 0) {
    if (IsNumberUnit(Unit(a)) && IsNumberUnit(Unit(b))) {
      std::int64_t first = 0;
      std::int64_t second = 0;
      std::int32_t i = ReadNumberRun(a, limit, first);
      std::int32_t j = ReadNumberRun(b, limit, second);
      if (first != second) return first < second ? -1 : 1;
      const char16_t afterA = Unit(a + i);
      const char16_t afterB = Unit(b + j);
      // The values are equal here, so the side that ends first sorts first; when both end the
      // result is 0, which makes "07" equal "7".
      if (afterA == 0) return -static_cast<std::int32_t>(afterB);
      if (afterB == 0) return 1;
      // One white-space unit after a number is skipped on each side ('10 dB' equals '10dB').
      if (afterA <= 32) ++i;
      if (afterB <= 32) ++j;
      a += i;
      b += j;
      limit -= std::min(i, j);
      continue;
    }
    // Text until white space: a number inside a word is compared as text.
    for (;;) {
      if (limit <= 0) return 0;
      const char16_t x = CharFold(Unit(a));
      const char16_t y = CharFold(Unit(b));
      if (x != y) return static_cast<std::int32_t>(x) - static_cast<std::int32_t>(y);
      if (x == 0) return 0;
      ++a;
      ++b;
      --limit;
      if (x <= 32) break;
    }
  }
  return 0;
}

template <typename Compare>
std::int32_t Dispatch(FoldText first, FoldText second, Compare compare) {
  // A null narrow pointer selects the wide one.
  if (first.narrow != nullptr) {
    return second.narrow != nullptr ? compare(first.narrow, second.narrow) : compare(first.narrow, second.wide);
  }
  return second.narrow != nullptr ? compare(first.wide, second.narrow) : compare(first.wide, second.wide);
}

}  // namespace

std::int32_t CompareNoCase(FoldText first, FoldText second, std::int32_t limit) {
  return Dispatch(first, second, [limit](auto a, auto b) { return CompareFolded<CharFold>(a, b, limit); });
}

std::int32_t CompareNoAccent(FoldText first, FoldText second, std::int32_t limit) {
  return Dispatch(first, second, [limit](auto a, auto b) { return CompareFolded<CharRemoveAccent>(a, b, limit); });
}

std::int32_t CompareNatural(FoldText first, FoldText second, std::int32_t limit) {
  return Dispatch(first, second, [limit](auto a, auto b) { return CompareNaturalT(a, b, limit); });
}
