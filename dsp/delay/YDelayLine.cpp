/*
 * Delays a stream by exchanging input with the oldest samples of a ring, so one position serves
 * both reading and writing. Process, ProcessInPlace and Write advance that position and choose
 * their route by block size and length. A new length either stretches the content, which is first
 * turned into time order, or silences it. A request of 0 or less bypasses the ring in all three.
 */
#include "dsp/delay/YDelayLine.h"

#include <algorithm>

#include "dsp/primitives/ResampleArrayLinear.h"
#include "platform/vector/PlatformVector.h"

namespace {

// From this length on a shrinking line gives memory back.
constexpr int ReleaseLength = 1250000;

}  // namespace

YDelayLine::YDelayLine() {
  storage.SetLength(1);
  storage.GetData()[0] = 0.0f;
}

bool YDelayLine::SetLength(int delay) {
  // Stored even when the length stays: a request of 0 also has length 1, and only this field tells
  // the bypass from a delay of one sample.
  requestedDelay = delay;
  const int newLength = std::max(delay, 1);
  if (newLength == length) return false;
  // Resampling needs the samples in time order, and position 0 is valid for any new length.
  Linearize();
  float* data = nullptr;
  if (newLength > length) {
    storage.SetLength(newLength);
    data = storage.GetData();
    platform::VectorSet(0.0f, data + length, newLength - length);
    ResampleArrayLinear(data, length, newLength);
  } else {
    // Resampled before the storage shrinks, while the old, longer content is still within its
    // length.
    ResampleArrayLinear(storage.GetData(), length, newLength);
    ShrinkStorage(newLength);
  }
  length = newLength;
  return true;
}

bool YDelayLine::SetLengthSilenced(int delay) {
  requestedDelay = delay;
  const int newLength = std::max(delay, 1);
  if (newLength == length) return false;
  if (newLength > length) {
    storage.SetLength(newLength);
  } else {
    ShrinkStorage(newLength);
  }
  length = newLength;
  // Clear silences as many samples as the length says, so the new length must be set first.
  Clear();
  return true;
}

void YDelayLine::ShrinkStorage(int newLength) {
  storage.SetLength(newLength);
  // A line shrunk to 1,300,000 samples keeps a capacity of at most 2,097,152; a shorter one keeps
  // what it has.
  if (newLength >= ReleaseLength && NextPowerOfTwo(newLength) < storage.GetCapacity()) {
    storage.SetCapacity(NextPowerOfTwo(newLength));
  }
}

void YDelayLine::Reserve(int n) {
  if (n > storage.GetCapacity()) storage.SetCapacity(NextPowerOfTwo(n));
}

void YDelayLine::TakeStorage(YDelayLine& room) noexcept {
  if (room.storage.GetCapacity() <= storage.GetCapacity()) return;
  // Within the room's capacity: no allocation.
  room.storage.SetLength(storage.GetLength());
  // The samples keep their places in the ring, so the position stays valid after the swap.
  platform::VectorCopy(storage.GetData(), room.storage.GetData(), storage.GetLength());
  storage.Swap(room.storage);
  room.length = std::min(room.length, room.storage.GetLength());
  room.position = 0;
}

void YDelayLine::Linearize() {
  float* data = storage.GetData();
  std::rotate(data, data + position, data + length);
  position = 0;
}

// The delayed samples are read out before the input takes their slots, so input and output must
// not overlap. With length 10, position 8 and count 5, two samples go to the end of the ring and
// three to its front, and the position becomes 3. One subtraction is enough to wrap it because
// count never exceeds the length.
void YDelayLine::Exchange(const float* input, float* output, int count) {
  float* ring = storage.GetData();
  const int first = std::min(count, length - position);
  platform::VectorCopy(ring + position, output, first);
  platform::VectorCopy(ring, output + first, count - first);
  platform::VectorCopy(input, ring + position, first);
  platform::VectorCopy(input + first, ring, count - first);
  position += count;
  if (position >= length) position -= length;
}

void YDelayLine::ProcessSampleBySample(const float* input, float* output, int count) {
  float* ring = storage.GetData();
  for (int i = 0; i < count; ++i) {
    // Both reads come before the output is written, so this also works when input and output are
    // the same block.
    const float delayed = ring[position];
    ring[position] = input[i];
    output[i] = delayed;
    if (++position == length) position = 0;
  }
}

void YDelayLine::Process(const float* source, float* destination, int count) {
  if (source == destination) return ProcessInPlace(destination, count);
  if (count <= 0) return;
  if (requestedDelay <= 0) {
    platform::VectorCopy(source, destination, count);
    return;
  }
  if (count <= length) return Exchange(source, destination, count);
  if (length <= 15) return ProcessSampleBySample(source, destination, count);
  // Whole chunks of the length: the ring comes out oldest first and the chunk replaces it.
  int done = 0;
  // With length 100 and count 250, two chunks pass here and Exchange handles the last 50. Each
  // chunk refills the ring from its start, which puts the oldest sample at position 0.
  for (; count - done >= length; done += length) {
    float* ring = storage.GetData();
    platform::VectorCopy(ring + position, destination + done, length - position);
    platform::VectorCopy(ring, destination + done + length - position, position);
    platform::VectorCopy(source + done, ring, length);
    position = 0;
  }
  Exchange(source + done, destination + done, count - done);
}

void YDelayLine::ProcessInPlace(float* samples, int count) {
  if (count <= 0 || requestedDelay <= 0) return;
  // The chunk's delayed samples go through a buffer on the stack, so the ring never reads what
  // the chunk has just overwritten.
  float buffer[128];
  int done = 0;
  // A chunk must fit the length, as Exchange requires. Length 20 and count 50 skip the 128 step,
  // take three chunks of 16 and leave 2 samples for the loop below.
  for (const int chunk : {128, 16}) {
    for (; count - done >= chunk && length >= chunk; done += chunk) {
      Exchange(samples + done, buffer, chunk);
      platform::VectorCopy(buffer, samples + done, chunk);
    }
  }
  ProcessSampleBySample(samples + done, samples + done, count - done);
}

void YDelayLine::Write(const float* source, int count) {
  if (count <= 0 || requestedDelay <= 0) return;
  float* ring = storage.GetData();
  if (count >= length) {
    // Only the last length inputs stay; oldest first.
    platform::VectorCopy(source + count - length, ring, length);
    position = 0;
    return;
  }
  const int first = std::min(count, length - position);
  platform::VectorCopy(source, ring + position, first);
  platform::VectorCopy(source + first, ring, count - first);
  position += count;
  if (position >= length) position -= length;
}

void YDelayLine::Clear() {
  platform::VectorSet(0.0f, storage.GetData(), length);
  position = 0;
}
