#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

#include "foundation/containers/SortedPosition.h"
#include "foundation/containers/YArray.h"
#include "foundation/containers/YSortedNameArray.h"
#include "foundation/text/YHashedName.h"
#include "foundation/text/YString.h"

// The bucket a key falls into is its hash AND the mask. Names use the one-at-a-time name hash,
// 64-bit keys mix the low 32 bits, UTF-16 units are used as they are; a key type of its own
// (YByteNameKey) brings its HashTableKey and CompareSortKeys beside it.
inline std::uint32_t HashTableKey(const YString& name) { return YHashedName::HashOf(name); }
inline std::uint32_t HashTableKey(std::int64_t key) {
  const auto low = static_cast<std::uint32_t>(key);
  return low ^ (low >> 7);
}
inline std::uint32_t HashTableKey(char16_t unit) { return unit; }

// A registry with a fixed number of buckets, each a small array kept in key order and searched by
// bisection; no table ever rehashes. Four kinds are in use:
//   YHashTable<YString, T*>       names (accents and case folded) to owned objects;
//   YHashTable<YString, YString>  names to texts;
//   YHashTable<std::int64_t, T*>  64-bit keys to owned objects (32 buckets by Resize or first use);
//   YHashTable<char16_t, std::uint8_t>  units to bytes (the reverse maps of code pages);
//   YHashTable<YByteNameKey, std::int32_t> and YHashTable<std::int64_t, std::int32_t>  the row
//   lookups of the host parameter table (exact 8-bit names, parameter addresses), sized by Resize.
// Pointer values are owned: removing or clearing deletes them unless the caller detaches. Equal
// keys may stand side by side: an insert goes before every equal entry and Find and Remove take
// the first of them, so the newest entry of a key is the one found. Tables are filled by one
// thread; they do not lock, their owners do.
template <typename Key, typename Value>
class YHashTable {
 public:
  using Bucket = YSortedArray<Key, Value>;
  static constexpr bool kOwnsValues = std::is_pointer_v<Value>;
  // Pointer values are returned as they are; other values by their address inside the table.
  using FindResult = std::conditional_t<kOwnsValues, Value, const Value*>;

  YHashTable() = default;
  YHashTable(const YHashTable&) = delete;
  YHashTable& operator=(const YHashTable&) = delete;
  ~YHashTable() { Clear(false, true); }

  std::int32_t GetCount() const { return count; }
  std::int32_t GetBucketCount() const { return buckets.GetCount(); }
  const Bucket& GetBucket(std::int32_t index) const { return buckets[index]; }

  // Null when no entry has an equal key; never creates buckets.
  FindResult Find(const Key& key) const {
    if (buckets.GetCount() <= 0) return nullptr;
    const Bucket& bucket = buckets.GetItems()[BucketIndex(key)];
    const std::int32_t index = FindNewest(bucket, key);
    if (index < 0) return nullptr;
    if constexpr (kOwnsValues) {
      return bucket.GetItems()[index].value;
    } else {
      return &bucket.GetItems()[index].value;
    }
  }

  // Takes the value (and ownership of a pointer); on an exception the caller keeps it. The new
  // entry goes where the bucket's order puts it (a scan of up to 7 entries, else the last entry
  // checked first, else bisection), moved before any equal entries; returns its index there.
  std::int32_t Insert(const Key& key, const Value& value) {
    CreateBucketsOnFirstUse();
    Bucket& bucket = buckets.GetItems()[BucketIndex(key)];
    const YSortedEntry<Key, Value>* entries = bucket.GetItems();
    const auto compareAt = [entries, &key](std::int32_t i) { return CompareSortKeys(entries[i].key, key); };
    std::int32_t position = SortedInsertPosition(bucket.GetCount(), compareAt);
    while (position > 0 && compareAt(position - 1) == 0) --position;
    position = bucket.InsertAt(position, YSortedEntry<Key, Value>{key, value});
    ++count;
    return position;
  }

  // The name-to-text form's insert: an earlier text of the same name stays behind the new one,
  // which lookups find from now on.
  void Set(const Key& key, const Value& value)
    requires(!kOwnsValues)
  {
    Insert(key, value);
  }

  // Removes one entry with an equal name, if there is one.
  void Remove(const Key& key, bool detach)
    requires std::is_same_v<Key, YString>
  {
    CreateBucketsOnFirstUse();
    Bucket& bucket = buckets.GetItems()[BucketIndex(key)];
    const std::int32_t index = FindNewest(bucket, key);
    if (index < 0) return;
    const Value value = bucket[index].value;
    bucket.RemoveAt(index, true);
    --count;
    if constexpr (kOwnsValues) {
      if (!detach) delete value;
    }
  }

  // Sets the number of buckets: n up to 2, else the next power of two. Entries are not
  // redistributed, so callers resize only while the table is empty; dropped buckets delete their
  // objects.
  void Resize(std::int32_t n) { SetBucketCount(n); }

  // Empties one bucket, which keeps its place: without detach its objects are deleted, with detach
  // they live on; names and texts are always released. With freeStorage a heap block goes too,
  // otherwise the bucket keeps its capacity for the next entries.
  void ClearBucket(std::int32_t index, bool detach, bool freeStorage) {
    if (index < 0 || index >= buckets.GetCount()) return;
    Bucket& bucket = buckets.GetItems()[index];
    if constexpr (kOwnsValues) {
      if (!detach) {
        for (auto& entry : bucket) {
          delete entry.value;
          entry.value = nullptr;
        }
      }
    }
    count -= bucket.GetCount();
    bucket.Clear(freeStorage);
  }

  // Empties the table. Without detach the objects are deleted; with detach they live on. Names,
  // texts and the buckets' blocks are always released; freeStorage also frees the bucket array.
  void Clear(bool detach, bool freeStorage) {
    if (!detach) DeleteValuesFrom(0);
    buckets.Clear(freeStorage);
    mask = -1;
    count = 0;
  }

 private:
  static constexpr std::int32_t kFirstBucketCount = 32;

  // The first of the entries equal to the key (the newest), or -1.
  static std::int32_t FindNewest(const Bucket& bucket, const Key& key) {
    std::int32_t index = bucket.Find(key);
    while (index > 0 && CompareSortKeys(bucket.GetItems()[index - 1].key, key) == 0) --index;
    return index;
  }

  std::int32_t BucketIndex(const Key& key) const {
    return static_cast<std::int32_t>(HashTableKey(key) & static_cast<std::uint32_t>(mask));
  }

  void CreateBucketsOnFirstUse() {
    if (buckets.GetCount() == 0) SetBucketCount(kFirstBucketCount);
  }

  void SetBucketCount(std::int32_t n) {
    const std::int32_t b = n <= 2 ? n : static_cast<std::int32_t>(std::bit_ceil(static_cast<std::uint32_t>(n)));
    mask = b - 1;
    if (b <= buckets.GetCount()) DeleteValuesFrom(b < 0 ? 0 : b);
    // Growing moves the buckets; each re-points its inline entries.
    buckets.SetCount(b);
  }

  void DeleteValuesFrom(std::int32_t firstBucket) {
    if constexpr (kOwnsValues) {
      for (std::int32_t b = firstBucket; b < buckets.GetCount(); ++b) {
        for (auto& entry : buckets.GetItems()[b]) {
          delete entry.value;
          entry.value = nullptr;
        }
      }
    }
  }

  YArray<Bucket, 0> buckets;
  std::int32_t mask = -1;
  std::int32_t count = 0;
};
