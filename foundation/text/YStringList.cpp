#include "foundation/text/YStringList.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "foundation/containers/SortedPosition.h"
#include "foundation/containers/StableSort.h"
#include "foundation/containers/YArrayHeap.h"
#include "foundation/system/YException.h"
#include "foundation/text/StringFolding.h"

namespace {

constexpr std::int32_t kJoinStaging = 255;

// The count with every bit below its highest set bit also set: 4 gives 7, 9 gives 15.
std::int64_t FillLowBits(std::int32_t value) {
  std::uint32_t bits = static_cast<std::uint32_t>(value);
  for (int shift = 1; shift < 32; shift *= 2) bits |= bits >> shift;
  return bits;
}

std::int32_t CompareEntriesNoCase(const YString& first, const YString& second) { return first.CompareNoCase(second); }

bool ContainsNoAccent(const YStringList& list, const YString& word) {
  for (std::int32_t i = 0; i < list.GetCount(); ++i) {
    if (CompareStringsNoAccent(list[i], word) == 0) return true;
  }
  return false;
}

std::int32_t CommonPrefixLength(const YString& first, const YString& second) {
  const std::int32_t limit = std::min(first.GetLength(), second.GetLength());
  std::int32_t length = 0;
  while (length < limit && first[length] == second[length]) ++length;
  return length;
}

}  // namespace

YStringList::YStringList(YStringList&& other) noexcept
    : entries(std::exchange(other.entries, nullptr)),
      capacity(std::exchange(other.capacity, 0)),
      count(std::exchange(other.count, 0)) {}

YStringList& YStringList::operator=(YStringList&& other) noexcept {
  if (this != &other) {
    Clear();
    entries = std::exchange(other.entries, nullptr);
    capacity = std::exchange(other.capacity, 0);
    count = std::exchange(other.count, 0);
  }
  return *this;
}

void YStringList::Reallocate(std::int32_t newCapacity) {
  YString* moved = nullptr;
  if (newCapacity > 0) {
    moved = static_cast<YString*>(::operator new(sizeof(YString) * static_cast<std::size_t>(newCapacity)));
    // Moving a string hands over its block or its inline units; no reference count changes.
    for (std::int32_t i = 0; i < count; ++i) {
      new (&moved[i]) YString(std::move(entries[i]));
      entries[i].~YString();
    }
  }
  ::operator delete(entries);
  entries = moved;
  capacity = newCapacity;
}

void YStringList::GrowForOneMore() {
  // Grows only when the count reaches a power of two: capacities run 1, 2, 4, 8, ...
  const std::int64_t filled = FillLowBits(count);
  if (filled >= capacity) {
    if (filled + 1 > INT32_MAX) throw std::bad_alloc();
    Reallocate(static_cast<std::int32_t>(filled + 1));
  }
}

void YStringList::Add(const YString& text) {
  // Taken before growing: text may be one of our own entries, which growing moves.
  YString copy(text);
  GrowForOneMore();
  new (&entries[count]) YString(std::move(copy));
  ++count;
}

std::int32_t YStringList::InsertAt(std::int32_t index, const YString& text) {
  YString copy(text);
  GrowForOneMore();
  index = std::clamp(index, 0, count);
  // Entries move up as raw bytes, as in a sort: a string never points into itself.
  std::memmove(static_cast<void*>(entries + index + 1), static_cast<const void*>(entries + index),
               sizeof(YString) * static_cast<std::size_t>(count - index));
  new (&entries[index]) YString(std::move(copy));
  ++count;
  return index;
}

std::int32_t YStringList::InsertSorted(const YString& text) {
  const std::int32_t position =
      SortedInsertPosition(count, [this, &text](std::int32_t i) { return entries[i].CompareNoCase(text); });
  return InsertAt(position, text);
}

bool YStringList::AddSortedUnique(const YString& text) {
  const auto compareAt = [this, &text](std::int32_t i) { return entries[i].CompareNoCase(text); };
  if (FindSorted(count, compareAt) >= 0) return true;
  InsertAt(SortedInsertPosition(count, compareAt), text);
  return false;
}

void YStringList::Clear() {
  for (std::int32_t i = 0; i < count; ++i) entries[i].~YString();
  count = 0;
  if (entries != nullptr) Reallocate(0);
}

void YStringList::RemoveAt(std::int32_t index, bool shrink) {
  if (index < 0 || index >= count) throw YException("Index out of range.");
  // Each move-assignment releases the text it overwrites, the removed one first.
  for (std::int32_t i = index; i + 1 < count; ++i) entries[i] = std::move(entries[i + 1]);
  entries[--count].~YString();
  if (!shrink) return;
  std::int32_t target = count;
  if (count >= 3) target = static_cast<std::int32_t>(FillLowBits(count - 1) + 1);
  if (target != capacity) Reallocate(target);
}

