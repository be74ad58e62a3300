/*
 * Queues samples on a ring that pushes fill and pops drain. Both pushes go through Write, which
 * picks one or two runs of the ring, and Pop reads in the same way. Write and Linearize rely on
 * the wrapped flag, so whatever moves the read index or the count must keep it true.
 */
#include "dsp/fir/YFloatFifo.h"

#include <algorithm>
#include <cstring>

template <typename Writer>
void YFloatFifo::Write(int n, Writer write) {
  if (n <= 0) return;
  if (wrapped) {
    // The gap between the end of the filled region and the read index.
    const int writeIndex = (readIndex + count) & (ringLength - 1);
    // While the region is wrapped this gap is all the free space, so a push that does not fit
    // needs a longer ring.
    if (readIndex - writeIndex >= n) {
      write(writeIndex, 0, n);
      count += n;
      return;
    }
    Linearize();
  }
  const int end = readIndex + count;
  // With a ring of 8, read index 5, count 2 and n 4, end is 7: one sample goes to 7 and three go
  // to 0 to 2.
  const int fits = std::min(n, ringLength - end);
  const int remaining = n - fits;
  if (remaining == 0) {
    write(end, 0, n);
  } else if (readIndex >= remaining) {
    write(end, 0, fits);
    write(0, fits, remaining);
    wrapped = true;
  } else {
    // The region is not wrapped here, so a longer ring leaves its indices valid.
    Grow(end + n);
    write(end, 0, n);
  }
  count += n;
}

void YFloatFifo::Push(const float* source, int n) {
  Write(n, [&](int at, int from, int length) {
    std::memcpy(buffer.GetData() + at, source + from, sizeof(float) * static_cast<std::size_t>(length));
  });
}

void YFloatFifo::PushConstant(float value, int n) {
  Write(n, [&](int at, int, int length) { std::fill_n(buffer.GetData() + at, length, value); });
}

void YFloatFifo::Pop(float* destination, int n) {
  if (n <= 0) return;
  const int taken = std::min(n, count);
  const int first = std::min(taken, ringLength - readIndex);
  const float* data = buffer.GetData();
  if (first > 0) std::memcpy(destination, data + readIndex, sizeof(float) * static_cast<std::size_t>(first));
  if (taken > first) std::memcpy(destination + first, data, sizeof(float) * static_cast<std::size_t>(taken - first));
  std::fill(destination + taken, destination + n, 0.0f);
  readIndex = (readIndex + taken) & (ringLength - 1);
  count -= taken;
  if (count == 0) readIndex = 0;
  wrapped = readIndex + count > ringLength;
}

void YFloatFifo::Linearize() {
  if (!wrapped) {
    if (readIndex > 0 && count > 0) std::memmove(buffer.GetData(), buffer.GetData() + readIndex, sizeof(float) * count);
    readIndex = 0;
    return;
  }
  // The head runs from the read index to the end of the ring, the tail from 0.
  const int head = ringLength - readIndex;
  const int tail = count - head;
  // The longer ring has room past the old end, so the tail can follow the head before both move
  // down.
  if (readIndex + count > ringLength) Grow(readIndex + count);
  float* data = buffer.GetData();
  std::memmove(data + readIndex + head, data, sizeof(float) * static_cast<std::size_t>(tail));
  std::memmove(data, data + readIndex, sizeof(float) * static_cast<std::size_t>(count));
  readIndex = 0;
  wrapped = false;
}

void YFloatFifo::Reserve(int n) {
  if (n > ringLength) {
    // A longer ring moves the wrap point, so a wrapped region must be straightened first.
    Linearize();
    Grow(n);
  }
}

void YFloatFifo::Clear() {
  count = 0;
  readIndex = 0;
  wrapped = false;
}

void YFloatFifo::Grow(int length) {
  const int newLength = NextPowerOfTwo(length);
  if (newLength <= ringLength) return;
  buffer.SetLength(newLength);
  ringLength = newLength;
}
