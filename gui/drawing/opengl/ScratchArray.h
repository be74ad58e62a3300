#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>

// Storage an operation fills and hands to GL, kept from operation to operation: it grows to the
// next power of two when an operation needs more and never shrinks, so a steady frame allocates
// nothing. 32-byte aligned.
template <class T>
class YScratchArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  YScratchArray() = default;
  YScratchArray(const YScratchArray&) = delete;
  YScratchArray& operator=(const YScratchArray&) = delete;
  ~YScratchArray() { std::free(items); }

  // Room for count items (their values are not kept when it grows); the count becomes count.
  T* Resize(std::int32_t newCount) {
    if (newCount > capacity) {
      std::int64_t room = 16;
      while (room < newCount) room *= 2;
      std::size_t bytes = (std::size_t(room) * sizeof(T) + 31) & ~std::size_t{31};
      void* block = std::aligned_alloc(32, bytes);
      if (block == nullptr) throw std::bad_alloc();
      std::free(items);
      items = static_cast<T*>(block);
      capacity = static_cast<std::int32_t>(room);
    }
    count = newCount;
    return items;
  }

  T* GetItems() const { return items; }
  std::int32_t GetCount() const { return count; }
  std::int32_t GetCapacity() const { return capacity; }
  T& operator[](std::int32_t index) const { return items[index]; }

 private:
  T* items = nullptr;
  std::int32_t capacity = 0;
  std::int32_t count = 0;
};
