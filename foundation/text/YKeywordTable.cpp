#include "foundation/text/YKeywordTable.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "foundation/text/Folding.h"

namespace {

inline char16_t UnitAt(const char* text, std::int32_t i) { return static_cast<unsigned char>(text[i]); }
inline char16_t UnitAt(const char16_t* text, std::int32_t i) { return text[i]; }

template <typename Unit>
std::uint32_t HashUnits(const Unit* text, std::int32_t units) {
  std::uint32_t hash = 1;
  for (std::int32_t i = 0; i < units; ++i) {
    // Only the low byte counts, so a UTF-16 'é' and the 8-bit byte 0xE9 land in the same bucket.
    const auto value = static_cast<std::int8_t>(CharFoldCase(UnitAt(text, i)) & 0xFF);
    hash ^= static_cast<std::uint32_t>(value) * static_cast<std::uint32_t>(i + 5);
  }
  return hash;
}

}  // namespace

std::uint32_t KeywordHash(const YString& text, std::int32_t prefixLength) {
  const std::int32_t units = std::min(prefixLength, text.GetLength());
  return text.IsBorrowed() ? HashUnits(text.GetBorrowedText(), units) : HashUnits(text.GetUnits(), units);
}

namespace KeywordTableDetail {

namespace {

std::int32_t BucketOf(const char* keyword, std::int32_t prefixLength, std::int32_t count) {
  return static_cast<std::int32_t>(KeywordHash(YString::Literal(keyword), prefixLength) %
                                   static_cast<std::uint32_t>(count));
}

// The shortest prefix that spreads the keywords well: a prefix whose fullest bucket holds at
// most two keywords is taken at once; otherwise the best score (empty buckets times the fullest
// count, with a small charge for every four units read) wins. counts is scratch of count entries.
std::int32_t ChoosePrefixLength(const char* const* keywords, std::int32_t count, std::int32_t* counts) {
  std::int32_t longest = 0;
  for (std::int32_t k = 0; k < count; ++k) {
    longest = std::max(longest, static_cast<std::int32_t>(std::strlen(keywords[k])));
  }
  std::int32_t best = std::numeric_limits<std::int32_t>::max();
  std::int32_t bestLength = 1;
  for (std::int32_t t = 1; t <= longest; ++t) {
    std::fill(counts, counts + count, 0);
    for (std::int32_t k = 0; k < count; ++k) ++counts[BucketOf(keywords[k], t, count)];
    std::int32_t fullest = 0;
    std::int32_t empty = 0;
    for (std::int32_t b = 0; b < count; ++b) {
      fullest = std::max(fullest, counts[b]);
      empty += counts[b] == 0;
    }
    const std::int64_t score = static_cast<std::int64_t>(empty) * fullest;
    if (t + score < best) {
      if (fullest < 3) return t;
      bestLength = t;
      best = static_cast<std::int32_t>(score + t / 4);
    }
  }
  return bestLength;
}

// Equal under the full fold. Units below U+00C0 have no accent to remove, so ASCII pairs are
// settled without searching the accent table.
inline bool SameFolded(char16_t a, char16_t b) {
  if (a == b) return true;
  if (a < 0xC0 && b < 0xC0) return CharFoldCase(a) == CharFoldCase(b);
  return CharFold(a) == CharFold(b);
}

// Folding maps one unit to one unit, so equal texts have equal lengths; a unit U+0000 inside the
// key therefore never matches the end of a keyword.
template <typename Unit>
bool EqualsKeyword(const Unit* key, std::int32_t length, const char* keyword) {
  for (std::int32_t i = 0; i < length; ++i) {
    if (keyword[i] == 0 || !SameFolded(UnitAt(key, i), UnitAt(keyword, i))) return false;
  }
  return keyword[length] == 0;
}

template <typename Unit>
std::int32_t FindInChain(const Unit* key, std::int32_t length, std::int32_t slot, const char* const* keywords,
                         std::int32_t count, const std::int32_t* slots, const std::int32_t* next) {
  for (; slot != count; slot = next[slot]) {
    if (EqualsKeyword(key, length, keywords[slots[slot]])) return slots[slot];
  }
  return -1;
}

}  // namespace

std::int32_t Build(const char* const* keywords, std::int32_t count, std::int32_t* slots, std::int32_t* next) {
  // next serves as the bucket counts while the prefix is chosen.
  const std::int32_t prefixLength = ChoosePrefixLength(keywords, count, next);
  constexpr std::int32_t kFree = -1;
  std::fill(slots, slots + count, kFree);
  std::fill(next, next + count, count);
  for (std::int32_t k = 0; k < count; ++k) {
    const std::int32_t home = BucketOf(keywords[k], prefixLength, count);
    if (slots[home] == kFree) slots[home] = k;
  }
  // The keywords that found their home slot taken fill the free slots from the front, each linked
  // right behind its home slot. There are as many free slots as waiting keywords, and every slot
  // before the cursor is taken, so the cursor never runs off the end.
  std::int32_t cursor = 0;
  for (std::int32_t k = 0; k < count; ++k) {
    const std::int32_t home = BucketOf(keywords[k], prefixLength, count);
    if (slots[home] == k) continue;
    while (slots[cursor] != kFree) ++cursor;
    slots[cursor] = k;
    next[cursor] = next[home];
    next[home] = cursor;
    ++cursor;
  }
  return prefixLength;
}

std::int32_t Lookup(const YString& key, const char* const* keywords, std::int32_t count, const std::int32_t* slots,
                    const std::int32_t* next, std::int32_t prefixLength) {
  const auto slot = static_cast<std::int32_t>(KeywordHash(key, prefixLength) % static_cast<std::uint32_t>(count));
  if (key.IsBorrowed()) return FindInChain(key.GetBorrowedText(), key.GetLength(), slot, keywords, count, slots, next);
  return FindInChain(key.GetUnits(), key.GetLength(), slot, keywords, count, slots, next);
}

}  // namespace KeywordTableDetail
