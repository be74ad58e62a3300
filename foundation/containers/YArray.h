#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "foundation/containers/StableSort.h"
#include "foundation/containers/YArrayHeap.h"
#include "foundation/containers/YRelocatable.h"

// Raises "Index out of range." (code 0).
[[noreturn]] void ThrowIndexOutOfRange();

template <typename T, int N>
struct YInlineRoom {
  alignas(T) unsigned char bytes[sizeof(T) * N];
  T* Items() { return std::launder(reinterpret_cast<T*>(bytes)); }
};

template <typename T>
struct YInlineRoom<T, 0> {
  T* Items() { return nullptr; }
};

// A growable array with room for N items inside the object, so short lists need no heap block;
// N = 0 gives a plain heap array (the pointer arrays, the aligned buffers). Heap blocks come from
// Heap (YPlainHeap, or YAlignedHeap for 64-byte alignment).
//
// The capacity follows fixed rules, which decide when blocks are taken and freed:
//   growth (every add): with k items, g = k below N, else k with every bit under its top bit set;
//     when g >= capacity the capacity becomes g + 1: 1, 2, ..., N, then powers of two;
//   shrink (RemoveAt with shrink, SetCount): the target is n up to N, else the smallest power of
//     two not below n; 0 frees everything.
// Plain heap arrays follow the same rules with N = 1. Items move as raw bytes whenever the storage
// changes (see YRelocatable.h).
//
// Which container: YArray where its own rules matter, i.e. the capacity rules above (which callers
// and stored structures see), inline room for short lists, or the aligned heap; AlignedFloats for
// float samples that vector kernels read; std::vector for every other list private to a class
// (owners of std::unique_ptr, set-up tables). Whichever it is, it is sized on the update step; the
// audio thread reads and writes items in place and never adds or removes any.
template <typename T, int N, typename Heap = YPlainHeap>
class YArray {
  static_assert(N >= 0, "N is the inline room");
  static_assert(YIsRelocatable<T>::value, "items move as raw bytes; T must tolerate that");

 public:
  YArray() = default;
  YArray(const YArray& other) { Assign(other); }
  YArray& operator=(const YArray& other) {
    Assign(other);
    return *this;
  }
  ~YArray() { Clear(); }

  std::int32_t GetCount() const { return count; }
  std::int32_t GetCapacity() const { return capacity; }
  bool IsEmpty() const { return count == 0; }
  T* GetItems() { return items; }
  const T* GetItems() const { return items; }
  T* begin() { return items; }
  T* end() { return items + count; }
  const T* begin() const { return items; }
  const T* end() const { return items + count; }

  T& operator[](std::int32_t index) {
    CheckIndex(index);
    return items[index];
  }
  const T& operator[](std::int32_t index) const {
    CheckIndex(index);
    return items[index];
  }

  // Storage for exactly m items; callers never pass m below the count.
  void SetCapacity(std::int32_t m);

  std::int32_t Append(const T& item) { return Emplace(count, item); }
  std::int32_t Append(T&& item) { return Emplace(count, std::move(item)); }
  // The index is clamped to 0..count; returns the index used.
  std::int32_t InsertAt(std::int32_t index, const T& item) { return Emplace(index, item); }
  std::int32_t InsertAt(std::int32_t index, T&& item) { return Emplace(index, std::move(item)); }
  void RemoveAt(std::int32_t index, bool shrink);
  // Grows with value-initialised items (zeros for plain records) or destroys the dropped ones,
  // then applies the shrink rule.
  void SetCount(std::int32_t n);
  // Destroys every item; with freeStorage the heap block goes too and the capacity becomes 0.
  void Clear(bool freeStorage = true);
  // A deep copy: own items destroyed, capacity by the shrink rule, each item copy-constructed.
  void Assign(const YArray& other);
  // Stable merge sort; compare(a, b) > 0 puts b first.
  template <typename Compare>
  void StableSort(Compare compare) {
    StableSortItems<T, Heap>(items, count, compare);
  }

  // After the array itself was moved as raw bytes: inline items are found at the new address.
  // Exchanges the items with other's without allocating; only for arrays without inline room,
  // whose items always live on the heap.
  void Swap(YArray& other) noexcept
    requires(N == 0)
  {
    std::swap(items, other.items);
    std::swap(count, other.count);
    std::swap(capacity, other.capacity);
  }

  void RepointInlineItems() {
    if (capacity >= 1 && capacity <= N) items = room.Items();
  }

 private:
  static constexpr std::int32_t kRuleN = N > 0 ? N : 1;

