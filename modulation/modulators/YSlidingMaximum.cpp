#include "modulation/modulators/YSlidingMaximum.h"

#include <algorithm>
#include <limits>

namespace {
constexpr float kNothing = -std::numeric_limits<float>::infinity();
}

YSlidingMaximum::YSlidingMaximum() { SetLength(1, true); }

void YSlidingMaximum::SetLength(std::int32_t newLength, bool force) {
  newLength = std::max(newLength, 1);
  if (newLength == length && !force && storage) return;
  // A window that fits the blocks it has keeps them: a shorter hold needs no new memory.
  if (!storage || newLength > capacity) {
    storage = std::make_unique<float[]>(2 * static_cast<std::size_t>(newLength));
    capacity = newLength;
  }
  current = storage.get();
  tail = storage.get() + capacity;
  length = newLength;
  Clear();
}

void YSlidingMaximum::TakeStorage(YSlidingMaximum& room) noexcept {
  if (room.capacity <= capacity) return;
  float* block = room.storage.get();
  float* before = block + room.capacity;
  // The current block so far and the tail maxima of the one before are all a window reads.
  std::copy(current, current + position, block);
  std::copy(tail, tail + length, before);
  storage.swap(room.storage);
  std::swap(capacity, room.capacity);
  current = block;
  tail = before;
  // The room keeps the old blocks for its owner to free, as an empty window of 1.
  room.current = room.storage.get();
  room.tail = room.current + room.capacity;
  room.length = 1;
  room.Clear();
}

void YSlidingMaximum::Clear() {
  position = 0;
  running = kNothing;
  std::fill(tail, tail + length, kNothing);
}

void YSlidingMaximum::Free() {
  storage.reset();
  capacity = 0;
  length = 1;
  SetLength(1, true);
}

void YSlidingMaximum::Process(float* samples, std::int32_t count) {
  const std::int32_t window = length;
  std::int32_t r = position;
  float m = running;
  float* block = current;
  float* before = tail;
  for (std::int32_t i = 0; i < count; ++i) {
    const float v = samples[i];
    block[r] = v;
    m = std::max(m, v);
    // The window is the block before from r + 1 on and this block up to r.
    samples[i] = r + 1 < window ? std::max(before[r + 1], m) : m;
    if (++r == window) {
      for (std::int32_t j = window - 2; j >= 0; --j) block[j] = std::max(block[j], block[j + 1]);
      std::swap(block, before);
      r = 0;
      m = kNothing;
    }
  }
  position = r;
  running = m;
  current = block;
  tail = before;
}
