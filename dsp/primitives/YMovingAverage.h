#pragma once

#include "dsp/primitives/AlignedFloats.h"

// A running mean over a ring of the last length samples (RMS windows, smoothing). The sum runs in
// double so drift stays small; outputs below 0, the rounding residue of windows of squared or
// rectified values, are raised to 0. Rings of up to 8 samples live inside the record.
class YMovingAverage {
 public:
  YMovingAverage() = default;
  YMovingAverage(const YMovingAverage&) = delete;
  YMovingAverage& operator=(const YMovingAverage&) = delete;

  // Releases the ring; the average is then a new one of length 1.
  void Free();
  // Zeroes index, sum and ring.
  void Reset();
  // Every sample of the window becomes value, as if it had held it all along.
  void Fill(float value);
  // Length max(1, trunc(length)); a new length starts from an empty, zeroed window.
  void SetLength(double newLength);
  // Makes the ring's block hold windows of up to length samples, so that a later SetLength or
  // SetLengthKeep within it allocates nothing; the window itself (length, content) stays.
  void Reserve(double longest);
  // A new length that keeps the window's content, stretched over it; unless keep, negative
  // samples are raised to 0.
  void SetLengthKeep(double newLength, bool keep);
  // Exchanges everything, window and storage, with other; allocates nothing.
  void Swap(YMovingAverage& other) noexcept;
  // When room has a larger block (made by its Reserve off the owner's lock), the window moves into
  // it and room takes the old block, to be freed with it; allocates nothing, so the owner can do it
  // under its lock. Length and content stay.
  void TakeStorage(YMovingAverage& room) noexcept;
  int GetCapacity() const { return ring == inlineRing ? InlineLength : heapRing.GetCapacity(); }
  // Adds samples to the window without output.
  void Push(const float* samples, int count);
  // destination[i] = the mean of the window after samples[i] entered it; destination may be source.
  void Process(const float* source, float* destination, int count);

  // Puts x in place of the oldest sample and returns the new sum, for callers that combine the
  // window with other per-sample work.
  double PushOne(float x) {
    sum += static_cast<double>(x) - ring[index];
    ring[index] = x;
    if (++index == length) index = 0;
    return sum;
  }

  int GetLength() const { return length; }
  double GetInverseLength() const { return inverseLength; }
  double GetSum() const { return sum; }
  const float* GetRing() const { return ring; }
  int GetIndex() const { return index; }

 private:
  static constexpr int InlineLength = 8;

  // Gives the ring the new length, keeping the first samples up to the smaller length.
  void Resize(int newLength);
  void RecomputeSum();

  int index = 0;
  double sum = 0.0;
  double inverseLength = 1.0;
  int length = 1;
  float inlineRing[InlineLength] = {};
  float* ring = inlineRing;
  AlignedFloats heapRing;
};
