/*
 * Implements the storage and editing of the strings, plus the reading of numbers from them. Edits
 * run in a fixed order: Detach or Resize first makes the text writable, then units are written
 * through GetWritableUnits, then the length and terminating zero are put right. Long texts share
 * reference-counted heap blocks, and a count of 1 is what permits writing in place. Searches and
 * comparisons read the stored form directly, widening 8-bit bytes as they go, so they never
 * convert the string they search.
 */
#include "foundation/text/YString.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "foundation/text/DashJoin.h"
#include "foundation/text/Folding.h"
#include "foundation/text/YCharacterFilter.h"
#include "platform/PlatformNumbers.h"

namespace YStringBlock {

// Stands directly before the units, so a string needs to keep only the pointer to its first unit.
// The capacity counts the whole block in bytes, this header included.
struct Header {
  std::int32_t capacity;
  std::atomic<std::int32_t> references;
};
static_assert(sizeof(Header) == 8, "the units start 8 bytes into a block");

// Valid only for a pointer that Allocate or Grow returned; inline units have no header in front of
// them.
static Header* HeaderOf(const char16_t* units) {
  return reinterpret_cast<Header*>(const_cast<char16_t*>(units)) - 1;
}

// Rounds up to a power of two, so appending unit by unit reallocates only when the size doubles.
// 59 units need 128 bytes and get exactly 128; 60 need 130 and get 256.
std::int32_t CapacityFor(std::int32_t units) {
  if (units < 0 || units > YString::kMaxLength) throw std::bad_alloc();
  // The 10 extra bytes are the 8-byte header and the 2-byte terminator. At kMaxLength the sum is
  // exactly 2^30, the largest power of two that an int32 capacity can hold.
  const std::int64_t needed = 2 * static_cast<std::int64_t>(units) + 10;
  std::int64_t capacity = 16;
  while (capacity < needed) capacity *= 2;
  return static_cast<std::int32_t>(capacity);
}

// The caller owns the one reference the block starts with. The units are uninitialised, terminator
// included, so the caller must write both.
char16_t* Allocate(std::int32_t units) {
  const std::int32_t capacity = CapacityFor(units);
  void* memory = std::malloc(static_cast<std::size_t>(capacity));
  if (memory == nullptr) throw std::bad_alloc();
  auto* header = static_cast<Header*>(memory);
  header->capacity = capacity;
  // malloc returns raw memory, so the atomic has to be constructed in place before anything counts
  // with it.
  new (&header->references) std::atomic<std::int32_t>(1);
  return reinterpret_cast<char16_t*>(header + 1);
}

// Grows a block that only its caller references; its text and count are kept.
static char16_t* Grow(char16_t* units, std::int32_t newUnits) {
  const std::int32_t capacity = CapacityFor(newUnits);
  Header* header = HeaderOf(units);
  // Blocks never shrink: a smaller request returns the same pointer and leaves the capacity as it
  // was.
  if (header->capacity >= capacity) return units;
  // realloc may move the block, so the caller must store the returned pointer and drop the old
  // one. When it fails, the old block is untouched and the string still owns it.
  auto* grown = static_cast<Header*>(std::realloc(header, static_cast<std::size_t>(capacity)));
  if (grown == nullptr) throw std::bad_alloc();
  grown->capacity = capacity;
  return reinterpret_cast<char16_t*>(grown + 1);
}

// Relaxed order is enough here: the caller already holds a reference, so the block can't vanish
// meanwhile, and nothing is read on the strength of the new count.
void Retain(char16_t* units) noexcept { HeaderOf(units)->references.fetch_add(1, std::memory_order_relaxed); }

void Release(char16_t* units) noexcept {
  Header* header = HeaderOf(units);
  // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
  // The acquire-release order makes the other threads' use of the block finish before it is freed.
  if (header->references.fetch_sub(1, std::memory_order_acq_rel) == 1) std::free(header);
}

std::int32_t Capacity(const char16_t* units) { return HeaderOf(units)->capacity; }

std::int32_t References(const char16_t* units) {
  // Acquire pairs with the decrement in Release: a string that sees 1 here may write in place,
  // knowing that former sharers are done reading.
  return HeaderOf(units)->references.load(std::memory_order_acquire);
}

}  // namespace YStringBlock

template <int N>
YStringT<N> YStringT<N>::Literal(const char* text) {
  YStringT result;
  result.AssignLiteral(text);
  return result;
}

