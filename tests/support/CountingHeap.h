#pragma once

#include <cstddef>

#include "foundation/containers/YArrayHeap.h"

// The C heap with counters of the blocks taken fresh and freed, so a test sees exactly when an
// array goes to the heap (a resize of a block it already has is not counted).
struct CountingHeap {
  static inline int taken = 0;
  static inline int freed = 0;

  static void Reset() { taken = freed = 0; }
  static int Live() { return taken - freed; }
  static void* Resize(void* block, std::size_t usedBytes, std::size_t byteCount) {
    if (block == nullptr) ++taken;
    return YPlainHeap::Resize(block, usedBytes, byteCount);
  }
  static void Free(void* block) {
    if (block != nullptr) ++freed;
    YPlainHeap::Free(block);
  }
};
