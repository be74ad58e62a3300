#pragma once

#include <cstdint>
#include <type_traits>

#include "foundation/containers/SortedPosition.h"
#include "foundation/containers/YArray.h"
#include "foundation/text/YString.h"

template <typename Key, typename Value>
struct YSortedEntry {
  Key key;
  Value value;
};

template <typename Key, typename Value>
struct YIsRelocatable<YSortedEntry<Key, Value>>
    : std::bool_constant<YIsRelocatable<Key>::value && YIsRelocatable<Value>::value> {};

// The order of sorted keys: names compare with accents and case folded, integers by value, and
// numbers by value with keys within 1e-10 of each other equal. A number that is not one sorts
// below every key, so it is appended.
inline std::int32_t CompareSortKeys(const YString& entry, const YString& key) { return entry.CompareNoCase(key); }
template <typename Integer>
  requires std::is_integral_v<Integer>
std::int32_t CompareSortKeys(Integer entry, Integer key) {
  return entry < key ? -1 : (entry > key ? 1 : 0);
}
inline std::int32_t CompareSortKeys(double entry, double key) {
  constexpr double kTolerance = 1e-10;
  const double d = entry - key;
  if (d >= -kTolerance && d <= kTolerance) return 0;
  return d > kTolerance ? 1 : -1;
}

// An array of {key, value} entries in ascending key order (equal keys allowed), with N = 4 inline
// entries: the buckets of the hash tables.
template <typename Key, typename Value, int N = 4>
class YSortedArray : public YArray<YSortedEntry<Key, Value>, N> {
 public:
  // Puts a copy of the entry before the first entry not below it (after an equal last entry in
  // lists of more than 7); returns its index.
  std::int32_t InsertSorted(const Key& key, const Value& value) {
    const std::int32_t position = SortedInsertPosition(this->GetCount(), CompareAt(key));
    return this->InsertAt(position, YSortedEntry<Key, Value>{key, value});
  }
  std::int32_t FindInsertPosition(std::int32_t first, std::int32_t last, const Key& key) const {
    return FindSortedInsertPosition(first, last, CompareAt(key));
  }
  // The index of an entry with an equal key, or -1.
  std::int32_t Find(const Key& key) const { return FindSorted(this->GetCount(), CompareAt(key)); }

 private:
  auto CompareAt(const Key& key) const {
    const YSortedEntry<Key, Value>* entries = this->GetItems();
    return [entries, &key](std::int32_t index) { return CompareSortKeys(entries[index].key, key); };
  }
};

template <typename Key, typename Value, int N>
struct YIsRelocatable<YSortedArray<Key, Value, N>> : std::true_type {};

// The named entries {YString name, 64-bit value}, ordered by name without case and accents.
template <typename Value = std::int64_t>
using YSortedNameArray = YSortedArray<YString, Value>;
