#pragma once

#include <cstddef>

// Where an array keeps its items once they outgrow the inline room. A heap kind is a type with two
// static operations; both raise std::bad_alloc when the heap is exhausted.
//   Resize(block, usedBytes, byteCount): a block of byteCount bytes that starts with the first
//     usedBytes of `block` (null: a fresh block); the old block is gone afterwards.
//   Free(block): returns a block (null is ignored).

// The C heap.
struct YPlainHeap {
  static void* Resize(void* block, std::size_t usedBytes, std::size_t byteCount);
  static void Free(void* block);
};

// Blocks on 64-byte boundaries (a cache line, and the widest vector load), for samples, points and
// pixels that vector kernels read. Every aligned buffer of the framework takes its blocks here.
struct YAlignedHeap {
  static constexpr std::size_t kAlignment = 64;
  static void* Resize(void* block, std::size_t usedBytes, std::size_t byteCount);
  static void Free(void* block);
};