template <int N>
YStringT<N> YStringT<N>::FromLatin1(const char* text) {
  YStringT result;
  result.AssignLatin1(text);
  return result;
}

template <int N>
YStringT<N> YStringT<N>::FromUnits(const char16_t* source, std::int32_t count) {
  YStringT result;
  // Returns before source is touched, so an empty range may come with any pointer.
  if (count < 1) return result;
  // Short texts, such as numbered keys, go inline without the general resize.
  if (count <= kInlineLimit) {
    std::memcpy(result.inlineUnits, source, sizeof(char16_t) * static_cast<std::size_t>(count));
    result.inlineUnits[count] = 0;
    result.kind = kInline;
    result.length = count;
    return result;
  }
  result.Resize(count);
  std::memcpy(result.GetWritableUnits(), source, sizeof(char16_t) * count);
  result.SetLength(count);
  return result;
}

template <int N>
void YStringT<N>::Assign(const YStringT& other) {
  if (this == &other) return;
  // Take the new reference before dropping the old one: other may live inside our own block's owner.
  YStringT copy(other);
  *this = static_cast<YStringT&&>(copy);
}

template <int N>
void YStringT<N>::AssignLiteral(const char* text) {
  Release();
  length = static_cast<std::int32_t>(std::strlen(text));
  kind = kBorrowed;
  borrowed = text;
}

template <int N>
void YStringT<N>::AssignLatin1(const char* text) {
  const std::size_t count = std::strlen(text);
  // Checked before Release, so a text that is too long leaves the string as it was.
  if (count > static_cast<std::size_t>(kMaxLength)) throw std::bad_alloc();
  Release();
  length = 0;
  // The string must be a valid empty text before Resize: with the old kind still set, Resize would
  // look into a block whose reference has just been given up.
  kind = kBorrowed;
  borrowed = "";
  Resize(static_cast<std::int32_t>(count));
  char16_t* target = GetWritableUnits();
  // The cast to unsigned keeps bytes from 0x80 up positive: 0xE9 becomes unit 0x00E9, not 0xFFE9.
  for (std::size_t i = 0; i < count; ++i) target[i] = static_cast<unsigned char>(text[i]);
  SetLength(static_cast<std::int32_t>(count));
}

template <int N>
std::int32_t YStringT<N>::GetBlockCapacity() const {
  return kind == kShared ? YStringBlock::Capacity(block) : 0;
}

template <int N>
std::int32_t YStringT<N>::GetReferenceCount() const {
  return kind == kShared ? YStringBlock::References(block) : 0;
}

template <int N>
bool YStringT<N>::operator==(const YStringT& other) const {
  if (length != other.length) return false;
  const std::size_t count = static_cast<std::size_t>(length);
  const bool bytesHere = kind == kBorrowed;
  // Texts of the same width compare as raw memory. Inline and block texts both hold UTF-16, so
  // they count as the same width here.
  if (bytesHere == (other.kind == kBorrowed)) {
    return bytesHere ? std::memcmp(borrowed, other.borrowed, count) == 0
                     : std::memcmp(Units(), other.Units(), sizeof(char16_t) * count) == 0;
  }
  // A borrowed text's bytes against units, as a looked-up literal key meets a read name.
  const char* bytes = bytesHere ? borrowed : other.borrowed;
  const char16_t* units = bytesHere ? other.Units() : Units();
  for (std::size_t i = 0; i < count; ++i) {
    if (units[i] != static_cast<unsigned char>(bytes[i])) return false;
  }
  return true;
}

// Copies without a terminator and without range checks; the callers clamp start and count and end
// the text themselves.
template <int N>
void YStringT<N>::CopyUnitsTo(char16_t* target, std::int32_t start, std::int32_t count) const {
  if (kind == kBorrowed) {
    for (std::int32_t i = 0; i < count; ++i) target[i] = static_cast<unsigned char>(borrowed[start + i]);
  } else {
    std::memmove(target, Units() + start, sizeof(char16_t) * count);
  }
}