  // An item built aside before the storage changes, so that arguments referring into this array
  // stay valid and a throwing constructor leaves the array as it was.
  class PendingItem {
   public:
    template <typename... Args>
    explicit PendingItem(Args&&... args) {
      new (bytes) T(std::forward<Args>(args)...);
    }
    ~PendingItem() {
      if (live) Get()->~T();
    }
    void RelocateTo(T* target) {
      std::memcpy(static_cast<void*>(target), bytes, sizeof(T));
      RepointMovedItems(target, 1);
      live = false;
    }

   private:
    T* Get() { return std::launder(reinterpret_cast<T*>(bytes)); }
    alignas(T) unsigned char bytes[sizeof(T)];
    bool live = true;
  };

  static std::int32_t GrowthLimit(std::int32_t k) {
    if (k < kRuleN) return k;
    const auto bits = static_cast<std::uint32_t>(k);
    return static_cast<std::int32_t>(bits | (std::bit_floor(bits) - 1));
  }
  static std::int32_t ShrinkTarget(std::int32_t n) {
    return n <= kRuleN ? n : static_cast<std::int32_t>(std::bit_ceil(static_cast<std::uint32_t>(n)));
  }
  static std::size_t Bytes(std::int32_t itemCount) { return sizeof(T) * static_cast<std::size_t>(itemCount); }
  static void MoveItems(T* target, T* source, std::int32_t itemCount) {
    if (itemCount <= 0) return;
    std::memmove(static_cast<void*>(target), static_cast<void*>(source), Bytes(itemCount));
    RepointMovedItems(target, itemCount);
  }

  void CheckIndex(std::int32_t index) const {
    if (index < 0 || index >= count) ThrowIndexOutOfRange();
  }
  bool OnHeap() const { return capacity > N; }
  void ApplyShrinkRule() {
    const std::int32_t target = ShrinkTarget(count);
    if (target != capacity) SetCapacity(target);
  }

  template <typename... Args>
  std::int32_t Emplace(std::int32_t index, Args&&... args) {
    PendingItem pending(std::forward<Args>(args)...);
    const std::int32_t limit = GrowthLimit(count);
    if (limit >= capacity) SetCapacity(limit + 1);
    if (index > count) index = count;
    if (index < 0) index = 0;
    MoveItems(items + index + 1, items + index, count - index);
    pending.RelocateTo(items + index);
    ++count;
    return index;
  }

  T* items = nullptr;
  std::int32_t capacity = 0;
  std::int32_t count = 0;
  [[no_unique_address]] YInlineRoom<T, N> room;
};

// An array of small-buffer arrays re-points each moved element.
template <typename T, int N, typename Heap>
struct YIsRelocatable<YArray<T, N, Heap>> : std::true_type {};

template <typename T, int N, typename Heap>
void YArray<T, N, Heap>::SetCapacity(std::int32_t m) {
  assert(m >= count);
  if (m == 0) {
    if (OnHeap()) Heap::Free(items);
    items = nullptr;
  } else if (m > N) {
    if (capacity >= 1 && capacity <= N) {
      T* block = static_cast<T*>(Heap::Resize(nullptr, 0, Bytes(m)));
      MoveItems(block, items, count);
      items = block;
    } else {
      items = static_cast<T*>(Heap::Resize(OnHeap() ? items : nullptr, Bytes(count), Bytes(m)));
      RepointMovedItems(items, count);
    }
  } else if constexpr (N > 0) {
    // Back into the inline room; an array without one never gets here (m > 0 = N).
    T* inlineItems = room.Items();
    if (OnHeap()) {
      MoveItems(inlineItems, items, count);
      Heap::Free(items);
    }
    items = inlineItems;
  }
  capacity = m;
}

template <typename T, int N, typename Heap>
void YArray<T, N, Heap>::RemoveAt(std::int32_t index, bool shrink) {
  CheckIndex(index);
  items[index].~T();
  MoveItems(items + index, items + index + 1, count - index - 1);
  --count;
  if (shrink) ApplyShrinkRule();
}

template <typename T, int N, typename Heap>
void YArray<T, N, Heap>::SetCount(std::int32_t n) {
  if (n < 0) n = 0;
  if (n > count) {
    const std::int32_t target = ShrinkTarget(n);
    if (target != capacity) SetCapacity(target);
    for (; count < n; ++count) new (items + count) T();
  } else {
    while (count > n) items[--count].~T();
    ApplyShrinkRule();
  }
}

template <typename T, int N, typename Heap>
void YArray<T, N, Heap>::Clear(bool freeStorage) {
  while (count > 0) items[--count].~T();
  if (freeStorage && capacity != 0) SetCapacity(0);
}

template <typename T, int N, typename Heap>
void YArray<T, N, Heap>::Assign(const YArray& other) {
  if (this == &other) return;
  Clear(false);
  const std::int32_t target = ShrinkTarget(other.count);
  if (target != capacity) SetCapacity(target);
  for (; count < other.count; ++count) new (items + count) T(other.items[count]);
}
