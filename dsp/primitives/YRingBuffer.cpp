#include "dsp/primitives/YRingBuffer.h"

#include <algorithm>

#include "platform/vector/PlatformVector.h"

void YRingBuffer::SetLength(int newLength, bool reset, float fill) {
  newLength = std::max(newLength, 0);
  const int oldLength = storage.GetLength();
  if (newLength == oldLength) return;
  if (reset) {
    if (position >= newLength) position = 0;
    storage.SetLength(newLength);
    if (newLength > oldLength) platform::VectorSet(fill, storage.GetData() + oldLength, newLength - oldLength);
    return;
  }
  // Oldest first, then reversed so the newest lead: growing or cutting at the end then touches
  // only the oldest samples.
  float* data = storage.GetData();
  if (oldLength > 0) {
    std::rotate(data, data + std::clamp<std::int64_t>(position, 0, oldLength), data + oldLength);
    std::reverse(data, data + oldLength);
  }
  storage.SetLength(newLength);
  data = storage.GetData();
  if (newLength > oldLength) platform::VectorSet(fill, data + oldLength, newLength - oldLength);
  std::reverse(data, data + newLength);
  position = 0;
}
