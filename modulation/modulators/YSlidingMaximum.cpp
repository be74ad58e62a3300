#include "modulation/modulators/YSlidingMaximum.h"

#include <algorithm>

#include "foundation/containers/AlignedFloats.h"

YSlidingMaximum::YSlidingMaximum() { SetLength(1, true); }

void YSlidingMaximum::SetLength(std::int32_t newLength, bool force) {
  newLength = std::max(newLength, 1);
  if (newLength == length && !force && queue) return;
  const std::int32_t capacity = NextPowerOfTwo(newLength);
  // A window that fits the blocks it has keeps them: a shorter hold needs no new memory.
  if (!queue || capacity > queueMask + 1) {
    queue = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(capacity));
    queueValues = std::make_unique<float[]>(static_cast<std::size_t>(capacity));
    queueMask = capacity - 1;
  }
  length = newLength;
  Clear();
}

void YSlidingMaximum::Clear() {
  writePosition = 0;
  queue[0] = 0;
  queueValues[0] = 0.0f;
  queueHead = 0;
  queueCount = 1;
  lastQueued = -3.4e38f;
}

void YSlidingMaximum::Free() {
  queue.reset();
  queueValues.reset();
  length = 1;
  SetLength(1, true);
}

void YSlidingMaximum::Process(float* samples, std::int32_t count) {
  std::int32_t* const positions = queue.get();
  float* const values = queueValues.get();
  const std::int32_t mask = queueMask;
  const std::int32_t windowLength = length;
  std::int32_t head = queueHead;
  std::int32_t queued = queueCount;
  std::int32_t position = writePosition;
  float last = lastQueued;
  for (std::int32_t i = 0; i < count; ++i) {
    const float v = samples[i];
    if (v >= last) {
      while (queued > 0 && values[(head + queued - 1) & mask] <= v) --queued;
    }
    // The oldest entry is the one this sample replaces in the window: it has left it.
    if (queued > 0 && positions[head] == position) {
      head = (head + 1) & mask;
      --queued;
    }
    const std::int32_t back = (head + queued) & mask;
    positions[back] = position;
    values[back] = v;
    ++queued;
    last = v;
    if (++position == windowLength) position = 0;
    samples[i] = values[head];
  }
  queueHead = head;
  queueCount = queued;
  writePosition = position;
  lastQueued = last;
}
