#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

// A heap block shared by several holders: {int32 reference count, payload}.
template <typename T>
struct YSharedBlock {
  template <typename... Args>
  explicit YSharedBlock(Args&&... args) : payload(std::forward<Args>(args)...) {}
  std::atomic<std::int32_t> references{1};
  T payload;
};

// A small heap object that holds one reference to a shared block. Destroying it gives the
// reference up; the last one destroys the payload and frees the block. Derived holders add
// fields of their own (a graph mark adds its position and level to its caption reference).
template <typename T>
class YSharedRef {
 public:
  // A new block holding T(args...), referred to by this holder alone.
  template <typename... Args>
  explicit YSharedRef(std::in_place_t, Args&&... args) : block(new YSharedBlock<T>(std::forward<Args>(args)...)) {}
  YSharedRef(const YSharedRef& other) : block(other.block) { block->references.fetch_add(1, std::memory_order_relaxed); }
  YSharedRef& operator=(const YSharedRef&) = delete;
  virtual ~YSharedRef() { Release(); }

  T& Get() const { return block->payload; }
  // The payload for writing: a block that other holders share is copied first, so they keep
  // what they saw.
  T& Edit() {
    if (block->references.load(std::memory_order_acquire) > 1) {
      auto* own = new YSharedBlock<T>(block->payload);
      Release();
      block = own;
    }
    return block->payload;
  }
  std::int32_t GetReferenceCount() const { return block->references.load(std::memory_order_relaxed); }

 private:
  void Release() {
    // The last holder must see every other holder's writes to the payload before destroying it.
    if (block->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block;
  }

  YSharedBlock<T>* block;
};
