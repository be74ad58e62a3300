#pragma once

#include <cstdint>

#include "foundation/containers/SortedPosition.h"
#include "foundation/containers/YOwnedPointerArray.h"
#include "foundation/text/YHashedName.h"
#include "foundation/text/YString.h"

// One table of the GUI description registry: the entries hashed into BucketCount buckets (a power
// of two) by the low bits of their names' hash, each bucket sorted by name without regard to case
// or accents. Names are never rejected: a second entry of one name goes before the first.
template <typename Entry, int BucketCount>
class YTypeRegistry {
  static_assert((BucketCount & (BucketCount - 1)) == 0);

 public:
  static std::int32_t BucketOf(const YString& name) {
    return static_cast<std::int32_t>(YHashedName::HashOf(name) & (BucketCount - 1));
  }

  // Takes the entry; returns where it went in its bucket.
  std::int32_t Add(Entry* entry) {
    YOwnedPointerArray<Entry>& bucket = buckets[BucketOf(entry->GetName())];
    const YString& name = entry->GetName();
    const std::int32_t index =
        SortedInsertPosition(bucket.GetCount(), [&](std::int32_t i) { return bucket[i]->GetName().CompareNoCase(name); });
    bucket.InsertAt(index, entry);
    ++count;
    return index;
  }

  // The entry of that name, or null. compared counts the name comparisons when given.
  Entry* Find(const YString& name, std::int32_t* compared = nullptr) const {
    const YOwnedPointerArray<Entry>& bucket = buckets[BucketOf(name)];
    const std::int32_t index = FindSorted(bucket.GetCount(), [&](std::int32_t i) {
      if (compared != nullptr) ++*compared;
      return bucket[i]->GetName().CompareNoCase(name);
    });
    return index < 0 ? nullptr : bucket[index];
  }

  std::int32_t GetCount() const { return count; }
  const YOwnedPointerArray<Entry>& GetBucket(std::int32_t index) const { return buckets[index]; }

  // Every entry deleted, the buckets' storage freed.
  void Clear() {
    for (YOwnedPointerArray<Entry>& bucket : buckets) bucket.Clear();
    count = 0;
  }

 private:
  YOwnedPointerArray<Entry> buckets[BucketCount];
  std::int32_t count = 0;
};
