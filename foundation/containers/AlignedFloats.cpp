/*
 * Every growth goes through SetCapacity, the one place that allocates, which gives up the old
 * block only once the new one exists and holds the samples in use.
 */
#include "foundation/containers/AlignedFloats.h"

#include <algorithm>
#include <bit>
#include <new>
#include <utility>

#include "platform/vector/PlatformVector.h"

int NextPowerOfTwo(int n) { return n <= 1 ? 1 : static_cast<int>(std::bit_ceil(static_cast<unsigned>(n))); }

void AlignedFloats::SetLength(int newLength) {
  newLength = std::max(newLength, 0);
  // With capacity 8, length 9 takes a block of 16, while length 5 keeps the block, so pointers
  // from GetData stay valid.
  if (newLength > capacity) SetCapacity(NextPowerOfTwo(newLength));
  length = newLength;
}

void AlignedFloats::SetCapacity(int newCapacity) {
  newCapacity = std::max(newCapacity, length);
  if (newCapacity == capacity) return;
  float* block = nullptr;
  if (newCapacity > 0) {
    block = platform::VectorAllocateFloats(newCapacity);
    // Throwing before any member changes leaves the buffer as it was.
    if (block == nullptr) throw std::bad_alloc();
    if (length > 0) platform::VectorCopy(data, block, length);
  }
  platform::VectorFree(data);
  data = block;
  capacity = newCapacity;
}

void AlignedFloats::Swap(AlignedFloats& other) noexcept {
  std::swap(data, other.data);
  std::swap(length, other.length);
  std::swap(capacity, other.capacity);
}

void AlignedFloats::Free() {
  platform::VectorFree(data);
  data = nullptr;
  length = 0;
  capacity = 0;
}
