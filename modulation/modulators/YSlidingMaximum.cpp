#include "modulation/modulators/YSlidingMaximum.h"

#include <algorithm>

#include "platform/vector/PlatformVector.h"

YSlidingMaximum::YSlidingMaximum() { SetLength(1, true); }

void YSlidingMaximum::SetLength(std::int32_t newLength, bool force) {
  newLength = std::max(newLength, 1);
  if (newLength == length && !force && queue) return;
  const std::int32_t capacity = NextPowerOfTwo(newLength);
  // A window that fits the blocks it has keeps them: a shorter hold needs no new memory.
  if (!queue || capacity > queueMask + 1) {
    ring.SetLength(0);
    ring.SetCapacity(capacity);
    queue = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(capacity));
    queueMask = capacity - 1;
  }
  ring.SetLength(newLength);
  length = newLength;
  Clear();
}

void YSlidingMaximum::Clear() {
  writePosition = 0;
  platform::VectorSet(0.0f, ring.GetData(), length);
  queue[0] = 0;
  queueHead = 0;
  queueCount = 1;
  lastQueued = -3.4e38f;
}

void YSlidingMaximum::Free() {
  ring.Free();
  queue.reset();
  length = 1;
  SetLength(1, true);
}

void YSlidingMaximum::Process(float* samples, std::int32_t count) {
  float* const values = ring.GetData();
  std::int32_t* const positions = queue.get();
  for (std::int32_t i = 0; i < count; ++i) {
    const float v = samples[i];
    const std::int32_t position = writePosition;
    values[position] = v;
    if (++writePosition == length) writePosition = 0;
    if (v >= lastQueued) {
      while (queueCount > 0 && values[positions[(queueHead + queueCount - 1) & queueMask]] <= v) --queueCount;
    }
    // The oldest entry is the one the write just replaced: it has left the window.
    if (queueCount > 0 && positions[queueHead] == position) {
      queueHead = (queueHead + 1) & queueMask;
      --queueCount;
    }
    positions[(queueHead + queueCount) & queueMask] = position;
    ++queueCount;
    lastQueued = v;
    samples[i] = values[positions[queueHead]];
  }
}