// Moves the first `keep` units into new storage sized for n units: inline when n fits, else a new
// block. The old reference is dropped only after the copy.
template <int N>
void YStringT<N>::MoveToFreshStorage(std::int32_t n, std::int32_t keep) {
  // Remembered first because block shares its memory with inlineUnits and is overwritten below.
  char16_t* const oldBlock = kind == kShared ? block : nullptr;
  if (n <= kInlineLimit) {
    // The detour is needed because the source pointer lies in the same union as inlineUnits:
    // copying straight into it would destroy the pointer while it is still being read through.
    char16_t staging[N];
    CopyUnitsTo(staging, 0, keep);
    std::memcpy(inlineUnits, staging, sizeof(char16_t) * keep);
    inlineUnits[keep] = 0;
    kind = kInline;
  } else {
    // Allocation comes before any member changes, so a failure leaves the string intact.
    char16_t* fresh = YStringBlock::Allocate(n);
    CopyUnitsTo(fresh, 0, keep);
    fresh[keep] = 0;
    block = fresh;
    kind = kShared;
  }
  length = keep;
  if (oldBlock != nullptr) YStringBlock::Release(oldBlock);
}

// Inline texts and blocks with a single reference are already writable and stay where they are.
// Any pointer to the units taken before this call may be stale afterwards.
template <int N>
void YStringT<N>::Detach() {
  if (kind == kBorrowed || (kind == kShared && YStringBlock::References(block) >= 2)) {
    MoveToFreshStorage(length, length);
  }
}

// Leaves length alone unless the conversion cuts the text. With N = 60, an inline string asked for
// 59 units stays inline, while 60 units move it to a 256-byte block. A block owned alone stays a
// block even when n would fit inline.
template <int N>
void YStringT<N>::Resize(std::int32_t n) {
  if (n < 0) n = 0;
  if (n > kMaxLength) throw std::bad_alloc();
  if (kind == kInline) {
    if (n > kInlineLimit) MoveToFreshStorage(n, length);
  } else if (kind == kShared && YStringBlock::References(block) == 1) {
    block = YStringBlock::Grow(block, n);
  } else {
    MoveToFreshStorage(n, std::min(n, length));
  }
}

// Needs a writable string with room for n units: on a borrowed text GetWritableUnits would hand
// out the constant's pointer as if it were a block.
template <int N>
void YStringT<N>::SetLength(std::int32_t n) {
  length = n;
  GetWritableUnits()[n] = 0;
}

template <int N>
void YStringT<N>::Append(const YStringT& other) {
  if (other.length == 0) return;
  const std::int32_t oldLength = length;
  const std::int64_t newLength = static_cast<std::int64_t>(oldLength) + other.length;
  if (newLength > kMaxLength) throw std::bad_alloc();
  const bool self = &other == this;
  // If other shares this string's block, the count is at least 2 and this string moves to a new
  // block, so other's units stay unchanged.
  Resize(static_cast<std::int32_t>(newLength));
  char16_t* target = GetWritableUnits();
  if (self) {
    // Reads from target, not from a pointer taken earlier, since Resize may have moved the text.
    // The two halves don't overlap.
    std::memcpy(target + oldLength, target, sizeof(char16_t) * oldLength);
  } else {
    other.CopyUnitsTo(target + oldLength, 0, other.length);
  }
  SetLength(static_cast<std::int32_t>(newLength));
}

template <int N>
void YStringT<N>::Append(char16_t unit) {
  Resize(length + 1);
  GetWritableUnits()[length] = unit;
  SetLength(length + 1);
}

template <int N>
void YStringT<N>::Delete(std::int32_t start, std::int32_t count) {
  if (start < 0) return;
  // Cuts count to what follows start: with 6 units, start 4 and count 10 leave 2. A start at or
  // past the end gives 0 or less, and the string returns without being detached.
  count = static_cast<std::int32_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(length) - start));
  if (count < 1) return;
  Detach();
  char16_t* units = GetWritableUnits();
  // The extra unit carries the terminator along. Deleting 2 units at 1 from "abcdef" moves 4
  // units, "def" and the zero, giving "adef".
  std::memmove(units + start, units + start + count, sizeof(char16_t) * (length - start - count + 1));
  length -= count;
}

// Deletes, then opens a gap for the new text. Replacing 3 units at 2 of "abcdef" by "XY" leaves
// "abf", moves "f" and its zero from 2 to 4, and fills in "abXYf". The text comes by value, so it
// survives even when it was copied from this string.
template <int N>
void YStringT<N>::ReplaceRange(std::int32_t index, std::int32_t count, YStringT text) {
  // Callers pass indexes within the text; a negative one inserts at the start.
  if (index < 0) index = 0;
  Delete(index, count);
  const std::int64_t newLength = static_cast<std::int64_t>(length) + text.length;
  if (newLength > kMaxLength) throw std::bad_alloc();
  Resize(static_cast<std::int32_t>(newLength));
  char16_t* units = GetWritableUnits();
  // Taken after the deletion, so an index past the end appends.
  const std::int32_t at = std::min(index, length);
  std::memmove(units + at + text.length, units + at, sizeof(char16_t) * (length - at + 1));
  text.CopyUnitsTo(units + at, 0, text.length);
  length = static_cast<std::int32_t>(newLength);
}

