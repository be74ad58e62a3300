#include "dsp/primitives/YMovingAverage.h"

#include <algorithm>
#include <cmath>

#include "dsp/primitives/ResampleArrayLinear.h"
#include "platform/vector/PlatformVector.h"

namespace {

int LengthOf(double value) {
  // Compared in double first, so a huge or NaN length cannot overflow the conversion.
  if (!(value >= 1.0)) return 1;
  return value >= 2147483647.0 ? 2147483647 : static_cast<int>(value);
}

}  // namespace

void YMovingAverage::Free() {
  heapRing.Free();
  ring = inlineRing;
  length = 1;
  inverseLength = 1.0;
  Reset();
}

void YMovingAverage::Reset() {
  index = 0;
  sum = 0.0;
  platform::VectorSet(0.0f, ring, length);
}

void YMovingAverage::Fill(float value) {
  index = 0;
  platform::VectorSet(value, ring, length);
  sum = static_cast<double>(value) * length;
}

void YMovingAverage::Resize(int newLength) {
  if (ring == inlineRing) {
    if (newLength > InlineLength) {
      heapRing.SetLength(0);
      heapRing.SetCapacity(NextPowerOfTwo(newLength));
      heapRing.SetLength(newLength);
      platform::VectorCopy(inlineRing, heapRing.GetData(), std::min(length, newLength));
      ring = heapRing.GetData();
    }
  } else {
    // A ring that once grew keeps its block until Free: a window whose length follows a parameter
    // on the audio thread allocates only beyond the longest length it has had, so an owner that
    // sets its longest length once at set-up never allocates later.
    heapRing.SetLength(std::min(length, newLength));
    heapRing.SetLength(newLength);
    ring = heapRing.GetData();
  }
  length = newLength;
}

void YMovingAverage::Reserve(double longest) {
  const int n = LengthOf(longest);
  if (ring == inlineRing) {
    if (n <= InlineLength) return;
    heapRing.SetLength(0);
    heapRing.SetCapacity(NextPowerOfTwo(n));
    heapRing.SetLength(length);
    platform::VectorCopy(inlineRing, heapRing.GetData(), length);
  } else {
    if (n <= heapRing.GetCapacity()) return;
    heapRing.SetCapacity(NextPowerOfTwo(n));
  }
  ring = heapRing.GetData();
}

void YMovingAverage::Swap(YMovingAverage& other) noexcept {
  const bool inlineHere = ring == inlineRing;
  const bool inlineThere = other.ring == other.inlineRing;
  std::swap(index, other.index);
  std::swap(sum, other.sum);
  std::swap(inverseLength, other.inverseLength);
  std::swap(length, other.length);
  std::swap(inlineRing, other.inlineRing);
  heapRing.Swap(other.heapRing);
  ring = inlineThere ? inlineRing : heapRing.GetData();
  other.ring = inlineHere ? other.inlineRing : other.heapRing.GetData();
}

void YMovingAverage::TakeStorage(YMovingAverage& room) noexcept {
  if (room.heapRing.GetCapacity() <= GetCapacity()) return;
  // Within the room's capacity: no allocation.
  room.heapRing.SetLength(length);
  platform::VectorCopy(ring, room.heapRing.GetData(), length);
  heapRing.Swap(room.heapRing);
  ring = heapRing.GetData();
  // The room keeps the old block for its owner to free, and is an empty window of 1.
  room.ring = room.inlineRing;
  room.length = 1;
  room.inverseLength = 1.0;
  room.index = 0;
  room.sum = 0.0;
  room.inlineRing[0] = 0.0f;
}

void YMovingAverage::SetLength(double newLength) {
  const int n = LengthOf(newLength);
  if (n == length) return;
  Resize(n);
  inverseLength = 1.0 / n;
  Reset();
}

void YMovingAverage::RecomputeSum() {
  float total = 0.0f;
  platform::VectorSumAccurate(ring, length, &total);
  sum = total;
}

void YMovingAverage::SetLengthKeep(double newLength, bool keep) {
  const int n = LengthOf(newLength);
  const int oldLength = length;
  std::rotate(ring, ring + index, ring + length);
  // The ring holds the larger of the two lengths while the window is stretched in it; the stretch,
  // the floor and the new sum are one pass over it.
  if (n > oldLength) Resize(n);
  sum = static_cast<float>(ResampleArrayLinearAndSum(ring, oldLength, n, !keep));
  if (n < oldLength) Resize(n);
  index = 0;
  inverseLength = 1.0 / n;
}

void YMovingAverage::Push(const float* samples, int count) {
  if (count <= 0) return;
  if (count >= length) {
    platform::VectorCopy(samples + (count - length), ring, length);
    RecomputeSum();
    index = 0;
    return;
  }
  for (int i = 0; i < count; ++i) PushOne(samples[i]);
}

void YMovingAverage::Process(const float* source, float* destination, int count) {
  Walker walker(*this);
  for (int i = 0; i < count; ++i) destination[i] = walker.Step(source[i]);
  walker.Finish();
}