YString YStringList::Join(const YString& separator) const {
  YString result;
  char16_t staging[kJoinStaging];
  std::int32_t staged = 0;
  // The result grows once per full staging buffer instead of once per entry.
  auto flush = [&] {
    const std::int32_t length = result.GetLength();
    result.Resize(length + staged);
    std::memcpy(result.GetWritableUnits() + length, staging, sizeof(char16_t) * staged);
    result.SetLength(length + staged);
    staged = 0;
  };
  auto stage = [&](const YString& text) {
    for (std::int32_t i = 0; i < text.GetLength(); ++i) {
      if (staged == kJoinStaging) flush();
      staging[staged++] = text[i];
    }
  };
  for (std::int32_t i = 0; i < count; ++i) {
    if (i > 0) stage(separator);
    stage(entries[i]);
  }
  if (staged > 0) flush();
  return result;
}

std::int32_t YStringList::CountMatchingWords(const YStringList& a, const YStringList& b) {
  std::int32_t matched = 0;
  for (std::int32_t h = 0; h < a.count; ++h) matched += ContainsNoAccent(b, a.entries[h]) ? 1 : 0;
  return matched;
}

std::int32_t YStringList::MatchScore(const YStringList& other) const {
  const std::int32_t matched = CountMatchingWords(*this, other);
  if (matched >= count || matched >= other.count) {
    return INT32_MAX - std::max(std::abs(other.count - matched), std::abs(count - matched));
  }
  // Long lists could pass the 32-bit range; the sum saturates instead.
  std::int64_t sum = 0;
  for (std::int32_t h = 0; h < count; ++h) {
    for (std::int32_t j = 0; j < other.count;) {
      if (entries[h].CompareNoCase(other[j]) != 0) {
        sum += CommonPrefixLength(entries[h], other[j]);
        ++j;
        continue;
      }
      std::int32_t run = 1;
      while (h + run < count && j + run < other.count && entries[h + run].CompareNoCase(other[j + run]) == 0) ++run;
      sum += (128 * static_cast<std::int64_t>(run)) * (128 * static_cast<std::int64_t>(run));
      j += run;
    }
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT32_MAX));
}

void YStringList::Sort(Comparison compare) {
  // Entries move as raw bytes: a string never points into itself. 1599 entries still sort with
  // their scratch on the stack; longer lists take it from the heap.
  StableSortItems<YString, YPlainHeap>(entries, count, compare);
}

void YStringList::SortNoCase() { Sort(CompareEntriesNoCase); }

std::int32_t YStringList::FindSortedNoCase(std::int32_t first, std::int32_t last, const YStringList& list,
                                           const YString& key) {
  first = std::max(first, 0);
  last = std::min(last, list.count - 1);
  while (last >= first) {
    if (last == first) return list[first].CompareNoCase(key) == 0 ? first : -1;
    const std::int32_t middle = first + (last - first) / 2;
    const std::int32_t order = list[middle].CompareNoCase(key);
    if (order == 0) return middle;
    if (order < 0) {
      first = middle + 1;
    } else {
      last = middle - 1;
    }
  }
  return -1;
}

std::int32_t YStringList::FindSortedPosition(std::int32_t first, std::int32_t last, const YString& text,
                                             bool after) const {
  first = std::max(first, 0);
  last = std::min(last, count - 1);
  return FindSortedInsertPosition(
      first, last, [this, &text](std::int32_t i) { return entries[i].CompareNoCase(text); }, after);
}

namespace {

// The pieces between separator units: each separator after the first of a run appends filler, one
// after the last piece appends nothing.
template <int N, class IsSeparator>
void SplitPieces(const YStringT<N>& text, YStringList& list, const YString& filler, IsSeparator isSeparator) {
  const std::int32_t length = text.GetLength();
  std::int32_t position = 0;
  while (position < length) {
    while (isSeparator(text[position])) {
      list.Add(filler);
      if (++position == length) return;
    }
    std::int32_t end = position + 1;
    while (end < length && !isSeparator(text[end])) ++end;
    list.Add(text.Mid(position, end - position));
    position = end + 1;
  }
}

}  // namespace

template <int N>
void YStringT<N>::Split(char16_t separator, YStringList& list, const YString& emptyPiece) const {
  SplitPieces(*this, list, emptyPiece, [separator](char16_t unit) { return unit == separator; });
}

template <int N>
void YStringT<N>::SplitWords(YStringList& list, const YString& filler) const {
  SplitPieces(*this, list, filler, [](char16_t unit) { return unit <= 32; });
}

template void YStringT<60>::Split(char16_t, YStringList&, const YString&) const;
template void YStringT<24>::Split(char16_t, YStringList&, const YString&) const;
template void YStringT<4>::Split(char16_t, YStringList&, const YString&) const;
template void YStringT<60>::SplitWords(YStringList&, const YString&) const;
template void YStringT<24>::SplitWords(YStringList&, const YString&) const;
template void YStringT<4>::SplitWords(YStringList&, const YString&) const;