// Matches the exact unit, unlike ReplaceAll, which ignores case. The string is detached even when
// nothing matches.
template <int N>
std::int32_t YStringT<N>::ReplaceChar(char16_t from, char16_t to) {
  if (length < 1) return 0;
  Detach();
  std::int32_t replaced = 0;
  char16_t* units = GetWritableUnits();
  for (std::int32_t i = 0; i < length; ++i) {
    if (units[i] == from) {
      units[i] = to;
      ++replaced;
    }
  }
  return replaced;
}

template <int N>
std::int32_t YStringT<N>::ReplaceAll(char16_t character, const YStringT& replacement) {
  const char16_t needle[1] = {character};
  return ReplaceAll(FromUnits(needle, 1), replacement);
}

template <int N>
std::int32_t YStringT<N>::ReplaceAll(const YStringT& needle, const YStringT& replacement) {
  // Both are copied because either may be this string, which changes with each round.
  const YStringT find(needle);
  const YStringT insert(replacement);
  std::int32_t replaced = 0;
  std::int32_t position = 0;
  while ((position = FindNoCase(find, position)) >= 0) {
    ReplaceRange(position, find.length, insert);
    // Skipping the inserted text keeps the loop finite when the replacement contains the needle:
    // "a" to "aa" turns "aba" into "aabaa" with 2 replacements. An empty needle is never found, so
    // it replaces nothing.
    position += insert.length;
    ++replaced;
  }
  return replaced;
}

template <int N>
void YStringT<N>::MakeLower() {
  Detach();
  char16_t* units = GetWritableUnits();
  for (std::int32_t i = 0; i < length; ++i) units[i] = CharFoldCase(units[i]);
}

template <int N>
void YStringT<N>::ToUpperAscii() {
  Detach();
  char16_t* units = GetWritableUnits();
  for (std::int32_t i = 0; i < length; ++i) {
    if (units[i] >= u'a' && units[i] <= u'z') units[i] = char16_t(units[i] - u'a' + u'A');
  }
}

// Later characters also hit text inserted for earlier ones: on "a", characters "ab" with
// replacement "b" count 2 replacements, first the "a", then the "b" it became.
template <int N>
std::int32_t YStringT<N>::ReplaceEachChar(const YStringT& characters, const YStringT& replacement) {
  // A copy: characters may be this string itself.
  const YStringT each(characters);
  std::int32_t replaced = 0;
  for (std::int32_t i = 0; i < each.length; ++i) replaced += ReplaceAll(each.Units()[i], replacement);
  return replaced;
}

template <int N>
void YStringT<N>::TrimLeft() {
  Detach();
  const char16_t* units = GetWritableUnits();
  std::int32_t blanks = 0;
  while (blanks < length && units[blanks] <= 32) ++blanks;
  // Does nothing when there are no leading blanks, and otherwise moves the terminator too.
  Delete(0, blanks);
}

template <int N>
void YStringT<N>::TrimRight() {
  Detach();
  const char16_t* units = GetWritableUnits();
  std::int32_t kept = length;
  while (kept > 0 && units[kept - 1] <= 32) --kept;
  SetLength(kept);
}

// Detaches, then moves every unit that keep(&unit) accepts down behind the previously kept one.
template <int N>
template <class Keep>
void YStringT<N>::KeepUnits(Keep keep) {
  Detach();
  char16_t* units = GetWritableUnits();
  std::int32_t kept = 0;
  for (std::int32_t i = 0; i < length; ++i) {
    // kept never passes i, so units not yet tested are still original. The predicate gets the
    // address, not the value, and may look ahead to the terminator; units behind it may already be
    // overwritten.
    if (keep(&units[i])) units[kept++] = units[i];
  }
  SetLength(kept);
}

template <int N>
void YStringT<N>::RemoveWhitespace() {
  KeepUnits([](const char16_t* unit) { return *unit > 32; });
}

template <int N>
void YStringT<N>::KeepAlphanumeric() {
  KeepUnits([](const char16_t* unit) {
    return (*unit >= u'0' && *unit <= u'9') || (*unit >= u'A' && *unit <= u'Z') || (*unit >= u'a' && *unit <= u'z');
  });
}

