/*
 * Sizes a ring in two layers: the exact length in use and a block rounded up to a power of two.
 */
#include "dsp/delay/YSampleRing.h"

#include <algorithm>
#include <new>

#include "foundation/system/YException.h"

bool YSampleRing::SetLength(std::int32_t n) {
  // A ring never set has length 0 and no block: any first length gives it one.
  if ((length > 0 && n == length) || n > kLongestLength) return false;
  const std::int32_t used = std::max(n, 1);
  const std::int32_t capacity = used < 3 ? used : NextPowerOfTwo(used);
  const bool grows = size < used;
  // Going from 5 to 7 samples stays within the block of 8, while going from 100 to 40 moves from
  // 128 to 64. This runs before any field changes, so a failed allocation leaves them intact.
  if (grows ? capacity > GetCapacity() : capacity != GetCapacity()) Reallocate(capacity);
  requested = n;
  size = used;
  length = used;
  position = 0;
  return true;
}

void YSampleRing::Reallocate(std::int32_t newCapacity) {
  AlignedFloats next;
  try {
    next.SetLength(newCapacity);
  } catch (const std::bad_alloc&) {
    throw YException(YString("Out of memory."));
  }
  const std::int32_t kept = std::min(newCapacity, GetCapacity());
  if (kept > 0) std::copy_n(block.GetData(), kept, next.GetData());
  block.Swap(next);
}
