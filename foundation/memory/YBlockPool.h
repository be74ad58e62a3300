#pragma once

#include <cstdint>

// A scratch block of the block pool, as Allocate hands it out and Release takes it back.
struct YPoolBlock {
  YPoolBlock* previous = nullptr;  // free-list links while the block is not in use
  YPoolBlock* next = nullptr;
  void* data = nullptr;            // 32-byte aligned
  std::int32_t sizeClass = 0;      // 0 to 4, or YBlockPool::kLargeClass
  std::int32_t size = 0;           // usable bytes
};

// Process-wide 32-byte aligned scratch blocks for temporary buffers, any thread the audio thread
// included. Requests up to 64 KiB get a block of the smallest of five size classes that holds them
// (256 bytes times a power of four); larger ones get a large block of at least their size. Given
// back blocks are reused, the last given back first, so once blocks of a class exist its requests
// allocate nothing. Blocks go back to the system when the last module goes and at process exit.
// Each class, and the large blocks, has a list of its own under its own lock, held only to link or
// unlink (and to allocate a new block).
class YBlockPool {
 public:
  static constexpr std::int32_t kClassCount = 5;
  static constexpr std::int32_t kLargeClass = -1;
  static constexpr std::int32_t kSmallestBlockBytes = 256;
  static constexpr std::int32_t kLargestClassBytes = kSmallestBlockBytes << (2 * (kClassCount - 1));
  static constexpr std::int32_t kAlignment = 32;

  // A block of at least size bytes (a negative size counts as 0), contents undefined; never null.
  // Raises std::bad_alloc when a new block is needed and the heap is exhausted.
  static YPoolBlock* Allocate(std::int32_t size);
  // Gives the block back and nulls the caller's pointer; null is ignored.
  static void Release(YPoolBlock*& block);
  // Frees every block given back to one list, 0 to 4 or kLargeClass (process teardown).
  static void FreeAll(std::int32_t sizeClass);
  // Frees every given-back block: the five classes in order, then the large blocks. Blocks in use
  // stay; the pool refills as they are requested again.
  static void ReleaseAll();
};

// Holds a pool block for a scope and gives it back on every way out.
class YScopedPoolBlock {
 public:
  explicit YScopedPoolBlock(std::int32_t size) : block(YBlockPool::Allocate(size)) {}
  ~YScopedPoolBlock() { YBlockPool::Release(block); }
  YScopedPoolBlock(const YScopedPoolBlock&) = delete;
  YScopedPoolBlock& operator=(const YScopedPoolBlock&) = delete;

  void* GetData() const { return block->data; }
  std::int32_t GetSize() const { return block->size; }

 private:
  YPoolBlock* block;
};