template <int N>
void YStringT<N>::RemoveControlCharacters() {
  KeepUnits([](const char16_t* unit) { return *unit == 0 || *unit == u'\t' || *unit == u'\n' || *unit >= 32; });
}

template <int N>
void YStringT<N>::Filter(const YCharacterFilter& filter) {
  KeepUnits([&filter](const char16_t* unit) { return filter.Accept(unit); });
}

// A negative start counts as 0 without shortening count, and a count past the end is cut: 10 units
// from 3 of "hello" give "lo".
template <int N>
YStringT<N> YStringT<N>::Mid(std::int32_t start, std::int32_t count) const {
  if (start < 1) start = 0;
  count = static_cast<std::int32_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(length) - start));
  if (count < 1) return YStringT();
  // Asking for the whole text returns a copy, which shares a long text's block instead of
  // duplicating it.
  if (start == 0 && count == length) return *this;
  YStringT result;
  result.Resize(count);
  CopyUnitsTo(result.GetWritableUnits(), start, count);
  result.SetLength(count);
  return result;
}

template <int N>
YStringT<N> YStringT<N>::AppendWithDash(const YStringT& first, const YStringT& second) {
  if (first.IsEmpty()) return second;
  if (second.IsEmpty()) return first;
  const std::int32_t end = first.length;
  const bool dash = dash_join::NeedsSeparator(first);
  const std::int64_t total = static_cast<std::int64_t>(end) + (dash ? dash_join::kSeparatorLength : 0) + second.length;
  if (total > kMaxLength) throw std::bad_alloc();
  // Sized once: host tables join thousands of row names this way.
  YStringT result;
  result.Resize(static_cast<std::int32_t>(total));
  char16_t* units = result.GetWritableUnits();
  first.CopyUnitsTo(units, 0, end);
  if (dash) std::copy_n(dash_join::kSeparator, dash_join::kSeparatorLength, units + end);
  // total minus the second length is the position after the separator when there is one, and end
  // otherwise.
  second.CopyUnitsTo(units + (total - second.length), 0, second.length);
  result.SetLength(static_cast<std::int32_t>(total));
  return result;
}

template <int N>
std::int32_t YStringT<N>::CompareNoCase(const YStringT& other) const {
  return CompareNoCaseAt(0, other, 0, std::numeric_limits<std::int32_t>::max());
}

// The indexes are used unchecked, so they must lie within 0 and the length; CompareAt clamps them
// instead. Only pointers are passed on, so the end of a text shows by its terminating zero.
template <int N>
std::int32_t YStringT<N>::CompareNoCaseAt(std::int32_t index, const YStringT& other, std::int32_t otherIndex,
                                          std::int32_t count) const {
  const FoldText a = kind == kBorrowed ? FoldText(borrowed + index) : FoldText(Units() + index);
  const FoldText b = other.kind == kBorrowed ? FoldText(other.borrowed + otherIndex)
                                             : FoldText(other.Units() + otherIndex);
  return ::CompareNoCase(a, b, count);
}

template <int N>
std::int32_t YStringT<N>::CompareAt(std::int32_t index, const YStringT& other, std::int32_t otherIndex,
                                    std::int32_t count) const {
  index = std::clamp(index, 0, length);
  otherIndex = std::clamp(otherIndex, 0, other.length);
  const FoldText a = kind == kBorrowed ? FoldText(borrowed + index) : FoldText(Units() + index);
  const FoldText b = other.kind == kBorrowed ? FoldText(other.borrowed + otherIndex)
                                             : FoldText(other.Units() + otherIndex);
  return ::CompareNoAccent(a, b, count);
}

namespace {

// Whether the count units of needle stand in text from at on, each unit of text passed through
// fold first.
template <class Text, class Needle, class Fold>
bool NeedleStandsAt(const Text& text, std::int32_t at, const Needle& needle, std::int32_t count, Fold fold) {
  std::int32_t j = 0;
  while (j < count && fold(text[at + j]) == needle[j]) ++j;
  return j == count;
}

constexpr auto kUnitAsItIs = [](char16_t unit) { return unit; };
constexpr auto kUnitFoldedCase = [](char16_t unit) { return CharFoldCase(unit); };

}  // namespace

