#include "foundation/containers/AlignedFloats.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <utility>

#include "foundation/containers/YArrayHeap.h"

int NextPowerOfTwo(int n) { return n <= 1 ? 1 : static_cast<int>(std::bit_ceil(static_cast<unsigned>(n))); }

void AlignedFloats::SetLength(int newLength) {
  newLength = std::max(newLength, 0);
  if (newLength > capacity) SetCapacity(NextPowerOfTwo(newLength));
  length = newLength;
}

void AlignedFloats::SetCapacity(int newCapacity) {
  newCapacity = std::max(newCapacity, length);
  if (newCapacity == capacity) return;
  float* block = nullptr;
  if (newCapacity > 0) {
    block = static_cast<float*>(
        YAlignedHeap::Resize(data, sizeof(float) * static_cast<std::size_t>(length),
                             sizeof(float) * static_cast<std::size_t>(newCapacity)));
  } else {
    YAlignedHeap::Free(data);
  }
  data = block;
  capacity = newCapacity;
}

void AlignedFloats::Swap(AlignedFloats& other) noexcept {
  std::swap(data, other.data);
  std::swap(length, other.length);
  std::swap(capacity, other.capacity);
}

void AlignedFloats::Free() {
  YAlignedHeap::Free(data);
  data = nullptr;
  length = 0;
  capacity = 0;
}
