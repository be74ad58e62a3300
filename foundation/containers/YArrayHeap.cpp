/*
 * Gives YArray two interchangeable heaps, one on realloc and one on aligned blocks; in both, a
 * failed Resize throws std::bad_alloc and leaves the old block allocated and unchanged.
 */
#include "foundation/containers/YArrayHeap.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/PlatformMemory.h"

void* YPlainHeap::Resize(void* block, std::size_t, std::size_t byteCount) {
  void* resized = std::realloc(block, byteCount);
  if (resized == nullptr) throw std::bad_alloc();
  return resized;
}

void YPlainHeap::Free(void* block) { std::free(block); }

void* YAlignedHeap::Resize(void* block, std::size_t usedBytes, std::size_t byteCount) {
  // There is no aligned reallocation: take a new block and copy what is in use.
  void* resized = platform::AllocateAligned(byteCount, kAlignment);
  if (resized == nullptr) throw std::bad_alloc();
  if (block != nullptr) {
    // With 48 bytes in use, a new size of 128 copies 48 and one of 32 copies 32.
    std::memcpy(resized, block, usedBytes < byteCount ? usedBytes : byteCount);
    platform::FreeAligned(block);
  }
  return resized;
}

void YAlignedHeap::Free(void* block) { platform::FreeAligned(block); }