// The needle comes by value because it is lowered in place, once, instead of at each position. A
// needle longer than the text makes the loop bound negative, so the loop never runs.
template <int N>
std::int32_t YStringT<N>::FindNoCase(YStringT needle, std::int32_t start) const {
  if (start < 0) start = 0;
  if (length < start || needle.length == 0) return -1;
  needle.MakeLower();
  const char16_t* lowered = needle.GetWritableUnits();
  for (std::int32_t i = start; i <= length - needle.length; ++i) {
    if (NeedleStandsAt(*this, i, lowered, needle.length, kUnitFoldedCase)) return i;
  }
  return -1;
}

template <int N>
std::int32_t YStringT<N>::FindNoCaseReverse(YStringT needle, std::int32_t start) const {
  if (needle.length == 0) return -1;
  needle.MakeLower();
  const char16_t* lowered = needle.GetWritableUnits();
  // The last place where the needle fits: "BC" in "abcabc" from 10 starts at 4 and matches there.
  // A negative result skips the loop.
  start = std::min(start, length - needle.length);
  for (std::int32_t i = start; i >= 0; --i) {
    if (NeedleStandsAt(*this, i, lowered, needle.length, kUnitFoldedCase)) return i;
  }
  return -1;
}

template <int N>
std::int32_t YStringT<N>::Find(const YStringT& needle, std::int32_t start) const {
  if (start < 0) start = 0;
  if (needle.length == 0 || start > length - needle.length) return -1;
  // One unit, as a separator, is looked for in the units themselves.
  if (needle.length == 1) {
    const char16_t unit = needle[0];
    if (kind == kBorrowed) {
      // memchr looks at the low byte only, so unit 0x0141 would wrongly match the byte 0x41, 'A'.
      // Units from 256 up can't stand in an 8-bit text and are ruled out first.
      const void* at = unit < 256 ? std::memchr(borrowed + start, unit, static_cast<std::size_t>(length - start)) : nullptr;
      return at != nullptr ? static_cast<std::int32_t>(static_cast<const char*>(at) - borrowed) : -1;
    }
    const char16_t* const units = Units();
    const char16_t* const at = std::find(units + start, units + length, unit);
    return at != units + length ? static_cast<std::int32_t>(at - units) : -1;
  }
  for (std::int32_t i = start; i <= length - needle.length; ++i) {
    if (NeedleStandsAt(*this, i, needle, needle.length, kUnitAsItIs)) return i;
  }
  return -1;
}

template <int N>
std::int32_t YStringT<N>::FindLast(const YStringT& needle, std::int32_t start) const {
  if (needle.length == 0 || needle.length > length) return -1;
  for (std::int32_t i = std::min(start, length - needle.length); i >= 0; --i) {
    if (NeedleStandsAt(*this, i, needle, needle.length, kUnitAsItIs)) return i;
  }
  return -1;
}

// A count of 0 makes ReplaceRange delete nothing. Inserting a string into itself works, since
// ReplaceRange receives its own copy.
template <int N>
void YStringT<N>::Insert(std::int32_t index, const YStringT& text) {
  ReplaceRange(std::clamp(index, 0, length), 0, text);
}

double StringToDouble(const YString& text) {
  const std::int32_t length = text.GetLength();
  // A borrowed text without a comma is already zero-terminated 8-bit and can be parsed in place,
  // with no copy.
  if (text.IsBorrowed() && std::memchr(text.GetBorrowedText(), ',', static_cast<std::size_t>(length)) == nullptr) {
    return platform::ParseDoubleC(text.GetBorrowedText());
  }
  // Units beyond ASCII cannot belong to a number; DEL stops the conversion where one stands. A
  // stored number fits the buffer on the stack: a state load reads hundreds of them.
  char shortBytes[64];
  // Declared outside the branch so that the bytes live until the parse below. 63 units still fit
  // the short buffer with their zero; 64 units take this one.
  std::vector<char> longBytes;
  char* bytes = shortBytes;
  if (length >= static_cast<std::int32_t>(sizeof shortBytes)) {
    longBytes.resize(static_cast<std::size_t>(length) + 1);
    bytes = longBytes.data();
  }
  for (std::int32_t i = 0; i < length; ++i) {
    const char16_t unit = text[i];
    // "3,5" becomes "3.5"; every comma is turned, so "1,234" reads as 1.234 and not as a thousand.
    bytes[i] = unit == u',' ? '.' : unit < 0x80 ? static_cast<char>(unit) : '\x7F';
  }
  bytes[length] = 0;
  return platform::ParseDoubleC(bytes);
}

// The members defined here are compiled only for these sizes, matching the extern declarations in
// the header. Another size needs a line in both places, or its uses won't link.
template class YStringT<60>;
template class YStringT<24>;
template class YStringT<4>;
